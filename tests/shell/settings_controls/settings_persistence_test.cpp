/*
 * Checks that volumes and a style chosen on a settings page survive a restart, by building the
 * page twice over one settings file. The first page is changed with two drags and a tap and then
 * destroyed, and the second must bring the choices back from the file.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/file_settings_store.h"
#include "shell/settings_controls/select_substraction_buttons.h"
#include "shell/settings_controls/settings_sound_sliders.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/shell/settings_controls/settings_fixture.h"

namespace penny {
namespace {

using testing::KnobOf;

// The settings page as it is laid out: effects slider above, music slider below, style buttons.
struct SettingsScreen {
  // The page is built before the body runs, so the store over `file` exists when the settings are
  // read.
  explicit SettingsScreen(const std::string& file) : page(std::make_unique<engine::FileSettingsStore>(file)) {
    // The app's first read, which the theme music makes when it is created.
    GameSettings::ReadSettings();
    effects = page.Slider("Effects", {-2, 2, 0}, {2, 2, 0});
    effects->gameObject()->AddComponent<SettingsSoundEffects>();
    music = page.Slider("Music", {-2, 0, 0}, {2, 0, 0});
    music->gameObject()->AddComponent<SettingsSoundMusic>();
    auto* buttons = page.runtime().CreateGameObject("Style")->AddComponent<SelectSubstractionButtons>();
    for (const auto& [collider, x] : {std::pair{&buttons->ColliderAddSubstraction, -2.0f},
                                      std::pair{&buttons->ColliderSubSubstraction, 2.0f}}) {
      engine::GameObject* button = page.runtime().CreateGameObject("Button");
      button->transform()->localPosition = {x, -3, 0};
      *collider = button->AddComponent<engine::BoxCollider2D>();
    }
    // One frame lets the new components start, which puts the knobs at the volumes just read.
    page.runner().Step();
  }
  void DragKnob(SettingsSlider* slider, float by) {
    // The drag starts from wherever the knob is now, and each touch phase gets a frame of its own.
    const glm::vec2 at(KnobOf(*slider));
    page.runner().TouchDownAt(at);
    page.runner().Step();
    page.runner().TouchMoveAt(at + glm::vec2(by, 0));
    page.runner().Step();
    page.runner().TouchUpAt(at + glm::vec2(by, 0));
    page.runner().Step();
  }

  testing::SettingsPage page;
  SettingsSlider* effects;
  SettingsSlider* music;
};

TEST(SettingsPersistence, ChoicesMadeOnTheSettingsPageAreThereAfterARestart) {
  // Declared first and so destroyed last, after both pages.
  testing::SettingsGuard guard;
  engine::testing::TempFolder folder;
  const std::string file = engine::SettingsFileIn(folder.path());
  {
    // The inner scope destroys this page before the second one opens the same file.
    SettingsScreen first(file);
    // A fresh install.
    EXPECT_NEAR(first.effects->GetValue(), 0.7f, 1e-5f);
    EXPECT_NEAR(first.music->GetValue(), 0.7f, 1e-5f);
    EXPECT_EQ(GameSettings::SubstractionsStyle, 0);
    // The track is 4 units long, so -1.8 units change the value by -0.45 and +0.8 by +0.2.
    first.DragKnob(first.effects, -1.8f);  // 0.7 -> 0.25
    first.DragKnob(first.music, +0.8f);    // 0.7 -> 0.9
    first.page.runner().TapAt({-2, -3});
  }
  // The statics outlive the first page, so they are set to values other than the chosen ones;
  // otherwise the checks below would pass without any read from the file.
  GameSettings::EffectsVolume = 0.5f;
  GameSettings::VoiceVolume = 0.5f;
  GameSettings::SubstractionsStyle = 0;

  SettingsScreen second(file);
  EXPECT_NEAR(GameSettings::EffectsVolume, 0.25f, 1e-4f);
  EXPECT_NEAR(GameSettings::VoiceVolume, 0.9f, 1e-4f);
  EXPECT_EQ(GameSettings::SubstractionsStyle, 1);
  EXPECT_EQ(GameSettings::ServeAds, 1);
  EXPECT_NEAR(second.effects->GetValue(), 0.25f, 1e-4f) << "the knobs show what was stored";
  EXPECT_NEAR(second.music->GetValue(), 0.9f, 1e-4f);
}

}  // namespace
}  // namespace penny
