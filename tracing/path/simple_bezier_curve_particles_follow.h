#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_system.h"
#include "tracing/path/simple_bezier_curve.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

// Makes the particles of its object's emitter flow along the guide path above it: each particle
// travels the whole path in its lifetime at `Speed` units per second, and only the first
// `FillAmount` of the path shows particles. Positions are curve-local, so the emitter is authored
// to simulate in local space at the curve's origin.
class SimpleBezierCurveParticlesFollow : public engine::Component {
 public:
  std::vector<engine::Particle> m_particles;
  engine::Ref<SimpleBezierCurve> curve;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  float FillAmount = 1.0f;
  float Speed = 5.0f;
  float Rate = 1.0f;  // particles per second per unit of path length
  std::int32_t curveCount = 0;

  static void Fields(engine::Schema& schema);

  void Start() override;
  // After the emitter's own update, so the positions drawn are the ones set here.
  void LateUpdate() override;

 private:
  void Report(const char* problem);

  bool reported_ = false;
};

}  // namespace penny
