/*
 * Links the slider on the same object to one volume setting, in two components of the same shape.
 * Start places the knob from the setting and subscribes to the slider; a finished drag then copies
 * the knob's value into the setting, announces it and saves it. OnDestroy ends the subscription.
 */
#include "shell/settings_controls/settings_sound_sliders.h"

#include <string>

#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"

namespace penny {
namespace {

// The type name serves only the log line. A null result makes Start return before it subscribes.
SettingsSlider* OwnSlider(const engine::Component& control, const char* type) {
  SettingsSlider* slider = control.GetComponent<SettingsSlider>();
  if (!slider)
    engine::Log(std::string(type) + " on \"" + control.gameObject()->Path() +
                "\" has no SettingsSlider on its object; the volume cannot be changed");
  return slider;
}

}  // namespace

void SettingsSoundEffects::Fields(engine::Schema& schema) {
  schema.Field("slider", &SettingsSoundEffects::slider);
}

void SettingsSoundEffects::Start() {
  slider = OwnSlider(*this, "SettingsSoundEffects");
  if (!slider) return;
  slider->ValueChanged.Add(this, &SettingsSoundEffects::SettingsSlider_ValueChanged);
  // SetValue raises no notice, so placing the knob does not run the handler and save the settings,
  // although it is already subscribed.
  slider->SetValue(GameSettings::EffectsVolume);
}

void SettingsSoundEffects::OnDestroy() {
  // The slider may have gone first when the whole page is unloaded.
  if (SettingsSlider* s = slider.get())
    s->ValueChanged.Remove(this, &SettingsSoundEffects::SettingsSlider_ValueChanged);
}

void SettingsSoundEffects::SettingsSlider_ValueChanged(SettingsSlider* sender, const engine::EventArgs&) {
  // The setting is written first, so the update and the save that follow both work with the new
  // value.
  GameSettings::EffectsVolume = sender->GetValue();
  GameSettings::UpdateEffectsVolume();
  GameSettings::SaveSettings();
}

void SettingsSoundMusic::Fields(engine::Schema& schema) {
  schema.Field("slider", &SettingsSoundMusic::slider);
}

void SettingsSoundMusic::Start() {
  slider = OwnSlider(*this, "SettingsSoundMusic");
  if (!slider) return;
  slider->SetValue(GameSettings::VoiceVolume);
  slider->ValueChanged.Add(this, &SettingsSoundMusic::SettingsSlider_ValueChanged);
}

// There is nothing to remove when Start found no slider or the slider is already gone.
void SettingsSoundMusic::OnDestroy() {
  if (SettingsSlider* s = slider.get())
    s->ValueChanged.Remove(this, &SettingsSoundMusic::SettingsSlider_ValueChanged);
}

void SettingsSoundMusic::SettingsSlider_ValueChanged(SettingsSlider* sender, const engine::EventArgs&) {
  GameSettings::VoiceVolume = sender->GetValue();
  GameSettings::UpdateVoiceVolume();
  GameSettings::SaveSettings();
}

}  // namespace penny
