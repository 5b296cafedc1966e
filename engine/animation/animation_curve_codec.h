#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/scene/field_codec.h"

namespace engine {

// An easing curve field, written with the keys of a clip's single-number curve:
//   {"keys": [{"time": 0, "value": 0, "ease": "out"}, {"time": 1, "value": 1}]}
// null leaves the curve without keys. Keys go through the controller file reader, so both files
// check times and ease names alike.
template <>
struct FieldCodec<AnimationCurve> : CopyByValue {
  static bool Read(const nlohmann::json& value, AnimationCurve& out, FieldReader& reader);
};

}  // namespace engine
