#include "engine/assets/sprite_codec.h"

#include "engine/assets/sprite_assets.h"
#include "engine/core/runtime.h"

namespace engine {

bool FieldCodec<std::shared_ptr<Sprite>>::Read(const nlohmann::json& value, std::shared_ptr<Sprite>& out,
                                               FieldReader& reader) {
  if (value.is_null()) {
    out = nullptr;
    return true;
  }
  if (!value.is_string()) return reader.Fail("expected a sprite's asset path (a string) or null");
  const std::string& path = value.get_ref<const std::string&>();
  if (path.empty()) return reader.Fail("an empty sprite path; write null for no sprite");
  // Loaded scenes and clones share one sprite per path, so identity holds across pages.
  out = Runtime::Current().Service<SpriteAssets>().Get(path);
  return true;
}

}  // namespace engine
