#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/scene/field_codec.h"

namespace engine {

// A material field is written as its asset path ("materials/Desaturate.json") or null. A file
// that is missing or broken is logged and gives a default material, not a load error, as
// sprites do; a value of another type is an error. Clones share the material.
template <>
struct FieldCodec<std::shared_ptr<Material>> : CopyByValue {
  static bool Read(const nlohmann::json& value, std::shared_ptr<Material>& out, FieldReader& reader);
};

}  // namespace engine
