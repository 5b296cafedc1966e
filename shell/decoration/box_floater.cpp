#include "shell/decoration/box_floater.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"

namespace penny {
namespace {

glm::vec3 RandomInsideUnitSphere() {
  for (;;) {
    const glm::vec3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                      engine::Random::Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace

void BoxFloater::Fields(engine::Schema& schema) {
  schema.Field("xMin", &BoxFloater::xMin)
      .Field("xMax", &BoxFloater::xMax)
      .Field("yMin", &BoxFloater::yMin)
      .Field("yMax", &BoxFloater::yMax)
      .Field("Speed", &BoxFloater::Speed)
      .Field("direction", &BoxFloater::direction);
}

void BoxFloater::Start() {
  direction = RandomInsideUnitSphere();
  Turn({0.0f, 1.0f, 0.0f});
}

void BoxFloater::Update() {
  // Outside a side, turn only while still heading further out: turning again on the way back in
  // would flip it outwards every other frame and could keep it jittering outside the box.
  const glm::vec3 p = transform()->position();
  if (p.x < xMin && direction.x <= 0.0f) Turn({1.0f, 0.0f, 0.0f});
  if (p.x > xMax && direction.x >= 0.0f) Turn({-1.0f, 0.0f, 0.0f});
  if (p.y > yMax && direction.y >= 0.0f) Turn({0.0f, -1.0f, 0.0f});
  if (p.y < yMin && direction.y <= 0.0f) Turn({0.0f, 1.0f, 0.0f});
  transform()->SetPosition(p + direction * Speed * engine::Time::deltaTime());
}

void BoxFloater::Turn(const glm::vec3& normal) {
  const glm::quat spin =
      glm::angleAxis(glm::radians(engine::Random::Range(-45.0f, 45.0f)), glm::vec3(0, 0, 1));
  glm::vec3 d = spin * glm::reflect(direction, normal);
  d.z = 0.0f;
  // A direction with nothing left in the plane has no way to go; leave along the normal.
  d = glm::dot(d, d) > 0.0f ? glm::normalize(d) : normal;
  direction = d * engine::Random::Range(0.1f, 1.2f);
}

}  // namespace penny
