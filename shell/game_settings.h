#pragma once

#include <cstdint>
#include <string>

#include "engine/core/notice.h"

namespace penny {

// The app's settings, shared by every component and kept across scene loads. ServeAds,
// EffectsVolume, VoiceVolume and SubstractionsStyle persist in the platform's settings store;
// the rest live only while the app runs. The values below hold until the first ReadSettings.
class GameSettings {
 public:
  using VolumeNotice = engine::Notice<void*, const engine::EventArgs&>;

  GameSettings() = delete;

  static inline std::string WordsPage = "PageMain";
  static inline std::string MathPage = "PageMain";
  static inline std::string LastPageName = "PageMain";
  static inline float EffectsVolume = 0.1f;
  // The theme music's volume.
  static inline float VoiceVolume = 0.1f;
  // Nonzero: diagonal borrow marks; 0: neighbour borrow marks.
  static inline std::int32_t SubstractionsStyle = 1;
  // Greater than 0: adverts may be shown between pages.
  static inline std::int32_t ServeAds = 1;
  static inline std::int32_t settingVal1 = 0;
  static inline std::int32_t settingVal2 = 0;
  static inline VolumeNotice updateVoiceVolume;
  static inline VolumeNotice updateEffectVolume;

  // Loads the persistent values, as stored (no clamping); absent keys give their defaults.
  static void ReadSettings();
  static void SaveSettings();
  static void UpdateVoiceVolume();
  static void UpdateEffectsVolume();
};

}  // namespace penny
