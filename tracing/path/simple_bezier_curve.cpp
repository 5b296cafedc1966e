/*
 * Flattens a chain of cubic Bézier stretches into a list of points, then answers where a point
 * lies in the world, how long the path is and where a share of its length falls. CaluculateCurve
 * sizes CurvePoints and lets CaluculateCurveSection fill one stretch per pair of neighbouring
 * control points. The curve and length queries read that stored list, so a change to ControlPoints
 * reaches them after the next CaluculateCurve. Positions are kept in the object's local space, and
 * the world versions pass them through its transform. The codecs at the end read both kinds of
 * point from JSON.
 */
#include "tracing/path/simple_bezier_curve.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/scene/schema.h"

namespace penny {
namespace {

// Out-of-range indices are callers' bugs; clamping keeps a child's page running rather than reading
// past the list. An empty list gives the local origin.
template <class Point>
glm::vec3 LocalPositionAt(const std::vector<Point>& points, int index) {
  if (points.empty()) return glm::vec3(0.0f);
  // The lower clamp comes before the cast, since a negative index would turn into a huge unsigned
  // one and pick the last point. In a list of 5, index -3 gives the first point and 99 gives the
  // last.
  return points[std::min(static_cast<std::size_t>(std::max(index, 0)), points.size() - 1)].position;
}

glm::vec3 PointAlong(const glm::vec3& from, const glm::vec3& to, float fraction) {
  return from + (to - from) * fraction;
}

}  // namespace

// The handles are stored as positions, not as offsets from the point, so they must move along for
// the curve to keep its shape here. Moving the point from x 1 to x 3 takes a handle at x 2 to x 4.
void SimpleBezierCurveControlPoint::ChangePosition(const glm::vec3& newPosition) {
  const glm::vec3 offset = newPosition - position;
  position = newPosition;
  handleLeft += offset;
  handleRight += offset;
}

void SimpleBezierCurveControlPoint::Flatten2D() {
  position.z = 0.0f;
  handleLeft.z = 0.0f;
  handleRight.z = 0.0f;
}

// The float, colour and int values keep the defaults of the struct; callers fill in what they
// need.
SimpleBezierCurvePoint SimpleBezierCurvePoint::Create(const glm::vec3& position, std::int32_t section) {
  SimpleBezierCurvePoint point;
  point.position = position;
  point.Section = section;
  return point;
}

void SimpleBezierCurve::Fields(engine::Schema& schema) {
  schema.Field("freeze", &SimpleBezierCurve::freeze)
      .Field("is2D", &SimpleBezierCurve::is2D)
      .Field("ControlPoints", &SimpleBezierCurve::ControlPoints)
      .Field("Length", &SimpleBezierCurve::Length)
      .Field("CurvePoints", &SimpleBezierCurve::CurvePoints)
      .Field("BezierCurveGeneration", &SimpleBezierCurve::BezierCurveGeneration)
      .Field("EditorControlsSize", &SimpleBezierCurve::EditorControlsSize)
      .Field("isClosed", &SimpleBezierCurve::isClosed)
      .Field("Resolution", &SimpleBezierCurve::Resolution);
}

void SimpleBezierCurve::Awake() {
  // Stored points win: a path loaded with CurvePoints is not flattened again, even if its control
  // points would give something else.
  if (CurvePoints.empty() && !ControlPoints.empty()) CaluculateCurve();
}

// A resolution below 1 would give no points per section and divide by zero; one point is the least.
int SimpleBezierCurve::EffectiveResolution() const { return std::max(Resolution, 1); }

glm::vec3 SimpleBezierCurve::GetCurvePointWorldPosition(int index) const {
  return transform()->TransformPoint(LocalPositionAt(CurvePoints, index));
}

glm::vec3 SimpleBezierCurve::GetCurvePointWorldPosition(int index, const glm::vec3& scale) const {
  // The scale works in local space before the transform, so the path grows about the object's own
  // origin: local x 2 at scale 1.5 is transformed as 3.
  return transform()->TransformPoint(LocalPositionAt(CurvePoints, index) * scale);
}

glm::vec3 SimpleBezierCurve::GetControlPointWorldPosition(int index) const {
  return transform()->TransformPoint(LocalPositionAt(ControlPoints, index));
}

glm::vec3 SimpleBezierCurve::GetControlPointWorldPosition(int index, const glm::vec3& scale) const {
  // Scaled the same way as the curve points, so a star placed on a control point matches the curve
  // point that stands there.
  return transform()->TransformPoint(LocalPositionAt(ControlPoints, index) * scale);
}

// The ratio is a share of the length, not of the point count. For an open path with points at x 0,
// 1 and 4, a ratio of 0.5 aims at length 2: the first segment ends at 1, so the result lies 1 into
// the second, at x 2. CalculateLength also stores Length, which is why this method is not const.
glm::vec3 SimpleBezierCurve::GetCurvePointPosition(float ratio) {
  ratio = std::clamp(ratio, 0.0f, 1.0f);
  if (CurvePoints.empty()) return glm::vec3(0.0f);
  if (CurvePoints.size() == 1) return CurvePoints[0].position;
  const float target = ratio * CalculateLength();
  const std::size_t count = CurvePoints.size();
  const std::size_t segments = isClosed ? count : count - 1;
  // Summed in the order CalculateLength sums, so a ratio of 1 matches no segment and ends the walk.
  float start = 0.0f;
  for (std::size_t i = 0; i < segments; ++i) {
    const glm::vec3& a = CurvePoints[i].position;
    const glm::vec3& b = CurvePoints[(i + 1) % count].position;
    const float length = glm::distance(a, b);
    const float end = start + length;
    // The comparison is strict, so a target exactly on a joint falls to the following segment and
    // gives its start point.
    if (end > target) return length > 0.0f ? a + (b - a) / length * (target - start) : a;
    start = end;
  }
  return isClosed ? CurvePoints[0].position : CurvePoints.back().position;
}

float SimpleBezierCurve::CalculateLength() {
  if (CurvePoints.size() < 2) return 0.0f;
  float total = 0.0f;
  for (std::size_t i = 1; i < CurvePoints.size(); ++i)
    total += glm::distance(CurvePoints[i - 1].position, CurvePoints[i].position);
  // The list does not repeat its first point at the end, so the closing segment is added by
  // itself.
  if (isClosed) total += glm::distance(CurvePoints.back().position, CurvePoints.front().position);
  Length = total;
  return total;
}

// Here from and to are shares of the segment count, unlike the ratio of GetCurvePointPosition.
// With points at x 0, 1 and 4, the range 0 to 0.5 covers the first of two segments and gives 1,
// although half the length is 2.
float SimpleBezierCurve::CalculateLength(float from, float to) const {
  const std::size_t count = CurvePoints.size();
  if (count < 2) return 0.0f;
  from = std::clamp(from, 0.0f, 1.0f);
  to = std::clamp(to, 0.0f, 1.0f);
  if (from >= to) return 0.0f;
  const std::size_t segments = isClosed ? count : count - 1;
  const float a = from * static_cast<float>(segments);
  const float b = to * static_cast<float>(segments);
  const std::size_t i0 = static_cast<std::size_t>(std::floor(a));
  const std::size_t i1 = static_cast<std::size_t>(std::floor(b));
  // Segment k runs from point k to point k + 1; a closed path's last one back to point 0.
  const auto start = [&](std::size_t k) -> const glm::vec3& { return CurvePoints[k].position; };
  const auto end = [&](std::size_t k) -> const glm::vec3& { return CurvePoints[(k + 1) % count].position; };
  const auto partOf = [&](std::size_t k, float fraction) {
    return glm::distance(start(k), PointAlong(start(k), end(k), fraction));
  };

  float length = 0.0f;
  // Adds the whole segments from i0 up to i1, takes off the part before `from` and adds the part
  // up to `to`. This also holds inside one segment: with a at 0.2 and b at 0.8 the loop adds
  // nothing, and -0.2 + 0.8 leaves 0.6 of the segment.
  for (std::size_t k = i0; k < i1; ++k) length += glm::distance(start(k), end(k));
  length -= partOf(i0, a - static_cast<float>(i0));
  // When `to` is 1, i1 equals the segment count and there is no further segment to take a part of.
  if (i1 < segments) length += partOf(i1, b - static_cast<float>(i1));
  return length;
}

// Without control points the stored list stays as it is. One control point gives one curve point,
// and from two on the list is rebuilt in full.
void SimpleBezierCurve::CaluculateCurve() {
  const std::size_t n = ControlPoints.size();
  if (n == 1) {
    CurvePoints.assign(1, SimpleBezierCurvePoint::Create(ControlPoints[0].position, 0));
  } else if (n >= 2) {
    const int r = EffectiveResolution();
    const std::size_t resolution = static_cast<std::size_t>(r);
    // An open path needs one extra slot for its end, a closed one a further stretch back to the
    // start. Three control points at resolution 10 give 21 points open and 30 closed.
    CurvePoints.assign(resolution * (n - 1) + (isClosed ? resolution : 1), SimpleBezierCurvePoint{});
    // Each stretch writes its start but not its end, which the next stretch writes as its own
    // start. Control point s therefore lands at index s × r, and StarPlaces relies on that when it
    // numbers the stars.
    for (std::size_t s = 0; s + 1 < n; ++s) {
      const SimpleBezierCurveControlPoint& p1 = ControlPoints[s];
      const SimpleBezierCurveControlPoint& p2 = ControlPoints[s + 1];
      CaluculateCurveSection(p1.position, p1.handleRight, p2.handleLeft, p2.position, static_cast<int>(s),
                             p1.FloatValue, p2.FloatValue, p1.ColorValue, p2.ColorValue,
                             static_cast<int>(s) * r);
    }
    const SimpleBezierCurveControlPoint& last = ControlPoints[n - 1];
    const int lastIndex = static_cast<int>(n - 1);
    if (isClosed) {
      const SimpleBezierCurveControlPoint& first = ControlPoints[0];
      // The closing stretch leaves by the last point's right handle and arrives by the first
      // point's left one. Its end is not stored again, because it is point 0; the length and
      // position queries wrap round to it.
      CaluculateCurveSection(last.position, last.handleRight, first.handleLeft, first.position, lastIndex,
                             last.FloatValue, first.FloatValue, last.ColorValue, first.ColorValue,
                             lastIndex * r);
    } else {
      // The end of an open path carries the last control point's values whatever the mode.
      SimpleBezierCurvePoint& end = CurvePoints.back();
      // The end point gets a Section number of its own: with three control points the stretches
      // are 0 and 1 and the end is 2.
      end = SimpleBezierCurvePoint::Create(last.position, lastIndex);
      end.FloatValue = last.FloatValue;
      end.ColorValue = last.ColorValue;
    }
  }
  // Brings Length in line with the new points.
  CalculateLength();
}

// Writes points from write_index on, starting at t = 0 and stopping short of t = 1. At resolution
// 4 these are t 0, 0.25, 0.5 and 0.75. The list must already have its size, since nothing is
// appended here.
void SimpleBezierCurve::CaluculateCurveSection(const glm::vec3& p1, const glm::vec3& p1_handle,
                                               const glm::vec3& p2_handle, const glm::vec3& p2,
                                               int sectionIndex, float p1_float, float p2_float,
                                               const glm::vec4& p1_color, const glm::vec4& p2_color,
                                               int write_index) {
  const int resolution = EffectiveResolution();
  // Running sums, not k / R: stored paths were flattened this way and must come out the same.
  const float step = 1.0f / static_cast<float>(resolution);
  float t = 0.0f;
  for (int k = 0; k < resolution; ++k, t += step) {
    // The wider type keeps the sum from overflowing int. Skipping with continue still advances t,
    // so the slots that do fit get their proper place on the curve.
    const long long index = static_cast<long long>(write_index) + k;
    // A section that does not fit the list is cut rather than written past its end.
    if (index < 0 || index >= static_cast<long long>(CurvePoints.size())) continue;
    SimpleBezierCurvePoint& point = CurvePoints[static_cast<std::size_t>(index)];
    point = SimpleBezierCurvePoint::Create(BezierPathCalculatePoint(p1, p1_handle, p2_handle, p2, t),
                                           sectionIndex);
    // In the None mode FloatValue keeps its default. Steps gives the whole stretch the values of
    // its first control point, while Discrete marks just the first point of the stretch and leaves
    // the others at their defaults. Lerp blends towards the second control point: from 2 to 6 at t
    // = 0.25 gives 3.
    switch (BezierCurveGeneration) {
      case SimpleBezierCurveGeneration::None:
        point.ColorValue = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        break;
      case SimpleBezierCurveGeneration::Steps:
        point.FloatValue = p1_float;
        point.ColorValue = p1_color;
        break;
      case SimpleBezierCurveGeneration::Lerp:
        point.FloatValue = p1_float + (p2_float - p1_float) * t;
        point.ColorValue = p1_color + (p2_color - p1_color) * std::clamp(t, 0.0f, 1.0f);
        break;
      case SimpleBezierCurveGeneration::Discrete:
        if (k == 0) {
          point.FloatValue = p1_float;
          point.ColorValue = p1_color;
        }
        break;
    }
  }
}

// The cubic Bernstein form; p1 and p2 are the handles here, whereas the caller uses those names
// for the end points. At t = 0 the result is p0, and at t = 0.5 the weights are 1/8, 3/8, 3/8 and
// 1/8.
glm::vec3 SimpleBezierCurve::BezierPathCalculatePoint(const glm::vec3& p0, const glm::vec3& p1,
                                                      const glm::vec3& p2, const glm::vec3& p3, float t) {
  const float u = 1.0f - t;
  const float uu = u * u;
  const float tt = t * t;
  return uu * u * p0 + 3.0f * uu * t * p1 + 3.0f * u * tt * p2 + tt * t * p3;
}

}  // namespace penny

namespace engine {
namespace {

// Reads an object whose keys each name one member of `out`; the first unknown or ill-typed key fails.
template <class Record, class... Members>
bool ReadRecord(const nlohmann::json& value, Record& out, FieldReader& reader,
                std::pair<const char*, Members Record::*>... members) {
  if (!value.is_object()) return reader.Fail("expected an object");
  for (const auto& [key, item] : value.items()) {
    // The fold below tries the members in turn and, once `known` is set, passes over the rest. A
    // member whose key is absent keeps the value it had in `out`, and members read before a
    // failing key keep their new ones.
    bool known = false;
    bool ok = true;
    ((!known && key == members.first
          ? (known = true, ok = FieldCodec<Members>::Read(item, out.*members.second, reader))
          : false),
     ...);
    if (!known) return reader.Fail("unknown key \"" + key + "\"");
    if (!ok) return false;
  }
  return true;
}

// Deduces the member's type, from which ReadRecord picks the codec for that key.
template <class Record, class Member>
std::pair<const char*, Member Record::*> Key(const char* name, Member Record::*member) {
  return {name, member};
}

}  // namespace

// A new member must be listed here as well before scenes can set it, since ReadRecord refuses keys
// it does not know.
bool FieldCodec<penny::SimpleBezierCurveControlPoint>::Read(const nlohmann::json& value,
                                                            penny::SimpleBezierCurveControlPoint& out,
                                                            FieldReader& reader) {
  using Point = penny::SimpleBezierCurveControlPoint;
  return ReadRecord(value, out, reader, Key("position", &Point::position), Key("handleLeft", &Point::handleLeft),
                    Key("handleRight", &Point::handleRight), Key("isFree", &Point::isFree),
                    Key("FloatValue", &Point::FloatValue), Key("ColorValue", &Point::ColorValue));
}

// Flattened points can be loaded as well as calculated, and Awake leaves a loaded list alone.
bool FieldCodec<penny::SimpleBezierCurvePoint>::Read(const nlohmann::json& value,
                                                     penny::SimpleBezierCurvePoint& out, FieldReader& reader) {
  using Point = penny::SimpleBezierCurvePoint;
  return ReadRecord(value, out, reader, Key("position", &Point::position), Key("Section", &Point::Section),
                    Key("FloatValue", &Point::FloatValue), Key("ColorValue", &Point::ColorValue),
                    Key("IntValue", &Point::IntValue));
}

}  // namespace engine
