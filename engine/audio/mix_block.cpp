#include "engine/audio/mix_block.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"

namespace engine {
namespace {

void MixVoiceInto(MixVoice& voice, std::span<float> out, int outRate) {
  const std::size_t channels = voice.channels == 2 ? 2 : 1;
  const std::size_t frames = voice.channels == 1 || voice.channels == 2 ? voice.samples.size() / channels : 0;
  if (frames == 0 || voice.sampleRate <= 0 || outRate <= 0) {
    voice.finished = true;
    return;
  }
  const double step = double(PlaybackPitch(voice.pitch)) * voice.sampleRate / outRate;
  const float volume = PlaybackVolume(voice.volume);
  const float* in = voice.samples.data();
  const double end = double(frames);
  double position = voice.position;
  if (!(position >= 0.0)) position = 0.0;
  if (voice.loop && position >= end) position = std::fmod(position, end);
  for (std::size_t k = 0; k + 1 < out.size(); k += 2) {
    if (position >= end) break;
    const std::size_t i = static_cast<std::size_t>(position);
    const float t = float(position - double(i));
    // Past the last frame a loop blends into its first, a one-time voice holds its last.
    const std::size_t j = i + 1 < frames ? i + 1 : (voice.loop ? 0 : i);
    const float left = in[i * channels] + (in[j * channels] - in[i * channels]) * t;
    const float right = channels == 2 ? in[i * 2 + 1] + (in[j * 2 + 1] - in[i * 2 + 1]) * t : left;
    out[k] += left * volume;
    out[k + 1] += right * volume;
    position += step;
    if (voice.loop && position >= end) position = std::fmod(position, end);
  }
  voice.position = position;
  if (!voice.loop && position >= end) voice.finished = true;
}

}  // namespace

void MixBlock(std::span<MixVoice> voices, std::span<float> out, int outRate) {
  for (MixVoice& voice : voices)
    if (!voice.finished) MixVoiceInto(voice, out, outRate);
  // A NaN in a float file would otherwise reach the speaker as a full-scale click.
  for (float& sample : out) sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace engine
