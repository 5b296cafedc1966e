/*
 * Converts a JSON null or path string into a shared controller through the current runtime's
 * ControllerAssets, and fails the field for other JSON types.
 */
#include "engine/animation/controller_codec.h"

#include "engine/animation/controller_assets.h"
#include "engine/core/runtime.h"

namespace engine {

bool FieldCodec<std::shared_ptr<AnimatorController>>::Read(const nlohmann::json& value,
                                                           std::shared_ptr<AnimatorController>& out,
                                                           FieldReader& reader) {
  if (value.is_null()) {
    out = nullptr;
    return true;
  }
  if (!value.is_string())
    return reader.Fail("expected a controller path such as \"anims/Balloon.json\", or null");
  // Fields naming the same path share one controller, because Get hands out its cached pointer.
  out = Runtime::Current().Service<ControllerAssets>().Get(value.get<std::string>());
  return true;
}

}  // namespace engine
