/*
 * Tests the buttons round the canvas by tapping them in the world and looking at what changes on
 * the canvas, on the overlay pictures or on the buttons themselves. Buttons are built with
 * MakeButton, given their settings and, where they have one, their canvas or Overlays. A frame or
 * a tap then runs them, and taps go to the position each was built at. The last tests cover the
 * overlay's other uses: holding back the bucket fill and showing a random letter.
 */
#include "drawing/me_drawing_tools.h"
#include "drawing/me_drawing_overlay.h"
#include "drawing/texture_extension.h"
#include "records/digits.h"
#include "records/letter_tracer_letter.h"
#include "tests/drawing/drawing_fixture.h"

namespace penny {
namespace {

using engine::Color32;

class ToolsTest : public DrawingFixture {
 protected:
  // The collider has a radius of 0.4, so a tap at the same point lands on the button. Buttons
  // placed two units apart do not overlap.
  template <class Button>
  Button* MakeButton(const std::string& name, glm::vec2 at) {
    engine::GameObject* object = rt().CreateGameObject(name);
    object->transform()->localPosition = glm::vec3(at, 0.0f);
    object->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
    return object->AddComponent<Button>();
  }
  // The highlight is a child of its button and has a renderer but no sprite, since the tests look
  // only at whether it is enabled.
  engine::SpriteRenderer* Highlight(engine::Component* button) {
    engine::GameObject* object = rt().CreateGameObject("Highlight", button->transform());
    return object->AddComponent<engine::SpriteRenderer>();
  }
  // A sprite with a name and no texture; tests tell such sprites apart by the name.
  static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
  }
  // The object, its sprite and the letter field all carry the same character, so the name of a
  // shown sprite tells which glyph was picked.
  LetterTracerLetter* Glyph(char letter) {
    engine::GameObject* object = rt().CreateGameObject(std::string(1, letter));
    object->AddComponent<engine::SpriteRenderer>()->sprite = Picture(std::string(1, letter));
    auto* glyph = object->AddComponent<LetterTracerLetter>();
    glyph->letter = letter;
    return glyph;
  }
  // The overlay parent with two renderers.
  engine::Transform* MakeOverlays() {
    engine::GameObject* overlays = rt().CreateGameObject("Overlays");
    // A scale other than 1 lets tests see whether a button multiplies the existing scale or
    // replaces it.
    overlays->transform()->localScale = {2.0f, 2.0f, 1.0f};
    overlays->AddComponent<engine::SpriteRenderer>();
    // The second renderer sits on a child, so a button has to gather the renderers of the parent
    // and of what is below it.
    rt().CreateGameObject("Second", overlays->transform())->AddComponent<engine::SpriteRenderer>();
    return overlays->transform();
  }
  // Left of the canvas, whose edge is at x -3.2; the button itself reaches to -4.6, so tapping it
  // paints nothing.
  const glm::vec2 kButton{-5.0f, 4.0f};
};

TEST_F(ToolsTest, EraserWithBrushButtonEightErasesAtSixteen) {
  MakeCanvas();
  auto* eraser = MakeButton<MeDrawingTool>("Eraser", kButton);
  eraser->mode = MeDrawingSpriteMode::EraseDrawing;
  eraser->canvas = canvas;
  auto* size = MakeButton<MeDrawingBrushSizeButton>("Size8", {-5.0f, 2.0f});
  size->BrushSize = 8;
  size->canvas = canvas;
  runner.Step();
  runner.TapAt(kButton);
  // The two taps set different things: choosing a size must leave the eraser mode in place.
  runner.TapAt({-5.0f, 2.0f});
  EXPECT_EQ(canvas->drawingMode, MeDrawingSpriteMode::EraseDrawing);
  EXPECT_EQ(canvas->brushSize, 8);
  canvas->ClearTexture(*canvas->texture, kRed);
  runner.TouchDownAt(World(32, 24));
  runner.Step();
  // The eraser doubles the brush, so size 8 clears up to 16 pixels from the centre and the 17th
  // stays red.
  EXPECT_EQ(Pixel(32 + 16, 24), kWhite);
  EXPECT_EQ(Pixel(32 + 17, 24), kRed);
}

TEST_F(ToolsTest, HighlightsFollowTheCanvasWithinAFrame) {
  MakeCanvas();
  auto* pen = MakeButton<MeDrawingTool>("Pen", kButton);
  pen->canvas = canvas;
  pen->HighLightSprite = Highlight(pen);
  auto* bucket = MakeButton<MeDrawingTool>("Bucket", {-5.0f, 2.0f});
  bucket->mode = MeDrawingSpriteMode::FillDrawing;
  bucket->canvas = canvas;
  bucket->HighLightSprite = Highlight(bucket);
  auto* small = MakeButton<MeDrawingBrushSizeButton>("Small", {-5.0f, 0.0f});
  small->BrushSize = 6;
  small->canvas = canvas;
  small->HighLightSprite = Highlight(small);
  // A tool with no highlight is fine.
  MakeButton<MeDrawingTool>("Bare", {-5.0f, -2.0f})->canvas = canvas;
  runner.Step();
  // A new canvas starts in the mode that a new tool also has, so the pen lights up without a tap.
  EXPECT_TRUE(pen->HighLightSprite->enabled());
  EXPECT_FALSE(bucket->HighLightSprite->enabled());
  // The canvas starts at a brush size other than 6, so this button is dark until it is tapped.
  EXPECT_FALSE(small->HighLightSprite->enabled());
  runner.TapAt({-5.0f, 2.0f});
  runner.TapAt({-5.0f, 0.0f});
  EXPECT_FALSE(pen->HighLightSprite->enabled());
  EXPECT_TRUE(bucket->HighLightSprite->enabled());
  EXPECT_TRUE(small->HighLightSprite->enabled());
  // The bare tool keeps the default mode, so tapping it leaves fill mode and the bucket goes dark.
  runner.TapAt({-5.0f, -2.0f});
  EXPECT_FALSE(bucket->HighLightSprite->enabled());
}

TEST_F(ToolsTest, SwatchPaintsTheColourItShowsAndTheIndicatorFollows) {
  engine::GameObject* indicatorObject = rt().CreateGameObject("Indicator");
  auto* indicator = indicatorObject->AddComponent<engine::SpriteRenderer>();
  engine::GameObject* object = rt().CreateGameObject("Swatch");
  object->transform()->localPosition = glm::vec3(kButton, 0.0f);
  object->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
  // The swatch is half transparent; the colour picked from it has to be opaque, or alpha 0.5 would
  // end up in the paint.
  object->AddComponent<engine::SpriteRenderer>()->color = {0.2f, 0.6f, 1.0f, 0.5f};
  auto* swatch = object->AddComponent<MeDrawingColorSelector>();
  MakeCanvas();
  canvas->ColorIndicator = indicator;
  swatch->meDrawingSprite = canvas;
  runner.TapAt(kButton);
  EXPECT_EQ(swatch->color, glm::vec4(0.2f, 0.6f, 1.0f, 1.0f));
  EXPECT_EQ(canvas->ColorToDraw(), swatch->color);
  EXPECT_EQ(indicator->color, swatch->color);
}

TEST_F(ToolsTest, ResetClearsAndUndoTakesItBack) {
  MakeCanvas();
  MakeButton<MeDrawingRest>("Reset", kButton);
  auto* undo = MakeButton<MeDrawingUndo>("Undo", {-5.0f, 2.0f});
  // The renderer goes on before the first frame, since the button shows through it whether there
  // is anything to undo: faded while there is nothing, alpha 1 after a stroke.
  undo->gameObject()->AddComponent<engine::SpriteRenderer>();
  runner.Step();
  EXPECT_LT(undo->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f);
  Stroke({{10, 10}, {30, 20}});
  // Copied before the reset, to compare with what the undo brings back.
  const auto drawn = Pixels();
  EXPECT_EQ(undo->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f);
  runner.TapAt(kButton);
  EXPECT_EQ(CountOf(kWhite), kWidth * kHeight);
  runner.TapAt({-5.0f, 2.0f});
  EXPECT_EQ(Pixels(), drawn);
}

TEST_F(ToolsTest, LetterButtonStepsRoundItsListAndClearOverlayOnlyEmpties) {
  engine::Transform* overlays = MakeOverlays();
  auto* letters = MakeButton<MeDrawingSetLetter>("Letters", kButton);
  letters->letters = {Glyph('A'), Glyph('B'), Glyph('C')};
  letters->Overlays = overlays;
  letters->scale = 1.5f;
  letters->outline = false;
  auto* clear = MakeButton<MeDrawingSetClearOverlay>("NoOverlay", {-5.0f, 2.0f});
  clear->Overlays = overlays;
  runner.Step();
  // Checked with an assert because both entries are read by index below.
  ASSERT_EQ(letters->sprs.size(), 2u);
  std::string shown;
  // Four taps on three letters, so the last one has to wrap round to the first.
  for (int i = 0; i < 4; ++i) {
    runner.TapAt(kButton);
    for (const auto& renderer : letters->sprs) ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(letters->sprs[0]->sprite, letters->sprs[1]->sprite);
    shown += letters->sprs[0]->sprite->name;
  }
  EXPECT_EQ(shown, "ABCA");
  // The starting scale (2, 2, 1) times 1.5. After four taps it is still applied once; multiplying
  // again at each tap would have brought x to 2 * 1.5 * 1.5 * 1.5 * 1.5 = 10.125.
  EXPECT_EQ(overlays->localScale, glm::vec3(3.0f, 3.0f, 1.5f));
  runner.TapAt({-5.0f, 2.0f});
  for (const auto& renderer : clear->sprs) EXPECT_EQ(renderer->sprite, nullptr);
  // Emptying the overlay takes the sprites away and leaves the scale alone.
  EXPECT_EQ(overlays->localScale, glm::vec3(3.0f, 3.0f, 1.5f));
  runner.TapAt(kButton);
  // The letter button keeps its place while the overlay is empty: A was the last shown, so B comes
  // next.
  EXPECT_EQ(letters->sprs[0]->sprite->name, "B");
}

TEST_F(ToolsTest, DigitButtonReadsTheDigitTable) {
  engine::Transform* overlays = MakeOverlays();
  // The button is given no list of its own; it has to find this table in the scene, so the table
  // exists before the first frame.
  auto* table = rt().CreateGameObject("Digits")->AddComponent<Digits>();
  table->DigitsLetterTracerLetter = {Glyph('0'), Glyph('1')};
  auto* digits = MakeButton<MeDrawingSetNumber>("Digits", kButton);
  digits->Overlays = overlays;
  digits->outline = false;
  runner.Step();
  std::string shown;
  for (int i = 0; i < 3; ++i) {
    runner.TapAt(kButton);
    shown += digits->sprs[0]->sprite->name;
  }
  EXPECT_EQ(shown, "010");
  // The scale found on the overlay parent is kept unchanged, as the base for scaling.
  EXPECT_EQ(digits->orginalScale, glm::vec3(2.0f, 2.0f, 1.0f));
}

TEST_F(ToolsTest, FillStopsAtTheOutlineLaidOverTheCanvas) {
  // A ring picture the canvas's size: a square outline two pixels wide round the middle.
  auto ring = std::make_shared<engine::Texture>(kWidth, kHeight);
  // The square covers x 20 to 39 and y 10 to 29. Less two pixels on every side, it leaves x 22 to
  // 37 and y 12 to 27 inside, 16 by 16.
  for (int y = 10; y < 30; ++y)
    for (int x = 20; x < 40; ++x)
      if (x < 22 || x >= 38 || y < 12 || y >= 28) ring->SetPixel(x, y, Color32(255, 255, 255, 255));
  auto picture = std::make_shared<engine::Sprite>();
  picture->texture = ring;
  // Same rectangle, pivot and scale as the canvas's sprite, so each ring pixel lies over the
  // canvas pixel with the same coordinates.
  picture->rect = {0.0f, 0.0f, float(kWidth), float(kHeight)};
  picture->pivot = {kWidth / 2.0f, kHeight / 2.0f};
  picture->pixelsPerUnit = kPixelsPerUnit;
  engine::GameObject* overlays = rt().CreateGameObject("Overlays");
  overlays->AddComponent<engine::SpriteRenderer>()->sprite = picture;
  MakeCanvas();
  canvas->Overlays = overlays->transform();
  canvas->drawingMode = MeDrawingSpriteMode::FillDrawing;
  Tap(30, 20);
  EXPECT_EQ(CountOf(kRed), 16 * 16);
  // The outline only holds the paint back; the canvas pixel beneath it keeps its white.
  EXPECT_EQ(Pixel(21, 20), kWhite);
  EXPECT_EQ(Pixel(22, 20), kRed);
  // Without the outline the fill takes the rest.
  overlays->GetComponent<engine::SpriteRenderer>()->sprite = nullptr;
  canvas->ColorToDraw(glm::vec4(0, 0, 1, 1));
  Tap(2, 2);
  // The blue fill takes all that was still white, including the strip the ring had covered: 3072 -
  // 256 = 2816.
  EXPECT_EQ(CountOf(Color32(0, 0, 255, 255)), kWidth * kHeight - 16 * 16);
}

TEST_F(ToolsTest, OverlayGeneratorHidesAllAndShowsOneRandomLetter) {
  engine::GameObject* object = rt().CreateGameObject("Generator");
  auto* generator = object->AddComponent<MeDrawingOverlayGenerator>();
  std::vector<engine::SpriteRenderer*> renderers;
  for (const char* name : {"Single", "Q1", "Q2", "Q3", "Q4"})
    renderers.push_back(rt().CreateGameObject(name)->AddComponent<engine::SpriteRenderer>());
  generator->sprSingle = renderers[0];
  generator->sprQuad1 = renderers[1];
  generator->sprQuad2 = renderers[2];
  generator->sprQuad3 = renderers[3];
  generator->sprQuad4 = renderers[4];
  generator->letters = {Picture("x"), Picture("y")};
  runner.Step();
  // All five start enabled and have to be hidden by the generator's first frame.
  for (auto* renderer : renderers) EXPECT_FALSE(renderer->enabled());
  // The pick is random, so it is repeated, and either of the two names is accepted each time.
  for (int i = 0; i < 10; ++i) {
    generator->GenerateSingleLetter();
    EXPECT_TRUE(renderers[0]->enabled());
    ASSERT_NE(renderers[0]->sprite, nullptr);
    EXPECT_TRUE(renderers[0]->sprite->name == "x" || renderers[0]->sprite->name == "y");
    for (int q = 1; q < 5; ++q) EXPECT_FALSE(renderers[q]->enabled());
  }
  generator->letters.clear();
  // With no letters to choose from, the picture shown before has to be hidden and not left
  // standing.
  generator->GenerateSingleLetter();
  EXPECT_FALSE(renderers[0]->enabled());
}

}  // namespace
}  // namespace penny
