/*
 * Turns collider fields and transforms into Box2D fixtures and rebuilds them when their inputs
 * change. A sync finds the governing rigid body, maps the object's plane into that body's frame
 * and compares the result with what was last built. Subclasses supply a local outline; the base
 * class places it, attaches it and tears it down. With no rigid body above, the collider owns a
 * static Box2D body, which can move without a new fixture.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace engine {
namespace {

// The third row is skipped because an affine plane matrix keeps it constant. The tolerance grows
// with the value: around 100 it is about 0.001. The negated comparison makes a NaN count as a
// difference.
bool Near(const glm::mat3& a, const glm::mat3& b) {
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 2; ++row)
      if (!(std::abs(a[column][row] - b[column][row]) <= 1e-5f * (1.0f + std::abs(b[column][row]))))
        return false;
  return true;
}

// How much a circle grows under the plane mapping.
float LargerScale(const glm::mat3& m) {
  // The first two columns are the images of the unit axes, so their lengths are the scales: 2 by 3
  // gives 3, whatever the rotation.
  return std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
}

Physics2D& PhysicsOf(const Component& component) { return component.gameObject()->runtime()->physics(); }

}  // namespace

void Collider2D::Fields(Schema& schema) {
  schema.Field("offset", &Collider2D::offset);
  schema.Field("isTrigger", &Collider2D::isTrigger);
}

// Registers before syncing, and syncs at once so that the shape need not wait for the next physics
// step.
void Collider2D::OnEnable() {
  PhysicsOf(*this).Add(this);
  SyncWithTransform();
}

void Collider2D::OnDisable() {
  PhysicsOf(*this).Remove(this);
  ReleaseShape();
}

Rigidbody2D* Collider2D::FindBody() const { return PhysicsOf(*this).BodyAbove(*gameObject()); }

void Collider2D::SyncWithTransform() {
  Rigidbody2D* body = FindBody();
  const glm::mat3 plane = PlaneMatrix(*transform());
  // A static body of its own may sit in any frame that follows the object; the shape takes the rest.
  const PlanePose pose = body ? body->pose() : FrameOf(plane);
  // Takes local points straight to the body's frame. With the object at x = 5 scaled by 2 and an
  // unrotated body at x = 3, local 0.5 is world 6 and becomes 3.
  const glm::mat3 toBody = glm::inverse(PoseMatrix(pose)) * plane;
  const Outline outline = LocalOutline();
  if (!built_ || body != attached_.get() || outline != builtOutline_ || isTrigger != builtTrigger_ ||
      !Near(toBody, builtToBody_)) {
    Rebuild(body, pose, toBody, outline);
  } else if (ownBody_ && pose != ownPose_) {
    // Moving the static body keeps the fixture, which is cheaper than rebuilding when the object
    // has merely moved or turned.
    ownBody_->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
    ownPose_ = pose;
  }
}

void Collider2D::Rebuild(Rigidbody2D* body, const PlanePose& pose, const glm::mat3& toBody,
                         const Outline& outline) {
  // Must come first: it notifies the old body through attached_, which is overwritten below, and
  // destroying ownBody_ would free its fixtures and leave fixture_ dangling.
  DropFixture();
  b2World& world = PhysicsOf(*this).world();
  if (body && ownBody_) {
    world.DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
  if (!body && !ownBody_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    ownBody_ = world.CreateBody(&def);
  } else if (!body && pose != ownPose_) {
    ownBody_->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
  }
  ownPose_ = pose;
  attached_ = body;
  // Recorded even if no fixture results, so an unchanged refused or tiny outline is not rebuilt at
  // each sync.
  built_ = true;
  builtOutline_ = outline;
  builtToBody_ = toBody;
  builtTrigger_ = isTrigger;

  b2FixtureDef def;
  def.density = 1.0f;
  def.friction = 0.4f;
  def.isSensor = isTrigger;
  // PointQuery casts this back to Collider2D*, so it has to be stored as the base pointer, as it
  // is here.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  if (body) def.filter.maskBits = body->collisionMask();
  b2CircleShape circle;
  b2PolygonShape polygon;
  if (outline.circle) {
    const glm::vec2 center = Apply(toBody, outline.center);
    circle.m_p.Set(center.x, center.y);
    // Box2D circles cannot become ellipses: radius 0.5 under scales 2 and 3 becomes 1.5.
    circle.m_radius = outline.radius * LargerScale(toBody);
    if (circle.m_radius > b2_linearSlop) def.shape = &circle;
  } else if (outline.count > 0) {
    std::array<glm::vec2, kMaxPolygonPoints> placed;
    std::array<b2Vec2, kMaxPolygonPoints> vertices;
    for (int i = 0; i < outline.count; ++i) {
      placed[i] = Apply(toBody, outline.points[i]);
      vertices[i].Set(placed[i].x, placed[i].y);
    }
    // Tested after placement, since scaling can collapse a good outline. Mirroring may reverse the
    // winding, which is fine because Set builds its own hull.
    if (UsableWorldPolygon(std::span(placed.data(), outline.count))) {
      polygon.Set(vertices.data(), outline.count);
      def.shape = &polygon;
    }
  }
  // A shape scaled down to nothing has no fixture until it grows again.
  if (def.shape) fixture_ = (body ? body->body() : ownBody_)->CreateFixture(&def);
  if (fixture_ && body) body->OnShapesChanged();
}

// Needs attached_ to still name the body that holds the fixture, so callers change it afterwards.
// Does nothing when there is no fixture.
void Collider2D::DropFixture() {
  if (!fixture_) return;
  fixture_->GetBody()->DestroyFixture(fixture_);
  fixture_ = nullptr;
  if (Rigidbody2D* body = attached_.get()) body->OnShapesChanged();
}

void Collider2D::ReleaseShape() {
  DropFixture();
  if (ownBody_) {
    PhysicsOf(*this).world().DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
  attached_ = nullptr;
  // Forces the next sync to rebuild even if nothing else changed. The collider stays registered,
  // so one whose rigid body went away can get a static body then.
  built_ = false;
}

// Works from the outline and current transform, not the fixture, so no sync is needed. A unit box
// turned by 45 degrees gives sides of about 1.41.
Bounds Collider2D::bounds() const {
  const glm::vec3 position = transform()->position();
  if (!isActiveAndEnabled()) return {position, glm::vec3(0.0f)};
  const Outline outline = LocalOutline();
  const glm::mat3 world = PlaneMatrix(*transform());
  glm::vec2 low, high;
  if (outline.circle) {
    const glm::vec2 center = Apply(world, outline.center);
    const float radius = outline.radius * LargerScale(world);
    low = center - radius;
    high = center + radius;
  } else if (outline.count > 0) {
    low = high = Apply(world, outline.points[0]);
    for (int i = 1; i < outline.count; ++i) {
      const glm::vec2 p = Apply(world, outline.points[i]);
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  } else {
    return {position, glm::vec3(0.0f)};
  }
  return Bounds::FromMinMax(glm::vec3(low, position.z), glm::vec3(high, position.z));
}

bool Collider2D::OverlapPoint(const glm::vec2& worldPoint) {
  if (!isActiveAndEnabled()) return false;
  // The body's pose feeds the collider's mapping, so it has to be current before the collider
  // syncs.
  if (Rigidbody2D* body = FindBody()) body->SyncWithTransform();
  SyncWithTransform();
  return fixture_ && fixture_->TestPoint(b2Vec2(worldPoint.x, worldPoint.y));
}

void BoxCollider2D::Fields(Schema& schema) {
  Collider2D::Fields(schema);
  schema.Field("size", &BoxCollider2D::size);
}

Collider2D::Outline BoxCollider2D::LocalOutline() const {
  const glm::vec2 half = size * 0.5f;
  Outline outline;
  outline.count = 4;
  outline.points[0] = offset + glm::vec2(-half.x, -half.y);
  outline.points[1] = offset + glm::vec2(half.x, -half.y);
  outline.points[2] = offset + glm::vec2(half.x, half.y);
  outline.points[3] = offset + glm::vec2(-half.x, half.y);
  return outline;
}

void CircleCollider2D::Fields(Schema& schema) {
  Collider2D::Fields(schema);
  schema.Field("radius", &CircleCollider2D::radius);
}

Collider2D::Outline CircleCollider2D::LocalOutline() const {
  Outline outline;
  outline.circle = true;
  outline.center = offset;
  // A negative radius would fail the size test in Rebuild and leave no shape, so its magnitude
  // counts.
  outline.radius = std::abs(radius);
  return outline;
}

void PolygonCollider2D::Fields(Schema& schema) {
  Collider2D::Fields(schema);
  schema.Field("points", &PolygonCollider2D::points);
}

Collider2D::Outline PolygonCollider2D::LocalOutline() const {
  Outline outline;
  if (const std::string problem = CheckConvexPolygon(points); !problem.empty()) {
    // Syncs and bounds queries come here repeatedly, so the last refused points are kept for
    // comparison to avoid repeating the message.
    if (reportedPoints_ != points) {
      Log("PolygonCollider2D on '" + gameObject()->Path() + "' " + problem + "; it has no shape");
      reportedPoints_ = points;
    }
    // Zero corners and no circle: Rebuild creates no fixture and bounds() collapses to the
    // object's position.
    return outline;
  }
  outline.count = static_cast<int>(points.size());
  for (int i = 0; i < outline.count; ++i) outline.points[i] = offset + points[i];
  return outline;
}

}  // namespace engine
