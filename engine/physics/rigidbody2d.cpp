/*
 * Keeps a Box2D body and its object's transform in agreement while the component is enabled.
 * Around a world step the order is SyncWithTransform, PrepareStep, the step itself, then
 * FinishStep. pose_ holds the pose both sides last agreed on, so a difference from it tells which
 * side has moved. The public fields can change without notice; ApplySettings finds that out by
 * comparing them with applied_.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/schema.h"

namespace engine {
namespace {

b2BodyType ToBox2D(RigidbodyType2D type, bool simulated) {
  switch (type) {
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  // Kinematic with no velocity: it keeps still and ignores gravity and forces.
  return simulated ? b2_dynamicBody : b2_kinematicBody;
}

}  // namespace

void Rigidbody2D::Fields(Schema& schema) {
  schema.Field("bodyType", &Rigidbody2D::bodyType);
  schema.Field("simulated", &Rigidbody2D::simulated);
  schema.Field("mass", &Rigidbody2D::mass);
  schema.Field("gravityScale", &Rigidbody2D::gravityScale);
  schema.Field("drag", &Rigidbody2D::drag);
  schema.Field("angularDrag", &Rigidbody2D::angularDrag);
  schema.Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

void Rigidbody2D::OnEnable() {
  Physics2D& physics = gameObject()->runtime()->physics();
  pose_ = PoseOf(*transform());
  b2BodyDef def;
  def.position.Set(pose_.position.x, pose_.position.y);
  def.angle = pose_.angle;
  body_ = physics.world().CreateBody(&def);
  // A new body has none of the settings yet, so they must be applied even when no field changed
  // since the last enable.
  applied_.reset();
  ApplySettings();
  // Only after ApplySettings: a default b2BodyDef is static, and Box2D ignores velocities set on a
  // static body.
  body_->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
  body_->SetAngularVelocity(glm::radians(angularVelocity_));
  physics.Add(this);
}

void Rigidbody2D::OnDisable() {
  // Read while the body still exists, so the getters go on answering without it and the next
  // OnEnable can hand the values back.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  Physics2D& physics = gameObject()->runtime()->physics();
  // The colliders let go of their fixtures before Box2D frees them with the body.
  physics.Remove(this);
  physics.world().DestroyBody(body_);
  body_ = nullptr;
  pendingForce_ = glm::vec2(0.0f);
  pendingTorque_ = 0.0f;
  moveTarget_.reset();
  velocityBeforeMove_.reset();
}

Rigidbody2D::Settings Rigidbody2D::CurrentSettings() const {
  return {bodyType, simulated, mass, gravityScale, drag, angularDrag, freezeRotation};
}

void Rigidbody2D::ApplySettings() {
  const Settings settings = CurrentSettings();
  // An empty applied_ equals no settings, so the first call after OnEnable always goes through.
  if (!body_ || applied_ == settings) return;
  applied_ = settings;
  const b2BodyType type = ToBox2D(bodyType, simulated);
  if (body_->GetType() != type) body_->SetType(type);
  if (!simulated) {
    body_->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body_->SetAngularVelocity(0.0f);
  }
  body_->SetGravityScale(gravityScale);
  // A negative damping would speed the body up, so it counts as none.
  body_->SetLinearDamping(std::max(drag, 0.0f));
  body_->SetAngularDamping(std::max(angularDrag, 0.0f));
  body_->SetFixedRotation(freezeRotation);
  // Only the mask is replaced; each fixture keeps its category and group. SetFilterData also makes
  // Box2D check existing contacts again.
  for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2Filter filter = fixture->GetFilterData();
    filter.maskBits = collisionMask();
    fixture->SetFilterData(filter);
  }
  // Last, because SetType and SetFixedRotation can make Box2D work the mass out from the shapes
  // again, which would undo the set mass.
  ApplyMass();
  body_->SetAwake(true);
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Box2D lays the mass out from the shapes at density 1; keep that layout, at the set mass.
  body_->ResetMassData();
  b2MassData shaped;
  body_->GetMassData(&shaped);
  // Box2D turns a mass of 0 or less into 1, so a tiny floor keeps very light bodies light.
  const float total = std::max(mass, 1e-4f);
  b2MassData data;
  data.mass = total;
  data.center = body_->GetFixtureList() ? shaped.center : b2Vec2(0.0f, 0.0f);
  // Box2D reports inertia about the body's origin; taking off mass times squared distance gives it
  // about the centre. A unit square of mass 1 centred at (2, 0) has 1/6 + 4, so 1/6 is left, and a
  // set mass of 3 scales that to 0.5.
  float inertia = 0.0f;
  if (body_->GetFixtureList() && shaped.mass > 0.0f)
    inertia = (shaped.I - shaped.mass * b2Dot(shaped.center, shaped.center)) * (total / shaped.mass);
  // Without shapes (a tile whose collider was switched off) it still spins like a unit square.
  if (!(inertia > 0.0f)) inertia = total / 6.0f;
  // SetMassData wants it about the origin again: in the example above 0.5 + 3 * 4 = 12.5.
  data.I = inertia + total * b2Dot(data.center, data.center);
  body_->SetMassData(&data);
}

void Rigidbody2D::OnShapesChanged() { ApplyMass(); }

void Rigidbody2D::SyncWithTransform() {
  if (!body_) return;
  ApplySettings();
  const PlanePose now = PoseOf(*transform());
  // pose_ came from PoseOf too, so an untouched transform compares exactly equal and a sleeping
  // body is not woken.
  if (now == pose_) return;
  body_->SetTransform(b2Vec2(now.position.x, now.position.y), now.angle);
  body_->SetAwake(true);
  pose_ = now;
}

void Rigidbody2D::PrepareStep(float deltaTime) {
  if (!body_) return;
  if (pendingForce_ != glm::vec2(0.0f))
    body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
  if (pendingTorque_ != 0.0f) body_->ApplyTorque(pendingTorque_, true);
  // Cleared even if the body was not dynamic and Box2D ignored them, so forces do not pile up
  // until it is.
  pendingForce_ = glm::vec2(0.0f);
  pendingTorque_ = 0.0f;
  if (!moveTarget_) return;
  const glm::vec2 target = *moveTarget_;
  moveTarget_.reset();
  // A static body cannot travel by velocity, and FinishStep does not write it back, so the
  // transform is moved and the sync carries it to the body.
  if (body_->GetType() == b2_staticBody || deltaTime <= 0.0f) {
    transform()->SetPosition(glm::vec3(target, transform()->position().z));
    SyncWithTransform();
    return;
  }
  const b2Vec2 step = b2Vec2(target.x, target.y) - body_->GetPosition();
  // Box2D caps how far a body travels in one step; a longer move is a jump.
  if (step.Length() >= 0.99f * b2_maxTranslation) {
    body_->SetTransform(b2Vec2(target.x, target.y), body_->GetAngle());
    body_->SetAwake(true);
    return;
  }
  // Travelling by velocity lets the body meet others on the way: 0.5 units in a step of 0.02 s
  // needs 25 units per second. FinishStep puts the body's own velocity back.
  velocityBeforeMove_ = velocity();
  body_->SetLinearVelocity(b2Vec2(step.x / deltaTime, step.y / deltaTime));
  body_->SetAwake(true);
}

void Rigidbody2D::FinishStep() {
  if (!body_) return;
  if (velocityBeforeMove_) {
    body_->SetLinearVelocity(b2Vec2(velocityBeforeMove_->x, velocityBeforeMove_->y));
    velocityBeforeMove_.reset();
  }
  if (body_->GetType() == b2_staticBody) return;
  const b2Vec2 position = body_->GetPosition();
  // Box2D's angle runs on past a full turn; only the change since the last write counts.
  const float turn = std::remainder(body_->GetAngle() - pose_.angle, 2.0f * std::numbers::pi_v<float>);
  // A difference of 6.3 comes out as a turn of about 0.017 (6.3 less two pi). A resting body
  // leaves its transform unwritten.
  if (position.x == pose_.position.x && position.y == pose_.position.y && turn == 0.0f) return;
  Transform* t = transform();
  t->SetPosition(glm::vec3(position.x, position.y, t->position().z));
  if (turn != 0.0f)
    t->SetRotation(glm::normalize(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)) * t->rotation()));
  // Read back from the transform, not copied from the body: rounding on the way would otherwise
  // look like a move in code at the next sync.
  pose_ = PoseOf(*t);
}

glm::vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(const glm::vec2& value) {
  if (!body_) {
    velocity_ = value;
    return;
  }
  // Fields set just before this call must reach the body first: one changed from Static to Dynamic
  // would otherwise still be static and ignore the velocity.
  ApplySettings();
  if (simulated) body_->SetLinearVelocity(b2Vec2(value.x, value.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!body_) {
    angularVelocity_ = degreesPerSecond;
    return;
  }
  ApplySettings();
  if (simulated) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::AddForce(const glm::vec2& force) {
  if (body_) pendingForce_ += force;
}

void Rigidbody2D::AddTorque(float torque) {
  if (body_) pendingTorque_ += torque;
}

void Rigidbody2D::MovePosition(const glm::vec2& position) {
  // A later call before the step replaces the earlier target.
  if (body_) moveTarget_ = position;
}

}  // namespace engine
