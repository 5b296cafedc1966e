/*
 * Checks the static GameSettings values, how they are read from and saved to the settings store of
 * the current platform, and the two volume notices. The values, the handler lists and the current
 * platform are global to the process, so the fixture resets them around each of its tests and
 * installs its own platform, with a store in memory, in between. Tests set values, call into
 * GameSettings, and then look at the statics, the store or counted handler calls.
 */
#include "shell/game_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/headless_platform.h"
#include "engine/platform/memory_settings_store.h"

namespace penny {
namespace {

using Store = engine::MemorySettingsStore;

// Filled by position in Take and in expectedAtStartup, so a new or moved field has to be changed
// in both, and a new one added to Reset and PrintTo as well.
struct Snapshot {
  std::string WordsPage, MathPage, LastPageName;
  float EffectsVolume, VoiceVolume;
  std::int32_t SubstractionsStyle, ServeAds, settingVal1, settingVal2;
  std::size_t voiceHandlers, effectHandlers;

  static Snapshot Take() {
    return {GameSettings::WordsPage,
            GameSettings::MathPage,
            GameSettings::LastPageName,
            GameSettings::EffectsVolume,
            GameSettings::VoiceVolume,
            GameSettings::SubstractionsStyle,
            GameSettings::ServeAds,
            GameSettings::settingVal1,
            GameSettings::settingVal2,
            GameSettings::updateVoiceVolume.handlerCount(),
            GameSettings::updateEffectVolume.handlerCount()};
  }
  bool operator==(const Snapshot&) const = default;
};
void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << s.WordsPage << " " << s.MathPage << " " << s.LastPageName << " " << s.EffectsVolume << " "
      << s.VoiceVolume << " " << s.SubstractionsStyle << " " << s.ServeAds << " " << s.settingVal1 << " "
      << s.settingVal2 << " handlers " << s.voiceHandlers << " " << s.effectHandlers;
}

// The values as the process starts, taken during static initialisation: before main, before any
// test of any file could touch them.
const Snapshot atStartup = Snapshot::Take();
// The volumes of 0.1 and the style of 1 differ from the 0.7 and 0 that an empty store yields,
// which lets a test tell whether a read took place. Reset uses this same constant.
const Snapshot expectedAtStartup{"PageMain", "PageMain", "PageMain", 0.1f, 0.1f, 1, 1, 0, 0, 0, 0};

// Records every read and write, in order.
class RecordingStore : public Store {
 public:
  // Keeps a reference to the caller's list, which has to outlive the store.
  explicit RecordingStore(std::vector<std::string>& calls) : calls_(calls) {}
  // May append from a const method because the list is held by reference, and const does not reach
  // what a reference refers to.
  int GetInt(const std::string& key, int defaultValue) const override {
    calls_.push_back("GetInt " + key);
    return Store::GetInt(key, defaultValue);
  }
  float GetFloat(const std::string& key, float defaultValue) const override {
    calls_.push_back("GetFloat " + key);
    return Store::GetFloat(key, defaultValue);
  }
  void SetInt(const std::string& key, int value) override {
    calls_.push_back("SetInt " + key);
    Store::SetInt(key, value);
  }
  void SetFloat(const std::string& key, float value) override {
    calls_.push_back("SetFloat " + key);
    Store::SetFloat(key, value);
  }

 private:
  std::vector<std::string>& calls_;
};

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    platform_.SetQuiet(true);
    engine::SetCurrentPlatform(&platform_);
  }
  // The pointer is cleared here because platform_ is destroyed after this and would leave it
  // dangling.
  void TearDown() override {
    engine::SetCurrentPlatform(nullptr);
    Reset();
  }
  static void Reset() {
    const Snapshot& s = expectedAtStartup;
    GameSettings::WordsPage = s.WordsPage;
    GameSettings::MathPage = s.MathPage;
    GameSettings::LastPageName = s.LastPageName;
    GameSettings::EffectsVolume = s.EffectsVolume;
    GameSettings::VoiceVolume = s.VoiceVolume;
    GameSettings::SubstractionsStyle = s.SubstractionsStyle;
    GameSettings::ServeAds = s.ServeAds;
    GameSettings::settingVal1 = s.settingVal1;
    GameSettings::settingVal2 = s.settingVal2;
    // Handlers added by a test capture its locals by reference or point at its Listener; cleared
    // here, none can be called in a later test.
    GameSettings::updateVoiceVolume.Clear();
    GameSettings::updateEffectVolume.Clear();
  }
  // The cast is unchecked and relies on platform_ being built without a store argument, which
  // gives it a MemorySettingsStore.
  Store& store() { return static_cast<Store&>(platform_.settings()); }

  engine::HeadlessPlatform platform_;
};

TEST(GameSettingsStartup, ValuesBeforeTheFirstRead) { EXPECT_EQ(atStartup, expectedAtStartup); }

TEST_F(GameSettingsTest, AnEmptyStoreGivesAFreshInstall) {
  GameSettings::ReadSettings();
  EXPECT_EQ(GameSettings::ServeAds, 1);
  EXPECT_EQ(GameSettings::EffectsVolume, 0.7f);
  EXPECT_EQ(GameSettings::VoiceVolume, 0.7f);
  EXPECT_EQ(GameSettings::SubstractionsStyle, 0);
  EXPECT_TRUE(store().values().empty()) << "reading writes nothing";
}

TEST_F(GameSettingsTest, StoredValuesAreTakenAsStored) {
  struct Case {
    int serveAds;
    float effects, voice;
    int style;
  };
  // Volumes outside 0 to 1 and a negative style come back unchanged: reading clamps nothing.
  const Case cases[] = {{0, 1.5f, -0.25f, 3}, {5, 0.0f, 1.0f, -1}, {1, 0.33f, 0.66f, 1}};
  for (const Case& c : cases) {
    store().SetInt("ServeAds", c.serveAds);
    store().SetFloat("EffectsVolume", c.effects);
    store().SetFloat("VoiceVolume", c.voice);
    store().SetInt("SubstractionsStyle", c.style);
    GameSettings::ReadSettings();
    EXPECT_EQ(GameSettings::ServeAds, c.serveAds);
    EXPECT_EQ(GameSettings::EffectsVolume, c.effects);
    EXPECT_EQ(GameSettings::VoiceVolume, c.voice);
    EXPECT_EQ(GameSettings::SubstractionsStyle, c.style);
  }
}

TEST_F(GameSettingsTest, AValueStoredWithTheWrongTypeReadsAsItsDefault) {
  // Converted, these two would read as 0 and 1.0; the results 1 and 0.7 show that a value of the
  // other type counts as absent.
  store().SetFloat("ServeAds", 0.0f);
  store().SetInt("EffectsVolume", 1);
  GameSettings::ReadSettings();
  EXPECT_EQ(GameSettings::ServeAds, 1);
  EXPECT_EQ(GameSettings::EffectsVolume, 0.7f);
}

TEST_F(GameSettingsTest, ReadingTouchesOnlyThePersistentValuesAndRaisesNothing) {
  // Chosen to differ from the startup values, so that a read which reset them would show.
  GameSettings::LastPageName = "PageWords";
  GameSettings::settingVal1 = 2;
  GameSettings::settingVal2 = 3;
  int raised = 0;
  GameSettings::updateVoiceVolume.Add([&](void*, const engine::EventArgs&) { ++raised; });
  GameSettings::updateEffectVolume.Add([&](void*, const engine::EventArgs&) { ++raised; });
  GameSettings::ReadSettings();
  EXPECT_EQ(GameSettings::LastPageName, "PageWords");
  EXPECT_EQ(GameSettings::settingVal1, 2);
  EXPECT_EQ(GameSettings::settingVal2, 3);
  EXPECT_EQ(raised, 0);
}

TEST_F(GameSettingsTest, SaveWritesTheFourValuesWithTheirTypes) {
  GameSettings::ServeAds = 0;
  GameSettings::EffectsVolume = 0.25f;
  GameSettings::VoiceVolume = 1.5f;
  GameSettings::SubstractionsStyle = 1;
  GameSettings::settingVal1 = 9;
  GameSettings::SaveSettings();
  // Comparing the whole map also catches an extra key, such as one for settingVal1; int and float
  // literals keep the types apart.
  EXPECT_EQ(
      store().values(),
      (Store::Values{
          {"ServeAds", 0}, {"EffectsVolume", 0.25f}, {"VoiceVolume", 1.5f}, {"SubstractionsStyle", 1}}));

  GameSettings::ServeAds = 7;
  GameSettings::EffectsVolume = 0.0f;
  GameSettings::VoiceVolume = 0.0f;
  GameSettings::SubstractionsStyle = 7;
  GameSettings::ReadSettings();
  EXPECT_EQ(GameSettings::ServeAds, 0);
  EXPECT_EQ(GameSettings::EffectsVolume, 0.25f);
  EXPECT_EQ(GameSettings::VoiceVolume, 1.5f);
  EXPECT_EQ(GameSettings::SubstractionsStyle, 1);
}

TEST_F(GameSettingsTest, ReadAndSaveGoInTheirOrder) {
  std::vector<std::string> calls;
  engine::HeadlessPlatform recorded(std::make_unique<RecordingStore>(calls));
  recorded.SetQuiet(true);
  engine::SetCurrentPlatform(&recorded);
  GameSettings::ReadSettings();
  GameSettings::SaveSettings();
  EXPECT_EQ(calls, (std::vector<std::string>{"GetInt ServeAds", "GetFloat EffectsVolume",
                                             "GetFloat VoiceVolume", "GetInt SubstractionsStyle",
                                             "SetInt ServeAds", "SetFloat EffectsVolume",
                                             "SetFloat VoiceVolume", "SetInt SubstractionsStyle"}));
}

TEST_F(GameSettingsTest, WithoutAPlatformNothingChangesAndOneLineIsLogged) {
  engine::SetCurrentPlatform(nullptr);
  GameSettings::EffectsVolume = 0.4f;
  // Both functions go through the same checks. With no platform to log through, the line is
  // expected on stderr, and the count of newlines is the count of lines.
  for (void (*step)() : {&GameSettings::ReadSettings, &GameSettings::SaveSettings}) {
    ::testing::internal::CaptureStderr();
    step();
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(GameSettings::EffectsVolume, 0.4f);
    EXPECT_EQ(GameSettings::ServeAds, 1);
  }
}

TEST_F(GameSettingsTest, ChangingTheEffectsVolumeLeavesTheMusicAlone) {
  GameSettings::ReadSettings();
  int musicNotices = 0, effectNotices = 0;
  GameSettings::updateVoiceVolume.Add([&](void*, const engine::EventArgs&) { ++musicNotices; });
  GameSettings::updateEffectVolume.Add([&](void*, const engine::EventArgs&) { ++effectNotices; });

  GameSettings::EffectsVolume = 0.2f;
  // Setting the field notifies nobody; the one notice counted below comes from this call.
  GameSettings::UpdateEffectsVolume();
  GameSettings::SaveSettings();
  EXPECT_EQ(effectNotices, 1);
  EXPECT_EQ(musicNotices, 0);
  EXPECT_EQ(GameSettings::VoiceVolume, 0.7f);
  // The fallback of -1 differs from anything saved here, so a missing key could not pass.
  EXPECT_EQ(store().GetFloat("VoiceVolume", -1.0f), 0.7f);
  EXPECT_EQ(store().GetFloat("EffectsVolume", -1.0f), 0.2f);
}

// A listener as the theme music is one: an object with a handler method.
struct Listener {
  void OnVolume(void* sender, const engine::EventArgs&) {
    ++calls;
    lastSender = sender;
  }
  int calls = 0;
  // Starts as a non-null pointer, so finding null afterwards proves that the handler received a
  // null sender.
  void* lastSender = this;
};

struct NoticeCase {
  const char* name;
  GameSettings::VolumeNotice* notice;
  void (*raise)();
  GameSettings::VolumeNotice* other;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class GameSettingsNoticeTest : public GameSettingsTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(GameSettingsNoticeTest, AHandlerAddedTwiceIsCalledTwiceAndNeedsTwoRemovals) {
  Listener listener;
  GetParam().notice->Add(&listener, &Listener::OnVolume);
  GetParam().notice->Add(&listener, &Listener::OnVolume);
  GetParam().raise();
  EXPECT_EQ(listener.calls, 2);
  EXPECT_EQ(listener.lastSender, nullptr);

  // Takes out one of the two registrations, so the next raise adds 1 to the 2 calls and gives 3;
  // after the second removal the count stays there.
  GetParam().notice->Remove(&listener, &Listener::OnVolume);
  GetParam().raise();
  EXPECT_EQ(listener.calls, 3);
  GetParam().notice->Remove(&listener, &Listener::OnVolume);
  GetParam().raise();
  EXPECT_EQ(listener.calls, 3);
}

TEST_P(GameSettingsNoticeTest, RaisingReachesOnlyItsOwnNotice) {
  Listener other;
  // Still registered when the listener goes out of scope; Reset in TearDown drops it before a
  // later test can raise that notice.
  GetParam().other->Add(&other, &Listener::OnVolume);
  GetParam().raise();  // no handler of its own: nothing happens
  EXPECT_EQ(other.calls, 0);
}

// Each notice serves once as the raised one and once as the other, so a mix-up shows in either
// direction.
INSTANTIATE_TEST_SUITE_P(
    Notices, GameSettingsNoticeTest,
    ::testing::Values(NoticeCase{"Voice", &GameSettings::updateVoiceVolume, &GameSettings::UpdateVoiceVolume,
                                 &GameSettings::updateEffectVolume},
                      NoticeCase{"Effects", &GameSettings::updateEffectVolume,
                                 &GameSettings::UpdateEffectsVolume, &GameSettings::updateVoiceVolume}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace penny
