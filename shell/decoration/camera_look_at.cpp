/*
 * Puts its object on a circle as a function of the clock, then aims it at an optional target.
 */
#include "shell/decoration/camera_look_at.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"

namespace penny {

void CameraLookAt::Fields(engine::Schema& schema) {
  schema.Field("target", &CameraLookAt::target)
      .Field("radius", &CameraLookAt::radius)
      .Field("vel", &CameraLookAt::vel);
}

void CameraLookAt::Update() {
  // Taken from total time rather than added up per frame, so the path does not drift with the
  // frame rate. At the default 5 radians a second, a turn takes about 1.26 seconds.
  const float angle = engine::Time::time() * vel;
  transform()->SetPosition({radius * std::cos(angle), radius * std::sin(angle), -10.0f});
  if (!target) return;
  // Measured after the move above, so the aim fits this frame's position.
  const glm::vec3 toTarget = target->transform()->position() - transform()->position();
  // A zero vector cannot be normalised; the previous rotation stays.
  if (glm::dot(toTarget, toTarget) == 0.0f) return;
  const glm::vec3 forward = glm::normalize(toTarget);
  // Keep y up unless the target is straight above or below, where y cannot be up.
  const glm::vec3 up =
      std::fabs(forward.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  transform()->SetRotation(glm::quatLookAtLH(forward, up));
}

}  // namespace penny
