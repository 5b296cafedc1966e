#pragma once

#include "engine/scene/field_codec.h"

namespace engine {

// `count` particles at once, `time` seconds into each cycle of the system's duration; a time
// at or past the duration never comes.
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

// Written {"time": 0.5, "count": 30}; the time may be left out (0), the count may not.
template <>
struct FieldCodec<ParticleBurst> : CopyByValue {
  static bool Read(const nlohmann::json& value, ParticleBurst& out, FieldReader& reader);
};

}  // namespace engine
