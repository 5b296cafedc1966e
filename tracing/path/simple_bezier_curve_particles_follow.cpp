/*
 * Places an emitter's live particles along a curve by their age, once per frame. Start looks up
 * the curve and the emitter; LateUpdate then derives lifetime, speed and emission rate from the
 * curve's current length, copies the particles into m_particles, moves, turns and sizes them
 * there, and hands them back. A missing component or a Speed not above zero ends the frame's work
 * before any emitter setting changes.
 */
#include "tracing/path/simple_bezier_curve_particles_follow.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace penny {
namespace {

// Unsigned, in degrees; `direction` is not zero.
float AngleFromUp(const glm::vec3& direction) {
  const float cosine = glm::dot(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
  // Rounding can push the cosine just past 1, where acos would give NaN.
  return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

}  // namespace

void SimpleBezierCurveParticlesFollow::Fields(engine::Schema& schema) {
  schema.Field("FillAmount", &SimpleBezierCurveParticlesFollow::FillAmount)
      .Field("Speed", &SimpleBezierCurveParticlesFollow::Speed)
      .Field("Rate", &SimpleBezierCurveParticlesFollow::Rate)
      .Field("curveCount", &SimpleBezierCurveParticlesFollow::curveCount);
}

void SimpleBezierCurveParticlesFollow::Start() {
  curve = GetComponentInParent<SimpleBezierCurve>();
  _particleSystem = GetComponent<engine::ParticleSystem>();
}

void SimpleBezierCurveParticlesFollow::Report(const char* problem) {
  if (reported_) return;
  reported_ = true;
  engine::Log("SimpleBezierCurveParticlesFollow on \"" + gameObject()->Path() + "\": " + problem);
}

void SimpleBezierCurveParticlesFollow::LateUpdate() {
  if (!_particleSystem) _particleSystem = GetComponent<engine::ParticleSystem>();
  if (!_particleSystem) return Report("no ParticleSystem on the object");
  if (!curve) return Report("no SimpleBezierCurve on the object or above it");
  // The lifetime is the path's length over the speed; without a speed it has none.
  if (!(Speed > 0.0f)) return Report("Speed must be above 0");
  engine::ParticleSystem& emitter = *_particleSystem;
  const std::size_t capacity = static_cast<std::size_t>(std::max(emitter.maxParticles, 0));
  if (m_particles.size() < capacity) m_particles.resize(capacity);

  curveCount = static_cast<std::int32_t>(curve->CurvePoints.size());
  const float length = curve->CalculateLength();
  // A length of 20 at Speed 5 gives 4 seconds; with 3 left, age is 0.25, a quarter of the way
  // along.
  emitter.SetStartLifetime(length / Speed);
  emitter.SetStartSpeed(Speed);
  emitter.SetEmissionRate(length * Rate);
  const float size = emitter.startSize;

  const int count = emitter.GetParticles(std::span<engine::Particle>(m_particles));
  // Share of the remaining angle turned this frame: 0.1 at 0.02 s, capped at 1 so that a long
  // frame cannot overshoot.
  const float turn = std::min(1.0f, 5.0f * engine::Time::deltaTime());
  for (int i = 0; i < count; ++i) {
    engine::Particle& particle = m_particles[static_cast<std::size_t>(i)];
    if (!(particle.startLifetime > 0.0f)) continue;
    const float age = (particle.startLifetime - particle.remainingLifetime) / particle.startLifetime;
    const glm::vec3 old = particle.position;
    particle.position = curve->GetCurvePointPosition(age);
    // AngleFromUp needs a non-zero direction, so a particle that has not moved keeps its rotation.
    if (particle.position != old)
      particle.rotation += (AngleFromUp(particle.position - old) - particle.rotation) * turn;
    // Particles past FillAmount keep moving at size 0, so raising it shows them again.
    particle.size = age > FillAmount ? 0.0f : size;
  }
  emitter.SetParticles(std::span<const engine::Particle>(m_particles.data(), static_cast<std::size_t>(count)),
                       count);
}

}  // namespace penny
