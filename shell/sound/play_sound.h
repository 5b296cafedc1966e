#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class AudioSource;
class Collider2D;
class Schema;
}  // namespace engine

namespace penny {

// The voice prompt of a page: says the clips of `Sounds` one after another at full volume
// (whatever the settings), and says them again from the first when the child taps `collider2`.
// Its source plays speech: the mixer ducks everything else under it.
class PlaySound : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<std::shared_ptr<engine::AudioClip>> Sounds;
  float interval = 0.1f;                      // silence between two clips
  engine::Ref<engine::Collider2D> collider2;  // the replay button
  engine::SequenceHandle playSequence;

  static void Fields(engine::Schema& schema);

  // Takes the parts of its own object that are not set, and readies the source: no looping,
  // volume 1, pitch 1.
  void Initialise();
  // From the first clip again, after one frame and `delay` seconds.
  void GOPlaySound(float delay);
  void Stop();

  void Start() override;
  void Update() override;

 private:
  void TakeParts();
  engine::Sequence PlayList(float delay);
};

}  // namespace penny
