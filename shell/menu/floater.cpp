/*
 * Each frame computes a target on a sine wave and glides towards it, so a change of target never
 * makes the object jump. FixFloating and RestartFloating switch the wave off and on through
 * isFixed.
 */
#include "shell/menu/floater.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"
#include "shell/menu/move_towards.h"

namespace penny {

void Floater::Fields(engine::Schema& schema) {
  schema.Field("Ampl", &Floater::Ampl)
      .Field("offset", &Floater::offset)
      .Field("freq", &Floater::freq)
      .Field("start", &Floater::start)
      .Field("targetPosition", &Floater::targetPosition)
      .Field("isFixed", &Floater::isFixed)
      .Method("FixFloating", &Floater::FixFloating)
      .Method("RestartFloating", &Floater::RestartFloating);
}

void Floater::Start() {
  start = transform()->localPosition.y;
  SetTarget();
  transform()->localPosition = targetPosition;
}

void Floater::Update() {
  SetTarget();
  transform()->localPosition =
      MoveTowards(transform()->localPosition, targetPosition, kGlideSpeed * engine::Time::deltaTime());
}

void Floater::FixFloating() {
  isFixed = true;
  const glm::vec3 local = transform()->localPosition;
  // SetTarget leaves this target alone while isFixed is set.
  targetPosition = {local.x, start, local.z};
}

void Floater::RestartFloating() {
  isFixed = false;
  // Restarting before the glide has ended makes the height reached so far the new rest height.
  start = transform()->localPosition.y;
}

void Floater::SetTarget() {
  if (isFixed) return;
  const float x = transform()->localPosition.x;
  // With start 1 and Ampl 0.2 the target swings between 0.8 and 1.2; freq 0.5 gives a period of
  // about 12.6 s.
  targetPosition = {x, start + Ampl * std::sin(freq * engine::Time::time() + 2.0f * x), 0.0f};
}

}  // namespace penny
