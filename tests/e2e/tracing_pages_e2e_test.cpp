// The robot child traces the tracing pages of the real content, through the app's own headless run
// and nothing but the touches its hand injects.
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app_loop.h"
#include "engine/ads/house_advert_card.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "shell/ads/me_ads_manager.h"
#include "shell/game_settings.h"
#include "tests/app/run_test_support.h"
#include "tracing/pages/letter_tracer.h"
#include "tracing/pages/letter_tracer_draw_mask.h"
#include "tracing/pages/word_tracer.h"
#include "tracing/path/simple_bezier_curve.h"

namespace app {
namespace {

// Where the page stamps the mask for the handle standing on each point of a section (each path
// point, or the dot) that the mask shows unpainted, as "section 1 point 7".
std::vector<std::string> Unpainted(const penny::LetterTracerDrawMask* mask,
                                   const penny::LetterTracerSection& section, int sectionIndex, float scale) {
  if (!mask || !mask->texture) return {"section " + std::to_string(sectionIndex) + ": no mask"};
  std::vector<glm::vec3> points;
  if (section.isDot) {
    points.push_back(section.transform()->position() * scale);
  } else if (const auto* curve = section.GetComponent<penny::SimpleBezierCurve>()) {
    for (int k = 0; k < static_cast<int>(curve->CurvePoints.size()); ++k)
      points.push_back(curve->GetCurvePointWorldPosition(k, glm::vec3(scale)));
  }
  if (points.empty()) return {"section " + std::to_string(sectionIndex) + ": nothing to trace"};
  std::vector<std::string> out;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const auto [x, y] = mask->PixelPosition(points[k], nullptr, {}, scale);
    if (mask->texture->GetPixel(x, y) != penny::LetterTracerDrawMask::kPaintColor)
      out.push_back("section " + std::to_string(sectionIndex) + " point " + std::to_string(k));
  }
  return out;
}

// A mask painted all over would pass any stroke test: some of it must still be clear.
bool SomeStillClear(const penny::LetterTracerDrawMask* mask) {
  if (!mask || !mask->texture) return false;
  const auto& pixels = mask->texture->pixels();
  return std::count(pixels.begin(), pixels.end(), penny::LetterTracerDrawMask::kClearColor) > 0;
}

// What the watcher saw of one finished glyph or word.
struct Finished {
  std::string name;
  std::vector<std::string> unpainted;
  bool someClear = true;
};

// The page's own documented sign of a finished glyph: no section left and its completion sequence
// started.
template <class Page>
bool IsFinished(const Page& page) {
  return !page.currentSection && !page.DragReady && !page._Tracecoroutine.IsEmpty();
}

// Finished or not; what the mask shows only when `inspect`, as it is dear to work out each frame.
std::optional<Finished> LetterPageFinished(engine::Runtime& runtime, bool inspect) {
  const penny::LetterTracer* page = runtime.FindFirstObjectOfType<penny::LetterTracer>();
  if (!page || !page->letter || !IsFinished(*page)) return std::nullopt;
  if (!inspect) return Finished{};
  Finished finished{std::string(1, page->letter->letter), {}, SomeStillClear(page->mask.get())};
  for (std::size_t s = 0; s < page->sections.size(); ++s) {
    const auto gaps = Unpainted(page->mask.get(), *page->sections[s], static_cast<int>(s), page->scale);
    finished.unpainted.insert(finished.unpainted.end(), gaps.begin(), gaps.end());
  }
  return finished;
}

std::optional<Finished> WordPageFinished(engine::Runtime& runtime, bool inspect) {
  const penny::WordTracer* page = runtime.FindFirstObjectOfType<penny::WordTracer>();
  if (!page || !page->word || !IsFinished(*page)) return std::nullopt;
  if (!inspect) return Finished{};
  Finished finished{page->word->Word, {}, !page->masks.empty()};
  for (const auto& mask : page->masks) finished.someClear = finished.someClear && SomeStillClear(mask.get());
  for (std::size_t s = 0; s < page->_sections.size(); ++s) {
    // Each built letter keeps its sections beside its own mask.
    const penny::LetterTracerSection& section = *page->_sections[s];
    engine::Transform* letter = section.transform()->parent();
    const auto* mask =
        letter ? letter->gameObject()->GetComponentInChildren<penny::LetterTracerDrawMask>() : nullptr;
    const auto gaps = Unpainted(mask, section, static_cast<int>(s), 1.0f);
    finished.unpainted.insert(finished.unpainted.end(), gaps.begin(), gaps.end());
  }
  return finished;
}

struct TracingPageCase {
  const char* what;
  const char* scene;
  int settingVal1;
  std::function<std::optional<Finished>(engine::Runtime&, bool inspect)> watch;
  std::string glyphs;  // every one of them must be finished, in any order
  int words;           // or this many different words
};
void PrintTo(const TracingPageCase& c, std::ostream* os) { *os << c.what; }

// Frames a glyph may take at most, stroke moves and the look at the finished glyph included.
constexpr int kFramesPerGlyph = 600;

class TracingPageE2e : public testing::TestWithParam<TracingPageCase> {};

TEST_P(TracingPageE2e, TheRobotFinishesEveryGlyphAndTheMaskShowsItsStrokes) {
  const TracingPageCase& c = GetParam();
  const int wanted = c.glyphs.empty() ? c.words : static_cast<int>(c.glyphs.size());
  TempFolder folder(testing::UnitTest::GetInstance()->current_test_info()->name());
  penny::GameSettings::settingVal1 = c.settingVal1;

  std::vector<Finished> finished;
  bool wasFinished = false;
  bool advertShown = false;
  int framesAfterLast = 0;
  float seconds = 0.0f;
  std::optional<float> adsEvery;
  std::set<std::string> scenes;
  std::vector<std::string> log;
  HeadlessHooks hooks;
  hooks.afterFrame = [&](engine::Runtime& runtime, int) {
    auto& platform = dynamic_cast<engine::HeadlessPlatform&>(runtime.platform());
    platform.SetQuiet(true);
    scenes.insert(runtime.scenes().activeSceneName());
    advertShown = advertShown || runtime.FindFirstObjectOfType<engine::HouseAdvertCard>() != nullptr;
    if (const auto* ads = runtime.FindFirstObjectOfType<penny::MeAdsManager>()) adsEvery = ads->AdsEvery;
    seconds += runtime.clock().deltaTime;
    const std::optional<Finished> now = c.watch(runtime, !wasFinished);
    if (now && !wasFinished) finished.push_back(*now);
    wasFinished = now.has_value();
    log = platform.logLines();
    // The robot looks once its finger has lifted, a few frames after the last one finished; it
    // taps "next" only later.
    if (static_cast<int>(finished.size()) >= wanted && ++framesAfterLast >= 5) runtime.platform().Quit();
  };
  const RunResult result = RunHeadless({.scene = c.scene,
                                        .headless = true,
                                        .frames = wanted * kFramesPerGlyph,
                                        .seed = 3u,
                                        .autoplay = true,
                                        .report = folder / "report.json"},
                                       hooks);
  ASSERT_EQ(result.exitCode, 0) << result.error;

  ASSERT_EQ(static_cast<int>(finished.size()), wanted);
  std::set<std::string> names;
  for (const Finished& f : finished) {
    names.insert(f.name);
    EXPECT_EQ(f.unpainted, std::vector<std::string>{}) << f.name;
    EXPECT_TRUE(f.someClear) << f.name << ": the mask is painted all over";
  }
  if (!c.glyphs.empty()) {
    std::set<std::string> expected;
    for (char g : c.glyphs) expected.insert(std::string(1, g));
    EXPECT_EQ(names, expected);
  } else {
    EXPECT_EQ(static_cast<int>(names.size()), c.words) << "a word came twice";
    for (const std::string& word : names) EXPECT_LE(word.size(), 6u) << word;
  }
  // It closed every advert by its button: following one would have left the page.
  EXPECT_EQ(scenes, std::set<std::string>{std::string(c.scene) + "_a"});
  EXPECT_EQ(log, std::vector<std::string>{});

  const auto report = ReadJson(folder / "report.json");
  ASSERT_TRUE(report.has_value());
  const nlohmann::json& autoplay = report->at("autoplay");
  EXPECT_EQ(autoplay.at("page"), c.scene);
  // Nothing given up: every glyph begun was finished, and the run stopped on the last one.
  EXPECT_EQ(autoplay.at("completed"), wanted);
  EXPECT_EQ(autoplay.at("attempted"), wanted);
  // "Next" comes every few seconds, and the page's advertising manager serves a card on one once
  // its interval has passed.
  if (adsEvery && seconds > *adsEvery + 10.0f) {
    EXPECT_TRUE(advertShown) << seconds << " s on the page and no house advert";
  }
}

const TracingPageCase kTracingPages[] = {
    {"capitals", "TraceLetters", 2, LetterPageFinished, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0},
    {"small letters", "TraceLetters", 0, LetterPageFinished, "abcdefghijklmnopqrstuvwxyz", 0},
    {"digits", "TraceDigits", 0, LetterPageFinished, "0123456789", 0},
    {"words in small letters", "TraceWords", 0, WordPageFinished, "", 5},
    {"words in capitals", "TraceWords", 2, WordPageFinished, "", 2},
};

INSTANTIATE_TEST_SUITE_P(Pages, TracingPageE2e, testing::ValuesIn(kTracingPages));

// The command line's own short run: pennypen --headless --scene TraceLetters --autoplay
// --frames N --report r.json.
TEST(TracingPageSmoke, AShortAutoplayRunReportsAFinishedLetter) {
  TempFolder folder("tracing_smoke");
  penny::GameSettings::settingVal1 = 2;
  const RunResult result = RunHeadless({.scene = "TraceLetters",
                                        .headless = true,
                                        .frames = 400,
                                        .autoplay = true,
                                        .report = folder / "r.json"});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto report = ReadJson(folder / "r.json");
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->at("scene"), "TraceLetters");
  EXPECT_EQ(report->at("autoplay").at("page"), "TraceLetters");
  EXPECT_GE(report->at("autoplay").at("completed"), 1);
  EXPECT_GE(report->at("autoplay").at("attempted"), report->at("autoplay").at("completed"));
}

}  // namespace
}  // namespace app
