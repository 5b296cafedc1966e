#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_context.h"

namespace engine::testing {

// Keeps every DrawTriangles call.
class RecordingContext : public RenderContext {
 public:
  struct Call {
    const Texture* texture;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
  };

  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                     std::span<const int> indices) override {
    calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
  }
  std::span<const SpriteMask* const> masks() const override { return {}; }

  std::vector<Call> calls;
};

using Configure = std::function<void(ParticleSystem&)>;

// A headless runtime, a fixed seed, and systems set up before they go live so that playOnAwake
// sees their settings.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    runner.platform().SetQuiet(true);
    Random::InitState(20240611);
  }

  // A detached object carrying a system; live once its root is attached.
  GameObject* Detached(const std::string& name, const Configure& configure, GameObject* parent = nullptr) {
    GameObject* object = runner.runtime().CreateDetached(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    if (configure) configure(*object->AddComponent<ParticleSystem>());
    return object;
  }
  // A live root with one system.
  ParticleSystem* Make(const Configure& configure, const std::string& name = "Emitter") {
    GameObject* object = Detached(name, configure);
    runner.runtime().AttachRoot(object);
    return object->GetComponent<ParticleSystem>();
  }
  static std::vector<Particle> Particles(const ParticleSystem& system) {
    std::vector<Particle> out(static_cast<std::size_t>(system.particleCount()));
    system.GetParticles(out);
    return out;
  }
  void Frames(int count) { runner.Step(count); }

  HeadlessRunner runner;
};

// Still particles at the object, living long: counts then show emission alone.
inline void StillAndLongLived(ParticleSystem& s) {
  s.startSpeed = 0.0f;
  s.startLifetime = 100.0f;
  s.duration = 100.0f;
  s.shapeRadius = 0.0f;
  s.rateOverTime = 0.0f;
}

}  // namespace engine::testing
