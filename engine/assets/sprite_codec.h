#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/scene/field_codec.h"

namespace engine {

// A sprite field is written as its asset path ("art/star.svg") or null. A file that is missing
// or unreadable is logged and gives an empty sprite, not a load error: the page still opens.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> : CopyByValue {
  static bool Read(const nlohmann::json& value, std::shared_ptr<Sprite>& out, FieldReader& reader);
};

}  // namespace engine
