#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"

namespace engine {
namespace {

TEST(RecordingAudioBackendTest, RecordsEveryPlayWithItsTimeAndSettings) {
  RecordingAudioBackend audio;
  audio.SetTime(1.5f);
  const VoiceId music = audio.Play({"audio/theme.ogg", 0.7f, 1.0f, true, false});
  audio.SetTime(2.0f);
  const VoiceId pop = audio.Play({"audio/pop.ogg", 0.1f, 1.18f, false, true});
  ASSERT_EQ(audio.plays().size(), 2u);
  EXPECT_NE(music, pop);
  EXPECT_EQ(audio.plays()[0].time, 1.5f);
  EXPECT_TRUE(audio.plays()[0].request.loop);
  EXPECT_EQ(audio.plays()[1].request.pitch, 1.18f);

  audio.SetVolume(music, 0.2f);
  EXPECT_EQ(audio.plays()[0].request.volume, 0.2f);
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
  EXPECT_TRUE(audio.IsPlaying(pop));
  EXPECT_FALSE(audio.IsPlaying(999));
}

}  // namespace
}  // namespace engine
