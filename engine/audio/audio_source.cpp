/*
 * Drives one main voice and a list of overlapping one-shots through the runtime's Audio service.
 * The source keeps its own volume, pitch and mute, and the setters push them to the main voice and
 * every listed one-shot. Starting a sound first passes CanPlay, and OnDisable stops everything, so
 * no sound is left running on a disabled source.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace engine {

void AudioSource::Fields(Schema& schema) {
  schema.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute_)
      .Field("speech", &AudioSource::speech)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

Audio& AudioSource::audio() const { return gameObject()->runtime()->Service<Audio>(); }

// Mute only sends volume 0: the voice keeps advancing, and unmuting brings it back further along.
float AudioSource::PlayedVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }

bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled()) return true;
  // Nothing would stop it again: a disabled source gets no OnDisable.
  Log("AudioSource on \"" + gameObject()->Path() + "\": not played, the source is disabled");
  return false;
}

void AudioSource::SetVolume(float value) {
  volume_ = value;
  ApplyVolume();
}

void AudioSource::SetMute(bool value) {
  mute_ = value;
  ApplyVolume();
}

// Each one-shot keeps its own scale, so a source at 0.5 plays a shot scaled 0.5 at 0.25, before
// and after a change. Finished voices need no check here, as Audio and the backend are asked by
// id.
void AudioSource::ApplyVolume() {
  Audio& out = audio();
  out.SetVolume(voice_, PlayedVolume(1.0f));
  for (const OneShot& shot : oneShots_) out.SetVolume(shot.voice, PlayedVolume(shot.volumeScale));
}

void AudioSource::SetPitch(float value) {
  pitch_ = value;
  Audio& out = audio();
  out.SetPitch(voice_, pitch_);
  for (const OneShot& shot : oneShots_) out.SetPitch(shot.voice, pitch_);
}

void AudioSource::Play() {
  Audio& out = audio();
  // The old voice stops before the checks, so Play with no clip, or on a disabled source, still
  // silences what was playing.
  out.Stop(voice_);
  voice_ = {};
  if (!CanPlay() || !clip || clip->empty()) return;
  voice_ = out.Play({clip, PlayedVolume(1.0f), pitch_, loop, false, speech});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!CanPlay() || !oneShot || oneShot->empty()) return;
  Audio& out = audio();
  // Finished shots are dropped here, which keeps the list from growing with every shot fired.
  std::erase_if(oneShots_, [&out](const OneShot& shot) { return !out.IsPlaying(shot.voice); });
  const AudioVoice voice = out.Play({oneShot, PlayedVolume(volumeScale), pitch_, false, true, speech});
  // A refused play gives a zero id and is not listed.
  if (voice) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
  Audio& out = audio();
  out.Stop(voice_);
  voice_ = {};
  for (const OneShot& shot : oneShots_) out.Stop(shot.voice);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  const Audio& out = audio();
  return out.IsPlaying(voice_) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                              [&out](const OneShot& s) { return out.IsPlaying(s.voice); });
}

void AudioSource::OnEnable() {
  const bool first = !enabledBefore_;
  // Set whether or not playOnAwake is on, so turning that on after the first enable does not start
  // the clip at a later one.
  enabledBefore_ = true;
  if (first && playOnAwake) Play();
}

// Destroying a source disables it first, so this covers that too.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
