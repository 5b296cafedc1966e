/*
 * Reads a clip field by type: null clears it, a string is looked up in the current runtime's
 * AudioClips, and other JSON fails the read.
 */
#include "engine/audio/audio_clip_codec.h"

#include "engine/core/runtime.h"

namespace engine {

bool FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& value,
                                                  std::shared_ptr<AudioClip>& out, FieldReader& reader) {
  if (value.is_null()) {
    out = nullptr;
    return true;
  }
  if (!value.is_string()) return reader.Fail("expected an audio clip path or null");
  out = Runtime::Current().Service<AudioClips>().Get(value.get_ref<const std::string&>());
  return true;
}

}  // namespace engine
