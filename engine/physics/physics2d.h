#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

class b2World;

namespace engine {

class Runtime;
class GameObject;
class Collider2D;
class Rigidbody2D;

// The Box2D world of the loaded scenes. The runtime steps it at the fixed rate; colliders and
// bodies enter it while they are enabled on active objects and leave it on their own.
//
// Point hit test. Of all colliders whose shape contains the point, the front-most counts: the
// one drawn last by the draw order (draw_order.h) of the renderer on the collider's object, or of
// the nearest renderer above it. Colliders that tie there (they share a renderer, or have none)
// go by the hierarchy order of their own objects, the later in front, then by their order on the
// object, the later in front. So the answer never depends on how Box2D stores its shapes.
// Transforms changed in code are pushed to Box2D first: an object moved this frame is hit at its
// new place.
class Physics2D {
 public:
  explicit Physics2D(Runtime& runtime);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // One fixed step: transforms to Box2D, the world step, moving bodies back to their transforms.
  void Step(float fixedDeltaTime);

  // The front-most collider containing the point, or null.
  Collider2D* OverlapPoint(const glm::vec2& worldPoint);
  // Every collider containing the point, front to back.
  std::vector<Collider2D*> OverlapPointAll(const glm::vec2& worldPoint);

  glm::vec2 gravity() const;
  void SetGravity(const glm::vec2& gravity);

  // Pushes every transform changed since the last step to Box2D.
  void SyncTransforms();

  // Plumbing for colliders and bodies.
  b2World& world() { return *world_; }
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);
  void Add(Rigidbody2D* body);
  // Also detaches the colliders that were its shapes; they fall back to static bodies.
  void Remove(Rigidbody2D* body);
  // The body that takes the shapes of `object`: the nearest one on it or above it.
  Rigidbody2D* BodyAbove(const GameObject& object) const;

 private:
  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;  // enabled on active objects, in the order they came
  std::vector<Rigidbody2D*> bodies_;
};

}  // namespace engine
