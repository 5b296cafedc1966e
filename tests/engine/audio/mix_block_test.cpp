/*
 * Feeds hand-made voices to MixBlock and compares the stereo floats it adds to a buffer with
 * values worked out by hand. A voice carries its own state from block to block: its position moves
 * on, and its finished flag is set once there is nothing left to play. Short constant or ramp
 * clips make each output frame predictable. The last tests also pass a Ducking state, which has to
 * live across blocks because the level falls and returns over many of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/mix_block.h"

namespace engine {
namespace {

// Output frames (stereo) that received sound.
int SoundingFrames(const std::vector<float>& out) {
  int n = 0;
  // Looks at the left sample of each pair, so a frame counts only if its left side is not zero;
  // the clips counted here are a constant 0.5.
  for (std::size_t k = 0; k < out.size(); k += 2) n += out[k] != 0.0f ? 1 : 0;
  return n;
}

MixVoice Voice(const std::vector<float>& samples, int rate = 48000, int channels = 1) {
  MixVoice v;
  v.samples = samples;
  v.sampleRate = rate;
  v.channels = channels;
  return v;
}

TEST(MixBlockTest, PitchAndSampleRateSetHowLongAClipLasts) {
  struct Case {
    int clipRate;
    float pitch;
    int frames;  // output frames at 48 kHz for a 100-frame clip
  };
  // The step per output frame is pitch * clipRate / 48000, and the length is 100 divided by it. At
  // 24000 Hz and pitch 2 the step is 1, giving 100 frames; at 96000 Hz and pitch 1 it is 2, giving
  // 50.
  const Case cases[] = {{48000, 1.0f, 100}, {48000, 2.0f, 50},  {48000, 0.5f, 200}, {48000, 4.0f, 25},
                        {24000, 1.0f, 200}, {24000, 2.0f, 100}, {96000, 1.0f, 50}};
  const std::vector<float> clip(100, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
    MixVoice voice = Voice(clip, c.clipRate);
    voice.pitch = c.pitch;
    // 400 frames are twice the longest case, so each voice runs out within the block.
    std::vector<float> out(2 * 400, 0.0f);
    MixBlock({&voice, 1}, out, 48000);
    EXPECT_EQ(SoundingFrames(out), c.frames);
    EXPECT_TRUE(voice.finished);
  }
}

// At pitch 2 the 50 output frames use up exactly the 100 clip frames. The flag must be set in this
// block already; otherwise the voice would count as playing until another block was mixed.
TEST(MixBlockTest, AVoiceEndingExactlyAtTheBlockEndIsFinished) {
  const std::vector<float> clip(100, 0.5f);
  MixVoice voice = Voice(clip);
  voice.pitch = 2.0f;
  std::vector<float> out(2 * 50, 0.0f);
  MixBlock({&voice, 1}, out, 48000);
  EXPECT_EQ(SoundingFrames(out), 50);
  EXPECT_TRUE(voice.finished);
}

TEST(MixBlockTest, SlowerPitchInterpolatesBetweenFramesAndContinuesAcrossBlocks) {
  const std::vector<float> ramp = {0.0f, 0.1f, 0.2f, 0.3f};
  MixVoice voice = Voice(ramp);
  voice.pitch = 0.5f;
  // Three frames, then six: the block edge falls between positions 1.0 and 1.5, so the fraction
  // has to survive from one call to the next. The ninth frame lies past the end and stays silent.
  std::vector<float> first(2 * 3, 0.0f), second(2 * 6, 0.0f);
  MixBlock({&voice, 1}, first, 48000);
  EXPECT_FALSE(voice.finished);
  MixBlock({&voice, 1}, second, 48000);
  // Positions 0, 0.5, ... 3.5: the last half step holds the final frame.
  const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.3f, 0.0f};
  std::vector<float> left;
  for (std::size_t k = 0; k < first.size(); k += 2) left.push_back(first[k]);
  for (std::size_t k = 0; k < second.size(); k += 2) left.push_back(second[k]);
  ASSERT_EQ(left.size(), std::size(expected));
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(left[i], expected[i], 1e-6f) << "frame " << i;
  EXPECT_TRUE(voice.finished);
}

TEST(MixBlockTest, VolumeScalesSamples) {
  struct Case {
    float volume;
    float expected;
  };
  // A negative or NaN volume is silence: it neither flips the sign of the samples nor puts NaN
  // into the mix.
  const Case cases[] = {{1.0f, 0.5f},
                        {0.5f, 0.25f},
                        {0.0f, 0.0f},
                        {-1.0f, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  const std::vector<float> clip(8, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume);
    MixVoice voice = Voice(clip);
    voice.volume = c.volume;
    std::vector<float> out(2 * 4, 0.0f);
    MixBlock({&voice, 1}, out, 48000);
    for (float s : out) EXPECT_FLOAT_EQ(s, c.expected);
  }
}

TEST(MixBlockTest, LoopingVoiceWrapsAndNeverFinishes) {
  std::vector<float> ramp(10);
  for (int i = 0; i < 10; ++i) ramp[i] = 0.05f * float(i + 1);
  struct Case {
    float pitch;
    int outFrames;
    double endPosition;
  };
  // The end position is outFrames * pitch modulo the 10 clip frames: 25 gives 5, 7 * 3 = 21 gives
  // 1, and 10 gives 0, so a loop that ends exactly on its last frame is already back at the start.
  const Case cases[] = {{1.0f, 25, 5.0}, {3.0f, 7, 1.0}, {1.0f, 10, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch);
    MixVoice voice = Voice(ramp);
    voice.loop = true;
    voice.pitch = c.pitch;
    std::vector<float> out(2 * c.outFrames, 0.0f);
    MixBlock({&voice, 1}, out, 48000);
    EXPECT_FALSE(voice.finished);
    EXPECT_NEAR(voice.position, c.endPosition, 1e-9);
    for (int k = 0; k < c.outFrames; ++k) {
      // With whole pitches each output frame lands on one clip frame: at pitch 3, frame 4 is
      // position 12, which wraps to ramp[2].
      const int source = static_cast<int>(std::lround(k * c.pitch)) % 10;
      EXPECT_FLOAT_EQ(out[2 * k], ramp[source]) << "frame " << k;
    }
  }
}

TEST(MixBlockTest, LoopBlendsItsLastFrameIntoItsFirst) {
  const std::vector<float> clip = {0.2f, 0.0f, 0.0f, 0.6f};
  MixVoice voice = Voice(clip);
  voice.loop = true;
  // Halfway between frame 3 (0.6) and the wrapped frame 0 (0.2), hence 0.4.
  voice.position = 3.5;
  std::vector<float> out(2, 0.0f);
  MixBlock({&voice, 1}, out, 48000);
  EXPECT_FLOAT_EQ(out[0], 0.4f);
}

TEST(MixBlockTest, VoicesAddUpOverWhatTheBlockHeldAndStayUnderFullScale) {
  struct Case {
    float before, a, b, expected;
  };
  // Up to 0.9 a sum is left alone; beyond, it bends toward full scale (0.9 + 0.1 tanh(10 (x - 0.9))).
  const Case cases[] = {{0.0f, 0.8f, 0.8f, 0.99999983f},
                        {0.0f, -0.8f, -0.8f, -0.99999983f},
                        {0.25f, 0.25f, 0.25f, 0.75f},
                        {0.9f, 0.3f, 0.0f, 0.99950537f},
                        {0.6f, 0.3f, 0.0f, 0.9f},
                        {0.0f, 0.3f, -0.1f, 0.2f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.1f, 0.0f}};
  // The bend applies to the total, including what the buffer held: 0.9 + 0.3 = 1.2 becomes 0.9 +
  // 0.1 tanh(3), about 0.9995. Negative sums mirror positive ones, 0.6 + 0.3 sits right at the
  // limit unchanged, and a NaN already in the buffer comes out as 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " + " << c.a << " + " << c.b);
    const std::vector<float> clipA(4, c.a), clipB(4, c.b);
    MixVoice voices[] = {Voice(clipA), Voice(clipB)};
    std::vector<float> out(2 * 4, c.before);
    MixBlock(voices, out, 48000);
    for (float s : out) EXPECT_FLOAT_EQ(s, c.expected);
  }
}

TEST(MixBlockTest, MonoFeedsBothSidesAndStereoKeepsThem) {
  const std::vector<float> mono = {0.5f, 0.5f};
  const std::vector<float> stereo = {0.25f, -0.25f, 0.25f, -0.25f};
  MixVoice voices[] = {Voice(mono, 48000, 1), Voice(stereo, 48000, 2)};
  std::vector<float> out(2 * 2, 0.0f);
  MixBlock(voices, out, 48000);
  // Left is 0.5 + 0.25 and right 0.5 - 0.25. Both stay below 0.9, and the values are exact in
  // binary, so plain equality works.
  EXPECT_EQ(out, (std::vector<float>{0.75f, 0.25f, 0.75f, 0.25f}));
}

TEST(MixBlockTest, FinishedAndUnplayableVoicesAddNothing) {
  const std::vector<float> clip(6, 0.5f);
  MixVoice done = Voice(clip);
  done.finished = true;
  MixVoice noRate = Voice(clip, 0);
  // Six samples would divide evenly into two frames of three channels, so it is the channel count
  // that rules this voice out.
  MixVoice threeChannels = Voice(clip, 48000, 3);
  const std::vector<float> none;
  MixVoice nothing = Voice(none);
  MixVoice voices[] = {done, noRate, threeChannels, nothing};
  std::vector<float> out(2 * 4, 0.0f);
  MixBlock(voices, out, 48000);
  for (float s : out) EXPECT_EQ(s, 0.0f);
  // The array holds copies, so the flags are read here and not from the voices above. Marking the
  // unplayable ones finished lets a caller drop them like voices that ran out.
  for (const MixVoice& v : voices) EXPECT_TRUE(v.finished);
}

TEST(MixBlockTest, AChangeOfVolumeSlidesThereWithoutAJump) {
  const std::vector<float> clip(64, 0.5f);
  MixVoice voice = Voice(clip);
  voice.loop = true;
  std::vector<float> out(2 * 64, 0.0f);
  MixBlock({&voice, 1}, out, 48000);
  EXPECT_FLOAT_EQ(out.back(), 0.5f);  // a new voice starts at its volume
  voice.volume = 0.0f;
  // Room for twice the slide, in stereo: the first half covers the way down, the second starts at
  // the frame where silence must be reached.
  out.assign(2 * 2 * kVolumeSlideFrames, 0.0f);
  MixBlock({&voice, 1}, out, 48000);
  EXPECT_GT(out[0], 0.49f);
  for (std::size_t k = 2; k < out.size(); k += 2) {
    ASSERT_LE(out[k], out[k - 2]);
    // Going from 0.5 to 0 in kVolumeSlideFrames equal steps sets the largest drop allowed per
    // frame; the 1% is for rounding.
    ASSERT_LE(out[k - 2] - out[k], 0.5f / kVolumeSlideFrames * 1.01f) << "frame " << k / 2;
  }
  EXPECT_EQ(out[2 * kVolumeSlideFrames], 0.0f);
}

// The level of a steady sound of 0.5 (a loop, or a one-time sound played again and again), each
// 10 ms, while a silent speech clip plays from 0.2 s for 0.5 s: what is heard is that sound alone.
std::vector<float> DuckedLoopLevels(bool ducking, bool loop) {
  constexpr int kRate = 48000;
  constexpr int kBlock = kRate / 100;
  // Exactly one block long, so without looping the sound ends with each block and can be rewound
  // for the next without a gap.
  const std::vector<float> steady(480, 0.5f);
  const std::vector<float> speech(kRate / 2, 0.0f);
  MixVoice voices[2] = {Voice(steady), Voice(speech)};
  voices[0].loop = loop;
  voices[1].speech = true;
  voices[1].finished = true;  // not yet started
  Ducking state;
  std::vector<float> levels;
  for (int b = 0; b < 150; ++b) {
    if (b == 20) voices[1].finished = false;
    std::vector<float> out(2 * kBlock, 0.0f);
    MixBlock(voices, out, kRate, ducking ? &state : nullptr);
    // The left sample of the block's last frame.
    levels.push_back(out[out.size() - 2]);
    if (!loop && voices[0].finished) voices[0].position = 0.0, voices[0].finished = false;
  }
  return levels;
}

TEST(MixBlockTest, LoopsDuckUnderSpeechAndComeBackOverHalfASecond) {
  const float full = 0.5f;
  const float ducked = full * std::pow(10.0f, Ducking::kDuckDecibels / 20.0f);
  const float nineDecibelsDown = full * std::pow(10.0f, -9.0f / 20.0f);
  const std::vector<float> levels = DuckedLoopLevels(true, true);
  // Index i is the end of the block from i * 10 ms; speech sounds from 0.2 s to 0.7 s.
  EXPECT_FLOAT_EQ(levels[19], full);
  // Block 23 ends at 0.24 s, 40 ms after the speech began.
  EXPECT_LE(levels[23], ducked * 1.001f);  // down within the attack
  for (int i = 23; i < 70; ++i) ASSERT_LE(levels[i], nineDecibelsDown) << i * 10 << " ms";
  // Held across a pause between two clips of a prompt, then back over half a second.
  EXPECT_LE(levels[83], ducked * 1.001f);
  // Speech ended at 0.7 s. At the end of block 100, 1.01 s, the level is on its way up; block 137
  // ends at 1.38 s, fully back.
  EXPECT_GT(levels[100], nineDecibelsDown);
  EXPECT_LT(levels[100], full);
  EXPECT_LT(levels[130], full);
  EXPECT_FLOAT_EQ(levels[137], full);
  for (int i = 85; i < 150; ++i) ASSERT_GE(levels[i], levels[i - 1]) << i * 10 << " ms";
}

TEST(MixBlockTest, OneTimeSoundsDuckHalfAsDeepAndAMixerWithoutDuckingNotAtAll) {
  const std::vector<float> oneTime = DuckedLoopLevels(true, false);
  // The share scales the decibels, not the gain; the leading 0.5 is the level of the sound itself.
  const float half = 0.5f * std::pow(10.0f, Ducking::kOneTimeDuckShare * Ducking::kDuckDecibels / 20.0f);
  EXPECT_FLOAT_EQ(oneTime[19], 0.5f);
  for (int i = 23; i < 84; ++i) ASSERT_NEAR(oneTime[i], half, 1e-4f) << i * 10 << " ms";
  EXPECT_FLOAT_EQ(oneTime[137], 0.5f);
  for (float level : DuckedLoopLevels(false, true)) ASSERT_FLOAT_EQ(level, 0.5f);
}

}  // namespace
}  // namespace engine
