#pragma once

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace engine {
class Schema;
}

namespace penny {

// A gentle breathing of its object's scale; the pages stop it whenever they set up a glyph.
class LetterTracerAnimator : public engine::Component {
 public:
  engine::SequenceHandle _AnimateCoroutine;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Animate();
  void Stop();

 private:
  engine::Sequence AnimateCoroutine();
};

}  // namespace penny
