#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
}

namespace penny {

// Plays `sound01` on its object's audio source `waitTime` seconds after the scene starts (at
// once with `playOnAwake`), and with `loopCheck` again every `loopWaitTime` seconds. Without
// `loopCheck` it removes itself once it has played. `flag` holds it back while set.
class SoundPlayTime : public engine::Component {
 public:
  bool playOnAwake = false;
  bool loopCheck = false;
  float timer = 0.0f;
  float waitTime = 1.0f;
  float loopTime = 0.0f;
  float loopWaitTime = 0.0f;
  bool flag = false;
  std::shared_ptr<engine::AudioClip> sound01;
  engine::Ref<engine::AudioSource> audioSource;  // its own unless the scene names one

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

 private:
  void PlayClip();
  void Remove();
};

}  // namespace penny
