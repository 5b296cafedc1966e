/*
 * Simulates playback by arithmetic on a clock, and holds the pitch and volume limits. Play appends
 * to two parallel vectors, plays_ and progress_, so one index from IndexOf serves both. IsPlaying
 * works out on demand how far a voice has got; nothing ticks in between.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/clock.h"

namespace engine {

float PlaybackPitch(float pitch) {
  // Written as a negated comparison so that NaN, which fails every comparison, lands here too.
  if (!(pitch >= kMinPitch)) return kMinPitch;
  return std::min(pitch, kMaxPitch);
}

float PlaybackVolume(float volume) { return volume > 0.0f ? volume : 0.0f; }

float RecordingAudioBackend::Now() const { return clock_ ? clock_->unscaledTime : time_; }

std::size_t RecordingAudioBackend::IndexOf(VoiceId voice) const {
  // Voices are numbered in the order played, so a long headless run stays quick to query.
  auto it = std::lower_bound(plays_.begin(), plays_.end(), voice,
                             [](const Entry& e, VoiceId v) { return e.voice < v; });
  // lower_bound gives the first id not below the one sought, so the equality check rejects 0 and
  // ids dropped by Clear.
  return it != plays_.end() && it->voice == voice ? static_cast<std::size_t>(it - plays_.begin())
                                                  : plays_.size();
}

VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
  plays_.push_back(Entry{request, clock_ ? clock_->time : time_, next_});
  progress_.push_back(Progress{0.0, Now()});
  return next_++;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
  const std::size_t i = IndexOf(voice);
  if (i < plays_.size()) plays_[i].stopped = true;
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
  const std::size_t i = IndexOf(voice);
  if (i >= plays_.size() || plays_[i].stopped) return false;
  const PlayRequest& request = plays_[i].request;
  if (!request.clip || request.clip->empty()) return false;
  if (request.loop) return true;
  const double played =
      progress_[i].played + double(Now() - progress_[i].since) * PlaybackPitch(request.pitch);
  return played < request.clip->length();
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
  const std::size_t i = IndexOf(voice);
  if (i < plays_.size()) plays_[i].request.volume = volume;
}

void RecordingAudioBackend::SetPitch(VoiceId voice, float pitch) {
  const std::size_t i = IndexOf(voice);
  if (i >= plays_.size()) return;
  // What played so far played at the old pitch.
  Progress& p = progress_[i];
  // Bank the progress before the pitch changes: 2 s at pitch 1, then 1 s at pitch 2, makes 2 + 2 =
  // 4 s of clip, where the new pitch over all 3 s would give 6.
  p.played += double(Now() - p.since) * PlaybackPitch(plays_[i].request.pitch);
  p.since = Now();
  plays_[i].request.pitch = pitch;
}

}  // namespace engine
