/*
 * Exercises SimpleBezierCurve in two halves: flattening control points into CurvePoints, and
 * measuring or sampling those points. NewCurve starts from control points and needs a
 * CaluculateCurve call before there is a path, while StoredCurve fills CurvePoints directly, so
 * queries can be checked on shapes whose lengths are known by hand. Flattened points are compared
 * with a separate double-precision cubic at parameters rebuilt in the same float steps. The last
 * tests load scenes, comparing computed points with stored ones and checking the errors of broken
 * files.
 */
#include "tracing/path/simple_bezier_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "tracing/register_components.h"

namespace glm {
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must live in the
// namespace of the vector types. Without them a failed comparison would not print readable
// components.
void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
void PrintTo(const vec4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
}  // namespace glm

namespace penny {
namespace {

using ControlPoint = SimpleBezierCurveControlPoint;
using Mode = SimpleBezierCurveGeneration;

// Handles are positions in the same space as the point, not offsets from it: a handle one unit to
// the left of (3, 0, 0) is written (2, 0, 0).
ControlPoint Cp(glm::vec3 position, glm::vec3 left, glm::vec3 right, float value = 0.0f,
                glm::vec4 colour = glm::vec4(0.0f)) {
  ControlPoint p;
  p.position = position;
  p.handleLeft = left;
  p.handleRight = right;
  p.FloatValue = value;
  p.ColorValue = colour;
  return p;
}

// The cubic evaluated in double precision, independent of the code under test.
glm::vec3 ReferenceBezier(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                          float t) {
  // Only the arithmetic is widened; t stays the float parameter, so both sides evaluate the curve
  // at the same place.
  const double s = t, u = 1.0 - s;
  glm::vec3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = static_cast<float>(u * u * u * p0[i] + 3 * u * u * s * p1[i] + 3 * u * s * s * p2[i] +
                                s * s * s * p3[i]);
  return out;
}

// The k-th section parameter as an authored path was flattened: 1/R added k times in float.
float RunningParameter(int k, int resolution) {
  float t = 0.0f;
  // The repeated float addition is the point of this helper. Replacing it with k / resolution
  // rounds differently for some k and would no longer match the flattened path.
  for (int j = 0; j < k; ++j) t += 1.0f / static_cast<float>(resolution);
  return t;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// Compares exactly, without a tolerance, because a computed path has to reproduce a stored one bit
// for bit.
void ExpectSamePoint(const SimpleBezierCurvePoint& a, const SimpleBezierCurvePoint& b) {
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.Section, b.Section);
  EXPECT_EQ(a.FloatValue, b.FloatValue);
  EXPECT_EQ(a.ColorValue, b.ColorValue);
  EXPECT_EQ(a.IntValue, b.IntValue);
}

// A section runs from one point's right handle to the next point's left handle. The first left
// handle and the last right handle therefore matter only on a closed path, where the last section
// returns to the first point.
const std::vector<ControlPoint> kThreePoints = {
    Cp({0, 0, 0}, {-1, 0, 0}, {1, 1, 0}),
    Cp({3, 0, 0}, {2, -1, 0}, {4, 1, 0}),
    Cp({3, 3, 1}, {2, 3, 1}, {4, 4, 0}),
};

class SimpleBezierCurveTest : public ::testing::Test {
 protected:
  SimpleBezierCurveTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
  }

  // The fields are set after the component was added, so nothing has been flattened yet:
  // CurvePoints stays empty until the test calls CaluculateCurve.
  SimpleBezierCurve* NewCurve(std::vector<ControlPoint> points = {}, int resolution = 10, bool closed = false) {
    auto* curve = runner.runtime().CreateGameObject("Curve")->AddComponent<SimpleBezierCurve>();
    curve->ControlPoints = std::move(points);
    curve->Resolution = resolution;
    curve->isClosed = closed;
    return curve;
  }
  // Curve points given as a scene would store them.
  SimpleBezierCurve* StoredCurve(const std::vector<glm::vec3>& positions, bool closed = false) {
    // There are no control points here, so even a CaluculateCurve call leaves the stored points in
    // place.
    SimpleBezierCurve* curve = NewCurve({}, 10, closed);
    for (const glm::vec3& p : positions) curve->CurvePoints.push_back(SimpleBezierCurvePoint::Create(p, 0));
    return curve;
  }
  template <class T>
  T* Get(const std::string& path) {
    return runner.Get<T>(path);
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
};

// Two lengths-2 segments joined by a zero-length one: (0,0,0) (2,0,0) (2,0,0) (2,2,0).
const std::vector<glm::vec3> kElbow = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}};
// Closing kElbow adds the diagonal from (2, 2, 0) back to the origin, 2√2 long, for a total of 4 +
// 2√2.
const float kRoot2 = std::sqrt(2.0f);

// An open path gives (n − 1) · R + 1 points and a closed one n · R, since its last section ends on
// the first point, which is not repeated. Three points at R = 4 give 9 open and 12 closed.
TEST_F(SimpleBezierCurveTest, FlattensSectionsWithPointsOnControlPoints) {
  struct Case {
    int controlPoints;
    bool closed;
    int resolution;
    std::size_t count;
  };
  const Case cases[] = {
      {2, false, 10, 11}, {2, true, 10, 20}, {3, false, 4, 9}, {3, true, 4, 12},
      // Below 1 flattens as 1: one point per section.
      {2, false, 0, 2},   {3, true, -3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.controlPoints << " points, closed " << c.closed << ", R " << c.resolution);
    const std::vector<ControlPoint> cps(kThreePoints.begin(), kThreePoints.begin() + c.controlPoints);
    SimpleBezierCurve* curve = NewCurve(cps, c.resolution, c.closed);
    curve->CaluculateCurve();
    ASSERT_EQ(curve->CurvePoints.size(), c.count);
    // Mirrors the clamp on Resolution, and keeps the division by r below away from zero.
    const int r = std::max(c.resolution, 1);
    const int n = c.controlPoints;
    for (int i = 0; i < static_cast<int>(c.count); ++i) {
      SCOPED_TRACE(testing::Message() << "point " << i);
      const SimpleBezierCurvePoint& point = curve->CurvePoints[i];
      // Splits a flat index into section and step: with R = 4, point 6 is section 1, step 2, at
      // parameter 0.5. The end of an open path counts as step 0 of section n − 1.
      const int s = std::min(i / r, n - 1);
      const int k = i - s * r;
      EXPECT_EQ(point.Section, s);
      EXPECT_EQ(point.IntValue, glm::vec4(0.0f));
      if (k == 0) {
        // Exact, unlike the tolerance used between control points: a section has to start on its
        // control point itself.
        EXPECT_EQ(point.position, cps[s].position);
      }
      if (!c.closed && s == n - 1) continue;  // the open path's end, checked above
      const ControlPoint& from = cps[s];
      // The modulo lets the last section of a closed path end on the first control point.
      const ControlPoint& to = cps[(s + 1) % n];
      ExpectNear(point.position, ReferenceBezier(from.position, from.handleRight, to.handleLeft, to.position,
                                                 RunningParameter(k, r)));
    }
  }
}

TEST_F(SimpleBezierCurveTest, SectionParametersAreRunningSums) {
  // With R = 10, adding 0.1f seven times is not 0.7f: a path flattened with k/R would differ here.
  ASSERT_NE(RunningParameter(7, 10), 7.0f / 10.0f);
  // With values from 0 to 1, the interpolated FloatValue is the section parameter itself, so it
  // can be read back exactly. This relies on the default generation mode interpolating.
  SimpleBezierCurve* curve = NewCurve({Cp({0, 0, 0}, {0, 2, 0}, {4, 2, 0}, 0.0f), Cp({4, 0, 0}, {}, {}, 1.0f)});
  curve->CaluculateCurve();
  for (int k = 0; k < 10; ++k) EXPECT_EQ(curve->CurvePoints[k].FloatValue, RunningParameter(k, 10)) << k;
}

TEST_F(SimpleBezierCurveTest, BezierPointWeighsTheFourPoints) {
  const glm::vec3 p0(0, 0, 0), p1(0, 2, 0), p2(4, 2, 0), p3(4, 0, 2);
  EXPECT_EQ(SimpleBezierCurve::BezierPathCalculatePoint(p0, p1, p2, p3, 0.0f), p0);
  EXPECT_EQ(SimpleBezierCurve::BezierPathCalculatePoint(p0, p1, p2, p3, 1.0f), p3);
  // At one half the weights are 1/8, 3/8, 3/8 and 1/8: x = 4 · 3/8 + 4 · 1/8 = 2, y = 2 · 3/8 + 2
  // · 3/8 = 1.5, z = 2 · 1/8 = 0.25. These are exact in float, so no tolerance is needed.
  EXPECT_EQ(SimpleBezierCurve::BezierPathCalculatePoint(p0, p1, p2, p3, 0.5f), glm::vec3(2.0f, 1.5f, 0.25f));
}

TEST_F(SimpleBezierCurveTest, FewerThanTwoControlPoints) {
  SimpleBezierCurve* none = StoredCurve(kElbow);
  // With no control points the call still has an effect: it measures the stored points, 2 + 0 + 2,
  // and sets Length.
  none->CaluculateCurve();
  EXPECT_EQ(none->CurvePoints.size(), kElbow.size());  // left as stored
  EXPECT_FLOAT_EQ(none->Length, 4.0f);

  // The value 3 and the white colour are there to show that a single control point passes on its
  // position but not its values.
  SimpleBezierCurve* one = NewCurve({Cp({2, 1, 0}, {1, 1, 0}, {3, 1, 0}, 3.0f, glm::vec4(1.0f))});
  one->Length = 5.0f;
  one->CaluculateCurve();
  ASSERT_EQ(one->CurvePoints.size(), 1u);
  EXPECT_EQ(one->CurvePoints[0].position, glm::vec3(2, 1, 0));
  EXPECT_EQ(one->CurvePoints[0].Section, 0);
  EXPECT_EQ(one->CurvePoints[0].FloatValue, 0.0f);
  EXPECT_EQ(one->CurvePoints[0].ColorValue, glm::vec4(0.0f));
  EXPECT_EQ(one->Length, 5.0f);  // one point has no length to store
}

// None writes 0 and opaque black, Steps holds the values of the section's first control point,
// Lerp blends towards the next one, and Discrete writes values only on the control points. For
// Lerp at a quarter, 2 + 0.25 · (6 − 2) = 3 and alpha is 0.75 · 1 + 0.25 · 0.5 = 0.875. On the
// closed path the second section blends back from 6 to 2.
TEST_F(SimpleBezierCurveTest, GenerationModesFillValues) {
  const glm::vec4 c0(1, 0, 0, 1), c1(0, 0, 1, 0.5f), black(0, 0, 0, 1), zero(0.0f);
  const glm::vec4 l1(0.75f, 0, 0.25f, 0.875f), l2(0.5f, 0, 0.5f, 0.75f), l3(0.25f, 0, 0.75f, 0.625f);
  struct Case {
    Mode mode;
    bool closed;
    std::vector<float> floats;
    std::vector<glm::vec4> colours;
  };
  // R = 4 keeps every parameter exact. The open path's last point always carries CP[1]'s values.
  const Case cases[] = {
      {Mode::None, false, {0, 0, 0, 0, 6}, {black, black, black, black, c1}},
      {Mode::Steps, false, {2, 2, 2, 2, 6}, {c0, c0, c0, c0, c1}},
      {Mode::Lerp, false, {2, 3, 4, 5, 6}, {c0, l1, l2, l3, c1}},
      {Mode::Discrete, false, {2, 0, 0, 0, 6}, {c0, zero, zero, zero, c1}},
      {Mode::Lerp, true, {2, 3, 4, 5, 6, 5, 4, 3}, {c0, l1, l2, l3, c1, l3, l2, l1}},
      {Mode::Discrete, true, {2, 0, 0, 0, 6, 0, 0, 0}, {c0, zero, zero, zero, c1, zero, zero, zero}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", closed " << c.closed);
    // Only values are checked, so the handles left empty do not matter, even where a closed path
    // uses them.
    SimpleBezierCurve* curve =
        NewCurve({Cp({0, 0, 0}, {}, {1, 0, 0}, 2.0f, c0), Cp({3, 0, 0}, {2, 0, 0}, {}, 6.0f, c1)}, 4, c.closed);
    curve->BezierCurveGeneration = c.mode;
    curve->CaluculateCurve();
    ASSERT_EQ(curve->CurvePoints.size(), c.floats.size());
    for (std::size_t i = 0; i < c.floats.size(); ++i) {
      EXPECT_EQ(curve->CurvePoints[i].FloatValue, c.floats[i]) << "point " << i;
      EXPECT_EQ(curve->CurvePoints[i].ColorValue, c.colours[i]) << "point " << i;
    }
  }
}

// Ratios are fractions of the total length, clamped to 0..1. On the open elbow 0.75 means 3 of 4
// units: 2 along the first side, nothing on the zero-length one, then 1 up, which is (2, 1, 0). On
// a closed path ratio 1 is the first point again.
TEST_F(SimpleBezierCurveTest, SamplesByArcLength) {
  struct Case {
    bool closed;
    float ratio;
    glm::vec3 expected;
  };
  // 0.9 of the closed length is about 6.15, so about 2.15 lies on the diagonal; dividing by √2
  // gives the distance per axis, about 1.52, and the point is near (0.48, 0.48, 0).
  const float closing = 0.9f * (4.0f + 2.0f * kRoot2) - 4.0f;  // distance along the closing segment
  const Case cases[] = {
      {false, 0.0f, {0, 0, 0}},  {false, 0.25f, {1, 0, 0}}, {false, 0.5f, {2, 0, 0}},
      {false, 0.75f, {2, 1, 0}}, {false, 1.0f, {2, 2, 0}},  {false, 2.0f, {2, 2, 0}},
      {false, -1.0f, {0, 0, 0}}, {true, 1.0f, {0, 0, 0}},   {true, 0.5f, {2, kRoot2, 0}},
      {true, 0.9f, {2 - closing / kRoot2, 2 - closing / kRoot2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", closed " << c.closed);
    // A fresh curve for each case, so Length cannot be left over from an earlier call.
    SimpleBezierCurve* curve = StoredCurve(kElbow, c.closed);
    ExpectNear(curve->GetCurvePointPosition(c.ratio), c.expected, 1e-4f);
    EXPECT_NEAR(curve->Length, c.closed ? 4.0f + 2.0f * kRoot2 : 4.0f, 1e-5f);  // refreshed by the call
  }

  // The ends are the stored points themselves, not points reached by walking the last segment.
  for (bool closed : {false, true}) {
    SimpleBezierCurve* curve = NewCurve(kThreePoints, 10, closed);
    curve->CaluculateCurve();
    EXPECT_EQ(curve->GetCurvePointPosition(1.0f),
              closed ? curve->CurvePoints.front().position : curve->CurvePoints.back().position);
    EXPECT_EQ(curve->GetCurvePointPosition(0.0f), curve->CurvePoints.front().position);
  }

  // An empty path has no point to return and gives the origin; a single point is returned whatever
  // the ratio.
  EXPECT_EQ(StoredCurve({})->GetCurvePointPosition(0.5f), glm::vec3(0.0f));
  EXPECT_EQ(StoredCurve({{5, 5, 5}})->GetCurvePointPosition(0.5f), glm::vec3(5, 5, 5));
  // All points in one place: every segment has zero length.
  EXPECT_EQ(StoredCurve({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}})->GetCurvePointPosition(0.5f), glm::vec3(1, 1, 0));
  EXPECT_EQ(StoredCurve({{1, 1, 0}, {1, 1, 0}}, true)->GetCurvePointPosition(0.5f), glm::vec3(1, 1, 0));
}

// Here a ratio is scaled by the number of segments, not by length. On the open elbow 0.25 is three
// quarters of the first segment, 1.5 units in, whereas GetCurvePointPosition would take it as 1
// unit. Ratios are clamped to 0..1, and a range that is empty or reversed measures 0.
TEST_F(SimpleBezierCurveTest, RangedLengthWorksInPointIndexSpace) {
  struct Case {
    bool closed;
    float from, to, expected;
  };
  const Case cases[] = {
      {false, 0.5f, 0.5f, 0.0f},
      {false, 0.8f, 0.2f, 0.0f},
      {false, 0.0f, 1.0f, 4.0f},
      {false, -1.0f, 2.0f, 4.0f},
      // Segments 2, 0, 2: a = 0.75, b = 2.7 → 2 + 0 − 0.75·2 + 0.7·2.
      {false, 0.25f, 0.9f, 1.9f},
      {true, 0.0f, 1.0f, 4.0f + 2.0f * kRoot2},
      // Segments 2, 0, 2, 2√2: a = 2, b = 3.5 → 2 + half the closing segment.
      {true, 0.5f, 0.875f, 2.0f + kRoot2},
      {true, 0.5f, 1.0f, 2.0f + 2.0f * kRoot2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << ", closed " << c.closed);
    EXPECT_NEAR(StoredCurve(kElbow, c.closed)->CalculateLength(c.from, c.to), c.expected, 1e-5f);
  }
  EXPECT_EQ(StoredCurve({{1, 0, 0}})->CalculateLength(0.0f, 1.0f), 0.0f);

  for (bool closed : {false, true}) {
    SimpleBezierCurve* curve = NewCurve(kThreePoints, 10, closed);
    curve->CaluculateCurve();
    // Over the whole path the two ways of counting coincide, so the ranged length must equal the
    // plain one.
    EXPECT_NEAR(curve->CalculateLength(0.0f, 1.0f), curve->CalculateLength(), 1e-4f) << closed;
  }
}

TEST_F(SimpleBezierCurveTest, WorldPositionsFollowTheTransform) {
  SimpleBezierCurve* curve = StoredCurve({{1, 0, 0}, {0, 1, 0}});
  // Set without flattening, so the two lists stay unrelated and a mix-up between the curve and
  // control lookups shows in the result.
  curve->ControlPoints = {Cp({0, 0, 1}, {}, {}), Cp({1, 1, 0}, {}, {})};
  engine::Transform* t = curve->transform();
  t->localPosition = {1, 2, 3};
  t->SetLocalEulerAngles({0, 0, 90});
  t->localScale = {2, 2, 1};

  // An empty scale selects the overload that takes only an index. A given scale multiplies the
  // local point on top of the transform's own: (0, 1, 0) with y scale 3 becomes 3, then 6 under
  // localScale, then turns to (−6, 0, 0), and adding the position gives (−5, 2, 3).
  struct Case {
    bool control;
    int index;
    std::optional<glm::vec3> scale;
    glm::vec3 expected;
  };
  // World = (1, 2, 3) + the local point scaled by (2, 2, 1) and turned a quarter: (x, y) → (−y, x).
  const Case cases[] = {
      {false, 0, std::nullopt, {1, 4, 3}},
      {false, 1, std::nullopt, {-1, 2, 3}},
      {false, 1, glm::vec3(0.5f, 3, 1), {-5, 2, 3}},
      {true, 0, std::nullopt, {1, 2, 4}},
      {true, 0, glm::vec3(1, 1, 2), {1, 2, 5}},
      {true, 1, std::nullopt, {-1, 4, 3}},
      // Out of range: the nearest valid point.
      {false, 5, std::nullopt, {-1, 2, 3}},
      {false, -1, glm::vec3(1.0f), {1, 4, 3}},
      {true, 2, std::nullopt, {-1, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.control ? "control " : "curve ") << c.index);
    glm::vec3 world;
    if (c.control)
      world = c.scale ? curve->GetControlPointWorldPosition(c.index, *c.scale)
                      : curve->GetControlPointWorldPosition(c.index);
    else
      world = c.scale ? curve->GetCurvePointWorldPosition(c.index, *c.scale)
                      : curve->GetCurvePointWorldPosition(c.index);
    ExpectNear(world, c.expected);
  }

  // With no points there is no nearest valid index, and the lookup falls back to the transform's
  // own position, whatever the scale.
  curve->CurvePoints.clear();
  curve->ControlPoints.clear();
  ExpectNear(curve->GetCurvePointWorldPosition(0), {1, 2, 3});
  ExpectNear(curve->GetControlPointWorldPosition(0, glm::vec3(2.0f)), {1, 2, 3});
}

TEST_F(SimpleBezierCurveTest, ControlPointMovesWithItsHandlesAndFlattens) {
  ControlPoint p = Cp({1, 2, 3}, {0, 2, 3}, {2, 3, 4});
  // The move of (1, 0, 0) is added to both handles too, so the shape of the curve around the point
  // is kept.
  p.ChangePosition({2, 2, 3});
  EXPECT_EQ(p.position, glm::vec3(2, 2, 3));
  EXPECT_EQ(p.handleLeft, glm::vec3(1, 2, 3));
  EXPECT_EQ(p.handleRight, glm::vec3(3, 3, 4));
  // Flattening sets z to 0 on the point and both handles and leaves x and y alone.
  p.Flatten2D();
  EXPECT_EQ(p.position, glm::vec3(2, 2, 0));
  EXPECT_EQ(p.handleLeft, glm::vec3(1, 2, 0));
  EXPECT_EQ(p.handleRight, glm::vec3(3, 3, 0));
}

TEST_F(SimpleBezierCurveTest, SceneCurvesFromControlPointsMatchStoredOnes) {
  // The log's last line is read only if the assertion fails.
  ASSERT_TRUE(runner.LoadScene("Curve_a")) << runner.platform().logLines().back();
  auto* authored = Get<SimpleBezierCurve>("Letter/Authored");
  auto* stored = Get<SimpleBezierCurve>("Letter/Stored");
  auto* kept = Get<SimpleBezierCurve>("Letter/Kept");
  // The pointers are used unchecked below, so a missing object has to end the test here.
  ASSERT_TRUE(authored && stored && kept);

  // Computed on wake from the control points, exactly as the stored ones were.
  ASSERT_EQ(authored->CurvePoints.size(), 5u);
  ASSERT_EQ(stored->CurvePoints.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i);
    ExpectSamePoint(authored->CurvePoints[i], stored->CurvePoints[i]);
  }
  EXPECT_EQ(authored->Length, 6.0f);
  EXPECT_EQ(stored->Length, 6.0f);
  EXPECT_TRUE(authored->ControlPoints[1].isFree);
  // The stored points are local; this one goes through the transforms of the loaded objects.
  ExpectNear(authored->GetCurvePointWorldPosition(4), {4, 3, 0});

  EXPECT_TRUE(stored->freeze);
  EXPECT_TRUE(stored->is2D);
  EXPECT_EQ(stored->EditorControlsSize, 0.5f);
  EXPECT_EQ(stored->BezierCurveGeneration, Mode::Lerp);

  // Stored points are taken as they are, even beside control points that would give others.
  ASSERT_EQ(kept->CurvePoints.size(), 2u);
  EXPECT_EQ(kept->CurvePoints[1].position, glm::vec3(0, 5, 0));
  EXPECT_EQ(kept->BezierCurveGeneration, Mode::Steps);
}

// Each scene fails in a different way: a misspelled key, a wrong number type, and an element that
// is not an object. The message must name the file, object, component, field and element, counted
// from 0.
TEST_F(SimpleBezierCurveTest, BrokenCurveInSceneIsOneLoadError) {
  struct Case {
    const char* scene;
    const char* error;
  };
  const Case cases[] = {
      {"Curve_unknown_key_a",
       "Curve_unknown_key_a.json: object \"Letter/Stroke\": component \"SimpleBezierCurve\": "
       "field \"ControlPoints\": element 1: unknown key \"handelLeft\""},
      {"Curve_bad_section_a",
       "Curve_bad_section_a.json: object \"Stroke\": component \"SimpleBezierCurve\": "
       "field \"CurvePoints\": element 0: expected an integer"},
      {"Curve_bad_point_a",
       "Curve_bad_point_a.json: object \"Stroke\": component \"SimpleBezierCurve\": "
       "field \"ControlPoints\": element 0: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The log is counted for one case at a time, so lines from earlier loads must go first.
    runner.platform().ClearLog();
    const engine::LoadResult result = runner.LoadScene(c.scene);
    EXPECT_FALSE(result);
    // Only the end is compared, because the text before the file name depends on where the
    // fixtures are.
    EXPECT_TRUE(result.error.ends_with(std::string("/") + c.error)) << result.error;
    const auto& log = runner.platform().logLines();
    // The load must report the error once, not again from each level it passes through.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& line) { return line.find(c.error) != std::string::npos; }),
              1);
    // A failed load leaves no objects behind, not even those read before the error, and the runner
    // can still be stepped afterwards.
    EXPECT_TRUE(runner.runtime().roots().empty());
    runner.Step();
  }
}

}  // namespace
}  // namespace penny
