#include "engine/audio/audio_backend.h"

#include <algorithm>

namespace engine {

VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
  plays_.push_back(Entry{request, time_, next_});
  return next_++;
}

RecordingAudioBackend::Entry* RecordingAudioBackend::Find(VoiceId voice) {
  auto it = std::find_if(plays_.begin(), plays_.end(), [voice](const Entry& e) { return e.voice == voice; });
  return it == plays_.end() ? nullptr : &*it;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
  if (Entry* e = Find(voice)) e->stopped = true;
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
  // Without clip lengths a recorded sound plays until stopped.
  return std::any_of(plays_.begin(), plays_.end(), [voice](const Entry& e) { return e.voice == voice && !e.stopped; });
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Entry* e = Find(voice)) e->request.volume = volume;
}

}  // namespace engine
