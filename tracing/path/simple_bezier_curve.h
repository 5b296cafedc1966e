#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/field_codec.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

// How a curve point's FloatValue and ColorValue are filled while a section is flattened.
enum class SimpleBezierCurveGeneration { None = 0, Steps = 1, Lerp = 2, Discrete = 3 };

// An authored point of a guide path, in the curve object's local space. The handles are absolute
// local positions, not offsets from the point.
struct SimpleBezierCurveControlPoint {
  glm::vec3 position{0.0f};
  glm::vec3 handleLeft{0.0f};
  glm::vec3 handleRight{0.0f};
  bool isFree = false;  // authoring only
  float FloatValue = 0.0f;
  glm::vec4 ColorValue{0.0f};

  // Moves the point and both handles by the same offset, so the tangents keep their shape.
  void ChangePosition(const glm::vec3& newPosition);
  void Flatten2D();
};

// One vertex of the flattened path, local space. IntValue is always (0, 0, 0, 0).
struct SimpleBezierCurvePoint {
  glm::vec3 position{0.0f};
  std::int32_t Section = 0;
  float FloatValue = 0.0f;
  glm::vec4 ColorValue{0.0f};
  glm::vec4 IntValue{0.0f};

  static SimpleBezierCurvePoint Create(const glm::vec3& position, std::int32_t section);
};

// A guide path: cubic Bezier sections through ControlPoints, flattened into CurvePoints with
// Resolution points per section. Section s occupies CurvePoints[s·R .. s·R + R − 1] and its first
// point lies exactly on control point s; an open path ends with one more point on the last control
// point. Lengths and ratios are measured between the local positions, ignoring the transform.
//
// Scenes normally carry CurvePoints as computed when the path was authored, and readers use them as
// stored. A scene that gives ControlPoints but no CurvePoints gets them computed by
// CaluculateCurve() on Awake, so hand-written scenes need not list hundreds of points; both routes
// give the same points.
class SimpleBezierCurve : public engine::Component {
 public:
  bool freeze = false;  // authoring only
  bool is2D = false;
  std::vector<SimpleBezierCurveControlPoint> ControlPoints;
  float Length = 0.0f;  // written by CalculateLength()
  std::vector<SimpleBezierCurvePoint> CurvePoints;
  SimpleBezierCurveGeneration BezierCurveGeneration = SimpleBezierCurveGeneration::Lerp;
  float EditorControlsSize = 1.0f;  // authoring only
  bool isClosed = false;
  std::int32_t Resolution = 10;

  static void Fields(engine::Schema& schema);

  void Awake() override;

  // World positions. The scaled forms scale the local position about the local origin first.
  // An index out of range is a caller's bug; it is clamped to the nearest valid point, and an
  // empty list gives the object's world origin.
  glm::vec3 GetCurvePointWorldPosition(int index) const;
  glm::vec3 GetCurvePointWorldPosition(int index, const glm::vec3& scale) const;
  glm::vec3 GetControlPointWorldPosition(int index) const;
  glm::vec3 GetControlPointWorldPosition(int index, const glm::vec3& scale) const;

  // The local point at `ratio` (clamped to [0, 1]) of the polyline's arc length; refreshes Length.
  glm::vec3 GetCurvePointPosition(float ratio);
  // Total polyline length, closing segment included; stored in Length when there are two points.
  float CalculateLength();
  // Length between two fractions of the point-index range (not of the arc length).
  float CalculateLength(float from, float to) const;

  void CaluculateCurve();
  void CaluculateCurveSection(const glm::vec3& p1, const glm::vec3& p1_handle, const glm::vec3& p2_handle,
                              const glm::vec3& p2, int sectionIndex, float p1_float, float p2_float,
                              const glm::vec4& p1_color, const glm::vec4& p2_color, int write_index);
  static glm::vec3 BezierPathCalculatePoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                            const glm::vec3& p3, float t);

 private:
  int EffectiveResolution() const;
};

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::SimpleBezierCurveGeneration> {
  static constexpr EnumName<penny::SimpleBezierCurveGeneration> values[] = {
      {penny::SimpleBezierCurveGeneration::None, "None"},
      {penny::SimpleBezierCurveGeneration::Steps, "Steps"},
      {penny::SimpleBezierCurveGeneration::Lerp, "Lerp"},
      {penny::SimpleBezierCurveGeneration::Discrete, "Discrete"}};
};

// JSON objects keyed by the field names; a missing key keeps its default, an unknown one is an error.
template <>
struct FieldCodec<penny::SimpleBezierCurveControlPoint> : CopyByValue {
  static bool Read(const nlohmann::json& value, penny::SimpleBezierCurveControlPoint& out,
                   FieldReader& reader);
};
template <>
struct FieldCodec<penny::SimpleBezierCurvePoint> : CopyByValue {
  static bool Read(const nlohmann::json& value, penny::SimpleBezierCurvePoint& out, FieldReader& reader);
};

}  // namespace engine
