#include "engine/audio/mixer_audio_backend.h"

#include <SDL_mixer.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_session.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

void SDLCALL PostMix(void* backend, Uint8* stream, int length) {
  // The session opened the device as interleaved floats, SDL converts from there.
  auto* samples = reinterpret_cast<float*>(stream);
  static_cast<MixerAudioBackend*>(backend)->Render(
      {samples, static_cast<std::size_t>(length) / sizeof(float)});
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  if (!MixerSession::Acquire(MixerSession::Use::Playback, error)) return nullptr;
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_F32SYS || channels != 2 || rate <= 0) {
    error = "the device did not open as 32-bit float stereo";
    MixerSession::Release(MixerSession::Use::Playback);
    return nullptr;
  }
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(rate));
  Mix_SetPostMix(PostMix, backend.get());
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  // SDL_mixer swaps the hook under its own audio lock: no callback runs into a freed backend.
  Mix_SetPostMix(nullptr, nullptr);
  MixerSession::Release(MixerSession::Use::Playback);
}

void MixerAudioBackend::Render(std::span<float> out) {
  std::lock_guard lock(mutex_);
  MixBlock({voices_.data(), count_}, out, sampleRate_, &ducking_);
  framesRendered_.fetch_add(out.size() / 2, std::memory_order_release);
}

std::size_t MixerAudioBackend::IndexOf(VoiceId voice) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (slots_[i].id == voice) return i;
  return count_;
}

void MixerAudioBackend::Remove(std::size_t index, Released& released) {
  released.push_back(std::move(slots_[index].clip));
  --count_;
  if (index != count_) {
    slots_[index] = std::move(slots_[count_]);
    voices_[index] = voices_[count_];
  }
  slots_[count_] = Slot{};
  voices_[count_] = MixVoice{};
}

VoiceId MixerAudioBackend::Play(const PlayRequest& request) {
  // A clip decodes when first played, and decoding locks the device: that happens here, before
  // taking the lock the audio callback waits on.
  if (!request.clip || request.clip->frames() == 0) return 0;
  Released released;
  released.reserve(kMaxVoices);
  VoiceId id = 0;
  {
    std::lock_guard lock(mutex_);
    // Voices that ran to their end make room first.
    for (std::size_t i = count_; i-- > 0;)
      if (voices_[i].finished) Remove(i, released);
    if (count_ < kMaxVoices) {
      id = next_++;
      const AudioClip& clip = *request.clip;
      slots_[count_] = Slot{id, request.clip};
      voices_[count_] = MixVoice{clip.samples(), clip.channels(), clip.sampleRate(), request.volume,
                                 request.pitch,  request.loop,    request.speech};
      ++count_;
    }
  }
  if (id == 0) Log("too many sounds at once: \"" + request.clip->name() + "\" not played");
  return id;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  Released released;  // destroyed after the lock is let go
  released.reserve(1);
  std::lock_guard lock(mutex_);
  const std::size_t i = IndexOf(voice);
  if (i < count_) Remove(i, released);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const std::size_t i = IndexOf(voice);
  return i < count_ && !voices_[i].finished;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  const std::size_t i = IndexOf(voice);
  if (i < count_) voices_[i].volume = volume;
}

void MixerAudioBackend::SetPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  const std::size_t i = IndexOf(voice);
  if (i < count_) voices_[i].pitch = pitch;
}

}  // namespace engine
