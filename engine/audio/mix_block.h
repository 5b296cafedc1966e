#pragma once

#include <cstddef>
#include <span>

namespace engine {

// One voice as the mixer reads it: a clip's interleaved frames (mono or stereo) and where the
// voice is in them.
struct MixVoice {
  std::span<const float> samples;
  int channels = 1;
  int sampleRate = 0;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  double position = 0.0;  // in frames of the clip; fractional between two of them
  bool finished = false;
};

// Adds every unfinished voice to `out` (interleaved stereo at `outRate`, whatever it already
// holds), resampled by linear interpolation so that pitch 2 plays twice as fast and an octave
// up; advances each voice, wrapping looping ones and marking the others finished at their end;
// then clamps the block to [-1, 1]. Pure, allocation-free: the audio callback calls it.
void MixBlock(std::span<MixVoice> voices, std::span<float> out, int outRate);

}  // namespace engine
