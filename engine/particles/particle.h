#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One live particle as a ParticleSystem holds it. Position and velocity are in the system's
// simulation space: the object's frame (its position and rotation) in Local, the world in World.
// `size` and `color` are what is drawn; each update works them out again from the start values
// and the life gone by.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};  // units per second
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;  // the particle dies when it reaches 0
  float startSize = 1.0f;          // world units
  float size = 1.0f;
  float rotation = 0.0f;  // degrees, counter-clockwise
  glm::vec4 startColor{1.0f};
  glm::vec4 color{1.0f};
};

}  // namespace engine
