#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"

namespace engine {
class Schema;
}

namespace penny {

// A knob dragged along the straight track from `min` (value 0) to `max` (value 1). The knob
// follows the finger's movement, not its place, so a finger that slides off keeps dragging it.
// ValueChanged is raised only when the finger lifts.
class SettingsSlider : public engine::Component {
 public:
  using ValueNotice = engine::Notice<SettingsSlider*, const engine::EventArgs&>;

  engine::Ref<engine::Transform> min;
  engine::Ref<engine::Transform> max;
  ValueNotice ValueChanged;
  // The knob; its transform is moved. Taken from this object when the scene names none.
  engine::Ref<engine::Collider2D> collider2;
  float distance = 0.0f;
  engine::Touch touch;
  engine::Touch t;
  glm::vec3 prevPosition{0.0f};
  glm::vec3 currentPosition{0.0f};
  bool isDragging = false;

  static void Fields(engine::Schema& schema);

  // Before any Start, so that the volume controls can place the knob from theirs.
  void Awake() override;
  void Update() override;

  // Clamped to [0, 1]; a value that is not a number counts as 0. Raises nothing.
  void SetValue(float f);
  // 0 to 1; 0 on a track of no length.
  float GetValue() const;

 private:
  // Puts the knob back on the track, stopping at its ends.
  void KeepOnTrack(engine::Transform& knob) const;
};

}  // namespace penny
