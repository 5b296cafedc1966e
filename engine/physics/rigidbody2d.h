#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/physics/plane_pose.h"
#include "engine/scene/enum_names.h"

class b2Body;

namespace engine {

class Schema;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr EnumName<RigidbodyType2D> values[] = {{RigidbodyType2D::Dynamic, "Dynamic"},
                                                         {RigidbodyType2D::Kinematic, "Kinematic"},
                                                         {RigidbodyType2D::Static, "Static"}};
};

// Makes its object a physics body: the colliders on it and below it (down to the next
// Rigidbody2D) become its shapes, and after every physics step a moving body writes its position
// and z rotation back to the transform. Moving the transform in code moves the body.
//
// A body that is not `simulated` stands still and touches no other body, but its colliders still
// answer touches (a resting memory tile is tapped before it is let fall).
class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  bool simulated = true;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  float drag = 0.0f;  // linear damping
  float angularDrag = 0.05f;
  bool freezeRotation = false;

  static void Fields(Schema& schema);

  // Setting a velocity on a body that is not simulated does nothing.
  glm::vec2 velocity() const;
  void SetVelocity(const glm::vec2& value);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Applied over the next physics step, to a simulated dynamic body.
  void AddForce(const glm::vec2& force);
  void AddTorque(float torque);
  // Moves the body to the world point during the next physics step, pushing what it meets.
  void MovePosition(const glm::vec2& position);

  void OnEnable() override;
  void OnDisable() override;

  // Physics plumbing.
  b2Body* body() const { return body_; }
  // Where the body was last put, as of the last sync.
  const PlanePose& pose() const { return pose_; }
  // Collision bits for the fixtures of this body: none while it is not simulated.
  std::uint16_t collisionMask() const { return simulated ? 0xFFFF : 0; }
  // Applies changed fields and pushes a transform moved in code to the body.
  void SyncWithTransform();
  void PrepareStep(float deltaTime);
  // After the world step: writes the body's new pose back to the transform.
  void FinishStep();
  // Its set of fixtures changed: the mass is laid out anew.
  void OnShapesChanged();

 private:
  struct Settings {
    RigidbodyType2D bodyType;
    bool simulated;
    float mass, gravityScale, drag, angularDrag;
    bool freezeRotation;

    friend bool operator==(const Settings&, const Settings&) = default;
  };
  Settings CurrentSettings() const;
  void ApplySettings();
  void ApplyMass();

  b2Body* body_ = nullptr;
  std::optional<Settings> applied_;  // what the body was last given
  PlanePose pose_;                   // where the transform was when last pushed to or written from the body
  glm::vec2 pendingForce_{0.0f};
  float pendingTorque_ = 0.0f;
  std::optional<glm::vec2> moveTarget_;
  std::optional<glm::vec2> velocityBeforeMove_;
  glm::vec2 velocity_{0.0f};  // kept while there is no body
  float angularVelocity_ = 0.0f;
};

}  // namespace engine
