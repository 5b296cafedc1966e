/*
 * Loads the shipped answer prefabs and the gallery scene with the app's own components and checks
 * them as a player meets them. Prefabs must load without a log line; in the gallery, touch targets
 * must be large enough, the tray arrows visible and unobstructed, and a tile dragged from the tray
 * must fill the current slot. The gallery tests run once for each screen size, and sizes are
 * compared in world units taken from collider bounds, sprite bounds and the camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/register_components.h"
#include "app/gallery_answer_pieces.h"
#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "arithmetic/register_components.h"
#include "engine/camera/camera.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "records/register_components.h"
#include "shell/register_components.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

// The shipped answer pieces, with every component the app registers.
class AnswerPieces {
 public:
  explicit AnswerPieces(glm::ivec2 screen = {1280, 720}) : runner(screen) {
    runner.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner.runtime().registry());
    app::AddPictureSources(runner.runtime());
  }
  engine::HeadlessRunner runner;
};

class AnswerPrefabLoads : public ::testing::TestWithParam<const char*> {};

TEST_P(AnswerPrefabLoads, LoadsWithoutALogLine) {
  // A new runner for each prefab, so the log lines at the end belong to this load alone.
  AnswerPieces pieces;
  engine::GameObject* root = nullptr;
  const engine::LoadResult loaded = pieces.runner.runtime().scenes().LoadPrefab(GetParam(), root);
  ASSERT_TRUE(loaded) << loaded.error;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, GetParam());
  EXPECT_EQ(pieces.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(AnswerPrefabs, AnswerPrefabLoads,
                         ::testing::Values("AnswerSlot", "AnswerSlotRow", "AnswerCard", "CardRow",
                                           "NumberTile", "SignTile", "NumberTray"));

struct Box {
  glm::vec2 min, max;
  glm::vec2 size() const { return max - min; }
};
Box BoxOf(const engine::Bounds& b) { return {glm::vec2(b.min()), glm::vec2(b.max())}; }
// The comparisons are strict, so boxes that only share an edge do not overlap: with one ending at
// x 1 and the other starting there, 1 < 1 is false.
bool Overlap(const Box& a, const Box& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class AnswerGallery : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  AnswerGallery() : pieces(GetParam()) {}
  void SetUp() override {
    ASSERT_TRUE(pieces.runner.LoadScene("AnswerGallery_a"));
    // Gives the page forty frames to build and settle before the tray and the row are looked up.
    pieces.runner.Step(40);
    tray = pieces.runner.runtime().FindFirstObjectOfType<DraggableLettersSlider>();
    row = pieces.runner.runtime().FindFirstObjectOfType<LetterSlotsManager>();
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(row, nullptr);
  }
  Box ColliderOf(const std::string& path) {
    engine::GameObject* o = pieces.runner.Find(path);
    // A path that finds nothing gives a box of size zero, which fails the size checks without a
    // crash. An object that is found is expected to carry a collider.
    return o ? BoxOf(o->GetComponent<engine::Collider2D>()->bounds()) : Box{};
  }
  Box View() {
    const engine::Camera* camera = engine::Camera::main();
    // orthographicSize is half the height of the view, and the aspect ratio stretches it to half
    // the width. A size of 5 would show 8.89 units to each side at 1920 by 1080, but only 6.67 at
    // 1024 by 768.
    const glm::vec2 half(camera->orthographicSize * camera->aspect(), camera->orthographicSize);
    const glm::vec2 eye(camera->transform()->position());
    return {eye - half, eye + half};
  }

  AnswerPieces pieces;
  DraggableLettersSlider* tray = nullptr;
  LetterSlotsManager* row = nullptr;
};

TEST_P(AnswerGallery, EveryTargetIsAtLeastAsLargeAsTheChromeButtons) {
  const glm::vec2 chrome = ColliderOf("PageChrome/Next").size();
  // Without this guard a missing Next button would measure zero and every target would pass.
  ASSERT_GT(chrome.x, 1.0f);
  std::vector<std::pair<std::string, Box>> targets;
  for (DraggableLetter* tile : pieces.runner.runtime().FindObjectsOfType<DraggableLetter>())
    targets.emplace_back(tile->gameObject()->Path(), BoxOf(tile->_collider->bounds()));
  for (LetterSlot* slot : pieces.runner.runtime().FindObjectsOfType<LetterSlot>())
    targets.emplace_back(slot->gameObject()->Path(), BoxOf(slot->_collider2D->bounds()));
  targets.emplace_back("Left", ColliderOf("NumberTray/Left"));
  targets.emplace_back("Right", ColliderOf("NumberTray/Right"));
  // Makes sure that the searches found the tiles and slots, as an empty list would pass the loop
  // unchecked.
  ASSERT_GT(targets.size(), 20u);
  for (const auto& [name, box] : targets) {
    EXPECT_GE(box.size().x, chrome.x - 1e-3f) << name;
    EXPECT_GE(box.size().y, chrome.y - 1e-3f) << name;
  }
}

TEST_P(AnswerGallery, TheTrayArrowsSitInsideTheScreenClearOfTheChrome) {
  const Box view = View();
  for (const char* arrow : {"NumberTray/Left", "NumberTray/Right"}) {
    // Measures what is drawn, not the touch area, since the question is whether the arrow can be
    // seen whole and apart from the buttons.
    const Box b = BoxOf(pieces.runner.Get<engine::SpriteRenderer>(arrow)->bounds());
    EXPECT_GE(b.min.x, view.min.x) << arrow;
    EXPECT_LE(b.max.x, view.max.x) << arrow;
    for (const char* button :
         {"PageChrome/Previous", "PageChrome/Next", "PageChrome/Home", "PageChrome/Replay"})
      EXPECT_FALSE(Overlap(b, BoxOf(pieces.runner.Get<engine::SpriteRenderer>(button)->bounds())))
          << arrow << " and " << button;
  }
  // A tile slid under an arrow's end cap cannot be pressed there.
  const glm::vec2 edge(View().max.x - 0.2f, tray->transform()->position().y);
  // The point lies 0.2 inside the right edge at the height of the tray. Something must be hit
  // there, and it must not be a tile: the end cap has to win over whatever lies beneath it.
  engine::Collider2D* hit = pieces.runner.runtime().physics().OverlapPoint(edge);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetComponent<DraggableLetter>(), nullptr);
}

TEST_P(AnswerGallery, AChildPullsACopyOutOfTheTrayAndDropsItInTheCurrentSlot) {
  LetterSlot* current = row->slots.at(row->current_index);
  // The slot is made to want a 9, so the tile to look for is known whatever the scene asks for.
  current->NumberValue = 9;
  DraggableLetter* nine = nullptr;
  for (DraggableLetter* tile : tray->GetComponentsInChildren<DraggableLetter>())
    if (tile->NumberValue == 9) nine = tile;
  ASSERT_NE(nine, nullptr);
  int filled = 0;
  // Stands in for the page's own answer to a filled slot: it shows the digit and counts the calls,
  // so a drop that reports twice is caught below.
  row->OnActivateNextSlot.Add(
      std::function<void(int, int, DraggableLetter*)>([&](int, int, DraggableLetter*) {
        current->GenerateDigit();
        ++filled;
      }));
  glm::vec2 finger(nine->transform()->position());
  pieces.runner.TouchDownAt(finger);
  pieces.runner.Step();
  const glm::vec2 target = glm::vec2(current->transform()->position());
  for (int i = 1; i <= 10; ++i) {
    finger.y += 0.25f;
    // The first two moves go straight up, to draw the tile out of the tray. From the third on,
    // each adds 0.25 and then halves the distance left, so x closes in on the slot while y settles
    // about 0.25 above it, close to the final point at 0.3.
    if (i > 2) finger += (target - finger) * 0.5f;
    pieces.runner.TouchMoveAt(finger);
    pieces.runner.Step();
  }
  pieces.runner.TouchMoveAt(target + glm::vec2(0.0f, 0.3f));
  pieces.runner.Step();
  pieces.runner.TouchUpAt(target + glm::vec2(0.0f, 0.3f));
  pieces.runner.Step(2);
  EXPECT_EQ(filled, 1);
  ASSERT_NE(current->GetSprite(), nullptr);
  EXPECT_EQ(current->GetSprite()->name, "glyphs/tile/fill/9");
  // All 19 tiles are still in the tray: the drag took a copy and left the original in place.
  EXPECT_EQ(tray->GetComponentsInChildren<DraggableLetter>().size(), 19u);
}

// One wide screen, 16 to 9, and one narrower, 4 to 3, where the view has less room at the sides.
INSTANTIATE_TEST_SUITE_P(Screens, AnswerGallery,
                         ::testing::Values(glm::ivec2(1920, 1080), glm::ivec2(1024, 768)));

}  // namespace
}  // namespace penny
