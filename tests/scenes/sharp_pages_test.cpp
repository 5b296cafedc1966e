// The letter page photographed as the app draws it, on a 720p and a 4K screen: the same page at
// both, with the picture beside the letter as sharp on the large screen as on the small one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/scenes/shell_scene_fixture.h"
#include "tracing/pages/letter_tracer.h"

namespace penny {
namespace {

struct Photo {
  glm::ivec2 size{0};
  std::unique_ptr<engine::OffscreenTarget> target;
  engine::Bounds apple;  // world

  glm::ivec2 Pixel(glm::vec2 world) const {
    const engine::Camera* camera = engine::Camera::main();
    return glm::ivec2(camera->WorldToScreenPoint({world.x, world.y, 0.0f}));
  }
};

// TraceLetters a moment after it opens, drawn the way the window draws it.
Photo Photograph(glm::ivec2 size, ShellScene& shell) {
  GameSettings::settingVal1 = 0;
  engine::Random::InitState(7);
  Photo photo;
  photo.size = size;
  EXPECT_TRUE(shell.runner.LoadScene("TraceLetters_a"));
  photo.target = std::make_unique<engine::OffscreenTarget>(size);
  engine::SceneRenderer scene(photo.target->renderer());
  shell.runner.Step(10);
  // Twice, as a window draws one frame after another: the second from what the first kept.
  scene.Render(shell.runner.runtime(), size);
  scene.Render(shell.runner.runtime(), size);
  photo.apple = shell.runner.Get<LetterTracer>("Page")->Clipart->bounds();
  return photo;
}

// Pixels between the sky and the apple's red (by their green, 200 and 46) where the row through
// the apple's middle crosses its left edge.
int AppleEdgeWidth(const Photo& photo) {
  const glm::ivec2 from = photo.Pixel({photo.apple.min().x, photo.apple.center.y});
  const glm::ivec2 to = photo.Pixel({photo.apple.center.x, photo.apple.center.y});
  int between = 0;
  for (int x = from.x; x < to.x; ++x) {
    const int g = photo.target->PixelAt(x, from.y).g;
    if (g > 70 && g < 170) ++between;
  }
  return between;
}

TEST(SharpPages, TheLetterPageAt4KIsThe720pPageWithThePictureAsSharp) {
  const int saved = GameSettings::settingVal1;
  ShellScene small({1280, 720});
  const Photo p720 = Photograph({1280, 720}, small);
  ShellScene large({3840, 2160});
  const Photo p4k = Photograph({3840, 2160}, large);
  GameSettings::settingVal1 = saved;

  const int edge720 = AppleEdgeWidth(p720), edge4k = AppleEdgeWidth(p4k);
  // A pixel or two at both: the edge does not grow with the screen (stretched from the picture's
  // own texels it was 5 pixels wide at 1080p and 9 at 4K).
  EXPECT_LE(edge720, 2);
  EXPECT_LE(edge4k, 2);

  // Block by block (16 x 16 pixels at 720p, 48 x 48 at 4K) the two photographs agree: nothing of
  // the page is missing or misplaced on the large screen.
  int differing = 0;
  for (int by = 0; by < 720 / 16; ++by)
    for (int bx = 0; bx < 1280 / 16; ++bx) {
      std::array<glm::vec3, 2> mean{};
      for (int i = 0; i < 2; ++i) {
        const Photo& photo = i == 0 ? p720 : p4k;
        const int scale = photo.size.x / 1280, side = 16 * scale;
        for (int y = 0; y < side; ++y)
          for (int x = 0; x < side; ++x)
            mean[i] += glm::vec3(glm::ivec3(photo.target->PixelAt(bx * side + x, by * side + y)));
        mean[i] /= static_cast<float>(side * side);
      }
      const glm::vec3 d = glm::abs(mean[0] - mean[1]);
      if (std::max({d.x, d.y, d.z}) > 24.0f) ++differing;
    }
  EXPECT_LE(differing, 4) << "blocks of 3600 that differ between 720p and 4K";
}

}  // namespace
}  // namespace penny
