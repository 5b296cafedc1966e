/*
 * Forwards sound calls to the current backend and tags each voice with the generation it started
 * in. Ids can repeat between backends, so a voice is acted on only while its generation is the
 * current one. OpenDevice and the app both switch through SetBackend.
 */
#include "engine/audio/audio.h"

#include <string>

#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace engine {

Audio::Audio(Runtime& runtime) : recorder_(&runtime.clock()), backend_(&recorder_) {}

Audio::~Audio() = default;

void Audio::SetBackend(AudioBackend* backend) {
  AudioBackend* next = backend ? backend : &recorder_;
  // Setting the backend already in use must not raise the generation, or its playing voices would
  // be cut off from their handles.
  if (next == backend_) return;
  backend_ = next;
  ++generation_;
  // Runs after backend_ has moved on, so the old mixer goes only once nothing here points at it.
  if (owned_ && owned_.get() != backend_) owned_.reset();
}

bool Audio::OpenDevice() {
  if (owned_) return true;
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(error);
  if (!mixer) {
    if (!reportedNoDevice_) Log("no audio device: running silently (" + error + ")");
    reportedNoDevice_ = true;
    return false;
  }
  owned_ = std::move(mixer);
  SetBackend(owned_.get());
  return true;
}

AudioVoice Audio::Play(const PlayRequest& request) {
  const VoiceId id = backend_->Play(request);
  return id ? AudioVoice{id, generation_} : AudioVoice{};
}

void Audio::Stop(AudioVoice voice) {
  if (Current(voice)) backend_->Stop(voice.id);
}

bool Audio::IsPlaying(AudioVoice voice) const { return Current(voice) && backend_->IsPlaying(voice.id); }

void Audio::SetVolume(AudioVoice voice, float volume) {
  if (Current(voice)) backend_->SetVolume(voice.id, volume);
}

void Audio::SetPitch(AudioVoice voice, float pitch) {
  if (Current(voice)) backend_->SetPitch(voice.id, pitch);
}

}  // namespace engine
