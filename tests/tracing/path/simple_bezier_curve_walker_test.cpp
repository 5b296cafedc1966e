/*
 * Drives the walker through a headless runtime, one fixed frame at a time, and compares its
 * position, its current segment and its rotation with tables of expected values. A test builds a
 * curve object, points a walker at it, sets the walker's fields and then steps the runner. The
 * walk begins either by itself through RunAtStart or through an explicit WalkCurve call.
 * Table-driven tests share one runner and clear its scene after each case, so pointers taken in
 * one case must not be used in the next.
 */
#include "tracing/path/simple_bezier_curve_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"
#include "tracing/register_components.h"
#include "tracing/path/simple_bezier_curve_mesh_generator.h"

namespace penny {
namespace {

using Behaviour = SimpleBezierCurveWalkerBehaviour;
using Direction = SimpleBezierCurveWalkerDirection;
using Segments = std::vector<std::pair<int, int>>;

// Seconds in one frame, 1/30 going by the 30 steps that make one second below. Speeds and turning
// shares are worked out from it.
constexpr float kFrame = engine::HeadlessRunner::kStep;
// Open paths zig-zag, so their two ends are far apart and a restart shows as a jump; closed ones
// are a regular hexagon with the same side. Both have equal segments.
std::vector<glm::vec3> ZigZag(int count) {
  // Neighbours differ by 1 in x and by 1 in y, so each segment is sqrt(2) long: (0, 0), (1, 1),
  // (2, 0) and so on.
  std::vector<glm::vec3> points;
  for (int k = 0; k < count; ++k) points.emplace_back(static_cast<float>(k), static_cast<float>(k % 2), 0.0f);
  return points;
}
std::vector<glm::vec3> Hexagon() {
  std::vector<glm::vec3> points;
  // A regular hexagon's side equals the radius of the circle through its corners, so this one
  // value is used as the radius below.
  const float side = std::sqrt(2.0f);  // the zig-zag's
  for (int k = 0; k < 6; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3.0f;
    points.emplace_back(side * std::cos(a), side * std::sin(a), 0.0f);
  }
  return points;
}

// GoogleTest builds a new fixture, and with it a new runner, for each test. Cases inside one test
// share that runner and have to clear the scene themselves.
class SimpleBezierCurveWalkerTest : public ::testing::Test {
 protected:
  SimpleBezierCurveWalkerTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
  }

  // Placed off the origin and scaled, so that local and world positions differ.
  SimpleBezierCurve* NewCurve(const std::vector<glm::vec3>& positions, bool closed = false, bool is2D = false,
                              float scale = 2.0f) {
    engine::GameObject* object = runner.runtime().CreateGameObject("Curve");
    // With the default scale of 2, the local point (1, 1, 0) lies at (4, 3, 0) in the world: 2 + 2
    // * 1 and 1 + 2 * 1.
    object->transform()->localPosition = {2.0f, 1.0f, 0.0f};
    object->transform()->localScale = glm::vec3(scale);
    auto* curve = object->AddComponent<SimpleBezierCurve>();
    for (const glm::vec3& p : positions) curve->CurvePoints.push_back(SimpleBezierCurvePoint::Create(p, 0));
    curve->isClosed = closed;
    curve->is2D = is2D;
    return curve;
  }
  SimpleBezierCurveWalker* NewWalker(SimpleBezierCurve* curve) {
    auto* walker = runner.runtime().CreateGameObject("Walker")->AddComponent<SimpleBezierCurveWalker>();
    walker->curve = curve;
    // Off here so that each test decides how the walk begins: it either calls WalkCurve or turns
    // this back on before the first step.
    walker->RunAtStart = false;
    return walker;
  }
  // Maps a world position back to the index of the curve point lying there, or -1 if none is
  // within 1e-4. The points of the test paths are far more than that apart, so the first match is
  // the right one.
  int PointAt(const SimpleBezierCurve& curve, const glm::vec3& world) const {
    for (int k = 0; k < static_cast<int>(curve.CurvePoints.size()); ++k)
      if (glm::distance(curve.GetCurvePointWorldPosition(k), world) < 1e-4f) return k;
    return -1;
  }
  // Compares component by component, so that a failure names the axis that is off.
  static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
};

TEST_F(SimpleBezierCurveWalkerTest, VisitsPointsByBehaviourAndDirection) {
  struct Case {
    const char* name;
    Behaviour behaviour;
    Direction direction;
    bool closed;
    // Goes into StartIndex as it stands and may lie outside the path: 99 is expected to act as 10
    // and -3 as 0.
    int start;
    Segments segments;  // all of them when the walk stops, else the first ones
    int stopsOn;        // -1: still walking
    // True when the walk restarts at the far end of an open path, which shows as a single step
    // longer than a segment.
    bool jumps;
  };
  // On a closed path the edge between points 5 and 0 counts as a segment, and point 0 is where a
  // lap ends in both directions. So Once from 3 forward stops on 0 after 5, Once backward from 0
  // makes a whole round, and PingPong turns at 0 instead of running on: 4, 5, 0, 5, 4.
  const Case cases[] = {
      {"once forward",
       Behaviour::Once,
       Direction::forward,
       false,
       0,
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}},
       10,
       false},
      {"once backward", Behaviour::Once, Direction::backward, false, 3, {{3, 2}, {2, 1}, {1, 0}}, 0, false},
      {"once from the end", Behaviour::Once, Direction::forward, false, 10, {}, 10, false},
      {"once back from the start", Behaviour::Once, Direction::backward, false, 0, {}, 0, false},
      {"once start clamped", Behaviour::Once, Direction::forward, false, 99, {}, 10, false},
      {"once closed forward",
       Behaviour::Once,
       Direction::forward,
       true,
       3,
       {{3, 4}, {4, 5}, {5, 0}},
       0,
       false},
      {"once closed backward round",
       Behaviour::Once,
       Direction::backward,
       true,
       0,
       {{0, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}},
       0,
       false},
      {"once closed backward", Behaviour::Once, Direction::backward, true, 2, {{2, 1}, {1, 0}}, 0, false},
      {"loop forward restarts",
       Behaviour::Loop,
       Direction::forward,
       false,
       8,
       {{8, 9}, {9, 10}, {0, 1}, {1, 2}},
       -1,
       true},
      {"loop backward restarts",
       Behaviour::Loop,
       Direction::backward,
       false,
       2,
       {{2, 1}, {1, 0}, {10, 9}, {9, 8}},
       -1,
       true},
      {"loop start clamped", Behaviour::Loop, Direction::forward, false, -3, {{0, 1}, {1, 2}}, -1, false},
      {"loop closed forward",
       Behaviour::Loop,
       Direction::forward,
       true,
       4,
       {{4, 5}, {5, 0}, {0, 1}, {1, 2}},
       -1,
       false},
      {"loop closed backward",
       Behaviour::Loop,
       Direction::backward,
       true,
       1,
       {{1, 0}, {0, 5}, {5, 4}, {4, 3}},
       -1,
       false},
      {"ping-pong there and back",
       Behaviour::PingPong,
       Direction::forward,
       false,
       0,
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 9},
        {9, 8}, {8, 7}, {7, 6}, {6, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}},
       -1,
       false},
      {"ping-pong backward",
       Behaviour::PingPong,
       Direction::backward,
       false,
       1,
       {{1, 0}, {0, 1}, {1, 2}},
       -1,
       false},
      {"ping-pong closed forward",
       Behaviour::PingPong,
       Direction::forward,
       true,
       4,
       {{4, 5}, {5, 0}, {0, 5}, {5, 4}, {4, 3}},
       -1,
       false},
      {"ping-pong closed backward",
       Behaviour::PingPong,
       Direction::backward,
       true,
       1,
       {{1, 0}, {0, 1}, {1, 2}},
       -1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleBezierCurve* curve = NewCurve(c.closed ? Hexagon() : ZigZag(11), c.closed);
    SimpleBezierCurveWalker* walker = NewWalker(curve);
    walker->Behaviour = c.behaviour;
    walker->Direction = c.direction;
    walker->StartIndex = c.start;
    const float side = 2.0f * std::sqrt(2.0f);  // in the world
    // Each frame covers 0.4 of a segment, so progress goes 0.4, 0.8 and then past the end at 1.2.
    // The extra 0.2 must be dropped; if it were carried over, some segments would take two frames
    // and the count below would fail.
    walker->Speed = 0.4f * side / kFrame;       // three frames a segment
    // Lets a frame pass with RunAtStart off, so the counting below begins exactly at the WalkCurve
    // call.
    runner.Step();

    Segments seen;
    std::vector<int> framesPerSegment;
    // Notes the current segment as a pair of point indices. Nothing is added once the walk has
    // stopped, so a walk with nowhere to go leaves the list empty.
    const auto record = [&] {
      if (walker->IsWalking())
        seen.emplace_back(PointAt(*curve, walker->pfrom), PointAt(*curve, walker->pto));
    };
    walker->WalkCurve();
    record();
    // Measuring begins at the segment's start, so that a move from where the walker was created
    // onto the path is not taken for a step.
    glm::vec3 last = walker->pfrom;
    float longestStep = 0.0f;
    int sinceSegment = 0;
    // Three frames for each expected segment and six more: enough for two further segments if the
    // walker goes on, or to show that a stopped one stays put.
    const int frames = 3 * static_cast<int>(c.segments.size()) + 6;
    for (int frame = 0; frame < frames; ++frame) {
      runner.Step();
      ++sinceSegment;
      const glm::vec3 now = walker->transform()->position();
      longestStep = std::max(longestStep, glm::distance(now, last));
      last = now;
      // Progress of exactly 0 while walking marks the frame in which the previous segment ended
      // and the next began. The last segment of a walk that stops therefore gets no frame count.
      if (walker->t == 0.0f && walker->IsWalking()) {
        record();
        framesPerSegment.push_back(sinceSegment);
        sinceSegment = 0;
      }
    }

    // A walk that stops must match the whole list, so a surplus segment fails too. One that goes
    // on has recorded more than the list holds, and only the beginning is compared.
    if (c.stopsOn >= 0) {
      EXPECT_EQ(seen, c.segments);
      EXPECT_FALSE(walker->IsWalking());
      EXPECT_EQ(walker->CurrentPositionIndex(), c.stopsOn);
      ExpectNear(walker->transform()->position(), curve->GetCurvePointWorldPosition(c.stopsOn));
    } else {
      // Must abort the test on failure, since the next line builds a range of this length from the
      // recorded segments.
      ASSERT_GE(seen.size(), c.segments.size());
      EXPECT_EQ(Segments(seen.begin(), seen.begin() + static_cast<long>(c.segments.size())), c.segments);
      EXPECT_TRUE(walker->IsWalking());
    }
    // No rest at the ends: every segment takes its three frames.
    for (int count : framesPerSegment) EXPECT_EQ(count, 3);
    // A restart on the open path goes from point 10 to point 0, 20 units in the world against a
    // side of about 2.83. Without one, no step may exceed the 0.4 of a side covered in a frame.
    if (c.jumps) {
      EXPECT_GT(longestStep, side);
    } else {
      EXPECT_LE(longestStep, 0.4f * side + 1e-4f);
    }
    // Removes this case's curve and walker so that they are not stepped along with the next
    // case's.
    runner.runtime().DestroyLoadedScenes();
  }
}

// Speed is measured in the world, not in the curve's local units: at scale 3 the path is 300 units
// long, yet speed 5 still covers 5 units in a second.
TEST_F(SimpleBezierCurveWalkerTest, WalksWorldUnitsPerSecond) {
  struct Case {
    float speed;
    float scale;
  };
  const Case cases[] = {{5.0f, 1.0f}, {2.0f, 1.0f}, {12.5f, 1.0f}, {5.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", scale " << c.scale);
    // Long enough that the fastest case, 12.5 units, ends well inside the single segment and no
    // end-of-path handling interferes.
    SimpleBezierCurve* curve = NewCurve({{0, 0, 0}, {100, 0, 0}}, false, false, c.scale);
    SimpleBezierCurveWalker* walker = NewWalker(curve);
    walker->Speed = c.speed;
    walker->RunAtStart = true;
    runner.Step(30);  // one second, the starting frame included
    EXPECT_NEAR(glm::distance(walker->transform()->position(), curve->GetCurvePointWorldPosition(0)), c.speed,
                1e-3f);
    runner.runtime().DestroyLoadedScenes();
  }
}

// On a 2D curve the walker's x axis follows the path. The path rises at 45 degrees in the plane;
// walking it backward keeps that heading if AllignWithCurveCanWalkBackward is set, and otherwise
// turns by 180 to -135.
TEST_F(SimpleBezierCurveWalkerTest, TurnsAlongFlatPaths) {
  struct Case {
    const char* name;
    Direction direction;
    bool canWalkBackward;
    bool align;
    float degrees;  // where the object's x axis points
  };
  const Case cases[] = {
      {"forward", Direction::forward, true, true, 45.0f},
      {"backward facing the path", Direction::backward, true, true, 45.0f},
      {"backward facing the way", Direction::backward, false, true, -135.0f},
      {"not turning", Direction::forward, true, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The depths differ: a flat path turns only about the view axis.
    SimpleBezierCurve* curve = NewCurve({{0, 0, -3}, {4, 4, 5}}, false, true, 1.0f);
    SimpleBezierCurveWalker* walker = NewWalker(curve);
    walker->Behaviour = Behaviour::PingPong;
    walker->Direction = c.direction;
    // Each direction starts at the end it walks away from, so both cross the same segment in
    // opposite senses.
    walker->StartIndex = c.direction == Direction::forward ? 0 : 1;
    walker->AllignWithCurveCanWalkBackward = c.canWalkBackward;
    walker->AllignWithCurve = c.align;
    walker->AllignWithCurveSmoothing = 1000.0f;  // at once
    // Three frames cover about 0.1 of a segment nearly 9.8 units long, so the walker does not
    // reach the end, where PingPong would reverse it.
    walker->Speed = 1.0f;
    walker->RunAtStart = true;
    runner.Step(3);
    const float a = glm::radians(c.degrees);
    const glm::quat rotation = walker->transform()->rotation();
    ExpectNear(rotation * glm::vec3(1, 0, 0), {std::cos(a), std::sin(a), 0.0f});
    // The z axis must stay put although the points differ in depth by 8; any tilt towards the path
    // would show here.
    ExpectNear(rotation * glm::vec3(0, 0, 1), {0, 0, 1});
    runner.runtime().DestroyLoadedScenes();
  }
}

// The path points straight up, 90 degrees from the starting rotation. A share of 3 * 1/30 = 0.1 is
// closed per frame, giving 9 degrees and then 17.1 in all. AllignWithCurve is left at its default,
// so the test also relies on that being on.
TEST_F(SimpleBezierCurveWalkerTest, TurnsGraduallyBySmoothing) {
  SimpleBezierCurve* curve = NewCurve({{0, 0, 0}, {0, 10, 0}}, false, true, 1.0f);
  SimpleBezierCurveWalker* walker = NewWalker(curve);
  walker->AllignWithCurveSmoothing = 3.0f;  // a tenth of the way each frame
  walker->RunAtStart = true;
  runner.Step();
  const glm::quat first = walker->transform()->rotation();
  EXPECT_NEAR(glm::degrees(glm::angle(first)), 9.0f, 1e-3f);
  ExpectNear(glm::axis(first), {0, 0, 1});
  runner.Step();
  // A tenth of the 81 degrees left.
  EXPECT_NEAR(glm::degrees(glm::angle(walker->transform()->rotation())), 9.0f + 8.1f, 1e-3f);
}

// On a curve that is not 2D the walker's z axis, rather than its x axis, points along the path,
// with the world's y axis as up.
TEST_F(SimpleBezierCurveWalkerTest, LooksAlongDeepPathsWithWorldUp) {
  struct Case {
    glm::vec3 to;
    glm::vec3 forward;
  };
  // The second path asks for a half turn from the starting rotation. The third runs parallel to
  // world up, which then cannot fix the roll, so just its forward axis is checked.
  const Case cases[] = {{{5, 0, 0}, {1, 0, 0}}, {{0, 0, -5}, {0, 0, -1}}, {{0, 5, 0}, {0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << ", " << c.to.y << ", " << c.to.z);
    SimpleBezierCurve* curve = NewCurve({{0, 0, 0}, c.to}, false, false, 1.0f);
    SimpleBezierCurveWalker* walker = NewWalker(curve);
    walker->AllignWithCurveSmoothing = 1000.0f;
    walker->RunAtStart = true;
    runner.Step(2);
    const glm::quat rotation = walker->transform()->rotation();
    ExpectNear(rotation * glm::vec3(0, 0, 1), c.forward);
    // Level unless the path itself goes straight up.
    if (c.forward.y == 0.0f) ExpectNear(rotation * glm::vec3(0, 1, 0), {0, 1, 0});
    runner.runtime().DestroyLoadedScenes();
  }
}

// With a single point there is no segment to cross, yet the walker must be put on that point in
// all twelve combinations.
TEST_F(SimpleBezierCurveWalkerTest, OnePointPathKeepsItsWalkerThere) {
  const Behaviour behaviours[] = {Behaviour::Once, Behaviour::Loop, Behaviour::PingPong};
  const Direction directions[] = {Direction::forward, Direction::backward};
  for (Behaviour behaviour : behaviours)
    for (Direction direction : directions)
      for (bool closed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "behaviour " << static_cast<int>(behaviour) << ", direction "
                                        << static_cast<int>(direction) << ", closed " << closed);
        SimpleBezierCurve* curve = NewCurve({{1, 2, 0}}, closed);
        SimpleBezierCurveWalker* walker = NewWalker(curve);
        // Placed away from the point, at (4, 5, 0) in the world, so that the position check fails
        // unless the walker was really moved there.
        walker->transform()->localPosition = {-5, -5, 0};
        walker->Behaviour = behaviour;
        walker->Direction = direction;
        walker->RunAtStart = true;
        runner.Step(10);
        ExpectNear(walker->transform()->position(), curve->GetCurvePointWorldPosition(0));
        EXPECT_EQ(walker->CurrentPositionIndex(), 0);
        // Once has reached its end and stops; Loop and PingPong go on reporting a walk although
        // there is nowhere to go.
        EXPECT_EQ(walker->IsWalking(), behaviour != Behaviour::Once);
        runner.runtime().DestroyLoadedScenes();
      }
}

// Covers two ways of having nothing to walk on: a walker with no curve set and no parent that
// could hold one, and a walker whose curve has no points.
TEST_F(SimpleBezierCurveWalkerTest, WithoutPathOrPointsNothingMoves) {
  SimpleBezierCurveWalker* lost =
      runner.runtime().CreateGameObject("Lost")->AddComponent<SimpleBezierCurveWalker>();
  SimpleBezierCurveWalker* empty = NewWalker(NewCurve({}));
  empty->RunAtStart = true;
  // Cleared after the setup, so the count below covers just the five frames.
  runner.platform().ClearLog();
  runner.Step(5);
  for (SimpleBezierCurveWalker* walker : {lost, empty}) {
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_EQ(walker->transform()->position(), glm::vec3(0.0f));
    EXPECT_EQ(walker->curvePointslength, 0);
  }
  const auto& log = runner.platform().logLines();
  // One line in five frames: the missing curve is reported once rather than per frame, and an
  // empty curve is not reported.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("\"Lost\""), std::string::npos) << log[0];
}

TEST_F(SimpleBezierCurveWalkerTest, SceneFileSetsFieldsAndFindsTheCurveAbove) {
  // Declared before the runner that reads from it, and therefore destroyed after it.
  engine::testing::TempFolder content;
  std::filesystem::create_directories(content / "scenes");
  // The Bug entry names no curve, so the walker has to find the one on its parent. The stream is a
  // temporary, closed at the end of this statement, so the file is complete before the scene is
  // loaded.
  std::ofstream(content / "scenes/Walk_a.json") << R"({"objects": [{
    "name": "Path", "position": [1, 0, 0],
    "components": [{"type": "SimpleBezierCurve", "ControlPoints": [
        {"position": [0, 0, 0], "handleRight": [1, 0, 0]},
        {"position": [3, 0, 0], "handleLeft": [2, 0, 0]}], "Resolution": 3},
      {"type": "SimpleBezierCurveMeshGenerator"}],
    "children": [{"name": "Bug", "components": [{"type": "SimpleBezierCurveWalker",
        "StartIndex": 3, "Behaviour": "PingPong", "Direction": "backward", "Speed": 1.5,
        "AllignWithCurve": false, "AllignWithCurveSmoothing": 2, "AllignWithCurveCanWalkBackward": false,
        "RunAtStart": true}]}]}]})";
  // A runner of its own, because the fixture's reads from another content folder. It needs its own
  // component registration before the scene can be loaded.
  engine::HeadlessRunner scene{{1280, 720}, content.path()};
  scene.platform().SetQuiet(true);
  RegisterTracingComponents(scene.runtime().registry());
  ASSERT_TRUE(scene.LoadScene("Walk_a"));
  auto* walker = scene.Get<SimpleBezierCurveWalker>("Path/Bug");
  ASSERT_NE(walker, nullptr);
  EXPECT_NE(scene.Get<SimpleBezierCurveMeshGenerator>("Path"), nullptr);
  EXPECT_EQ(walker->Speed, 1.5f);
  EXPECT_EQ(walker->AllignWithCurveSmoothing, 2.0f);
  EXPECT_FALSE(walker->AllignWithCurveCanWalkBackward);
  scene.Step();
  // Checked after a step, as the curve is looked up when the walker starts and not taken from the
  // file.
  EXPECT_EQ(walker->curve.get(), scene.Get<SimpleBezierCurve>("Path"));
  EXPECT_EQ(walker->curvePointslength, 4);
  EXPECT_EQ(walker->direction, -1);
  // Still the point the walker set out from, as it has not yet reached the next one.
  EXPECT_EQ(walker->CurrentPositionIndex(), 3);
  // The last point is at local x 3, or 4 in the world with Path at x 1. One frame backward covers
  // 1.5 / 30 = 0.05, which leaves 3.95.
  ExpectNear(walker->transform()->position(), {4.0f - 1.5f * kFrame, 0, 0});
  EXPECT_EQ(walker->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace penny
