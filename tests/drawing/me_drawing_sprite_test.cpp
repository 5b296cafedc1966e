/*
 * Checks the drawing canvas at two levels: the painting calls made directly on its texture, and
 * whole gestures sent as touches through the runner. The direct tests count red pixels on a white
 * canvas and compare them with numbers worked out by hand, clearing between cases so that counts
 * do not add up. The gesture tests set drawingMode and brushSize first, then touch, step a frame
 * and read the pixels. The undo tests keep copies of the picture after each change and walk back
 * through them.
 */
#include <algorithm>
#include <set>
#include <utility>

#include "tests/drawing/drawing_fixture.h"

namespace penny {
namespace {

using engine::Color32;

class CanvasTest : public DrawingFixture {};

TEST_F(CanvasTest, StartsWhiteOverItsOwnTextureOfTheSpritesSize) {
  MakeCanvas();
  ASSERT_NE(canvas->texture, nullptr);
  EXPECT_EQ(canvas->texture->width(), kWidth);
  EXPECT_EQ(canvas->texture->height(), kHeight);
  EXPECT_EQ(CountOf(kWhite), kWidth * kHeight);
  // The renderer has to show the sprite the canvas paints on, or strokes would not be seen.
  EXPECT_EQ(canvas->spriteRenderer->sprite, canvas->sprite);
  // Starting white is not a change that can be undone.
  EXPECT_EQ(canvas->UndoCount(), 0);
}

TEST_F(CanvasTest, BrushDiscsPaintTheirPixelCount) {
  MakeCanvas();
  // A pixel belongs to the disc when dx * dx + dy * dy is at most the radius squared. Radius 2
  // takes the centre, 4 neighbours at distance 1, 4 diagonal ones and 4 at distance 2, which makes
  // 13.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 5}, {2, 13}, {3, 29}};
  for (const auto& [radius, pixels] : cases) {
    canvas->ClearTexture(*canvas->texture, kWhite);
    EXPECT_TRUE(canvas->DrawBrush(20, 20, glm::vec4(1, 0, 0, 1), *canvas->texture, radius));
    EXPECT_EQ(CountOf(kRed), pixels) << "radius " << radius;
  }
  // The plus sign of radius 1.
  canvas->ClearTexture(*canvas->texture, kWhite);
  canvas->DrawBrush(10, 10, glm::vec4(1, 0, 0, 1), *canvas->texture, 1);
  for (const glm::ivec2 p :
       {glm::ivec2(10, 10), glm::ivec2(9, 10), glm::ivec2(11, 10), glm::ivec2(10, 9), glm::ivec2(10, 11)})
    EXPECT_EQ(Pixel(p.x, p.y), kRed);
}

TEST_F(CanvasTest, DiscsOffTheCanvasAreClipped) {
  MakeCanvas();
  // The quarter of a radius-2 disc left at the corner, and nothing wraps round.
  canvas->DrawBrush(0, 0, glm::vec4(1, 0, 0, 1), *canvas->texture, 2);
  // Left of the disc are (0, 0), (1, 0), (2, 0), (0, 1), (0, 2) and (1, 1).
  EXPECT_EQ(CountOf(kRed), 6);
  // The centre is one past the last column and row. The corner pixel is one step away on each
  // axis, 1 + 1 = 2, within the radius squared of 4; its neighbours are at 1 + 4 = 5 and stay out,
  // so the count grows by one.
  canvas->DrawBrush(kWidth, kHeight, glm::vec4(1, 0, 0, 1), *canvas->texture, 2);
  EXPECT_EQ(CountOf(kRed), 7);
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), kRed);
  // One coordinate is far off while the other lies on the canvas, so neither axis may be left
  // unclipped.
  canvas->DrawBrush(-1000000, 5, glm::vec4(1, 0, 0, 1), *canvas->texture, 3);
  canvas->DrawBrush(5, 1 << 30, glm::vec4(1, 0, 0, 1), *canvas->texture, 3);
  EXPECT_EQ(CountOf(kRed), 7);
}

TEST_F(CanvasTest, LineIsADiscAtEveryStepOfItsMajorAxis) {
  MakeCanvas();
  // From (0, 0) to (4, 2) the exact heights at x 1 and x 3 are 0.5 and 1.5, and both go to the
  // lower row. The reversed line must settle these ties the same way to paint the same set.
  const std::set<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
  // Both ways round, and steep.
  const struct {
    glm::ivec4 ends;
    bool swapped;
  } cases[] = {{{0, 0, 4, 2}, false}, {{4, 2, 0, 0}, false}, {{0, 0, 2, 4}, true}};
  // The steep case is the first line with x and y exchanged; swapped exchanges them back, so one
  // expected set serves all three.
  for (const auto& c : cases) {
    canvas->ClearTexture(*canvas->texture, kWhite);
    canvas->DrawBrushLine(c.ends.x, c.ends.y, c.ends.z, c.ends.w, glm::vec4(1, 0, 0, 1), *canvas->texture, 0);
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Pixel(x, y) == kRed) painted.insert(c.swapped ? std::pair(y, x) : std::pair(x, y));
    EXPECT_EQ(painted, expected);
  }
  canvas->ClearTexture(*canvas->texture, kWhite);
  // A line of no length still paints one disc, 5 pixels at radius 1.
  canvas->DrawBrushLine(7, 7, 7, 7, glm::vec4(1, 0, 0, 1), *canvas->texture, 1);
  EXPECT_EQ(CountOf(kRed), 5);
}

TEST_F(CanvasTest, CircleNeedsTwoPixelsEachWay) {
  MakeCanvas();
  // The box is 3 wide but only 1 high, so nothing is painted.
  canvas->DrawBrushCircle(10, 10, 13, 11, glm::vec4(1, 0, 0, 1), *canvas->texture);
  EXPECT_EQ(CountOf(kRed), 0);
  // The circle call takes no radius for the brush; size 0 keeps its outline to single pixels.
  canvas->brushSize = 0;
  canvas->DrawBrushCircle(10, 10, 30, 30, glm::vec4(1, 0, 0, 1), *canvas->texture);
  // Radii 5 at scaler 2: the outline's ends on the axes, ten pixels from the centre.
  for (const glm::ivec2 p : {glm::ivec2(30, 20), glm::ivec2(10, 20), glm::ivec2(20, 30), glm::ivec2(20, 10)})
    EXPECT_EQ(Pixel(p.x, p.y), kRed) << p.x << ", " << p.y;
  // The circle is an outline, so its centre stays white.
  EXPECT_EQ(Pixel(20, 20), kWhite);
}

TEST_F(CanvasTest, RectangleIsFourLinesAtTheBrushSize) {
  MakeCanvas();
  canvas->brushSize = 0;
  // Both corners belong to the box: 5 to 20 is 16 columns and 5 to 15 is 11 rows. The sides add up
  // to 54, less 4 for the corners counted twice, which leaves 50.
  canvas->DrawBrushRectangle(5, 5, 20, 15, glm::vec4(1, 0, 0, 1), *canvas->texture);
  // The border of a 16 x 11 box, and nothing else.
  EXPECT_EQ(CountOf(kRed), 2 * 16 + 2 * 11 - 4);
  for (const glm::ivec2 p : {glm::ivec2(5, 5), glm::ivec2(20, 15), glm::ivec2(12, 5), glm::ivec2(5, 10)})
    EXPECT_EQ(Pixel(p.x, p.y), kRed);
  EXPECT_EQ(Pixel(12, 10), kWhite);
}

TEST_F(CanvasTest, PenStrokeJoinsItsFramesAndUploadsOnlyWhatChanged) {
  MakeCanvas();
  canvas->brushSize = 1;
  // Taken after the canvas has started, so the whole-canvas clear does not count as a change.
  const std::uint64_t before = canvas->texture->version();
  runner.TouchDownAt(World(10, 10));
  runner.Step();
  runner.TouchMoveAt(World(30, 10));
  runner.Step();
  const auto changed = canvas->texture->ChangedSince(before);
  ASSERT_TRUE(changed.has_value());
  // Discs of radius 1 from x 10 to 30 reach x 9 to 31, 23 columns, and y 9 to 11, 3 rows. A larger
  // rectangle would mean uploading pixels that did not change.
  EXPECT_EQ(*changed, (engine::TexelRect{9, 9, 23, 3}));
  // The finger jumped 20 pixels in one frame, so the pixels between come from the joining line.
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(Pixel(x, 10), kRed) << x;
  runner.TouchUpAt(World(30, 10));
  runner.Step();
  // An x of -1 stands for no previous point; without this reset the next touch would be joined to
  // the old stroke.
  EXPECT_EQ(canvas->lastFramePosition.x, -1.0f);
  EXPECT_FALSE(canvas->isDragging);
  // The next touch starts with a disc of its own.
  runner.TouchDownAt(World(30, 30));
  runner.Step();
  // Half way between the end of the old stroke and the new touch, where a joining line would have
  // passed.
  EXPECT_EQ(Pixel(30, 20), kWhite);
  EXPECT_EQ(Pixel(30, 30), kRed);
}

TEST_F(CanvasTest, TwoFingersDrawTwoStrokesAndNothingBetween) {
  MakeCanvas();
  canvas->brushSize = 1;
  runner.TouchDownAt(World(10, 10), 2);
  runner.TouchDownAt(World(50, 10), 3);
  runner.Step();
  runner.TouchMoveAt(World(10, 30), 2);
  runner.TouchMoveAt(World(50, 30), 3);
  runner.Step();
  for (int y = 10; y <= 30; ++y) {
    EXPECT_EQ(Pixel(10, y), kRed);
    EXPECT_EQ(Pixel(50, y), kRed);
  }
  // The strokes cover x 9 to 11 and 49 to 51. Red in between would mean that one finger's last
  // point had been used for the other.
  for (int x = 13; x <= 47; ++x) EXPECT_EQ(Pixel(x, 20), kWhite) << x;
}

TEST_F(CanvasTest, EraserPaintsWhiteAtTwiceTheBrush) {
  MakeCanvas();
  // Erasing shows only on a canvas that is not white already.
  canvas->ClearTexture(*canvas->texture, kRed);
  canvas->drawingMode = MeDrawingSpriteMode::EraseDrawing;
  runner.TouchDownAt(World(32, 24));
  runner.Step();
  // Radius 24 at brush size 12.
  EXPECT_EQ(Pixel(32 + 24, 24), kWhite);
  EXPECT_EQ(Pixel(32, 24 - 24), kWhite);
  EXPECT_EQ(Pixel(32 + 25, 24), kRed);
  // 17 * 17 * 2 = 578, just over 24 * 24 = 576, so this pixel lies outside the disc: the eraser is
  // round and not square.
  EXPECT_EQ(Pixel(32 + 17, 24 + 17), kRed);
}

TEST_F(CanvasTest, FillFromTheRightOrTopEdgeStartsAtTheLastColumnOrRow) {
  // The wider collider reaches 3.84 by 2.88 units from the centre, so it still catches the corner
  // touch at (3.4, 2.6).
  MakeCanvas(1.2f);
  canvas->drawingMode = MeDrawingSpriteMode::FillDrawing;
  // The picture's half size, (3.2, 2.4). A touch at x 3.2 works out as pixel 3.2 * 10 + 32 = 64,
  // one past the last column, and has to be brought back to 63.
  const glm::vec2 half = glm::vec2(kWidth, kHeight) / kPixelsPerUnit * 0.5f;
  struct Case {
    const char* name;
    glm::vec2 world;
    glm::ivec2 pixel;
  } cases[] = {{"right edge", {half.x, 0.05f}, {kWidth - 1, kHeight / 2}},
               {"top edge", {0.05f, half.y}, {kWidth / 2, kHeight - 1}},
               {"past the top right corner", half + glm::vec2(0.2f), {kWidth - 1, kHeight - 1}}};
  for (const Case& c : cases) {
    // A one-pixel area at the start pixel, in navy, amid white.
    canvas->ClearTexture(*canvas->texture, kWhite);
    // The start pixel stands alone in its colour, so exactly one red pixel proves where the fill
    // began. Starting one pixel off would flood the white instead.
    canvas->texture->SetPixel(c.pixel.x, c.pixel.y, Color32(29, 53, 87, 255));
    runner.platform().ClearLog();
    runner.TapAt(c.world);
    EXPECT_EQ(Pixel(c.pixel.x, c.pixel.y), kRed) << c.name;
    EXPECT_EQ(CountOf(kRed), 1) << c.name;
    EXPECT_TRUE(Logged(std::to_string(c.pixel.x) + " " + std::to_string(c.pixel.y))) << c.name;
  }
}

TEST_F(CanvasTest, UndoRestoresTheExactPixelsOfEachChange) {
  MakeCanvas();
  // Holds the picture before any change and then after each one, so states[i - 1] is what undoing
  // step i must bring back.
  std::vector<std::vector<Color32>> states{Pixels()};
  canvas->brushSize = 3;
  Stroke({{5, 5}, {20, 12}, {40, 30}});
  states.push_back(Pixels());
  // Two fingers make one stroke while either is down.
  canvas->ColorToDraw(glm::vec4(0.2f, 0.6f, 1.0f, 1.0f));
  runner.TouchDownAt(World(50, 5), 2);
  runner.Step();
  // The second finger lands before the first one lifts, so at no moment are all fingers up and the
  // two make a single undo step.
  runner.TouchDownAt(World(10, 40), 3);
  runner.TouchMoveAt(World(55, 20), 2);
  runner.Step();
  runner.TouchUpAt(World(55, 20), 2);
  runner.TouchMoveAt(World(20, 42), 3);
  runner.Step();
  runner.TouchUpAt(World(20, 42), 3);
  runner.Step();
  states.push_back(Pixels());
  canvas->drawingMode = MeDrawingSpriteMode::FillDrawing;
  canvas->ColorToDraw(glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
  Tap(60, 45);
  states.push_back(Pixels());
  canvas->Clear();
  states.push_back(Pixels());
  // The steps are the pen stroke, the two-finger stroke, the fill and the clear.
  ASSERT_EQ(canvas->UndoCount(), 4);
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    // Without this check, an action that painted nothing would let its undo pass unnoticed.
    EXPECT_NE(states[i], states[i - 1]) << "step " << i << " changed nothing";
    ASSERT_TRUE(canvas->Undo());
    EXPECT_EQ(Pixels(), states[i - 1]) << "after undoing step " << i;
  }
  EXPECT_FALSE(canvas->Undo());
  EXPECT_EQ(CountOf(kWhite), kWidth * kHeight);
}

TEST_F(CanvasTest, UndoKeepsTheLastStepsAndSmallRecords) {
  MakeCanvas();
  canvas->brushSize = 0;
  // Twenty strokes of one pixel side by side, so the red count tells how many strokes are still on
  // the canvas.
  for (int i = 0; i < 20; ++i) Stroke({{i, 0}});
  EXPECT_EQ(CountOf(kRed), 20);
  EXPECT_EQ(canvas->UndoCount(), canvas->undoSteps);
  canvas->Clear();
  // The clear is a step too: the count is at its limit already, so the clear pushes out the oldest
  // stroke.
  EXPECT_EQ(canvas->UndoCount(), canvas->undoSteps);
  ASSERT_TRUE(canvas->Undo());
  EXPECT_EQ(CountOf(kRed), 20);
  while (canvas->Undo()) {
  }
  // The oldest strokes dropped out; a one-pixel stroke keeps a one-pixel record.
  EXPECT_EQ(CountOf(kRed), 20 - (canvas->undoSteps - 1));
}

TEST_F(CanvasTest, ColourPropertiesAndTheIndicator) {
  engine::GameObject* swatch = rt().CreateGameObject("Indicator");
  auto* indicator = swatch->AddComponent<engine::SpriteRenderer>();
  MakeCanvas();
  EXPECT_EQ(indicator->color, glm::vec4(1.0f));  // no indicator given yet
  canvas->ColorIndicator = indicator;
  canvas->ColortDraw(glm::vec4(0, 1, 0, 1));
  // ColortDraw changes the drawing colour and leaves the indicator as it was, while ColorToDraw
  // below updates both.
  EXPECT_EQ(indicator->color, glm::vec4(1.0f));
  EXPECT_EQ(canvas->ColortDraw1(), glm::vec4(0, 1, 0, 1));
  canvas->ColorToDraw(glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(indicator->color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(canvas->ColorToDraw(), glm::vec4(0, 0, 1, 1));
}

TEST_F(CanvasTest, ClearModeClearsOnATouchAndLinesAndShapesDoNothing) {
  MakeCanvas();
  canvas->ClearTexture(*canvas->texture, kRed);
  for (const MeDrawingSpriteMode mode :
       {MeDrawingSpriteMode::LineDrawing, MeDrawingSpriteMode::RectangleDrawing,
        MeDrawingSpriteMode::CircleDrawing}) {
    canvas->drawingMode = mode;
    Stroke({{10, 10}, {30, 30}});
    EXPECT_EQ(CountOf(kRed), kWidth * kHeight);
  }
  // In this mode the touch itself clears: a tap at one spot turns all 64 * 48 = 3072 pixels white.
  canvas->drawingMode = MeDrawingSpriteMode::Clear;
  Tap(5, 5);
  EXPECT_EQ(CountOf(kWhite), kWidth * kHeight);
}

}  // namespace
}  // namespace penny
