/*
 * Exercises the backend that makes no sound but keeps a list of the plays it was asked for.
 * Whether a voice is still playing is worked out from the clip's length, its pitch and the time
 * passed, which comes from SetTime or from a Clock given at construction. The tests move that time
 * by hand and ask on both sides of the expected end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/clock.h"

namespace engine {
namespace {

// A clip of `seconds` at 1 kHz mono.
std::shared_ptr<const AudioClip> ClipOf(const char* name, float seconds) {
  // At 1000 samples a second, 0.5 s becomes 500 samples.
  return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f),
                                     1000, 1);
}

TEST(RecordingAudioBackendTest, RecordsEveryPlayWithItsTimeAndSettings) {
  RecordingAudioBackend audio;
  audio.SetTime(1.5f);
  const VoiceId music = audio.Play({ClipOf("audio/theme.ogg", 2.0f), 0.7f, 1.0f, true, false});
  audio.SetTime(2.0f);
  const VoiceId pop = audio.Play({ClipOf("audio/pop.ogg", 1.0f), 0.1f, 1.18f, false, true});
  ASSERT_EQ(audio.plays().size(), 2u);
  EXPECT_NE(music, pop);
  EXPECT_EQ(audio.plays()[0].time, 1.5f);
  EXPECT_EQ(audio.plays()[0].request.clip->name(), "audio/theme.ogg");
  EXPECT_TRUE(audio.plays()[0].request.loop);
  EXPECT_TRUE(audio.plays()[1].request.oneShot);
  EXPECT_EQ(audio.plays()[1].request.pitch, 1.18f);

  // Changes are written into the recorded request, so plays() shows a voice's latest settings
  // rather than those it was started with.
  audio.SetVolume(music, 0.2f);
  audio.SetPitch(pop, 1.3f);
  EXPECT_EQ(audio.plays()[0].request.volume, 0.2f);
  EXPECT_EQ(audio.plays()[1].request.pitch, 1.3f);
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
  EXPECT_TRUE(audio.plays()[0].stopped);
  EXPECT_TRUE(audio.IsPlaying(pop));
  // A number that was not handed out counts as not playing.
  EXPECT_FALSE(audio.IsPlaying(999));
}

TEST(RecordingAudioBackendTest, ASoundEndsAfterItsLengthAtItsPitch) {
  struct Case {
    float pitch;
    bool loop;
    float stillPlayingAt;
    float endedBy;  // < 0: never ends
  };
  // A 0.5 s clip played at t = 1.
  const Case cases[] = {{1.0f, false, 1.45f, 1.55f},
                        {2.0f, false, 1.2f, 1.3f},
                        {0.5f, false, 1.95f, 2.05f},
                        {1.0f, true, 30.0f, -1.0f},
                        {0.0f, false, 10.9f, 11.1f}};  // pitch 0: the slowest rate, 0.05
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
    RecordingAudioBackend audio;
    audio.SetTime(1.0f);
    const VoiceId voice = audio.Play({ClipOf("beep", 0.5f), 1.0f, c.pitch, c.loop, false});
    audio.SetTime(c.stillPlayingAt);
    EXPECT_TRUE(audio.IsPlaying(voice));
    if (c.endedBy >= 0.0f) {
      audio.SetTime(c.endedBy);
      EXPECT_FALSE(audio.IsPlaying(voice));
    }
  }
}

// Half the clip is played by 0.25 s and the rest takes 0.25 / 0.5 = 0.5 s, so it ends at 0.75 s.
// Applying the new pitch to the whole clip would move the end to 1.0 s and fail the last check.
TEST(RecordingAudioBackendTest, APitchChangeCountsOnlyFromWhenItWasMade) {
  RecordingAudioBackend audio;
  const VoiceId voice = audio.Play({ClipOf("beep", 0.5f), 1.0f, 1.0f, false, false});
  audio.SetTime(0.25f);
  audio.SetPitch(voice, 0.5f);  // the other half now takes 0.5 s
  audio.SetTime(0.7f);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.SetTime(0.8f);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST(RecordingAudioBackendTest, StampsAndTimesByTheClock) {
  Clock clock;
  RecordingAudioBackend audio(&clock);
  clock.time = 4.0f;  // scaled, half as fast as the unscaled time below
  clock.unscaledTime = 8.0f;
  const VoiceId voice = audio.Play({ClipOf("beep", 0.5f), 1.0f, 1.0f, false, false});
  EXPECT_EQ(audio.plays()[0].time, 4.0f);
  // Scaled time has moved 0.3 s, unscaled 0.6 s: only the second is past the clip's 0.5 s. The
  // stamp in plays() is in scaled time all the same.
  clock.time = 4.3f;
  clock.unscaledTime = 8.6f;
  // Sound runs on unscaled time: a slowed game does not stretch a voice line.
  EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST(RecordingAudioBackendTest, AnEmptyClipNeverPlays) {
  RecordingAudioBackend audio;
  // Looping is on, yet without samples there is nothing to repeat.
  const VoiceId voice = audio.Play({std::make_shared<AudioClip>("gone.wav"), 1.0f, 1.0f, true, false});
  EXPECT_FALSE(audio.IsPlaying(voice));
  audio.Clear();
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_FALSE(audio.IsPlaying(voice));
}

}  // namespace
}  // namespace engine
