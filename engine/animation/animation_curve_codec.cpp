#include "engine/animation/animation_curve_codec.h"

#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

constexpr const char* kClipName = "curve";
// Where the controller reader says a problem sits inside the one-curve file built below.
const std::string kWrapperPlace = "clip \"curve\": curve 0: ";

}  // namespace

bool FieldCodec<AnimationCurve>::Read(const nlohmann::json& value, AnimationCurve& out, FieldReader& reader) {
  if (value.is_null()) {
    out = AnimationCurve{};
    return true;
  }
  if (!value.is_object() || !value.contains("keys") || value.size() != 1)
    return reader.Fail(
        "expected {\"keys\": [{\"time\": 0, \"value\": 0, \"ease\": \"linear\"}, ...]} or null");
  // One clip with one single-number curve and one state: the smallest controller file.
  const nlohmann::json file = {
      {"clips",
       {{kClipName,
         {{"curves", nlohmann::json::array({{{"property", "scale.x"}, {"keys", value["keys"]}}})}}}}},
      {"states", nlohmann::json::array({{{"name", kClipName}, {"clip", kClipName}}})}};
  ControllerParse parsed = ParseAnimatorController(file, kClipName, Runtime::Current());
  if (!parsed.controller) {
    std::string problem = parsed.error;
    if (problem.starts_with(kWrapperPlace)) problem.erase(0, kWrapperPlace.size());
    return reader.Fail(problem);
  }
  AnimationCurve curve = parsed.controller->clips.front().curves.front();
  curve.channel = 0;
  out = std::move(curve);
  return true;
}

}  // namespace engine
