/*
 * Keeps a single music object alive across scenes and sets its loudness from the stored setting
 * and a turned-down flag. Awake settles which object is the instance and subscribes it to volume
 * changes, and Start applies the frame rate and the first volume. ThemeMusicVolume is the
 * per-scene switch that sets or clears the flag through LowerVolume and ResetVolume.
 */
#include "shell/sound/theme_music.h"

#include <SDL_platform.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"

namespace penny {
namespace {

#if defined(__ANDROID__) || defined(__IPHONEOS__)
// The iOS macro comes from SDL_platform.h, so that header has to be included before this test.
constexpr bool kMobile = true;
#else
constexpr bool kMobile = false;
#endif

}  // namespace

void ThemeMusic::Fields(engine::Schema& schema) {
  schema.Field("LowVolume", &ThemeMusic::LowVolume)
      .Field("volume", &ThemeMusic::volume)
      .Field("lower", &ThemeMusic::lower)
      .Field("aus", &ThemeMusic::aus)
      .Method("LowerVolume", &ThemeMusic::LowerVolume)
      .Method("ResetVolume", &ThemeMusic::ResetVolume);
}

void ThemeMusic::Awake() {
  // Read first, so that Start finds the stored VoiceVolume.
  GameSettings::ReadSettings();
  if (instance && instance.get() != this) {
    // A later scene's music: silenced before it is heard, gone at the end of the frame.
    duplicate_ = true;
    if (auto* source = GetComponent<engine::AudioSource>()) source->SetEnabled(false);
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject()->SetKeepAcrossLoads(true);
  GameSettings::updateVoiceVolume.Add(this, &ThemeMusic::GameSettings_updateVoiceVolume);
  // Marks that this object subscribed. A duplicate leaves Awake earlier, so its OnDestroy has
  // nothing to remove.
  listening_ = true;
}

void ThemeMusic::Start() {
  // A duplicate lives until the end of the frame, so Start may still reach it; it must not touch
  // the frame rate or the volume.
  if (duplicate_) return;
  engine::PlatformServices& platform = gameObject()->runtime()->platform();
  if (kMobile) platform.SetVSyncCount(0);
  platform.SetTargetFrameRate(kFrameRate);
  volume = GameSettings::VoiceVolume;
  if (!aus) aus = GetComponent<engine::AudioSource>();
  if (!aus) {
    engine::Log("ThemeMusic on \"" + gameObject()->Path() + "\": no AudioSource, no music");
    return;
  }
  aus->SetVolume(GameSettings::VoiceVolume);
}

void ThemeMusic::OnDestroy() {
  if (listening_) GameSettings::updateVoiceVolume.Remove(this, &ThemeMusic::GameSettings_updateVoiceVolume);
  listening_ = false;
  // Only the holder clears the instance. A dying duplicate leaves the playing music registered.
  if (instance.get() == this) instance = nullptr;
}

void ThemeMusic::LowerVolume() {
  lower = true;
  // The full volume stays in volume, so ResetVolume can return to it: 0.5 is played at 0.2 * 0.5 =
  // 0.1 and later at 0.5 again.
  if (aus) aus->SetVolume(LowVolume * volume);
}

void ThemeMusic::ResetVolume() {
  lower = false;
  if (aus) aus->SetVolume(volume);
}

void ThemeMusic::GameSettings_updateVoiceVolume(void*, const engine::EventArgs&) {
  volume = GameSettings::VoiceVolume;
  // A change made while the music is turned down keeps the reduced share: a new setting of 0.8
  // plays at 0.16.
  if (aus) aus->SetVolume(lower ? GameSettings::VoiceVolume * LowVolume : GameSettings::VoiceVolume);
}

void ThemeMusicVolume::Fields(engine::Schema& schema) {
  schema.Field("themeMusic", &ThemeMusicVolume::themeMusic).Field("Lower", &ThemeMusicVolume::Lower);
}

void ThemeMusicVolume::Start() { StartSequence(Apply()); }

// One frame later, so that a music object new to this scene has woken and started first.
engine::Sequence ThemeMusicVolume::Apply() {
  co_await engine::NextFrame();
  themeMusic = engine::FindFirstObjectOfType<ThemeMusic>();
  if (!themeMusic) co_return;
  if (Lower)
    themeMusic->LowerVolume();
  else
    themeMusic->ResetVolume();
}

}  // namespace penny
