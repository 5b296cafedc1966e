#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/field_codec.h"

namespace engine {

// A clip field is written as its asset path ("audio/pop.wav") or null for none. A file that is
// missing or undecodable is logged and gives an empty clip, not a load error: the page still
// opens, silent. Lists of clips read through the vector codec.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> : CopyByValue {
  static bool Read(const nlohmann::json& value, std::shared_ptr<AudioClip>& out, FieldReader& reader);
};

}  // namespace engine
