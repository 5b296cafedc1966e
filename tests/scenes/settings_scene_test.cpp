// The shipped settings page, played with a finger: each slider and each subtraction card changes
// its own setting and stores it, so a reference crossed in the scene file shows here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "engine/platform/file_settings_store.h"
#include "engine/render/sprite_renderer.h"
#include "shell/game_settings.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/scenes/shell_scene_fixture.h"

namespace penny {
namespace {

class SettingsPage : public ::testing::Test {
 protected:
  SettingsPage() {
    // What the file holds and the app has read: the middle of both tracks, neighbour marks.
    {
      engine::FileSettingsStore stored(File());
      stored.SetInt("ServeAds", 1);
      stored.SetFloat("EffectsVolume", 0.5f);
      stored.SetFloat("VoiceVolume", 0.5f);
      stored.SetInt("SubstractionsStyle", 0);
    }
    GameSettings::ServeAds = 1;
    GameSettings::EffectsVolume = 0.5f;
    GameSettings::VoiceVolume = 0.5f;
    GameSettings::SubstractionsStyle = 0;
    shell = std::make_unique<ShellScene>(glm::ivec2{1280, 720},
                                         std::make_unique<engine::FileSettingsStore>(File()));
  }
  ~SettingsPage() override {
    shell.reset();
    GameSettings::ServeAds = saved.ServeAds;
    GameSettings::EffectsVolume = saved.EffectsVolume;
    GameSettings::VoiceVolume = saved.VoiceVolume;
    GameSettings::SubstractionsStyle = saved.SubstractionsStyle;
  }

  std::string File() const { return engine::SettingsFileIn(folder.path()); }
  // What the next start of the app reads.
  float StoredFloat(const std::string& key) const {
    return engine::FileSettingsStore(File()).GetFloat(key, -1.0f);
  }
  int StoredInt(const std::string& key) const { return engine::FileSettingsStore(File()).GetInt(key, -1); }

  glm::vec2 At(const std::string& path) const {
    engine::GameObject* object = shell->runner.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? glm::vec2(object->transform()->position()) : glm::vec2(0.0f);
  }

  // Presses the knob and drags it by `by` world units in a few moves, then lifts the finger.
  // `whileHeld` runs before the finger lifts.
  template <class Check>
  void Drag(const std::string& knob, glm::vec2 by, Check whileHeld) {
    glm::vec2 finger = At(knob);
    shell->runner.TouchDownAt(finger);
    shell->runner.Step();
    for (int i = 0; i < 4; ++i) {
      finger += by / 4.0f;
      shell->runner.TouchMoveAt(finger);
      shell->runner.Step();
    }
    whileHeld();
    shell->runner.TouchUpAt(finger);
    shell->runner.Step();
  }

  bool MarkShown(const std::string& card) const {
    const auto* mark = shell->runner.Get<engine::SpriteRenderer>("Board/Subtraction/" + card + "/Mark");
    EXPECT_NE(mark, nullptr) << card;
    return mark && mark->enabled();
  }

  struct Saved {
    int ServeAds = GameSettings::ServeAds;
    float EffectsVolume = GameSettings::EffectsVolume;
    float VoiceVolume = GameSettings::VoiceVolume;
    int SubstractionsStyle = GameSettings::SubstractionsStyle;
  } saved;
  engine::testing::TempFolder folder;
  std::unique_ptr<ShellScene> shell;
};

TEST_F(SettingsPage, EachKnobSetsItsOwnVolumeOnReleaseAndStoresIt) {
  ASSERT_TRUE(shell->runner.LoadScene("Settings_a"));
  shell->runner.Step(2);
  struct Row {
    const char* name;
    float* volume;
    float* other;
    const char* key;
    const char* otherKey;
  };
  const Row rows[] = {
      {"Effects", &GameSettings::EffectsVolume, &GameSettings::VoiceVolume, "EffectsVolume", "VoiceVolume"},
      {"Music", &GameSettings::VoiceVolume, &GameSettings::EffectsVolume, "VoiceVolume", "EffectsVolume"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string base = std::string("Board/") + row.name;
    const std::string knob = base + "/Knob";
    const glm::vec2 min = At(base + "/Min"), max = At(base + "/Max");
    const float length = glm::distance(min, max);
    const float other = *row.other;
    EXPECT_NEAR(glm::distance(At(knob), glm::mix(min, max, 0.5f)), 0.0f, 1e-3f) << "starts at the stored 0.5";

    // Well past the right end: the knob stops there and the volume is 1, once the finger lifts.
    Drag(knob, {length, 0.0f},
         [&] { EXPECT_FLOAT_EQ(*row.volume, 0.5f) << "nothing until the finger lifts"; });
    EXPECT_NEAR(glm::distance(At(knob), max), 0.0f, 1e-3f) << "on its own track's end";
    EXPECT_FLOAT_EQ(*row.volume, 1.0f);
    EXPECT_FLOAT_EQ(StoredFloat(row.key), 1.0f);

    // A quarter of the track back to the left.
    Drag(knob, {-0.25f * length, 0.0f}, [] {});
    EXPECT_NEAR(*row.volume, 0.75f, 0.01f);
    EXPECT_NEAR(StoredFloat(row.key), *row.volume, 1e-6f);

    EXPECT_FLOAT_EQ(*row.other, other) << "the other slider's volume is not touched";
    EXPECT_FLOAT_EQ(StoredFloat(row.otherKey), other);
    EXPECT_EQ(StoredInt("SubstractionsStyle"), 0);
  }
}

TEST_F(SettingsPage, EachCardChoosesItsSubtractionStyleShowsItsMarkAndStoresIt) {
  ASSERT_TRUE(shell->runner.LoadScene("Settings_a"));
  shell->runner.Step(2);
  EXPECT_FALSE(MarkShown("Diagonal"));
  EXPECT_TRUE(MarkShown("Neighbour"));

  struct Tap {
    const char* card;
    int style;
  };
  for (const Tap& tap : {Tap{"Diagonal", 1}, Tap{"Neighbour", 0}, Tap{"Neighbour", 0}, Tap{"Diagonal", 1}}) {
    SCOPED_TRACE(tap.card);
    shell->Tap("Board/Subtraction/" + std::string(tap.card));
    EXPECT_EQ(GameSettings::SubstractionsStyle, tap.style);
    EXPECT_EQ(StoredInt("SubstractionsStyle"), tap.style);
    EXPECT_EQ(MarkShown("Diagonal"), tap.style == 1);
    EXPECT_EQ(MarkShown("Neighbour"), tap.style == 0);
  }
  EXPECT_FLOAT_EQ(StoredFloat("EffectsVolume"), 0.5f);
  EXPECT_FLOAT_EQ(StoredFloat("VoiceVolume"), 0.5f);
}

}  // namespace
}  // namespace penny
