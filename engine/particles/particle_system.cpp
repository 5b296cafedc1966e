/*
 * Simulates a capped list of particles and draws them as textured quads. Each update ages the live
 * particles first and then advances emission, so those born from the system's own cycle keep their
 * start values until the next update. Timed emission, bursts and the Emit calls all end in Spawn,
 * which applies the cap. `emitting_` means the cycle is running, `playing_` that there is still
 * something to simulate, and `paused_` makes Update skip the work; after a plain stop the live
 * particles play out before `playing_` drops.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/particles/soft_dot_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/schema.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// A zero cycle would wrap forever within one frame.
constexpr double kShortestCycle = 0.01;
// Absorbs rounding in the summed frame times, so 30 frames of 1/30 s at 10 per second make 10.
constexpr double kCreditSlack = 1e-6;

// A range that is set wins over the constant. A random value is drawn only in that case, so
// turning a range on shifts the later draws of a seeded run.
float Pick(float constant, const OptionalField<glm::vec2>& range) {
  return range.set ? Random::Range(range.value.x, range.value.y) : constant;
}

// Runs from 0 at birth to 1 at death: a start of 2 s with 0.5 s left gives 0.75. A lifetime of
// zero counts as fully gone, which avoids dividing by it.
float LifeGone(const Particle& p) {
  if (p.startLifetime <= 0.0f) return 1.0f;
  return std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
}

}  // namespace

void ParticleSystem::Fields(Schema& schema) {
  Renderer::Fields(schema);
  schema.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startLifetimeRange", &ParticleSystem::startLifetimeRange)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSpeedRange", &ParticleSystem::startSpeedRange)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startSizeRange", &ParticleSystem::startSizeRange)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startColor2", &ParticleSystem::startColor2)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shapeType", &ParticleSystem::shapeType)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
      .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("subEmitterDeath", &ParticleSystem::subEmitterDeath)
      .Field("subEmitterDeathCount", &ParticleSystem::subEmitterDeathCount)
      .Field("subEmitterInheritColor", &ParticleSystem::subEmitterInheritColor);
}

// The actions passed in act on one system and do not walk further, so a call covers the tree in a
// single pass.
template <class F>
void ParticleSystem::ForFamily(bool withChildren, F&& action) {
  action(*this);
  if (!withChildren) return;
  for (GameObject* child : gameObject()->children())
    for (ParticleSystem* system : child->GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForFamily(withChildren, [clear](ParticleSystem& s) { s.StopSelf(clear); });
}

void ParticleSystem::Pause(bool withChildren) {
  // Pausing takes hold only on a playing system; an idle one stays unpaused.
  ForFamily(withChildren, [](ParticleSystem& s) { s.paused_ = s.playing_; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& s) {
    s.particles_.clear();
    // A system that is still emitting plays on and refills; otherwise nothing is left to play.
    if (!s.emitting_) {
      s.playing_ = false;
      s.paused_ = false;
    }
  });
}

void ParticleSystem::PlaySelf() {
  // Cleared before the early return, so Play on a paused system resumes where it was.
  paused_ = false;
  if (emitting_) return;  // already running: a second Play does not restart the cycle
  emitting_ = true;
  playing_ = true;
  delayLeft_ = std::max(0.0f, startDelay);
  cycleTime_ = 0.0;
  emissionCredit_ = 0.0;
}

void ParticleSystem::StopSelf(bool clear) {
  emitting_ = false;
  paused_ = false;
  if (clear) particles_.clear();
  // Without `clear`, the remaining particles keep the system playing until Simulate sees the last
  // one go.
  playing_ = !particles_.empty();
}

// Leaves `emitting_` alone, so particles emitted by hand on an idle system play out without
// starting the cycle.
void ParticleSystem::Emit(int count) {
  Spawn(count, nullptr, glm::vec4(1.0f));
  if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::EmitAt(const glm::vec3& worldPosition, int count, const glm::vec4& tint) {
  Spawn(count, &worldPosition, tint);
  if (!particles_.empty()) playing_ = true;
}

// Copies as many as both sides can hold: a span of 10 with 4 live particles gets 4, and the rest
// of it is untouched.
int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int count) {
  // A negative count must become 0 before the cast, which would otherwise turn it into a huge
  // unsigned number.
  const std::size_t n = std::min(
      {static_cast<std::size_t>(std::max(count, 0)), particles.size(), static_cast<std::size_t>(capacity())});
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
  if (!particles_.empty())
    playing_ = true;
  else if (!emitting_)
    playing_ = paused_ = false;
}

// The range has to be reset because Pick would prefer it to the new constant; the speed and colour
// setters do likewise.
void ParticleSystem::SetStartLifetime(float seconds) {
  startLifetime = seconds;
  startLifetimeRange.Reset();
}

void ParticleSystem::SetStartSpeed(float unitsPerSecond) {
  startSpeed = unitsPerSecond;
  startSpeedRange.Reset();
}

void ParticleSystem::SetStartColor(const glm::vec4& color) {
  startColor = color;
  startColor2.Reset();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() {
  if (!paused_) Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float deltaTime) {
  if (deltaTime > 0.0f) {
    AgeParticles(deltaTime);
    if (emitting_) AdvanceEmission(deltaTime);
  }
  // Checked even for a zero time step, so a finished system settles either way.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AgeParticles(float deltaTime) {
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Gravity pulls down the world, whichever way the object is turned.
  if (simulationSpace == ParticleSimulationSpace::Local)
    gravity = glm::inverse(transform()->rotation()) * gravity;
  ParticleSystem* sub = subEmitterDeath.get();

  deaths_.clear();
  std::size_t kept = 0;
  // Survivors move down over the dead: if the second of four dies, the third and fourth take slots
  // 1 and 2. `kept` never passes `i`, so no unread particle is overwritten.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.remainingLifetime -= deltaTime;
    if (p.remainingLifetime <= 0.0f) {
      // Hands on the start colour, not the current one, which may have faded by now.
      if (sub) deaths_.push_back({ToWorld(p.position), p.startColor});
      continue;
    }
    // Velocity changes first and the position then uses the new value (semi-implicit Euler);
    // swapping the lines would change the paths.
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    const float gone = LifeGone(p);
    // With a start size of 2 and an end factor of 0.5, half a life gives 2 * 0.75 = 1.5.
    p.size = p.startSize * glm::mix(1.0f, sizeOverLifetimeEnd, gone);
    p.color = colorOverLifetimeEnd.set
                  ? p.startColor * glm::mix(glm::vec4(1.0f), colorOverLifetimeEnd.value, gone)
                  : p.startColor;
    particles_[kept++] = p;  // in place, so the draw order stays the birth order
  }
  // The dead are dropped before their deaths are passed on, so a system that feeds itself has
  // their room free under the cap.
  particles_.resize(kept);

  // After the sweep: the sub-emitter may be this very system.
  if (sub)
    for (const Death& death : deaths_)
      sub->EmitAt(death.position, subEmitterDeathCount,
                  subEmitterInheritColor ? death.color : glm::vec4(1.0f));
}

void ParticleSystem::AdvanceEmission(double deltaTime) {
  if (delayLeft_ > 0.0) {
    // The delay takes just its share of the frame: with 0.02 s left of it, a 0.05 s frame still
    // emits for 0.03 s.
    const double waited = std::min(delayLeft_, deltaTime);
    delayLeft_ -= waited;
    deltaTime -= waited;
  }
  const double cycle = std::max(static_cast<double>(duration), kShortestCycle);
  const double rate = std::max(0.0f, rateOverTime);
  while (deltaTime > 0.0 && emitting_) {
    // A step ends at the cycle's edge or the frame's, whichever is nearer. At 0.9 s into a looping
    // 1 s cycle, a 0.3 s frame runs as 0.1 and then 0.2. If `duration` was cut below the time
    // already run, the step is 0 and the cycle ends at once.
    const double step = std::clamp(cycle - cycleTime_, 0.0, deltaTime);
    // Consecutive steps cover the cycle in half-open pieces, so each burst fires exactly once.
    FireBursts(cycleTime_, cycleTime_ + step);
    // Fractions of a particle carry over between frames: 10 per second at 1/30 s adds a third each
    // frame, so one is born every third frame.
    emissionCredit_ += rate * step;
    const double due = std::floor(emissionCredit_ + kCreditSlack);
    if (due >= 1.0) {
      emissionCredit_ -= due;
      // Limited before the cast so that a huge rate cannot overflow int. Particles that do not fit
      // are lost, since their credit is already spent.
      Spawn(static_cast<int>(std::min(due, static_cast<double>(capacity()))), nullptr, glm::vec4(1.0f));
    }
    cycleTime_ += step;
    deltaTime -= step;
    if (cycleTime_ >= cycle) {
      if (looping)
        cycleTime_ = 0.0;
      else
        emitting_ = false;
    }
  }
}

void ParticleSystem::FireBursts(double from, double to) {
  for (const ParticleBurst& burst : bursts)
    if (burst.time >= from && burst.time < to) Spawn(burst.count, nullptr, glm::vec4(1.0f));
}

// Requests are cut to the free room: with a capacity of 100 and 95 live, asking for 30 adds 5. A
// full system returns before drawing any random values.
void ParticleSystem::Spawn(int count, const glm::vec3* worldOrigin, const glm::vec4& tint) {
  const int room = capacity() - particleCount();
  count = std::min(count, room);
  if (count <= 0) return;
  const Transform* t = transform();
  const glm::vec3 objectPosition = t->position();
  const glm::quat objectRotation = t->rotation();
  const bool local = simulationSpace == ParticleSimulationSpace::Local;
  // The shape sits at the origin, in the object's turn, either way.
  glm::vec3 origin = local ? glm::vec3(0.0f) : objectPosition;
  // Undoes position and then rotation, the reverse of ToWorld. Scale is left out in both, so they
  // must stay in step.
  if (worldOrigin)
    origin = local ? glm::inverse(objectRotation) * (*worldOrigin - objectPosition) : *worldOrigin;

  for (int i = 0; i < count; ++i) {
    // One fixed order of draws per particle keeps seeded runs identical.
    const ShapeSample shape = SampleShape(shapeType, shapeRadius, shapeAngle);
    Particle p;
    p.startLifetime = p.remainingLifetime = Pick(startLifetime, startLifetimeRange);
    const float speed = Pick(startSpeed, startSpeedRange);
    p.startSize = p.size = Pick(startSize, startSizeRange);
    // One draw blends all four channels together, so the result lies on the line between the two
    // colours.
    p.startColor = startColor2.set ? glm::mix(startColor, startColor2.value, Random::value()) : startColor;
    p.startColor *= tint;
    p.color = p.startColor;
    p.rotation = startRotation;
    glm::vec3 offset(shape.position, 0.0f);
    glm::vec3 heading(shape.direction, 0.0f);
    // World particles take the object's turn once, at birth, and do not follow it afterwards.
    // Local ones are stored unturned, and ToWorld applies the object's current turn whenever they
    // are drawn.
    if (!local) {
      offset = objectRotation * offset;
      heading = objectRotation * heading;
    }
    p.position = origin + offset;
    p.velocity = heading * speed;
    particles_.push_back(p);
  }
}

glm::vec3 ParticleSystem::ToWorld(const glm::vec3& simulated) const {
  if (simulationSpace == ParticleSimulationSpace::World) return simulated;
  const Transform* t = transform();
  return t->position() + t->rotation() * simulated;
}

ParticleSystem::Look ParticleSystem::CurrentLook() const {
  // An empty rect is turned away here because the aspect divides by its width.
  if (sprite && sprite->texture && sprite->rect.z > 0.0f && sprite->rect.w > 0.0f) {
    const Texture& texture = *sprite->texture;
    const glm::vec2 texels(static_cast<float>(texture.width()), static_cast<float>(texture.height()));
    const glm::vec4& r = sprite->rect;
    const float scale = sprite->texelsPerPixel;
    // Scales the rect to texels, then divides by the texture size. A rect of (32, 0, 64, 32) at 2
    // texels per pixel in a 256 x 256 texture gives (0.25, 0) to (0.75, 0.25) and an aspect of
    // 0.5.
    return {&texture, glm::vec2(r.x, r.y) * scale / texels, glm::vec2(r.x + r.z, r.y + r.w) * scale / texels,
            r.w / r.z};
  }
  return {&SoftDotTexture(), glm::vec2(0.0f), glm::vec2(1.0f), 1.0f};
}

void ParticleSystem::Corners(const Particle& particle, const Look& look, glm::vec3 (&corners)[4]) const {
  const float radians = glm::radians(particle.rotation);
  const glm::vec2 across = glm::vec2(std::cos(radians), std::sin(radians)) * (particle.size * 0.5f);
  // `across` turned a quarter counter-clockwise. `size` is the full width, and the height is that
  // times the aspect.
  const glm::vec2 up = glm::vec2(-across.y, across.x) * look.aspect;
  // The order goes round the quad from its lower left; the uvs and the index pattern in Draw rely
  // on it.
  const glm::vec2 offsets[4] = {-across - up, across - up, across + up, -across + up};
  for (int i = 0; i < 4; ++i) corners[i] = ToWorld(particle.position + glm::vec3(offsets[i], 0.0f));
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return {transform()->position(), glm::vec3(0.0f)};
  const Look look = CurrentLook();
  // Starts inside out, so the first corner sets both ends; the early return keeps the infinities
  // from escaping when there are no particles.
  glm::vec3 low(INFINITY), high(-INFINITY);
  glm::vec3 corners[4];
  for (const Particle& p : particles_) {
    Corners(p, look, corners);
    for (const glm::vec3& c : corners) {
      low = glm::min(low, c);
      high = glm::max(high, c);
    }
  }
  return Bounds::FromMinMax(low, high);
}

void ParticleSystem::Draw(RenderContext& context) const {
  if (particles_.empty()) return;
  const Look look = CurrentLook();
  const std::size_t quads = particles_.size();
  // The index pattern only depends on the count: grow it, never rebuild it.
  for (std::size_t q = indices_.size() / 6; q < quads; ++q) {
    const int base = static_cast<int>(q * 4);
    // Two triangles share the diagonal 0-2; the second quad gets 4, 5, 6, 4, 6, 7.
    for (int index : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + index);
  }
  vertices_.clear();
  const glm::vec2 uvs[4] = {
      look.uvMin, {look.uvMax.x, look.uvMin.y}, look.uvMax, {look.uvMin.x, look.uvMax.y}};
  glm::vec3 corners[4];
  for (const Particle& p : particles_) {
    Corners(p, look, corners);
    for (int i = 0; i < 4; ++i) vertices_.push_back({glm::vec2(corners[i]), p.color, uvs[i]});
  }
  // `indices_` may be longer after a frame with more particles, so the span is cut to the quads of
  // this one.
  context.DrawTriangles(look.texture, vertices_, std::span<const int>(indices_.data(), quads * 6));
}

}  // namespace engine
