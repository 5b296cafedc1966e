// Vector art is rasterised as finely as the screen shows it: an edge stays a pixel or so wide
// however large the window, and the picture keeps its logical rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/sprite_assets.h"
#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/assets/assets_fixture.h"

namespace engine::testing {
namespace {

// A black square inset in a 40 x 40 picture, on the default manifest entry (2 texels a pixel).
constexpr char kSquare[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
    R"(<rect x="4" y="4" width="32" height="32" fill="#000000"/></svg>)";

// The square 6 world units across at the centre of a camera of size 5 on white, photographed.
class SquareOnScreen {
 public:
  SquareOnScreen(const std::string& contentDir, glm::ivec2 screen) : runner(screen, contentDir) {
    runner.platform().SetQuiet(true);
    GameObject* eye = runner.runtime().CreateGameObject("Camera");
    eye->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    Camera* camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = glm::vec4(1.0f);
    GameObject* picture = runner.runtime().CreateGameObject("Square");
    picture->transform()->localScale = glm::vec3(15.0f, 15.0f, 1.0f);
    renderer = picture->AddComponent<SpriteRenderer>();
    renderer->sprite = runner.runtime().Service<SpriteAssets>().Get("art/square.svg");
  }

  // Grey pixels (neither the white background nor the black ink) where the middle row crosses
  // the square's left edge, on a screen of `size` that has shown the square for a few frames.
  int EdgeWidth(glm::ivec2 size) {
    runner.platform().SetScreenSize(size);
    OffscreenTarget target(size);
    SceneRenderer scene(target.renderer());
    for (int i = 0; i <= SpriteRenderer::kSteadyDraws; ++i) scene.Render(runner.runtime(), size);
    int grey = 0;
    for (int x = 0; x < size.x / 2; ++x) {
      const int r = target.PixelAt(x, size.y / 2).r;
      if (r > 12 && r < 243) ++grey;
    }
    return grey;
  }

  HeadlessRunner runner;
  SpriteRenderer* renderer = nullptr;
};

class SharpVectorArt : protected TempContentHolder, public ::testing::Test {
 protected:
  SharpVectorArt() { content.Write("art/square.svg", kSquare); }
};

// The golden check: at 720p a texel of the manifest's 2 per pixel would cover 5.4 screen pixels,
// at 4K 16; drawn for the screen, the edge is as thin at both.
TEST_F(SharpVectorArt, EdgeStaysThinFrom720pTo4K) {
  const glm::ivec2 screens[] = {{1280, 720}, {3840, 2160}};
  int widths[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const glm::ivec2 screen = screens[i];
    SquareOnScreen shown(content.path(), screen);
    widths[i] = shown.EdgeWidth(screen);
    EXPECT_LE(widths[i], 2) << screen.x << "x" << screen.y;
    const Sprite& sprite = *shown.renderer->sprite;
    // 6 units of a tenth of the screen's height each, over 40 logical pixels.
    const float shownPerPixel = screen.y / 10.0f * 6.0f / 40.0f;
    EXPECT_GE(sprite.texelsPerPixel, shownPerPixel);
    EXPECT_GE(sprite.texture->width(), static_cast<int>(40 * shownPerPixel));
    EXPECT_EQ(sprite.rect, glm::vec4(0.0f, 0.0f, 40.0f, 40.0f)) << "the logical rectangle stays";
  }
  EXPECT_LE(widths[1], widths[0]) << "the edge does not grow with the screen";
}

// One sprite, a window that grows and shrinks back: drawn again when it grows, kept when it
// shrinks.
TEST_F(SharpVectorArt, GrowingWindowDrawsThePictureAgainAndShrinkingKeepsIt) {
  SquareOnScreen shown(content.path(), {640, 360});
  const std::shared_ptr<Sprite> sprite = shown.renderer->sprite;
  EXPECT_LE(shown.EdgeWidth({640, 360}), 2);
  const std::shared_ptr<Texture> small = sprite->texture;
  EXPECT_LE(shown.EdgeWidth({2560, 1440}), 2);
  const std::shared_ptr<Texture> large = sprite->texture;
  EXPECT_NE(large, small);
  EXPECT_GT(large->width(), small->width());
  shown.EdgeWidth({640, 360});
  EXPECT_EQ(sprite->texture, large);
  EXPECT_EQ(sprite->rect, glm::vec4(0.0f, 0.0f, 40.0f, 40.0f));
}

// A picture that keeps growing (a balloon swelling to pop) is not rasterised again every frame:
// only once it holds its size.
TEST_F(SharpVectorArt, GrowingPictureIsDrawnAgainOnlyOnceItHoldsItsSize) {
  SquareOnScreen shown(content.path(), {1280, 720});
  const glm::ivec2 screen{1280, 720};
  OffscreenTarget target(screen);
  SceneRenderer scene(target.renderer());
  Transform* square = shown.renderer->transform();
  const std::shared_ptr<Sprite> sprite = shown.renderer->sprite;
  scene.Render(shown.runner.runtime(), screen);
  const std::shared_ptr<Texture> first = sprite->texture;
  for (int i = 1; i <= 12; ++i) {
    square->localScale = glm::vec3(15.0f * (1.0f + 0.06f * i), 15.0f * (1.0f + 0.06f * i), 1.0f);
    scene.Render(shown.runner.runtime(), screen);
  }
  EXPECT_EQ(sprite->texture, first) << "not while it grows";
  for (int i = 0; i <= SpriteRenderer::kSteadyDraws; ++i) scene.Render(shown.runner.runtime(), screen);
  EXPECT_NE(sprite->texture, first) << "once it holds its size";
  EXPECT_GE(sprite->texelsPerPixel, 7.2f * 15.0f * 1.72f / 15.0f);
}

// Pictures on one scale ask for as many texels as their object's scale shows them at.
TEST_F(SharpVectorArt, SmallerObjectsAskForFewerTexels) {
  SquareOnScreen shown(content.path(), {1280, 720});
  shown.renderer->transform()->localScale = glm::vec3(1.0f);
  shown.EdgeWidth({1280, 720});
  // 72 screen pixels a unit over 100 logical pixels a unit: the manifest's 2 already cover it.
  EXPECT_EQ(shown.renderer->sprite->texelsPerPixel, 2.0f);
}

// A counting rasteriser over a 10 x 5 logical picture.
struct CountedSprite {
  CountedSprite() {
    sprite.rect = {0.0f, 0.0f, 10.0f, 5.0f};
    sprite.texelsPerPixel = 2.0f;
    sprite.texture = std::make_shared<Texture>(20, 10);
    sprite.maxTexelsPerPixel = 40.0f;
    sprite.rasterise = [this](float scale) {
      ++calls;
      if (refuse) return std::shared_ptr<Texture>();
      return std::make_shared<Texture>(static_cast<int>(std::ceil(10 * scale)),
                                       static_cast<int>(std::ceil(5 * scale)));
    };
  }
  Sprite sprite;
  int calls = 0;
  bool refuse = false;
};

TEST(SpriteSharpenTo, StepsUpByEighthsOfAnOctaveWithinTheCapAndNeverDown) {
  struct Case {
    const char* what;
    float wanted;
    bool drawn;
    float texelsPerPixel;  // afterwards
  };
  const Case cases[] = {
      {"no finer than it is", 2.0f, false, 2.0f},
      {"coarser", 1.0f, false, 2.0f},
      {"a little finer: the next eighth of an octave", 2.1f, true, std::exp2(9.0f / 8.0f)},
      {"on a step", 4.0f, true, 4.0f},
      {"beyond the cap", 500.0f, true, 40.0f},
      {"not a number", std::nanf(""), false, 2.0f},
      {"infinite", INFINITY, false, 2.0f},
  };
  for (const Case& c : cases) {
    CountedSprite counted;
    EXPECT_EQ(counted.sprite.SharpenTo(c.wanted), c.drawn) << c.what;
    EXPECT_EQ(counted.calls, c.drawn ? 1 : 0) << c.what;
    EXPECT_NEAR(counted.sprite.texelsPerPixel, c.texelsPerPixel, 1e-4f) << c.what;
    EXPECT_EQ(counted.sprite.texture->width(),
              static_cast<int>(std::ceil(10 * counted.sprite.texelsPerPixel)))
        << c.what;
    EXPECT_EQ(counted.sprite.rect, glm::vec4(0.0f, 0.0f, 10.0f, 5.0f)) << c.what;
  }
}

TEST(SpriteSharpenTo, AtTheCapOrWithoutARasteriserOrWhenItFailsNothingChanges) {
  CountedSprite capped;
  capped.sprite.SharpenTo(500.0f);
  EXPECT_FALSE(capped.sprite.SharpenTo(1000.0f));
  EXPECT_EQ(capped.calls, 1);

  CountedSprite fixed;
  fixed.sprite.rasterise = nullptr;
  const std::shared_ptr<Texture> before = fixed.sprite.texture;
  EXPECT_FALSE(fixed.sprite.SharpenTo(8.0f));
  EXPECT_EQ(fixed.sprite.texture, before);

  CountedSprite refusing;
  refusing.refuse = true;
  EXPECT_FALSE(refusing.sprite.SharpenTo(8.0f));
  EXPECT_EQ(refusing.sprite.texelsPerPixel, 2.0f);
  EXPECT_NE(refusing.sprite.texture, nullptr);
}

}  // namespace
}  // namespace engine::testing
