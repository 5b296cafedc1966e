#include "engine/particles/particle_shape.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/random.h"

namespace engine {
namespace {

glm::vec2 Heading(float radians) { return {std::cos(radians), std::sin(radians)}; }

}  // namespace

ShapeSample SampleShape(ParticleShapeType type, float radius, float angleDegrees) {
  constexpr float kTurn = 6.28318530718f;
  ShapeSample sample;
  switch (type) {
    case ParticleShapeType::Point:
      sample.direction = Heading(Random::Range(0.0f, kTurn));
      break;
    case ParticleShapeType::Circle: {
      sample.direction = Heading(Random::Range(0.0f, kTurn));
      // The square root spreads them evenly over the area instead of crowding the centre.
      sample.position = sample.direction * (radius * std::sqrt(Random::value()));
      break;
    }
    case ParticleShapeType::Cone: {
      const float across = Random::Range(-1.0f, 1.0f);
      sample.position = {radius * across, 0.0f};
      // Tilted towards the side it starts on; x-y is counter-clockwise, so a positive x tilts
      // clockwise from up.
      sample.direction = Heading(glm::radians(90.0f - angleDegrees * across));
      break;
    }
  }
  return sample;
}

}  // namespace engine
