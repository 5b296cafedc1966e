#pragma once

#include <cstddef>
#include <limits>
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
  bool speech = false;    // every other voice ducks under it
  double position = 0.0;  // in frames of the clip; fractional between two of them
  bool finished = false;
  // The volume as last played; it slides to `volume` within kVolumeSlideFrames, so a change
  // of volume never clicks. NaN until the voice first sounds, which starts at `volume`.
  float playedVolume = std::numeric_limits<float>::quiet_NaN();
};

// Speech comes first: while a speech voice sounds, every looping voice (the music, the handle's
// scribble, the fireworks' bangs) drops by kDuckDecibels, within kDuckAttackSeconds, and every
// other one-time sound (a star's ding) by kOneTimeDuckShare of that, so it is still heard; they
// come back over kDuckReleaseSeconds once the speech has been silent for kDuckHoldSeconds (which
// bridges the pause between two clips of one prompt). Kept by the mixer from block to block.
struct Ducking {
  static constexpr float kDuckDecibels = -12.0f;
  static constexpr float kDuckAttackSeconds = 0.03f;
  static constexpr float kDuckHoldSeconds = 0.15f;
  static constexpr float kDuckReleaseSeconds = 0.5f;
  static constexpr float kOneTimeDuckShare = 0.5f;

  float decibels = 0.0f;  // applied to loops now, from kDuckDecibels to 0
  double silentFor = std::numeric_limits<double>::infinity();  // seconds since speech last sounded
};

inline constexpr int kVolumeSlideFrames = 256;

// Adds every unfinished voice to `out` (interleaved stereo at `outRate`, whatever it already
// holds), resampled by linear interpolation so that pitch 2 plays twice as fast and an octave
// up; advances each voice, wrapping looping ones and marking the others finished at their end;
// ducks the others under speech when given `ducking`; then bends what goes above 0.9 softly under
// full scale (a NaN becomes silence). Pure,
// allocation-free: the audio callback calls it.
void MixBlock(std::span<MixVoice> voices, std::span<float> out, int outRate, Ducking* ducking = nullptr);

}  // namespace engine
