/*
 * Turns asset paths into shared clips and decodes them as late as it can. AudioClips::Get answers
 * from its cache or calls Load, which resolves the path, opens the decoding session and reads the
 * length from the file's headers. With a length, the clip carries a decoder that its first sample
 * access runs; without one, the file is decoded on the spot. Failures end as empty clips, so
 * callers of Get receive a clip object either way.
 */
#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/assets/asset_path.h"
#include "engine/audio/clip_header.h"
#include "engine/audio/mixer_session.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

// Why ResolveAssetPath gave nothing, for the log line.
std::string WhyNotFound(const std::string& path) {
  if (const std::string refused = RefusedAssetPathReason(path); !refused.empty()) return "refused: " + refused;
  return "no such file in the content or generated folders";
}

// The whole file, converted by SDL_mixer to the session's format; null with the reason.
std::shared_ptr<AudioClip> Decode(const std::string& file, const std::string& name, std::string& error) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  const bool expected =
      Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_F32SYS && rate > 0 && channels > 0;
  std::vector<float> samples;
  if (expected) {
    // alen counts bytes, so 4096 bytes make 1024 floats; they are copied out because the chunk is
    // freed below on both paths.
    samples.resize(chunk->alen / sizeof(float));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(float));
  }
  Mix_FreeChunk(chunk);
  if (!expected) {
    error = "the mixer is open in a format other than 32-bit float";
    return nullptr;
  }
  // Fewer samples than channels is less than one whole frame.
  if (samples.size() < static_cast<std::size_t>(channels)) {
    error = "the file holds no sound";
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, std::move(samples), rate, channels);
}

std::optional<double> LengthOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ClipLengthFromHeaders(bytes);
}

}  // namespace

// A bad rate or channel count leaves channels_ at 0, which makes frames() 0 and the clip empty, so
// length() never divides by a zero rate.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : 0),
      channels_(sampleRate > 0 && channels > 0 ? channels : 0) {}

AudioClip::AudioClip(std::string name, double length, Decoder decoder)
    : name_(std::move(name)), headerLength_(length > 0.0 ? length : 0.0), decoder_(std::move(decoder)) {}

// The decoder is taken out before it runs, so the clip counts as decoded from then on and a
// failure is not tried again. On failure all three fields are cleared, and a clip that had a
// header length turns empty with length 0.
void AudioClip::DecodeNow() const {
  Decoder decoder = std::move(decoder_);
  decoder_ = nullptr;
  if (!decoder(samples_, sampleRate_, channels_) || sampleRate_ <= 0 || channels_ <= 0) {
    samples_.clear();
    sampleRate_ = channels_ = 0;
  }
}

// While a decoder is pending this answers from the headers, so asking for a length does not
// decode. Afterwards it uses the real frames: 66150 frames at 44100 Hz give 1.5 s.
float AudioClip::length() const {
  if (decoder_) return static_cast<float>(headerLength_);
  return empty() ? 0.0f : float(double(frames()) / sampleRate_);
}

AudioClips::AudioClips(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddAfterLoadStep([this] { ReleaseUnused(); });
}

void AudioClips::ReleaseUnused() {
  // A use count of 1 is the cache's own reference. empty() does not decode a pending clip, so this
  // sweep stays cheap.
  std::erase_if(cache_,
                [](const auto& entry) { return entry.second.use_count() == 1 && !entry.second->empty(); });
}

AudioClips::~AudioClips() {
  if (decoding_) MixerSession::Release(MixerSession::Use::Decoding);
}

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  std::shared_ptr<AudioClip> clip = Load(path);
  // Empty clips are cached as well, which keeps a bad path from being resolved and logged on each
  // request.
  cache_.emplace(path, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClips::Load(const std::string& path) {
  const std::optional<std::string> file = ResolveAssetPath(runtime_, path);
  if (!file) {
    Log("audio clip \"" + path + "\": " + WhyNotFound(path));
    return std::make_shared<AudioClip>(path);
  }
  std::string error;
  // The session is taken once and kept until the destructor releases it; if that failed, the next
  // load tries again.
  if (!decoding_) decoding_ = MixerSession::Acquire(MixerSession::Use::Decoding, error);
  if (decoding_)
    if (const std::optional<double> length = LengthOf(*file); length && *length > 0.0)
      return std::make_shared<AudioClip>(
          path, *length, [file = *file, path, alive = std::weak_ptr<bool>(alive_)](
                             std::vector<float>& samples, int& rate, int& channels) {
            // Decoding needs the session this cache holds open.
            if (alive.expired()) return false;
            std::string why;
            const std::shared_ptr<AudioClip> decoded = Decode(file, path, why);
            if (!decoded) {
              Log("audio clip \"" + path + "\" (" + file + "): cannot decode: " + why);
              return false;
            }
            samples.assign(decoded->samples().begin(), decoded->samples().end());
            rate = decoded->sampleRate();
            channels = decoded->channels();
            return true;
          });
  std::shared_ptr<AudioClip> clip;
  // Reached without a usable header length, or without a session; in the latter case the decode is
  // skipped and the log line uses the error from Acquire.
  if (decoding_) clip = Decode(*file, path, error);
  if (!clip) {
    Log("audio clip \"" + path + "\" (" + *file + "): cannot decode: " + error);
    return std::make_shared<AudioClip>(path);
  }
  return clip;
}

}  // namespace engine
