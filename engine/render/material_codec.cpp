/*
 * Reads a material field by checking the JSON value's shape and then asking the current runtime's
 * MaterialAssets for the path.
 */
#include "engine/render/material_codec.h"

#include "engine/core/runtime.h"
#include "engine/render/material_assets.h"

namespace engine {

bool FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& value, std::shared_ptr<Material>& out,
                                                 FieldReader& reader) {
  if (value.is_null()) {
    out = nullptr;
    return true;
  }
  // Failures return before `out` is assigned, so only null or a usable path changes what the field
  // held.
  if (!value.is_string()) return reader.Fail("expected a material's asset path (a string) or null");
  const std::string& path = value.get_ref<const std::string&>();
  if (path.empty()) return reader.Fail("an empty material path; write null for no material");
  // Scenes load on the runtime that will own them, which is the current one.
  if (!Runtime::HasCurrent()) return reader.Fail("no runtime to load materials with");
  out = Runtime::Current().Service<MaterialAssets>().Get(path);
  return true;
}

}  // namespace engine
