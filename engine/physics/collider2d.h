#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/physics/convex_polygon.h"
#include "engine/physics/plane_pose.h"
#include "engine/render/renderer.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class Schema;

// A 2D shape on a scene object, for touches and physics. The shape follows its object's world
// transform: position, z rotation and every scale of the hierarchy, mirrored ones included.
// Without a Rigidbody2D on its object or above it the shape lives on a static body of its own;
// with one it is part of that body. The shape exists only while the collider is enabled on an
// active object, so a disabled collider is never hit.
class Collider2D : public Component {
 public:
  glm::vec2 offset{0.0f};  // of the shape's centre, in the object's local units
  bool isTrigger = false;  // touched by queries, but pushes nothing

  static void Fields(Schema& schema);

  // The shape's world box where its object is now; empty at the object while not enabled.
  Bounds bounds() const;
  // Whether the shape, where its object is now, contains the world point.
  bool OverlapPoint(const glm::vec2& worldPoint);
  Rigidbody2D* attachedRigidbody() const { return attached_.get(); }

  void OnEnable() override;
  void OnDisable() override;

  // Physics plumbing. Brings the Box2D shape up to date with the transform and the fields.
  void SyncWithTransform();
  // Drops the shape and its static body; the next sync builds them anew.
  void ReleaseShape();

 protected:
  // The shape in the object's local plane, offset included.
  struct Outline {
    bool circle = false;
    int count = 0;  // corners of a polygon; none for a circle or a shape that was refused
    std::array<glm::vec2, kMaxPolygonPoints> points{};
    glm::vec2 center{0.0f};
    float radius = 0.0f;

    friend bool operator==(const Outline&, const Outline&) = default;
  };
  virtual Outline LocalOutline() const = 0;

 private:
  Rigidbody2D* FindBody() const;
  void Rebuild(Rigidbody2D* body, const PlanePose& pose, const glm::mat3& toBody, const Outline& outline);
  void DropFixture();

  Ref<Rigidbody2D> attached_;
  b2Body* ownBody_ = nullptr;  // the static body while no Rigidbody2D takes the shape
  b2Fixture* fixture_ = nullptr;
  PlanePose ownPose_;
  // What the fixture was built from; a change rebuilds it.
  bool built_ = false;
  Outline builtOutline_;
  glm::mat3 builtToBody_{1.0f};
  bool builtTrigger_ = false;
};

class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 size{1.0f, 1.0f};

  static void Fields(Schema& schema);

 protected:
  Outline LocalOutline() const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  static void Fields(Schema& schema);

 protected:
  // A circle on a non-uniformly scaled object takes the larger scale.
  Outline LocalOutline() const override;
};

// A convex outline of 3 to 8 points in local units (plus offset). Any other outline is refused
// with one log line naming the object, and the collider has no shape until its points are fixed.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  static void Fields(Schema& schema);

 protected:
  Outline LocalOutline() const override;

 private:
  mutable std::optional<std::vector<glm::vec2>> reportedPoints_;  // refused and logged already
};

}  // namespace engine
