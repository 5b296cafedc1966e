#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

// A bar that grows one step per AddProgress, from WidthMin to WidthMax at TotalProgress.
class LetterTracerProgress : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> ProgressSprite;
  float WidthMin = 0.0f;
  float WidthMax = 1.0f;
  int TotalProgress = 1;
  int Progress = 0;

  static void Fields(engine::Schema& schema);

  // World position of the bar's growing end.
  glm::vec3 FillPosition() const { return fillPosition_; }

  void Start() override;
  void Reset();
  void SetTotalProgress(int value);
  void AddProgress();
  void UpdateProgress();

 private:
  glm::vec3 fillPosition_{0.0f};
};

}  // namespace penny
