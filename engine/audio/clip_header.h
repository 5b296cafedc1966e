#pragma once

#include <optional>
#include <string>

namespace engine {

// A sound file's length read from its headers alone (the last page's sample position of an Ogg
// Vorbis file, the data size of a PCM WAV file), so a clip's length is known without decoding
// it. Nullopt when the file is not one of those or its headers do not add up.
std::optional<double> ClipLengthFromHeaders(const std::string& bytes);

}  // namespace engine
