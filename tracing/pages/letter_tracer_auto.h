#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class ParticleSystem;
class Schema;
}  // namespace engine

namespace penny {

class LetterTracerLetter;
class LetterTracerSection;

// Traces a finished glyph once by itself: travels every stroke at 2 units a second with a trail
// and pauses on each dot with a burst.
class LetterTracerAuto : public engine::Component {
 public:
  static constexpr float kSecondsPerUnit = 0.5f;
  static constexpr float kDotPause = 0.6f;

  engine::Ref<LetterTracerLetter> _letter;
  engine::Ref<engine::ParticleSystem> effects;
  engine::Ref<engine::ParticleSystem> PointParticles;
  std::vector<engine::Ref<LetterTracerSection>> sections;
  engine::SequenceHandle _TraceCoroutine;

  static void Fields(engine::Schema& schema);

  void Start() override;

  // The caller awaits it; Stop() ends it (and the travelling it runs) at any frame.
  engine::Sequence Trace(engine::Ref<LetterTracerLetter> letter, float scale);
  engine::Sequence TraceCoroutine(float scale);
  void Stop();

 private:
  // The trail's object on or off; nothing when there is no trail.
  void SetEffects(bool on);
};

}  // namespace penny
