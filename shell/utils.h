#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/sequence.h"
#include "engine/input/touch.h"

namespace engine {
class Collider2D;
class Texture;
class Transform;
struct Sprite;
}  // namespace engine

namespace penny {

// Touch input on colliders and small helpers every page uses. Touch operations look at this
// frame's touches only, never at a mouse, and rescan them on every call.
class Utils {
 public:
  // True when a touch began this frame on `collider` (the one front-most collider at the touch's
  // world point); `touch` is cleared first and then holds the last such touch.
  static bool InputDown(engine::Collider2D* collider, engine::Touch& touch);
  static bool InputPressed(const engine::Touch& touch);
  static bool InputUp(const engine::Touch& touch);
  // World position of the touch with this finger; else of the first touch; else the origin.
  static glm::vec3 InputPosition(const engine::Touch& touch);
  static glm::vec3 InputPosition();
  // Hit points (x, y, 0) of every touch down on `collider`, in touch order.
  static std::vector<glm::vec3> MultipleInputPressed(engine::Collider2D* collider);

  // The first touch only.
  static bool InputDown();
  static bool InputPressed();
  static bool InputUp();
  static std::optional<engine::Touch> GetTouch(engine::Collider2D* collider);
  static glm::vec2 InputDrag();
  static glm::vec2 InputDrag(engine::Collider2D* collider);

  // Fisher-Yates in place with the app-wide random source.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n - 1; ++i) {
      const int j = engine::Random::Range(i, n);
      std::swap(list[i], list[j]);
    }
    return list;
  }
  // For fixed arrays: every element leaves its place.
  static void Shuffle(std::span<int> array);

  static void LookAt2D(engine::Transform* transform, const glm::vec3& point);
  static void LookAt2DDirection(engine::Transform* transform, const glm::vec3& direction);
  static float ConvertToAngle180(float angle);

  // Destroys every child at once, so a following count or search no longer sees them.
  static void ClearChilds(engine::Transform* parent);
  // `transform` itself or a descendant, inactive ones included, depth first.
  static engine::Transform* GetChildByName(engine::Transform* transform, const std::string& name);
  // The pivot as a fraction of the sprite's rectangle.
  static glm::vec2 GetPivot(const engine::Sprite& sprite);
  static std::shared_ptr<engine::Texture> ScaleTexture(const engine::Texture& source, int width, int height);

  // Sequences that ease a transform from one pose to another over `period` seconds.
  static engine::Sequence AnimateScale(engine::Ref<engine::Transform> transform, glm::vec3 from, glm::vec3 to,
                                       float period);
  static engine::Sequence AnimateTransform(engine::Ref<engine::Transform> transform, glm::vec3 fromScale,
                                           glm::vec3 toScale, glm::vec3 fromPosition, glm::vec3 toPosition,
                                           glm::quat fromRotation, glm::quat toRotation, float period);
};

}  // namespace penny
