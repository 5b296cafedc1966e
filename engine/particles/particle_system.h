#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/sprite_codec.h"
#include "engine/core/object.h"
#include "engine/particles/optional_field.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_burst.h"
#include "engine/particles/particle_shape.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/enum_names.h"

namespace engine {

class Schema;

// Local: particles ride along with the object (its position and rotation; sizes and speeds stay
// in world units). World: they stay where they were emitted.
enum class ParticleSimulationSpace { Local, World };

template <>
struct EnumNames<ParticleSimulationSpace> {
  static constexpr EnumName<ParticleSimulationSpace> values[] = {{ParticleSimulationSpace::Local, "Local"},
                                                                 {ParticleSimulationSpace::World, "World"}};
};

// A small emitter that draws its live particles as textured quads: its sprite, or a soft round
// dot when it has none (or the sprite's picture is missing).
//
// Playing runs cycles of `duration` seconds after `startDelay`: particles come at
// `rateOverTime` per second (fractions carry over to later frames) and each burst fires once
// per cycle. A system that does not loop stops emitting after one cycle. A system "plays" until
// it has stopped emitting and its last particle has died; then it is stopped. Live particles
// are simulated even after Stop, and Emit or SetParticles on a stopped system plays those out.
//
// "withChildren" takes in the ParticleSystems on the objects below this one, inactive ones too;
// each simulates in its own space. Deactivating the object keeps everything as it was, frozen;
// enabling it with playOnAwake set plays it unless it already emits.
class ParticleSystem : public Renderer {
 public:
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 1.0f;
  OptionalField<glm::vec2> startLifetimeRange;  // [min, max]; when set it replaces startLifetime
  float startSpeed = 5.0f;
  OptionalField<glm::vec2> startSpeedRange;
  float startSize = 1.0f;
  OptionalField<glm::vec2> startSizeRange;
  float startRotation = 0.0f;  // degrees
  glm::vec4 startColor{1.0f};
  OptionalField<glm::vec4> startColor2;  // when set, each particle starts at a random mix of the two
  float gravityModifier = 0.0f;          // times 9.81 units/s² down the world's y
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;
  // The colour multiplier a particle fades to by the end of its life; null: no fading.
  OptionalField<glm::vec4> colorOverLifetimeEnd{{1.0f, 1.0f, 1.0f, 0.0f}, true};
  float sizeOverLifetimeEnd = 1.0f;  // size multiplier at the end of a particle's life
  std::shared_ptr<Sprite> sprite;
  // Where a particle of this system dies, the other system emits this many (a firework's
  // rocket bursting into sparks), tinted by the particle's start colour if asked.
  Ref<ParticleSystem> subEmitterDeath;
  int subEmitterDeathCount = 10;
  bool subEmitterInheritColor = false;

  static void Fields(Schema& schema);

  void Play(bool withChildren = true);
  // Without clear the live particles finish their lives; with it they vanish at once.
  void Stop(bool withChildren = true, bool clear = false);
  // Freezes emission and particles; Play resumes where it was.
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // `count` particles now from the shape, whether playing or not (up to maxParticles).
  void Emit(int count);
  // The same from `worldPosition` instead of the object's position (sub-emitters).
  void EmitAt(const glm::vec3& worldPosition, int count, const glm::vec4& tint = glm::vec4(1.0f));

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Copies the live particles, oldest first, into `out`; returns how many it copied.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the live particles by the first `count` of `particles` (at most maxParticles).
  // Those with no remaining lifetime die at the next update.
  void SetParticles(std::span<const Particle> particles, int count);

  // Run-time changes for new particles; a constant replaces a range or a second colour.
  void SetEmissionRate(float perSecond) { rateOverTime = perSecond; }
  void SetStartLifetime(float seconds);
  void SetStartSpeed(float unitsPerSecond);
  void SetStartColor(const glm::vec4& color);

  void OnEnable() override;
  void Update() override;

  Bounds bounds() const override;
  void Draw(RenderContext& context) const override;

 private:
  struct Death {
    glm::vec3 position;
    glm::vec4 color;
  };
  struct Look {
    const Texture* texture;
    glm::vec2 uvMin, uvMax;
    float aspect;  // height over width
  };

  template <class F>
  void ForFamily(bool withChildren, F&& action);
  void PlaySelf();
  void StopSelf(bool clear);
  void Simulate(float deltaTime);
  void AgeParticles(float deltaTime);
  void AdvanceEmission(double deltaTime);
  void FireBursts(double from, double to);
  // Emits from the shape at the object, or at `worldOrigin` when given.
  void Spawn(int count, const glm::vec3* worldOrigin, const glm::vec4& tint);
  glm::vec3 ToWorld(const glm::vec3& simulated) const;
  Look CurrentLook() const;
  // The particle's quad corners in world space: bottom-left, bottom-right, top-right, top-left.
  void Corners(const Particle& particle, const Look& look, glm::vec3 (&corners)[4]) const;
  int capacity() const { return maxParticles > 0 ? maxParticles : 0; }

  std::vector<Particle> particles_;
  std::vector<Death> deaths_;
  // Kept between frames so that drawing allocates nothing once warm.
  mutable std::vector<RenderVertex> vertices_;
  mutable std::vector<int> indices_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  double delayLeft_ = 0.0;
  double cycleTime_ = 0.0;
  double emissionCredit_ = 0.0;  // particles owed by the rate, fractions included
};

}  // namespace engine
