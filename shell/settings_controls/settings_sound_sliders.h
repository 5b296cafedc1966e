#pragma once

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/object.h"
#include "shell/settings_controls/settings_slider.h"

namespace engine {
class Schema;
}

namespace penny {

// The effects-volume slider: shows GameSettings.EffectsVolume and stores the knob's value when
// the child lets go.
class SettingsSoundEffects : public engine::Component {
 public:
  engine::Ref<SettingsSlider> slider;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnDestroy() override;

 private:
  void SettingsSlider_ValueChanged(SettingsSlider* sender, const engine::EventArgs& args);
};

// The music-volume slider, the same for GameSettings.VoiceVolume (which is the music's volume).
class SettingsSoundMusic : public engine::Component {
 public:
  engine::Ref<SettingsSlider> slider;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnDestroy() override;

 private:
  void SettingsSlider_ValueChanged(SettingsSlider* sender, const engine::EventArgs& args);
};

}  // namespace penny
