#include "engine/audio/mix_block.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"

namespace engine {
namespace {

// Ducking and volume slides move once per chunk, linearly within it.
constexpr std::size_t kChunkFrames = 32;
// Above this the sum bends softly toward full scale instead of clipping flat: the clips peak
// below -1 dBTP, so only sounds that meet at their peaks reach the bend.
constexpr float kKnee = 0.9f;

float UnderFullScale(float sample) {
  const float size = std::abs(sample);
  if (!(size > kKnee)) return sample;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((size - kKnee) / (1.0f - kKnee));
  return std::copysign(bent, sample);
}

float Gain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

// Mixes up to `frames` output frames of the voice into `out`, its volume going from `gainFrom`
// to `gainTo` across them.
void MixVoiceInto(MixVoice& voice, std::span<float> out, int outRate, float gainFrom, float gainTo) {
  const std::size_t channels = voice.channels == 2 ? 2 : 1;
  const std::size_t frames = voice.channels == 1 || voice.channels == 2 ? voice.samples.size() / channels : 0;
  if (frames == 0 || voice.sampleRate <= 0 || outRate <= 0) {
    voice.finished = true;
    return;
  }
  const double step = double(PlaybackPitch(voice.pitch)) * voice.sampleRate / outRate;
  const float* in = voice.samples.data();
  const double end = double(frames);
  double position = voice.position;
  if (!(position >= 0.0)) position = 0.0;
  if (voice.loop && position >= end) position = std::fmod(position, end);
  const std::size_t outFrames = out.size() / 2;
  const float gainStep = outFrames > 0 ? (gainTo - gainFrom) / float(outFrames) : 0.0f;
  float gain = gainFrom;
  for (std::size_t k = 0; k + 1 < out.size(); k += 2) {
    if (position >= end) break;
    gain += gainStep;
    const std::size_t i = static_cast<std::size_t>(position);
    const float t = float(position - double(i));
    // Past the last frame a loop blends into its first, a one-time voice holds its last.
    const std::size_t j = i + 1 < frames ? i + 1 : (voice.loop ? 0 : i);
    const float left = in[i * channels] + (in[j * channels] - in[i * channels]) * t;
    const float right = channels == 2 ? in[i * 2 + 1] + (in[j * 2 + 1] - in[i * 2 + 1]) * t : left;
    out[k] += left * gain;
    out[k + 1] += right * gain;
    position += step;
    if (voice.loop && position >= end) position = std::fmod(position, end);
  }
  voice.position = position;
  if (!voice.loop && position >= end) voice.finished = true;
}

struct ChunkGains {
  float loopFrom = 1.0f, loopTo = 1.0f, oneTimeFrom = 1.0f, oneTimeTo = 1.0f;
};

// Moves the ducking on by one chunk; gives the gains of loops and one-time sounds at its start and
// at its end.
ChunkGains DuckChunk(Ducking& ducking, bool speech, double seconds) {
  const float from = ducking.decibels;
  ducking.silentFor = speech ? 0.0 : ducking.silentFor + seconds;
  const bool duck = ducking.silentFor < Ducking::kDuckHoldSeconds;
  const float depth = -Ducking::kDuckDecibels;
  if (duck)
    ducking.decibels = std::max(Ducking::kDuckDecibels,
                                ducking.decibels - float(depth * seconds / Ducking::kDuckAttackSeconds));
  else
    ducking.decibels =
        std::min(0.0f, ducking.decibels + float(depth * seconds / Ducking::kDuckReleaseSeconds));
  const float share = Ducking::kOneTimeDuckShare;
  return {Gain(from), Gain(ducking.decibels), Gain(share * from), Gain(share * ducking.decibels)};
}

}  // namespace

void MixBlock(std::span<MixVoice> voices, std::span<float> out, int outRate, Ducking* ducking) {
  const std::size_t totalFrames = out.size() / 2;
  const float slide = float(kChunkFrames) / float(kVolumeSlideFrames);
  for (std::size_t first = 0; first < totalFrames; first += kChunkFrames) {
    const std::size_t frames = std::min(kChunkFrames, totalFrames - first);
    std::span<float> chunk = out.subspan(first * 2, frames * 2);
    ChunkGains duck;
    if (ducking) {
      const bool speech = std::any_of(voices.begin(), voices.end(),
                                      [](const MixVoice& v) { return v.speech && !v.finished; });
      duck = DuckChunk(*ducking, speech, outRate > 0 ? double(frames) / outRate : 0.0);
    }
    for (MixVoice& voice : voices) {
      if (voice.finished) continue;
      const float target = PlaybackVolume(voice.volume);
      const float from = std::isnan(voice.playedVolume) ? target : voice.playedVolume;
      const float to = from + std::clamp(target - from, -slide, slide);
      voice.playedVolume = to;
      if (voice.speech)
        MixVoiceInto(voice, chunk, outRate, from, to);
      else if (voice.loop)
        MixVoiceInto(voice, chunk, outRate, from * duck.loopFrom, to * duck.loopTo);
      else
        MixVoiceInto(voice, chunk, outRate, from * duck.oneTimeFrom, to * duck.oneTimeTo);
    }
  }
  // A NaN in a float file would otherwise reach the speaker as a full-scale click.
  for (float& sample : out) sample = std::isnan(sample) ? 0.0f : UnderFullScale(sample);
}

}  // namespace engine
