/*
 * Copies four static settings to and from the platform's settings store and raises the two volume
 * notices. Assigning a volume neither announces nor saves it: the matching Update method and
 * SaveSettings are separate calls.
 */
#include "shell/game_settings.h"

#include "engine/platform/platform.h"
#include "engine/platform/settings_store.h"

namespace penny {

void GameSettings::ReadSettings() {
  engine::PlatformServices* platform = engine::CurrentPlatform();
  // Without a platform the fields keep what they hold, such as 0.1 for both volumes before any
  // read.
  if (platform == nullptr) {
    engine::Log("GameSettings: no platform, settings not read");
    return;
  }
  const engine::SettingsStore& store = platform->settings();
  // The keys must match those in SaveSettings, or saved values would read back as defaults.
  ServeAds = store.GetInt("ServeAds", 1);
  EffectsVolume = store.GetFloat("EffectsVolume", 0.7f);
  VoiceVolume = store.GetFloat("VoiceVolume", 0.7f);
  SubstractionsStyle = store.GetInt("SubstractionsStyle", 0);
}

void GameSettings::SaveSettings() {
  engine::PlatformServices* platform = engine::CurrentPlatform();
  if (platform == nullptr) {
    engine::Log("GameSettings: no platform, settings not saved");
    return;
  }
  engine::SettingsStore& store = platform->settings();
  store.SetInt("ServeAds", ServeAds);
  store.SetFloat("EffectsVolume", EffectsVolume);
  store.SetFloat("VoiceVolume", VoiceVolume);
  store.SetInt("SubstractionsStyle", SubstractionsStyle);
}

void GameSettings::UpdateVoiceVolume() { updateVoiceVolume.Raise(nullptr, engine::EventArgs{}); }

void GameSettings::UpdateEffectsVolume() { updateEffectVolume.Raise(nullptr, engine::EventArgs{}); }

}  // namespace penny
