// Listens to a tracing page as the child hears it. The app plays on SDL's disk audio driver, which
// writes the mixed output to a file, while a scripted finger traces: through the spoken prompt,
// then resting on the handle, then on. The mix is taken apart with the very clips that made it
// (at pitch 1 the mixer adds them sample for sample), so the voice, the music and everything else
// are measured each on its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/app_loop.h"
#include "app/autoplay/hand.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/mixer_session.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/scene_manager.h"
#include "records/letter_tracer_letter.h"
#include "shell/game_settings.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/theme_music.h"
#include "tests/app/run_test_support.h"
#include "tracing/pages/letter_tracer.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/path/simple_bezier_curve.h"

namespace app {
namespace {

constexpr int kRate = engine::MixerSession::kSampleRate;
constexpr std::size_t kBlock = kRate / 10;  // 100 ms, a quarter of a loudness window
constexpr int kFramesToRun = 180;           // 6 s
// The finger rests on the handle from here, for two seconds, once the prompt has been said.
constexpr int kRestFrom = 100;
constexpr int kRestFrames = 50;
// Each path point is held this many frames: about the pace of a child's careful stroke.
constexpr int kFramesPerPoint = 2;

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Interleaved stereo frames.
using Stereo = std::vector<float>;

std::size_t Frames(const Stereo& s) { return s.size() / 2; }

Stereo ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Stereo out;
  float sample = 0.0f;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) out.push_back(sample);
  out.resize(out.size() / 2 * 2);
  return out;
}

// A clip as the mixer reads it at pitch 1: stereo frames at the device's rate.
Stereo ClipFrames(const engine::AudioClip& clip) {
  const auto samples = clip.samples();
  if (clip.channels() == 2) return Stereo(samples.begin(), samples.end());
  Stereo out;
  for (float s : samples) out.insert(out.end(), {s, s});
  return out;
}

// Where `clip` starts in the mix, looked for from `lo` to `hi`: the offset at which taking it
// away leaves the least over its loudest 40 ms. A voice sounds at volume 1 and is never ducked.
std::size_t FindStart(const Stereo& mix, const Stereo& clip, std::size_t lo, std::size_t hi) {
  constexpr std::size_t kProbe = 2048;
  std::size_t probe = 0;
  double loudest = -1.0;
  for (std::size_t p = 0; p + kProbe <= Frames(clip); p += 256) {
    double e = 0.0;
    for (std::size_t k = 2 * p; k < 2 * (p + kProbe); ++k) e += double(clip[k]) * clip[k];
    if (e > loudest) loudest = e, probe = p;
  }
  std::size_t best = lo;
  double least = INFINITY;
  for (std::size_t o = lo; o <= hi && 2 * (o + probe + kProbe) <= mix.size(); ++o) {
    double e = 0.0;
    for (std::size_t k = 2 * probe; k < 2 * (probe + kProbe) && e < least; ++k) {
      const double d = double(mix[2 * o + k]) - clip[k];
      e += d * d;
    }
    if (e < least) least = e, best = o;
  }
  return best;
}

// Where the looping `music` started in `rest`, whose first stretch holds it alone at an unknown
// volume: the offset of the best correlation over 40 ms at 0.1 s into the tune.
std::size_t FindMusic(const Stereo& rest, const Stereo& music, std::size_t hi) {
  constexpr std::size_t kProbe = 2048;
  constexpr std::size_t kInto = kRate / 10;
  double musicEnergy = 0.0;
  for (std::size_t k = 2 * kInto; k < 2 * (kInto + kProbe); ++k) musicEnergy += double(music[k]) * music[k];
  std::size_t best = 0;
  double bestScore = -1.0;
  for (std::size_t o = 0; o <= hi && 2 * (o + kInto + kProbe) <= rest.size(); ++o) {
    double dot = 0.0, energy = 0.0;
    for (std::size_t k = 2 * kInto; k < 2 * (kInto + kProbe); ++k) {
      const double r = rest[2 * o + k];
      dot += r * music[k];
      energy += r * r;
    }
    const double score = energy > 0.0 ? dot * dot / (energy * musicEnergy) : 0.0;
    if (score > bestScore) bestScore = score, best = o;
  }
  return best;
}

// The K-weighting of ITU-R BS.1770 at 48 kHz, each side on its own.
Stereo KWeighted(const Stereo& in) {
  struct Biquad {
    double b0, b1, b2, a1, a2;
  };
  constexpr Biquad kStages[2] = {
      {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
      {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}};
  Stereo out(in.size());
  for (int side = 0; side < 2; ++side) {
    double x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
    for (std::size_t i = side; i < in.size(); i += 2) {
      double x = in[i];
      for (int s = 0; s < 2; ++s) {
        const Biquad& q = kStages[s];
        const double y = q.b0 * x + q.b1 * x1[s] + q.b2 * x2[s] - q.a1 * y1[s] - q.a2 * y2[s];
        x2[s] = x1[s], x1[s] = x, y2[s] = y1[s], y1[s] = y;
        x = y;
      }
      out[i] = float(x);
    }
  }
  return out;
}

// Mean square of both sides summed, over the frames of the given blocks.
double Power(const Stereo& s, const std::vector<std::size_t>& blocks) {
  double e = 0.0;
  std::size_t n = 0;
  for (std::size_t b : blocks)
    for (std::size_t k = 2 * b * kBlock; k < 2 * (b + 1) * kBlock && k < s.size(); ++k, ++n)
      e += double(s[k]) * s[k];
  return n ? 2.0 * e / double(n) : 0.0;
}

double Lufs(double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-20)); }

double RmsDb(const Stereo& s, std::size_t from, std::size_t to) {
  double e = 0.0;
  for (std::size_t k = 2 * from; k < 2 * to && k < s.size(); ++k) e += double(s[k]) * s[k];
  return 10.0 * std::log10(std::max(e / double(std::max<std::size_t>(1, 2 * (to - from))), 1e-20));
}

// What the run saw, frame by frame.
struct Watched {
  std::vector<std::uint64_t> rendered;  // frames the device had taken after each app frame
  std::vector<glm::vec3> handle;
  std::vector<std::shared_ptr<const engine::AudioClip>> spoken;
  std::vector<std::uint64_t> spokenAround;
  std::shared_ptr<const engine::AudioClip> music;
  std::uint64_t musicAround = 0;
  std::string letter;
  bool completed = false;
  bool onPage = false;
  std::vector<std::string> log;
};

// The scripted child: once the handle is ready, draws through the path points ahead of it, each
// held kFramesPerPoint frames, and rests on the point it has reached for kRestFrames from
// kRestFrom. Lifts at a section's end and presses the handle again where it stands next.
void Script(engine::Runtime& runtime, int frame, Hand& hand) {
  penny::LetterTracer* page = runtime.FindFirstObjectOfType<penny::LetterTracer>();
  if (!page || !page->DragReady || page->dragging || hand.busy() || !page->curve || !page->drag) return;
  // The hand sends the press at `frame` and then one point a frame.
  std::vector<glm::vec2> stroke{glm::vec2(page->drag->transform()->position())};
  const int points = static_cast<int>(page->curve->CurvePoints.size());
  for (int k = page->curvePosition + 1; k < points; ++k) {
    const glm::vec2 at(page->curve->GetCurvePointWorldPosition(k, glm::vec3(page->scale)));
    for (int i = 0; i < kFramesPerPoint; ++i) {
      stroke.push_back(at);
      if (frame + static_cast<int>(stroke.size()) - 1 == kRestFrom)
        stroke.insert(stroke.end(), kRestFrames, at);
    }
  }
  hand.Stroke(stroke);
}

TEST(TracingMixListening, TheVoiceStandsOutTheScribbleRestsWithTheFingerAndNothingClips) {
  TempFolder folder("listening");
  const std::string raw = folder / "mix.raw";
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment file("SDL_DISKAUDIOFILE", raw);
  penny::GameSettings::settingVal1 = 2;

  Watched seen;
  Hand hand;
  HeadlessHooks hooks;
  hooks.afterFrame = [&](engine::Runtime& runtime, int framesRun) {
    auto& platform = dynamic_cast<engine::HeadlessPlatform&>(runtime.platform());
    platform.SetQuiet(true);
    auto* mixer = dynamic_cast<engine::MixerAudioBackend*>(&runtime.Service<engine::Audio>().backend());
    seen.rendered.push_back(mixer ? mixer->framesRendered() : 0);
    // The app starts as it always does, with its music; the intro gives way to the page at once.
    if (runtime.scenes().activeSceneName() == "IntroScene_a") runtime.scenes().LoadNow("TraceLetters_a");
    if (const auto& music = penny::ThemeMusic::instance; music && music->aus && !seen.music) {
      seen.music = music->aus->clip;
      seen.musicAround = seen.rendered.back();
    }
    penny::LetterTracer* page = runtime.FindFirstObjectOfType<penny::LetterTracer>();
    seen.onPage = seen.onPage || page;
    seen.handle.push_back(page && page->drag ? page->drag->transform()->position() : glm::vec3(0.0f));
    if (page && page->letter) seen.letter = std::string(1, page->letter->letter);
    seen.completed = seen.completed || (page && page->letter && !page->currentSection && !page->DragReady &&
                                        !page->_Tracecoroutine.IsEmpty());
    if (page && page->playSound && page->playSound->audioSource) {
      const engine::AudioSource& voice = *page->playSound->audioSource;
      if (voice.isPlaying() && voice.clip && (seen.spoken.empty() || seen.spoken.back() != voice.clip)) {
        seen.spoken.push_back(voice.clip);
        seen.spokenAround.push_back(seen.rendered.back());
      }
    }
    seen.log = platform.logLines();
    Script(runtime, framesRun, hand);
    hand.Send(framesRun, runtime.input());
  };
  const RunResult result = RunHeadless(
      {.scene = "Startup", .headless = true, .frames = kFramesToRun, .seed = 5u, .sound = true}, hooks);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(seen.log, std::vector<std::string>{});
  ASSERT_TRUE(seen.onPage);
  ASSERT_NE(seen.rendered.back(), 0u) << "no sound device: SDL's disk driver did not open";
  ASSERT_TRUE(seen.music) << "no theme music";
  ASSERT_EQ(seen.spoken.size(), 2u) << "the prompt is the letter's name and its phonics line";
  ASSERT_FALSE(seen.completed) << "the script must still be tracing " << seen.letter << " at the end";

  const Stereo mix = ReadRaw(raw);
  // To listen to it: PENNY_KEEP_MIX=mix.raw, then play -t f32 -r 48000 -c 2 mix.raw.
  if (const char* keep = std::getenv("PENNY_KEEP_MIX"))
    std::filesystem::copy_file(raw, keep, std::filesystem::copy_options::overwrite_existing);
  ASSERT_GE(Frames(mix), std::size_t(kFramesToRun) * kRate / 30) << raw;

  // Nothing clips: no sample reaches full scale. (Where a star's ding meets a peak of the voice,
  // the sum may pass 0.9; the mixer bends it softly toward full scale instead of flattening it.)
  float peak = 0.0f;
  std::size_t bent = 0;
  for (float s : mix) {
    peak = std::max(peak, std::abs(s));
    bent += std::abs(s) > 0.9f ? 1 : 0;
  }
  EXPECT_LT(peak, 1.0f);

  // The voice, found and taken away.
  Stereo voice(mix.size(), 0.0f);
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t i = 0; i < seen.spoken.size(); ++i) {
    const Stereo clip = ClipFrames(*seen.spoken[i]);
    const std::size_t around = seen.spokenAround[i];
    // The page started it during the frame before: half a second back covers a slow frame.
    constexpr std::size_t kLookBack = kRate / 2;
    const std::size_t start =
        FindStart(mix, clip, around > kLookBack ? around - kLookBack : 0, around + 8192);
    for (std::size_t k = 0; k < clip.size() && 2 * start + k < voice.size(); ++k)
      voice[2 * start + k] += clip[k];
    spans.emplace_back(start, start + Frames(clip));
  }
  Stereo rest(mix.size());
  for (std::size_t k = 0; k < mix.size(); ++k) rest[k] = mix[k] - voice[k];

  // The music, found in the rest, at the volume it plays at each 10 ms.
  const Stereo music = ClipFrames(*seen.music);
  const std::size_t musicStart = FindMusic(rest, music, seen.musicAround + 8192);
  Stereo other = rest;
  std::vector<double> musicGain;
  for (std::size_t b = 0; b * (kRate / 100) < Frames(mix); ++b) {
    double dot = 0.0, energy = 0.0;
    const std::size_t from = b * (kRate / 100), to = std::min(Frames(mix), from + kRate / 100);
    for (std::size_t f = std::max(from, musicStart); f < to; ++f)
      for (int side = 0; side < 2; ++side) {
        const double m = music[2 * ((f - musicStart) % Frames(music)) + side];
        dot += m * rest[2 * f + side];
        energy += m * m;
      }
    const double g = energy > 0.0 ? dot / energy : 0.0;
    musicGain.push_back(g);
    for (std::size_t f = std::max(from, musicStart); f < to; ++f)
      for (int side = 0; side < 2; ++side)
        other[2 * f + side] -= float(g * music[2 * ((f - musicStart) % Frames(music)) + side]);
  }

  // While it speaks: the 100 ms blocks in which the voice sounds.
  const Stereo kVoice = KWeighted(voice), kRest = KWeighted(rest);
  std::vector<std::size_t> speaking;
  for (const auto& [from, to] : spans)
    for (std::size_t b = from / kBlock; b < to / kBlock; ++b)
      if (Lufs(Power(kVoice, {b})) > -40.0) speaking.push_back(b);
  ASSERT_FALSE(speaking.empty());
  const double voiceLufs = Lufs(Power(kVoice, speaking));
  const double restLufs = Lufs(Power(kRest, speaking));
  // Each 400 ms window of it, as a loudness meter's momentary reading.
  double closest = INFINITY;
  for (std::size_t i = 0; i + 3 < speaking.size(); ++i) {
    if (speaking[i + 3] != speaking[i] + 3) continue;
    const std::vector<std::size_t> window{speaking[i], speaking[i] + 1, speaking[i] + 2, speaking[i] + 3};
    closest = std::min(closest, Lufs(Power(kVoice, window)) - Lufs(Power(kRest, window)));
  }
  EXPECT_GE(voiceLufs - restLufs, 9.0) << "voice " << voiceLufs << " LUFS, the rest " << restLufs << " LUFS";

  // The music under the voice, against the music before it.
  auto medianGain = [&](std::size_t from, std::size_t to) {
    std::vector<double> g(musicGain.begin() + from * 100 / kRate, musicGain.begin() + to * 100 / kRate);
    std::nth_element(g.begin(), g.begin() + g.size() / 2, g.end());
    return g[g.size() / 2];
  };
  const double before = medianGain(musicStart + kRate / 10, spans.front().first);
  const double under = medianGain(spans.front().first + kRate / 20, spans.back().second);
  const double duckDb = 20.0 * std::log10(under / before);
  EXPECT_LE(duckDb, -9.0);

  // The finger rests: the handle stands still, and once the last star's ring is over, nothing but
  // the music sounds.
  ASSERT_LT(glm::distance(seen.handle[kRestFrom + 10], seen.handle[kRestFrom + kRestFrames - 1]), 1e-3f)
      << "the finger did not rest";
  ASSERT_GT(glm::distance(seen.handle[kRestFrom - 20], seen.handle[kRestFrom - 5]), 0.1f)
      << "the finger did not trace";
  const std::size_t restFrom = seen.rendered[kRestFrom + 20],
                    restTo = seen.rendered[kRestFrom + kRestFrames - 1];
  const double atRest = RmsDb(other, restFrom, restTo);
  EXPECT_LT(atRest, -80.0) << "the scribble sounds while the finger rests";
  const double afterRest = medianGain(restFrom, restTo);
  EXPECT_NEAR(20.0 * std::log10(afterRest / before), 0.0, 0.5) << "the music did not come back";
  // Tracing again, the scribble is heard.
  const std::size_t movingFrom = seen.rendered[kRestFrom + kRestFrames + 10], movingTo = seen.rendered.back();
  const double moving = RmsDb(other, movingFrom, movingTo);
  EXPECT_GT(moving, -50.0);

  std::cout << "listening: letter " << seen.letter << ", " << double(Frames(mix)) / kRate << " s recorded\n"
            << "  voice " << voiceLufs << " LUFS, everything else " << restLufs
            << " LUFS while it speaks: " << voiceLufs - restLufs << " dB (closest 400 ms window " << closest
            << " dB)\n"
            << "  music " << 20.0 * std::log10(before) << " dB before the prompt, " << duckDb
            << " dB under it, " << 20.0 * std::log10(afterRest / before) << " dB later\n"
            << "  scribble and effects: " << moving << " dBFS RMS while tracing, " << atRest
            << " dBFS at rest\n"
            << "  mix peak " << 20.0 * std::log10(peak) << " dBFS, " << bent << " samples above 0.9\n";
}

}  // namespace
}  // namespace app
