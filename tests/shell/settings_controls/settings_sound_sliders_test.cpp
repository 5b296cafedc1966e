/*
 * Checks the two volume controls that share a knob with a SettingsSlider. At start a control
 * places the knob by its static volume; on release it writes the slider's value back, saves it and
 * raises a notice. The parameterised tests run once for effects and once for music, with GetParam
 * picking the static, the store key and the notice. The plain tests at the end follow a new volume
 * into a played effect and cover a control that has no slider.
 */
#include "shell/settings_controls/settings_sound_sliders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "shell/sound/sound_effects.h"
#include "tests/shell/settings_controls/settings_fixture.h"

namespace penny {
namespace {

using testing::KnobOf;

struct VolumeCase {
  const char* name;
  bool music;  // else the effects slider
};

// Each control with the value it edits, the other one, the store key and the notice it raises.
class VolumeSlider : public ::testing::TestWithParam<VolumeCase> {
 protected:
  VolumeSlider() {
    // The two volumes differ, so a control that used the wrong one would show it, and they are set
    // before the control's first frame, when it places the knob.
    GameSettings::EffectsVolume = 0.25f;
    GameSettings::VoiceVolume = 0.75f;
    slider = page.Slider("Track", {-2, 0, 0}, {2, 0, 0});
    if (GetParam().music)
      slider->gameObject()->AddComponent<SettingsSoundMusic>();
    else
      slider->gameObject()->AddComponent<SettingsSoundEffects>();
    Notice().Add([this](void*, const engine::EventArgs&) { ++raised; });
    page.runner().Step();
  }
  // The notices are statics that outlast the fixture while the handler holds `this`, so it must be
  // removed here.
  ~VolumeSlider() override { Notice().Clear(); }

  // The music control edits VoiceVolume. A reference is returned so that tests can also set the
  // volume through it.
  float& Edited() { return GetParam().music ? GameSettings::VoiceVolume : GameSettings::EffectsVolume; }
  float& Other() { return GetParam().music ? GameSettings::EffectsVolume : GameSettings::VoiceVolume; }
  std::string Key() const { return GetParam().music ? "VoiceVolume" : "EffectsVolume"; }
  GameSettings::VolumeNotice& Notice() {
    return GetParam().music ? GameSettings::updateVoiceVolume : GameSettings::updateEffectVolume;
  }
  // Volume 0.25 puts the knob at x = -1, and 0.75 at x = 1.
  float KnobValueFor(float volume) const { return -2.0f + 4.0f * volume; }

  testing::SettingsGuard guard;
  testing::SettingsPage page;
  SettingsSlider* slider;
  int raised = 0;
};

TEST_P(VolumeSlider, StartsAtTheStoredVolumeAndStoresTheNewOneOnRelease) {
  // Copies, not references, so they keep the volumes from before the drag.
  const float start = Edited();
  const float other = Other();
  EXPECT_NEAR(KnobOf(*slider).x, KnobValueFor(start), 1e-5f);

  const float knobX = KnobOf(*slider).x;
  page.runner().TouchDownAt({knobX, 0}, 4);
  page.runner().Step();
  page.runner().TouchMoveAt({knobX + 0.5f, 0}, 4);
  page.runner().Step();
  page.runner().TouchMoveAt({knobX + 0.2f, 0.4f}, 4);
  page.runner().Step();
  EXPECT_EQ(Edited(), start) << "nothing changes while the finger is down";
  EXPECT_FALSE(page.store().HasKey(Key()));
  EXPECT_EQ(raised, 0);

  page.runner().TouchUpAt({knobX + 0.2f, 0.4f}, 4);
  page.runner().Step();
  // The second move took back part of the first, leaving 0.2 units along the 4-unit track: 0.05,
  // so 0.25 becomes 0.30 and 0.75 becomes 0.80.
  EXPECT_NEAR(Edited(), start + 0.05f, 1e-4f);
  // The fallback of -1 is no volume a slider can give, so a missing key fails the check.
  EXPECT_NEAR(page.store().GetFloat(Key(), -1.0f), Edited(), 1e-6f);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Other(), other) << "one volume does not touch the other";
  EXPECT_EQ(page.store().GetInt("ServeAds", -1), GameSettings::ServeAds) << "every persistent value is saved";
}

TEST_P(VolumeSlider, AStoredVolumeOutsideTheRangeShowsAtTheNearerEnd) {
  const struct {
    float stored;
    float knobX;
  } cases[] = {{1.6f, 2.0f}, {-0.3f, -2.0f}};
  for (const auto& c : cases) {
    // Set before the new control's first frame. A volume of 1.6 counts as 1 and shows at x = 2,
    // and -0.3 counts as 0 and shows at x = -2.
    Edited() = c.stored;
    engine::GameObject* knob = page.Slider("Another", {-2, 0, 0}, {2, 0, 0})->gameObject();
    if (GetParam().music)
      knob->AddComponent<SettingsSoundMusic>();
    else
      knob->AddComponent<SettingsSoundEffects>();
    page.runner().Step();
    EXPECT_NEAR(KnobOf(*knob->GetComponent<SettingsSlider>()).x, c.knobX, 1e-5f) << c.stored;
  }
}

TEST_P(VolumeSlider, AGoneControlNoLongerListensAndASliderGoneFirstIsNoHarm) {
  engine::GameObject* knob = slider->gameObject();
  // The two branches yield unrelated pointer types, so one is cast to the base to give the
  // expression a common type.
  engine::Component* control = GetParam().music
                                   ? static_cast<engine::Component*>(knob->GetComponent<SettingsSoundMusic>())
                                   : knob->GetComponent<SettingsSoundEffects>();
  page.runtime().DestroyImmediate(control);
  // The control was the only listener added to this slider, so none may be left.
  EXPECT_EQ(slider->ValueChanged.handlerCount(), 0u);
  const float before = Edited();
  page.runner().TapAt({KnobOf(*slider).x, 0}, 4);
  EXPECT_EQ(Edited(), before);

  // Now the other order: the slider goes while its control still holds it.
  engine::GameObject* other = page.Slider("Second", {-2, 2, 0}, {2, 2, 0})->gameObject();
  if (GetParam().music)
    other->AddComponent<SettingsSoundMusic>();
  else
    other->AddComponent<SettingsSoundEffects>();
  page.runner().Step();
  // No expectation follows: the control has to be torn down after its slider, and the next frame
  // has to run.
  page.runtime().DestroyImmediate(other->GetComponent<SettingsSlider>());
  page.runtime().DestroyImmediate(other);
  page.runner().Step();
}

// The last argument names each run after its case, so test names end in Effects or Music.
INSTANTIATE_TEST_SUITE_P(Controls, VolumeSlider,
                         ::testing::Values(VolumeCase{"Effects", false}, VolumeCase{"Music", true}),
                         [](const auto& info) { return info.param.name; });

TEST(VolumeSliderSetup, TheNextEffectPlaysAtTheVolumeSetOnRelease) {
  testing::SettingsGuard guard;
  testing::SettingsPage page;
  GameSettings::EffectsVolume = 0.5f;
  SettingsSlider* slider = page.Slider("Track", {-2, 0, 0}, {2, 0, 0});
  slider->gameObject()->AddComponent<SettingsSoundEffects>();
  engine::GameObject* sounds = page.runtime().CreateGameObject("Sounds");
  // Keeps the source from starting by itself, so the plays counted below come from PlayOnce.
  sounds->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* effects = sounds->AddComponent<SoundEffects>();
  // 2205 samples at 22050 a second make a clip of 0.1 s.
  const auto chime = std::make_shared<engine::AudioClip>("chime", std::vector<float>(2205, 0.1f), 22050, 1);
  page.runner().Step();
  // A reference to the recorder's own list, so later plays show up in it without asking again.
  const auto& plays = page.runtime().Service<engine::Audio>().recorder().plays();

  page.runner().TouchDownAt({0, 0}, 4);
  page.runner().Step();
  page.runner().TouchMoveAt({-1, 0}, 4);
  page.runner().Step();
  effects->PlayOnce(chime, 1.0f, 0.0f);
  page.runner().Step();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].request.volume, 0.5f) << "still the old volume while dragging";

  page.runner().TouchUpAt({-1, 0}, 4);
  page.runner().Step();
  effects->PlayOnce(chime, 1.0f, 0.0f);
  page.runner().Step();
  ASSERT_EQ(plays.size(), 2u);
  // The knob went from x = 0 to x = -1, which is (-1 + 2) / 4 = 0.25, and the clip's own volume is
  // 1.
  EXPECT_NEAR(plays[1].request.volume, 0.25f, 1e-5f);
}

TEST(VolumeSliderSetup, AControlWithoutASliderSaysSo) {
  testing::SettingsGuard guard;
  testing::SettingsPage page;
  page.runtime().CreateGameObject("Lonely")->AddComponent<SettingsSoundEffects>();
  page.runner().Step();
  const auto& lines = page.runner().platform().logLines();
  // One line in the whole log, so building the page must log nothing; quiet mode still keeps the
  // lines.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Lonely\" has no SettingsSlider"), std::string::npos);
}

}  // namespace
}  // namespace penny
