/*
 * Loads the shipped number prefabs by name into a headless runtime and checks them both through
 * component state and through what lands in an offscreen picture. NumbersBoard owns the runtime,
 * camera and render target, and each test makes its own board. A test places prefabs, steps a
 * frame, calls Initialize on the displays and steps again before it reads anything. The
 * subtraction style is a static setting shared by the whole process, so the board puts it back
 * when it goes. Every test ends by demanding an empty log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/numbers/fixed_number_subtract_borrow.h"
#include "arithmetic/numbers/number_sprite_generator.h"
#include "arithmetic/register_components.h"
#include "engine/assets/sprite_assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "records/digits.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "shell/sound/sound_effects.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/register_components.h"

namespace penny::testing {
namespace {

// The shipped display prefabs with the shipped digit table and counting pictures, drawn into an
// offscreen target. With PENNY_NUMBERS_SHOTS=DIR set the pictures are also saved there for review.
class NumbersBoard {
 public:
  // The component types and the glyph source are registered before the first Place, so prefabs
  // load with them already known. The camera sits at z -10, facing the plane at z 0 where
  // everything is placed. The two prefabs placed last must stay: CountingBoard looks up a
  // SpritesList before it adds anything of its own.
  explicit NumbersBoard(glm::ivec2 screen = {1920, 1080}) : runner(screen), screen_(screen) {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runtime().registry());
    RegisterRecordsComponents(runtime().registry());
    RegisterTracingComponents(runtime().registry());
    RegisterArithmeticComponents(runtime().registry());
    AddGlyphSpriteSource(runtime());
    engine::GameObject* camera = runtime().CreateGameObject("Main Camera");
    camera->transform()->localPosition = {0, 0, -10};
    camera->AddComponent<engine::Camera>()->backgroundColor = {0.56f, 0.83f, 1.0f, 1.0f};
    Place("SkyBackdrop", {0, 0, 0});
    Place("Letters", {0, 0, 0});
  }
  // The default initialiser of style_ reads the setting before the constructor body runs, hence
  // before a test's Build can change it.
  ~NumbersBoard() { GameSettings::SubstractionsStyle = style_; }

  engine::Runtime& runtime() { return runner.runtime(); }

  // A prefab that can't be loaded records a failure and gives null. EXPECT is used because ASSERT
  // can only stand in a function returning void. An empty name keeps the name the object came
  // with.
  engine::GameObject* Place(const std::string& prefab, glm::vec3 position, const std::string& name = "") {
    engine::GameObject* object = engine::Instantiate(runtime().scenes().LoadPrefab(prefab));
    EXPECT_NE(object, nullptr) << prefab;
    if (object == nullptr) return nullptr;
    object->transform()->localPosition = position;
    if (!name.empty()) object->name = name;
    return object;
  }
  // Only stores the number; the tests step a frame and then call Initialize themselves. Returns
  // null when the prefab is missing or has no FixedNumber.
  FixedNumber* Display(const std::string& prefab, glm::vec3 position, int number) {
    engine::GameObject* object = Place(prefab, position);
    auto* display = object ? object->GetComponent<FixedNumber>() : nullptr;
    if (display) display->number = number;
    return display;
  }

  // The target is made on first use and kept, so tests that never look at pixels don't pay for it.
  // Each call draws the current state again into the same target, so a returned reference shows
  // the latest picture and lives as long as the board.
  engine::OffscreenTarget& Render() {
    if (!target_) {
      target_ = std::make_unique<engine::OffscreenTarget>(screen_);
      renderer_ = std::make_unique<engine::SceneRenderer>(target_->renderer());
    }
    renderer_->Render(runtime(), screen_);
    return *target_;
  }
  // Saved only when asked for, as review pictures.
  void Shot(const std::string& name) {
    // Without the variable this returns before rendering, so an ordinary run does no extra drawing
    // here.
    const char* dir = std::getenv("PENNY_NUMBERS_SHOTS");
    if (dir == nullptr) return;
    std::filesystem::create_directories(dir);
    std::string error;
    // The screen size keeps the parameterised runs from overwriting each other, as in
    // subtraction_glowing_1920x1080.png.
    const std::string path = std::string(dir) + "/" + name + "_" + std::to_string(screen_.x) + "x" +
                             std::to_string(screen_.y) + ".png";
    EXPECT_TRUE(Render().SavePNG(path, error)) << error;
  }
  glm::vec2 ScreenOf(glm::vec3 world) const { return runner.ToScreen(glm::vec2(world)); }

  engine::HeadlessRunner runner;

 private:
  glm::ivec2 screen_;
  std::int32_t style_ = GameSettings::SubstractionsStyle;
  // Declared before renderer_, which is built on this target's renderer; members are destroyed in
  // reverse order, so renderer_ goes first.
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
};

class ShippedNumbersPrefab : public ::testing::TestWithParam<const char*> {};

// Prefabs without a FixedNumber, such as a sign or a rule, skip the Initialize branch and are only
// stepped and drawn. The others get the number 8 and the first counting picture, so the list must
// not be empty.
TEST_P(ShippedNumbersPrefab, LoadsAndDrawsWithoutALogLine) {
  NumbersBoard board;
  engine::GameObject* object = board.Place(GetParam(), {0, 0, 0});
  ASSERT_NE(object, nullptr);
  if (auto* display = object->GetComponent<FixedNumber>()) {
    display->number = 8;
    display->Initialize(board.runtime().FindFirstObjectOfType<SpritesList>()->sprites[0]);
  }
  board.runner.Step(15);
  board.Render();
  // Comparing whole vectors rather than sizes makes a failure print the offending lines.
  EXPECT_EQ(board.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(NumbersPrefabs, ShippedNumbersPrefab,
                         ::testing::Values("OperandDisplay", "CountingDisplay", "MinuendDigit",
                                           "OperatorSign", "ColumnRule"));

// 503 - 128 laid out as the subtraction scenes lay it out: three minuend digits with both aids,
// three subtrahend digits, the sign and the rule.
class SubtractionBoard : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  // Columns count from the units: index 0 is the rightmost, at x 1.9, then 0 and -1.9. That is why
  // 503 is written {3, 0, 5} and 128 is written {8, 2, 1}.
  void Build(NumbersBoard& board, int style) {
    GameSettings::SubstractionsStyle = style;
    row = board.runtime().CreateGameObject("Slots")->AddComponent<LetterSlotsManager>();
    const int minuend[] = {3, 0, 5}, subtrahend[] = {8, 2, 1};
    for (int c = 0; c < 3; ++c) {
      const float x = 1.9f - 1.9f * static_cast<float>(c);
      top[c] = board.Display("MinuendDigit", {x, 1.3f, 0}, minuend[c]);
      bottom[c] = board.Display("OperandDisplay", {x, -0.8f, 0}, subtrahend[c]);
    }
    // A second loop, because a column links to columns on its left, which don't exist until the
    // first loop is done. Column 0 gets top[1] and top[2] as neighbours, column 1 gets top[2]
    // alone, and column 2 has nobody to borrow from. Both aids are wired whatever the style.
    for (int c = 0; c < 3; ++c) {
      auto* neighbour = top[c]->GetComponent<FixedNumberSubtractBorrowNeighbour>();
      auto* diagonal = top[c]->GetComponent<FixedNumberSubtractBorrowDiagonal>();
      neighbour->Slot = diagonal->Slot = c;
      neighbour->BorrowDiag_Bottom = diagonal->BorrowDiag_Bottom = bottom[c];
      if (c < 2) {
        neighbour->BorrowDiag_Neighbor1 = diagonal->BorrowDiag_Neighbor = top[c + 1];
        diagonal->BorrowDiag_NeighborDiag = bottom[c + 1];
      }
      if (c < 1) neighbour->BorrowDiag_Neighbor2 = top[c + 2];
    }
    board.Place("OperatorSign", {-3.7f, -0.8f, 0})->GetComponent<engine::SpriteRenderer>()->sprite =
        board.runtime().Service<engine::SpriteAssets>().Get("glyphs/tile/fill/-");
    board.Place("ColumnRule", {-0.9f, -2.05f, 0})->GetComponent<engine::SpriteRenderer>()->size = {6.6f,
                                                                                                   0.24f};
    // The links are complete before this first frame, and Initialize comes after it; the next step
    // lets the drawn digits settle in before a test looks.
    board.runner.Step();
    for (FixedNumber* display : {top[0], top[1], top[2], bottom[0], bottom[1], bottom[2]})
      display->Initialize();
    board.runner.Step();
  }

  // Press and release fall in separate frames, so code that reads touches once a frame sees both.
  void Tap(NumbersBoard& board, int column) {
    // Where a finger would go: the middle of the digit's touch box.
    const glm::vec3 at = top[column]->GetComponent<engine::Collider2D>()->bounds().center;
    board.runner.TouchDown(board.ScreenOf(at));
    board.runner.Step();
    board.runner.TouchUp(board.ScreenOf(at));
    board.runner.Step();
  }

  // Whether pure red is drawn within `radius` world units of a point.
  static bool RedNear(NumbersBoard& board, glm::vec3 world, float radius) {
    // Rendering on each call means the answer reflects the state right now, not an earlier
    // picture.
    engine::OffscreenTarget& target = board.Render();
    // The area is a square of side twice the radius: with a camera of size 5 and a height of 1080,
    // one unit is 108 pixels, so a radius of 0.3 scans about 65 by 65. The loops need low to be
    // below high on both axes, otherwise they run zero times and report no red.
    const glm::vec2 low = board.ScreenOf(world - glm::vec3(radius, radius, 0));
    const glm::vec2 high = board.ScreenOf(world + glm::vec3(radius, radius, 0));
    for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y)
      for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) {
        const engine::Color32 c = target.PixelAt(x, y);
        // The margins admit red slightly blended at its edges. The camera's background, about
        // (143, 212, 255), fails all three tests.
        if (c.r > 200 && c.g < 60 && c.b < 60) return true;
      }
    return false;
  }

  // Set by Build and owned by the board's runtime, so they are valid only while that test's board
  // lives.
  LetterSlotsManager* row = nullptr;
  FixedNumber* top[3] = {};
  FixedNumber* bottom[3] = {};
};

// 3 is less than 8, and the 0 beside it has nothing to lend, so the loan comes from the 5: 503
// becomes 4 hundreds, 9 tens and 13 units. The columns then give 13 - 8 = 5, 9 - 2 = 7 and 4 - 1 =
// 3.
TEST_P(SubtractionBoard, NeighbourStyleMarksTheBorrowAcrossTheZero) {
  NumbersBoard board(GetParam());
  engine::GameObject* sounds = board.runtime().CreateGameObject("SoundEffects");
  sounds->AddComponent<engine::AudioSource>();
  auto* effects = sounds->AddComponent<SoundEffects>();
  effects->Correct = board.runtime().Service<engine::AudioClips>().Get("audio/fx/chime.ogg");
  Build(board, 0);
  board.runner.Step(4);
  ASSERT_TRUE(top[0]->IsGlowRunning());
  board.Shot("subtraction_glowing");
  Tap(board, 0);
  board.runner.Step();
  EXPECT_TRUE(top[0]->GetComponent<FixedNumberSubtractBorrowNeighbour>()->borrowed);
  EXPECT_EQ(top[1]->realNumber, 9);
  EXPECT_EQ(top[2]->realNumber, 4);
  // The red 9 is drawn where the 0 was, the ten left of the 3 and the minus one by the 5; the
  // subtrahend stays as it was.
  EXPECT_TRUE(RedNear(board, top[1]->transform()->position(), 0.3f));
  EXPECT_TRUE(RedNear(board, top[0]->transform()->position() + glm::vec3(-0.75f, 0.45f, 0), 0.15f));
  EXPECT_TRUE(RedNear(board, top[2]->transform()->position() + glm::vec3(0.77f, 0.95f, 0), 0.2f));
  // This wide square reaches up to y 0.2, well under the top digits' centres at 1.3.
  for (FixedNumber* digit : bottom) EXPECT_FALSE(RedNear(board, digit->transform()->position(), 1.0f));
  board.Shot("subtraction_neighbour");
  // The borrow chimes softly, once.
  board.runner.Step(5);
  const auto& plays = board.runtime().Service<engine::Audio>().recorder().plays();
  // Asserted, since the next lines read the first entry.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].request.clip, effects->Correct);
  EXPECT_FLOAT_EQ(plays[0].request.volume, 0.3f * GameSettings::EffectsVolume);
  EXPECT_EQ(board.runner.platform().logLines(), std::vector<std::string>{});
}

// Here the debt is added below instead of taken above: 13 - 8 = 5, then 10 - (2 + 1) = 7, then 5 -
// (1 + 1) = 3. The last column needs no loan, as 5 is not less than 2, so it must not glow.
TEST_P(SubtractionBoard, DiagonalStyleMarksTheSubtrahendOfTheNextColumn) {
  NumbersBoard board(GetParam());
  Build(board, 1);
  Tap(board, 0);
  // No answer is dropped in this test, so the row is moved to the next column by hand.
  row->current_index = 1;
  board.runner.Step(3);
  ASSERT_TRUE(top[1]->IsGlowRunning()) << "0 < 2 + 1";
  Tap(board, 1);
  row->current_index = 2;
  board.runner.Step();
  EXPECT_EQ(bottom[1]->realNumber, 3);
  EXPECT_EQ(bottom[2]->realNumber, 2);
  EXPECT_FALSE(top[2]->IsGlowRunning());
  // Plus ones by the 2 and the 1 below; the minuend's 0 stays navy, with its ten.
  EXPECT_TRUE(RedNear(board, bottom[1]->transform()->position() + glm::vec3(0.77f, 0.95f, 0), 0.2f));
  EXPECT_TRUE(RedNear(board, bottom[2]->transform()->position() + glm::vec3(0.77f, 0.95f, 0), 0.2f));
  // The ten's mark stands up and to the left of its digit, outside this small square.
  EXPECT_FALSE(RedNear(board, top[1]->transform()->position(), 0.3f));
  board.Shot("subtraction_diagonal");
  EXPECT_EQ(board.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, SubtractionBoard,
                         ::testing::Values(glm::ivec2(1920, 1080), glm::ivec2(1024, 768)),
                         [](const auto& info) {
                           // Test names may not contain spaces or punctuation, so a size is
                           // spelled like 1920x1080.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

class WholeOperands : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(WholeOperands, TwoDigitsStandApartAndTheSignsMatchThem) {
  NumbersBoard board(GetParam());
  FixedNumber* first = board.Display("OperandDisplay", {-3.2f, 0.5f, 0}, 88);
  FixedNumber* second = board.Display("OperandDisplay", {0.6f, 0.5f, 0}, 40);
  board.Place("OperatorSign", {-1.3f, 0.5f, 0});
  auto* equals = board.Place("OperatorSign", {2.5f, 0.5f, 0})->GetComponent<engine::SpriteRenderer>();
  equals->sprite = board.runtime().Service<engine::SpriteAssets>().Get("glyphs/tile/fill/=");
  board.runner.Step();
  first->Initialize();
  second->Initialize();
  board.runner.Step();
  for (FixedNumber* display : {first, second}) {
    // Digits are created from the units up, so child 0 is the right-hand one: for 40 it is the 0.
    const auto& digits = display->DigitsParents->gameObject()->children();
    ASSERT_EQ(digits.size(), 2u);
    // The glyph pictures are squares with the ink centred: the ink of an 8 is about 0.56 of one.
    const engine::Bounds units = digits[0]->GetComponent<engine::SpriteRenderer>()->bounds();
    const engine::Bounds tens = digits[1]->GetComponent<engine::SpriteRenderer>()->bounds();
    const float ink = 0.56f * units.size().x;
    // For a picture 2 units wide the ink is 1.12, so the centres must be more than 1.22 and less
    // than 2.24 apart.
    EXPECT_GT(units.center.x - tens.center.x, ink + 0.1f) << "digits of " << display->number << " touch";
    EXPECT_LT(units.center.x - tens.center.x, 2.0f * ink) << "digits of " << display->number << " fall apart";
  }
  board.Shot("whole_operands");
  EXPECT_EQ(board.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeOperands,
                         ::testing::Values(glm::ivec2(1920, 1080), glm::ivec2(1024, 768)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

class CountingBoard : public ::testing::TestWithParam<glm::ivec2> {};

// The second display uses pictures[1], so the shipped list needs at least two entries.
TEST_P(CountingBoard, PicturesAreCrispAtScreenSize) {
  NumbersBoard board(GetParam());
  const auto& pictures = board.runtime().FindFirstObjectOfType<SpritesList>()->sprites;
  FixedNumber* left = board.Display("CountingDisplay", {-3.3f, -1.4f, 0}, 7);
  FixedNumber* right = board.Display("CountingDisplay", {3.3f, -1.4f, 0}, 10);
  board.Place("OperatorSign", {0.0f, 0.95f, 0});
  board.runner.Step();
  left->Initialize(pictures[0]);
  right->Initialize(pictures[1]);
  board.runner.Step(20);
  ASSERT_EQ(left->SpritesParents->gameObject()->children().size(), 7u);
  ASSERT_EQ(right->SpritesParents->gameObject()->children().size(), 10u);

  // Pictures are rasterised for the screen when first drawn: each then has at least a texel for
  // every screen pixel it covers.
  board.Render();
  // An orthographic camera shows twice its size in height: at size 5 that is 108 pixels per unit
  // on a 1080-high screen and 76.8 on a 768-high one.
  const float pixelsPerUnit =
      static_cast<float>(GetParam().y) / (2.0f * engine::Camera::main()->orthographicSize);
  for (engine::GameObject* picture : right->SpritesParents->gameObject()->children()) {
    const auto* renderer = picture->GetComponent<engine::SpriteRenderer>();
    const float drawn = renderer->bounds().size().x * pixelsPerUnit;
    // A texture narrower than the drawn width would be stretched and look blurred.
    EXPECT_GE(static_cast<float>(renderer->sprite->texture->width()), drawn);
  }
  board.Shot("counting");
  EXPECT_EQ(board.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, CountingBoard,
                         ::testing::Values(glm::ivec2(1920, 1080), glm::ivec2(1024, 768)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace penny::testing
