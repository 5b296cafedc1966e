/*
 * Checks a bar whose sliced sprite widens as steps are counted, from a minimum to a maximum width.
 * Each redraw sets the width to WidthMin + (WidthMax - WidthMin) * Progress / TotalProgress, and
 * FillPosition reports the world position of the growing end. The first frame runs Start, which
 * sets the count back to zero, so the tests step the runner before adding progress. After that the
 * calls act at once, without further frames.
 */
#include "tracing/pages/letter_tracer_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/render/sprite_renderer.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

// The bar and its sprite sit on separate objects, with the sprite as the child, so positions must
// come from the sprite's transform and not from the bar's own.
class LetterTracerProgressTest : public ::testing::Test {
 protected:
  LetterTracerProgressTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
    engine::Runtime& rt = runner.runtime();
    engine::GameObject* page = rt.CreateGameObject("Bar");
    engine::GameObject* fill = rt.CreateGameObject("Fill", page->transform());
    fill->transform()->SetPosition({2.0f, 1.0f, 0.0f});
    // An x scale of 2 separates local width from world length: a width of 0.75 reaches 1.5 units
    // from the start.
    fill->transform()->localScale = {2.0f, 1.0f, 1.0f};
    sprite = fill->AddComponent<engine::SpriteRenderer>();
    sprite->drawMode = engine::SpriteDrawMode::Sliced;
    // The width of 0.7 matches no expected result, so a redraw that did not happen would show. The
    // height of 0.3 must come through redraws unchanged.
    sprite->size = {0.7f, 0.3f};
    bar = page->AddComponent<LetterTracerProgress>();
    bar->ProgressSprite = sprite;
    bar->TotalProgress = 4;
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  engine::SpriteRenderer* sprite = nullptr;
  LetterTracerProgress* bar = nullptr;
};

TEST_F(LetterTracerProgressTest, StartEmptiesTheBar) {
  // Set before the first frame to show that Start discards a count already present.
  bar->Progress = 3;
  runner.Step();
  EXPECT_EQ(bar->Progress, 0);
  EXPECT_FLOAT_EQ(sprite->size.x, 0.0f);
  EXPECT_FLOAT_EQ(sprite->size.y, 0.3f);
  EXPECT_EQ(bar->FillPosition(), glm::vec3(2.0f, 1.0f, 0.0f));
}

// The count stops at the total, and the width follows it even when the range runs backwards.
TEST_F(LetterTracerProgressTest, EachStepGrowsTheBarUpToTheTotal) {
  struct Case {
    float widthMin, widthMax;
    int total, adds;
    float width;
    int progress;
  };
  // Half of the way from 0.5 to 2.5 is 1.5. Six steps of four stay at 4 and width 1. With the
  // minimum above the maximum the bar shrinks: 1 - 1 * 2 / 5 = 0.6.
  const Case cases[] = {
      {0.0f, 1.0f, 4, 3, 0.75f, 3}, {0.0f, 1.0f, 4, 4, 1.0f, 4}, {0.0f, 1.0f, 4, 6, 1.0f, 4},
      {0.5f, 2.5f, 2, 1, 1.5f, 1},  {0.5f, 2.5f, 1, 0, 0.5f, 0}, {1.0f, 0.0f, 5, 2, 0.6f, 2},
  };
  // Start must be over before the loop, as it would wipe the count of whichever case it ran after.
  runner.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.widthMin << ".." << c.widthMax << " of " << c.total << ", " << c.adds
                                    << " steps");
    bar->WidthMin = c.widthMin;
    bar->WidthMax = c.widthMax;
    bar->SetTotalProgress(c.total);
    // Must follow the new limits and total, because it redraws with them. In the case with no
    // added steps this is the only redraw, and it gives the 0.5 expected.
    bar->Reset();
    for (int i = 0; i < c.adds; ++i) bar->AddProgress();
    EXPECT_EQ(bar->Progress, c.progress);
    EXPECT_NEAR(sprite->size.x, c.width, 1e-5f);
    EXPECT_FLOAT_EQ(sprite->size.y, 0.3f);
    // The growing end, in world units along the bar's own x scale.
    const glm::vec3 fill = bar->FillPosition();
    EXPECT_NEAR(fill.x, 2.0f + 2.0f * c.width, 1e-5f);
    EXPECT_FLOAT_EQ(fill.y, 1.0f);
  }
}

// Changing the total leaves the drawn width alone until a redraw: one step of four stays at 0.25,
// and becomes 0.5 once UpdateProgress counts it as one of two.
TEST_F(LetterTracerProgressTest, NewTotalWaitsForTheNextRedraw) {
  runner.Step();
  bar->AddProgress();
  ASSERT_NEAR(sprite->size.x, 0.25f, 1e-6f);
  bar->SetTotalProgress(2);
  EXPECT_NEAR(sprite->size.x, 0.25f, 1e-6f);
  bar->UpdateProgress();
  EXPECT_NEAR(sprite->size.x, 0.5f, 1e-6f);
}

// Dividing by a total of zero would give a width that is not a number and spread into
// FillPosition, so the bar must stay at WidthMin and log the reason.
TEST_F(LetterTracerProgressTest, ZeroTotalKeepsTheBarAtItsMinimumAndSaysSo) {
  bar->WidthMin = 0.2f;
  bar->TotalProgress = 0;
  runner.Step();
  bar->AddProgress();
  EXPECT_EQ(bar->Progress, 0);
  EXPECT_FLOAT_EQ(sprite->size.x, 0.2f);
  EXPECT_FALSE(std::isnan(bar->FillPosition().x));
  bool logged = false;
  for (const std::string& line : runner.platform().logLines())
    logged =
        logged || (line.find("Bar") != std::string::npos && line.find("TotalProgress") != std::string::npos);
  EXPECT_TRUE(logged);
}

std::string WriteProgressScene(const std::string& name, const nlohmann::json& scene) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("penny_progress_test_" + std::to_string(::getpid())) / "scenes";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / (name + ".json")) << scene.dump(2);
  return dir.parent_path().string();
}

TEST(LetterTracerProgressScene, ReadsItsFieldsFromAScene) {
  // The bar refers to its own object here, so one object can carry both the sprite and the
  // progress component.
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Bar", "components": [
      {"type": "SpriteRenderer", "drawMode": "Sliced", "size": [1, 0.25]},
      {"type": "LetterTracerProgress", "ProgressSprite": "Bar", "WidthMin": 0.5, "WidthMax": 3,
       "TotalProgress": 5, "Progress": 2}]}]})");
  engine::HeadlessRunner runner{{1280, 720}, WriteProgressScene("Progress_a", scene)};
  runner.platform().SetQuiet(true);
  // Done before the load, since the scene names its components by the types registered here.
  RegisterTracingComponents(runner.runtime().registry());
  const engine::LoadResult loaded = runner.LoadScene("Progress_a");
  // Cleaned up ahead of the assertion so that a failed load does not leave the directory behind.
  std::filesystem::remove_all(runner.runtime().contentDir());  // read in full by now
  ASSERT_TRUE(loaded) << loaded.error;
  auto* bar = runner.Get<LetterTracerProgress>("Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ProgressSprite.get(), runner.Get<engine::SpriteRenderer>("Bar"));
  EXPECT_EQ(bar->WidthMin, 0.5f);
  EXPECT_EQ(bar->WidthMax, 3.0f);
  EXPECT_EQ(bar->TotalProgress, 5);
  // The runner has not been stepped, so Start has not yet put the count back to zero.
  EXPECT_EQ(bar->Progress, 2);
}

}  // namespace
}  // namespace penny
