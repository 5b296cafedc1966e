#pragma once

#include <memory>

#include "engine/animation/animator_controller.h"
#include "engine/scene/field_codec.h"

namespace engine {

// A controller field is written as its asset path ("anims/Balloon.json") or null. A file that is
// missing or broken is logged (once) and leaves the field empty, not a load error: the page
// still opens, with that animator doing nothing.
template <>
struct FieldCodec<std::shared_ptr<AnimatorController>> : CopyByValue {
  static bool Read(const nlohmann::json& value, std::shared_ptr<AnimatorController>& out,
                   FieldReader& reader);
};

}  // namespace engine
