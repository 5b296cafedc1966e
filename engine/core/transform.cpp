/*
 * Derives world placement from local values by recursing up the parent chain, so the cost of a
 * read grows with depth. The setters run the other way: they take a world value, undo the parent's
 * part and store what is left as a local value. Links between objects are not held here; they
 * belong to the GameObject and the Runtime, which the hierarchy methods ask each time.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  // fmod keeps the sign of its input: -450 gives -90, which the next line lifts to 270.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Keep tiny negatives from rounding up to 360.
  return d >= 360.0f - 1e-4f ? 0.0f : d;
}

// The rightmost factor acts first: scale, then rotation, then translation.
glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
         glm::scale(glm::mat4(1.0f), t.localScale);
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // QuatToEuler takes apart exactly this product, so the two orders must change together.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  // Inverse of R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // For this order m[2][1] is -sin(x). Rounding can push it slightly past 1, where asin would
  // return NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = ±90 the y and z turns share one axis and cannot be told apart, so z is set to 0 and y
  // takes the whole turn: (90, 30, 10) reads back as (90, 20, 0).
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * LocalMatrix(*this) : LocalMatrix(*this);
}

// The inverse exists only while no scale in the chain is zero.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  localPosition = p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  // World is parent * local, so local is inverse(parent) * world; normalizing keeps rounding from
  // building up.
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = EulerToQuat(degrees); }
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Uses rotation alone, so scale and position do not affect the result.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  gameObject()->runtime()->Reparent(gameObject(), newParent ? newParent->gameObject() : nullptr,
                                     worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[index]->transform();
}

int Transform::GetSiblingIndex() const {
  const GameObject* self = gameObject();
  // An object without a parent has the runtime's roots as its siblings.
  const auto& siblings =
      self->parent() ? self->parent()->children() : self->runtime()->roots();
  const auto it = std::find(siblings.begin(), siblings.end(), self);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) { gameObject()->runtime()->SetSiblingIndex(gameObject(), index); }

Transform* Transform::Find(const std::string& childName) const {
  // With duplicate names, the first in sibling order wins.
  for (GameObject* child : gameObject()->children())
    if (child->name == childName) return child->transform();
  return nullptr;
}

}  // namespace engine
