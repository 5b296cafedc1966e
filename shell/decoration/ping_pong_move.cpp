/*
 * Derives its position each frame from the clock and the two end points, so moving an end shifts
 * the path at once. The previous position is kept only to tell which way it is heading.
 */
#include "shell/decoration/ping_pong_move.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/core/clock.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace penny {

void PingPongMove::Fields(engine::Schema& schema) {
  schema.Field("a", &PingPongMove::a)
      .Field("b", &PingPongMove::b)
      .Field("speed", &PingPongMove::speed)
      .Field("lastPos", &PingPongMove::lastPos)
      .Field("faceMovementDirection", &PingPongMove::faceMovementDirection);
}

void PingPongMove::Start() { lastPos = transform()->position(); }

void PingPongMove::Update() {
  if (!a || !b) {
    // Logged once, not every frame; movement begins as soon as both ends are set.
    if (!reported_) engine::Log("PingPongMove on \"" + gameObject()->Path() + "\": needs both ends, a and b");
    reported_ = true;
    return;
  }
  // A triangle wave 0 -> 1 -> 0 of period 2.
  const float phase = std::fmod(std::fabs(engine::Time::time() * speed), 2.0f);
  // At speed 0.5 and time 3 the phase is 1.5, so p is 0.5: halfway, on the way back to a.
  const float p = phase <= 1.0f ? phase : 2.0f - phase;
  transform()->SetPosition(glm::mix(a->position(), b->position(), p));
  const glm::vec3 now = transform()->position();
  // Only x decides the facing; a purely vertical move counts as unturned.
  if (faceMovementDirection)
    transform()->SetLocalEulerAngles(now.x < lastPos.x ? glm::vec3(0.0f, 180.0f, 0.0f) : glm::vec3(0.0f));
  lastPos = now;
}

}  // namespace penny
