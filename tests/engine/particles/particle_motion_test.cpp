/*
 * Checks where particles go and what they look like: simulation space, gravity, emission shapes,
 * random start values, change over life and repeatable seeds. Most tests use Quiet, which leaves
 * the system stopped so that Emit is the one source of particles, then step a known number of
 * frames and compare with values worked out by hand. Properties drawn at birth are read straight
 * after Emit, before a frame can alter them. The random draws come from the shared Random state,
 * which the fixture seeds, so the spread checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "tests/engine/particles/particle_fixture.h"

namespace engine::testing {
namespace {

class ParticleMotionTest : public ParticleTest {};

// A stopped system whose particles all start at the object, heading up.
void Quiet(ParticleSystem& p) {
  // Comes first because it sets many fields; a test then overrides what it needs after calling
  // Quiet.
  StillAndLongLived(p);
  p.playOnAwake = false;
  p.shapeAngle = 0.0f;
}

// Compares each axis on its own, so a failure shows which one is off; the label names the case.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& label, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

TEST_F(ParticleMotionTest, LocalParticlesFollowTheObjectAndWorldParticlesStayPut) {
  // Both particles rise 0.3 before the jump and 0.3 after it. The local one is 0.6 along the
  // object's up, which points to -x after the turn, so it ends at 5 - 0.6. The world one keeps its
  // path and ends at y = 1 + 0.6.
  struct Case {
    ParticleSimulationSpace space;
    glm::vec3 expected;
  };
  // Rising 3 units/s from (1, 1) for 0.1 s; then the object jumps to (5, 2) and turns a quarter
  // left, and another 0.1 s passes.
  const Case cases[] = {{ParticleSimulationSpace::Local, {5.0f - 0.6f, 2.0f, 0.0f}},
                        {ParticleSimulationSpace::World, {1.0f, 1.6f, 0.0f}}};
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      Quiet(p);
      p.startSpeed = 3.0f;
      p.simulationSpace = c.space;
    });
    Transform* t = s->transform();
    t->localPosition = {1, 1, 0};
    s->Emit(1);
    Frames(3);
    t->localPosition = {5, 2, 0};
    t->SetLocalEulerAngles({0, 0, 90});
    Frames(3);
    const std::string label = c.space == ParticleSimulationSpace::Local ? "Local" : "World";
    // With a single particle the centre of the bounds is its position, given in world coordinates
    // for either space.
    ExpectNear(s->bounds().center, c.expected, label);
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleMotionTest, GravityPullsDownTheWorldInEitherSpaceWhicheverWayTheObjectTurns) {
  struct Case {
    ParticleSimulationSpace space;
    float angle;
  };
  const Case cases[] = {{ParticleSimulationSpace::World, 0.0f},
                        {ParticleSimulationSpace::World, 90.0f},
                        {ParticleSimulationSpace::Local, 0.0f},
                        {ParticleSimulationSpace::Local, 90.0f},
                        {ParticleSimulationSpace::Local, 200.0f}};
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      Quiet(p);
      p.simulationSpace = c.space;
      p.gravityModifier = 2.0f;
    });
    s->transform()->localPosition = {4, 0, 0};
    // A local system has to turn gravity into the object's own axes. 200 degrees is included
    // because a mistake in sign or axis could slip past at 0 or 90.
    s->transform()->SetLocalEulerAngles({0, 0, c.angle});
    s->Emit(1);
    Frames(30);
    const glm::vec3 centre = s->bounds().center;
    const std::string label = std::string(c.space == ParticleSimulationSpace::Local ? "Local" : "World") +
                              " at " + std::to_string(c.angle);
    EXPECT_NEAR(centre.x, 4.0f, 1e-3f) << label;
    // Half of 2 g over one second, give or take a frame's step.
    EXPECT_LT(centre.y, -9.81f) << label;
    // Thirty steps that update velocity before position fall 19.62 * 465 / 900 = 10.14, within
    // these bounds. Updating position first would give 9.48 and fail the upper one.
    EXPECT_GT(centre.y, -10.5f) << label;
    // The length is the same in local and world axes, so one check serves both spaces.
    EXPECT_NEAR(glm::length(Particles(*s)[0].velocity), 2.0f * 9.81f, 1e-3f) << label;
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleMotionTest, ShapesPlaceAndAimParticles) {
  struct Case {
    const char* name;
    ParticleShapeType shape;
    float objectAngle;
    std::function<void(const Particle&)> check;
  };
  constexpr float kRadius = 2.0f;
  constexpr float kAngle = 30.0f;
  // Velocities here have length 1, so their part along the cone's axis is the cosine of the angle
  // to it. At least cos 30, about 0.87, means within the cone.
  const float cosAngle = std::cos(glm::radians(kAngle));
  const Case cases[] = {
      {"point", ParticleShapeType::Point, 0.0f,
       [](const Particle& p) { EXPECT_EQ(p.position, glm::vec3(0.0f)); }},
      {"circle", ParticleShapeType::Circle, 0.0f,
       [&](const Particle& p) {
         EXPECT_LE(glm::length(p.position), kRadius + 1e-4f);
         // Heading straight out from the centre.
         const glm::vec3 out = glm::normalize(p.position);
         EXPECT_NEAR(glm::dot(out, p.velocity), 1.0f, 1e-3f);
       }},
      {"cone", ParticleShapeType::Cone, 0.0f,
       [&](const Particle& p) {
         EXPECT_EQ(p.position.y, 0.0f);
         EXPECT_LE(std::abs(p.position.x), kRadius);
         EXPECT_GE(p.velocity.y, cosAngle - 1e-4f);
         // Opening outwards: a particle right of the centre heads right.
         EXPECT_GE(p.velocity.x * p.position.x, 0.0f);
       }},
      {"cone turned a quarter left", ParticleShapeType::Cone, 90.0f,
       [&](const Particle& p) {
         EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);
         EXPECT_GE(-p.velocity.x, cosAngle - 1e-4f);
       }},
  };
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      Quiet(p);
      // World space gives positions and headings in world axes, so the turned cone can be checked
      // against -x.
      p.simulationSpace = ParticleSimulationSpace::World;
      p.startSpeed = 1.0f;
      p.shapeType = c.shape;
      p.shapeRadius = kRadius;
      p.shapeAngle = kAngle;
    });
    s->transform()->SetLocalEulerAngles({0, 0, c.objectAngle});
    // No frame runs before the particles are read, so these positions are the spawn points.
    s->Emit(300);
    const std::vector<Particle> all = Particles(*s);
    // Start at the opposite ends of what a unit heading can reach, so the first particle replaces
    // both.
    glm::vec2 lowHeading(1.0f), highHeading(-1.0f);
    float farthest = 0.0f;
    for (const Particle& p : all) {
      // The check functions carry no label of their own; this adds the case name to their
      // failures.
      SCOPED_TRACE(c.name);
      EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
      c.check(p);
      lowHeading = glm::min(lowHeading, glm::vec2(p.velocity));
      highHeading = glm::max(highHeading, glm::vec2(p.velocity));
      farthest = std::max(farthest, glm::length(p.position));
    }
    // They spread, rather than all taking one path.
    EXPECT_GT(glm::length(highHeading - lowHeading), 0.5f) << c.name;
    // A point has no extent to fill. For the others some of the 300 particles must land beyond 1.8
    // of the radius 2, which shows that the radius is really used.
    if (c.shape != ParticleShapeType::Point) {
      EXPECT_GT(farthest, 0.9f * kRadius) << c.name;
    }
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleMotionTest, RangesAndASecondColourGiveSpreadValuesWithinThem) {
  ParticleSystem* s = Make([](ParticleSystem& p) {
    Quiet(p);
    p.startLifetimeRange.Set({2, 3});
    p.startSpeedRange.Set({4, 6});
    p.startSizeRange.Set({0.5f, 1.5f});
    p.startColor = {1, 0, 0.2f, 1};
    p.startColor2.Set({0, 1, 0.2f, 0.5f});
  });
  s->Emit(200);
  // Each row gives a value to read and the limits it must keep to. The range has to be filled as
  // well: 200 lifetimes between 2 and 3 must spread over more than 0.8, so a constant inside the
  // limits fails.
  struct Spread {
    const char* name;
    std::function<float(const Particle&)> value;
    float low, high;
  };
  const Spread spreads[] = {
      {"lifetime", [](const Particle& p) { return p.startLifetime; }, 2, 3},
      {"speed", [](const Particle& p) { return glm::length(p.velocity); }, 4, 6},
      {"size", [](const Particle& p) { return p.startSize; }, 0.5f, 1.5f},
      {"red", [](const Particle& p) { return p.startColor.r; }, 0, 1},
      {"alpha", [](const Particle& p) { return p.startColor.a; }, 0.5f, 1},
  };
  const std::vector<Particle> all = Particles(*s);
  for (const Spread& spread : spreads) {
    float low = INFINITY, high = -INFINITY;
    for (const Particle& p : all) {
      low = std::min(low, spread.value(p));
      high = std::max(high, spread.value(p));
    }
    EXPECT_GE(low, spread.low - 1e-4f) << spread.name;
    EXPECT_LE(high, spread.high + 1e-4f) << spread.name;
    EXPECT_GT(high - low, 0.8f * (spread.high - spread.low)) << spread.name;
  }
  // With a mix of t, red is 1 - t and green is t, so they add up to 1; separate draws per channel
  // would break that. Blue is 0.2 in both colours and cannot change.
  for (const Particle& p : all) {
    // One mix for all channels: the two colours' red and green trade off.
    EXPECT_NEAR(p.startColor.r + p.startColor.g, 1.0f, 1e-4f);
    EXPECT_NEAR(p.startColor.b, 0.2f, 1e-4f);
    EXPECT_EQ(p.remainingLifetime, p.startLifetime);
    EXPECT_EQ(p.size, p.startSize);
  }
}

TEST_F(ParticleMotionTest, SizeAndColourChangeOverEachParticlesLife) {
  // End values are factors on the start values, reached gradually from 1. Halfway to 3 the factor
  // is 2, so size 2 becomes 4; halfway to 0 it is 0.5, giving 1. Towards cyan, red is 1 * 0.5 and
  // green stays 0.5 * 1; blending from the start colour itself would give green 0.75.
  struct Case {
    const char* name;
    float sizeEnd;
    Configure colourEnd;
    float expectedSize;
    glm::vec4 expectedColour;
  };
  // Start size 2 and colour (1, 0.5, 0.5, 1), looked at halfway through a 1 s life.
  const Case cases[] = {
      {"default fade", 3.0f, [](ParticleSystem&) {}, 4.0f, {1, 0.5f, 0.5f, 0.5f}},
      {"to cyan, shrinking",
       0.0f,
       [](ParticleSystem& p) {
         p.colorOverLifetimeEnd.Set({0, 1, 1, 1});
       },
       1.0f,
       {0.5f, 0.5f, 0.5f, 1}},
      {"colour off",
       1.0f,
       [](ParticleSystem& p) { p.colorOverLifetimeEnd.Reset(); },
       2.0f,
       {1, 0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      Quiet(p);
      p.startLifetime = 1.0f;
      p.startSize = 2.0f;
      p.startColor = {1, 0.5f, 0.5f, 1};
      p.sizeOverLifetimeEnd = c.sizeEnd;
      c.colourEnd(p);
    });
    s->Emit(1);
    // At birth the factor is still 1, so size and colour equal the start values exactly.
    EXPECT_EQ(Particles(*s)[0].size, 2.0f) << c.name << ": at birth";
    EXPECT_EQ(Particles(*s)[0].color, s->startColor) << c.name << ": at birth";
    Frames(15);
    const Particle p = Particles(*s)[0];
    EXPECT_NEAR(p.remainingLifetime, 0.5f, 1e-4f) << c.name;
    EXPECT_NEAR(p.size, c.expectedSize, 1e-3f) << c.name;
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(p.color[i], c.expectedColour[i], 1e-3f) << c.name << ", channel " << i;
    // The start size must stay untouched, since the current size is worked out from it; changing
    // it would compound the growth frame by frame.
    EXPECT_EQ(p.startSize, 2.0f) << c.name;
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleMotionTest, TheSameSeedGivesTheSameParticles) {
  auto run = [&](std::uint32_t seed) {
    // Seeds again before each run, so nothing drawn earlier can shift the sequence.
    Random::InitState(seed);
    ParticleSystem* s = Make([](ParticleSystem& p) {
      p.shapeType = ParticleShapeType::Circle;
      p.rateOverTime = 40.0f;
      p.startSpeedRange.Set({1, 3});
      p.startColor2.Set({0, 0, 1, 1});
      p.gravityModifier = 0.3f;
    });
    Frames(20);
    std::vector<Particle> out = Particles(*s);
    // Gone before the next run, where a second live system would draw from the same random
    // sequence and change the result.
    runner.runtime().DestroyImmediate(s->gameObject());
    return out;
  };
  const std::vector<Particle> first = run(5), again = run(5), other = run(6);
  ASSERT_EQ(first.size(), again.size());
  ASSERT_FALSE(first.empty());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Compared exactly, without a tolerance: the same draws through the same steps must give
    // identical values.
    EXPECT_EQ(first[i].position, again[i].position) << i;
    EXPECT_EQ(first[i].velocity, again[i].velocity) << i;
    EXPECT_EQ(first[i].startColor, again[i].startColor) << i;
  }
  // The rate does not depend on the seed, so the other run also has a first particle to compare.
  EXPECT_NE(first[0].position, other[0].position);
}

}  // namespace
}  // namespace engine::testing
