#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/enum_names.h"

namespace engine {

// Where a system's particles start, in its object's x-y plane.
//   Point:  at the centre, heading any way round.
//   Circle: anywhere inside `radius`, heading out from the centre.
//   Cone:   along a base line `radius` either side of the centre, heading up (+y) and spread
//           out by up to `angle` degrees at the ends of the line, as a cone opens.
enum class ParticleShapeType { Point, Circle, Cone };

template <>
struct EnumNames<ParticleShapeType> {
  static constexpr EnumName<ParticleShapeType> values[] = {{ParticleShapeType::Point, "Point"},
                                                           {ParticleShapeType::Circle, "Circle"},
                                                           {ParticleShapeType::Cone, "Cone"}};
};

struct ShapeSample {
  glm::vec2 position{0.0f};
  glm::vec2 direction{0.0f, 1.0f};  // unit length
};

// Draws from engine::Random, a fixed number of values per shape, so runs repeat under a seed.
ShapeSample SampleShape(ParticleShapeType type, float radius, float angleDegrees);

}  // namespace engine
