#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Schema;
}

namespace penny {

// Two buttons choosing how borrowing is drawn in subtraction: diagonal marks
// (SubstractionsStyle 1) or neighbour marks (0). Each choice is saved at once; the mark of the
// chosen button shows.
class SelectSubstractionButtons : public engine::Component {
 public:
  // The diagonal-style button and the neighbour-style button.
  engine::Ref<engine::Collider2D> ColliderAddSubstraction;
  engine::Ref<engine::Collider2D> ColliderSubSubstraction;
  // Their selection marks, in the same order.
  engine::Ref<engine::SpriteRenderer> MarkAddSubstraction;
  engine::Ref<engine::SpriteRenderer> MarkSubSubstraction;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

  // Reads the stored settings and shows the mark of the style in use.
  void Refresh();

 private:
  void Choose(int style);
};

}  // namespace penny
