#pragma once

#include <string>

namespace engine {

// SDL_mixer has one device per process, and it decodes only while that device is open (it
// converts each file to the device's format as it loads). Clip decoding and the mixer backend
// share it through here: decoding alone opens it on SDL's silent "dummy" driver, so no sound
// card is touched; playback opens a real device, taking over from a decode-only one.
// Both ask for the same format, so clips decoded before and after play the same.
class MixerSession {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;  // interleaved 32-bit floats

  enum class Use { Decoding, Playback };

  // False with the reason when the device cannot be opened, or for a second Playback; then
  // nothing more is held.
  static bool Acquire(Use use, std::string& error);
  static void Release(Use use);
};

}  // namespace engine
