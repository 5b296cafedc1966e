#pragma once

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class AudioSource;
class Schema;
}  // namespace engine

namespace penny {

// The background music. The first music object keeps itself across scene loads and is the only
// one that ever plays: the music of a later scene goes away at once. Its audio source plays and
// loops by itself (scene data); this follows GameSettings::VoiceVolume, turns down on scenes
// that ask for quiet, and caps the whole app at 30 frames a second.
class ThemeMusic : public engine::Component {
 public:
  static constexpr int kFrameRate = 30;

  static inline engine::Ref<ThemeMusic> instance;

  float LowVolume = 0.2f;  // share of the volume while turned down
  float volume = 0.0f;     // the music volume now
  bool lower = false;
  engine::Ref<engine::AudioSource> aus;  // its own object's source unless authored

  static void Fields(engine::Schema& schema);

  void LowerVolume();
  void ResetVolume();
  void GameSettings_updateVoiceVolume(void* sender, const engine::EventArgs& e);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool duplicate_ = false;
  bool listening_ = false;
};

// Put on a scene that wants the music turned down (Lower) or back to full (not Lower); a scene
// without one keeps whatever level the previous scene left.
class ThemeMusicVolume : public engine::Component {
 public:
  engine::Ref<ThemeMusic> themeMusic;
  bool Lower = false;

  static void Fields(engine::Schema& schema);

  void Start() override;

 private:
  engine::Sequence Apply();
};

}  // namespace penny
