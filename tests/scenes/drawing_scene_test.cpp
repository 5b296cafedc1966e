/*
 * Tests the drawing page from the menu and on screens of different shapes. One test follows the
 * balloon on the play page into the scene and checks that a canvas texture of a useful size
 * exists. The other loads the scene directly and measures its round buttons against the camera's
 * view, the canvas and one another. DrawingFile keeps state outside the scene, so the fixture
 * clears it around its test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/drawing_file.h"
#include "drawing/me_drawing_sprite.h"
#include "drawing/me_drawing_tools.h"
#include "engine/physics/collider2d.h"
#include "tests/scenes/shell_scene_fixture.h"

namespace penny {
namespace {

class DrawingScene : public MenuTest {
 protected:
  explicit DrawingScene(glm::ivec2 screen = {1280, 720}) : shell(screen) {
    // The memory is forgotten both here and in the destructor, so a drawing left by an earlier
    // test can't show up in this one, nor this one's in a later test.
    DrawingFile::ForgetMemory();
  }
  ~DrawingScene() override { DrawingFile::ForgetMemory(); }

  ShellScene shell;
};

TEST_F(DrawingScene, ItsBalloonOnThePlayPageOpensIt) {
  GameSettings::LastPageName = "PagePlay";
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step(3);
  shell.Tap("PagePlay/Drawing");
  ASSERT_TRUE(shell.StepUntilScene("Drawing_a", 200));
  shell.runner.Step(2);
  const auto* canvas = shell.runner.runtime().FindFirstObjectOfType<MeDrawingSprite>();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->texture, nullptr);
  EXPECT_GE(canvas->texture->width(), 1024);
  EXPECT_GE(canvas->texture->height(), 768);
  // Only log lines that mention Drawing count here; other lines from the menu or the scene change
  // don't fail the test.
  EXPECT_EQ(shell.LinesWith("Drawing").size(), 0u);
}

class DrawingOnScreen : public MenuTest, public ::testing::WithParamInterface<glm::ivec2> {};

// Every button is as big as the page chrome's, wholly on the screen, and clear of the canvas and
// of every other button, on a wide and on a squarer screen.
TEST_P(DrawingOnScreen, ButtonsAreBigOnScreenAndApart) {
  ShellScene shell(GetParam());
  ASSERT_TRUE(shell.runner.LoadScene("Drawing_a"));
  shell.runner.Step(3);
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // An orthographic camera's size is half the visible height, so a size of 5 at 16:9 shows about
  // 8.89 units to either side of the eye.
  const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->aspect();
  const glm::vec3 eye = camera->transform()->position();
  std::vector<engine::Collider2D*> targets;
  for (auto* c : shell.runner.runtime().FindObjectsOfType<engine::CircleCollider2D>()) targets.push_back(c);
  const engine::Collider2D* canvasCollider = shell.runner.Find("Canvas")->GetComponent<engine::Collider2D>();
  ASSERT_NE(canvasCollider, nullptr);
  // A minimum count keeps the loops below from passing on an empty or half-built page.
  ASSERT_GE(targets.size(), 24u);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const engine::Bounds b = targets[i]->bounds();
    const std::string where = targets[i]->gameObject()->Path();
    EXPECT_GE(b.size().x, 1.1f) << where;
    EXPECT_GE(b.min().x, eye.x - halfWidth) << where;
    EXPECT_LE(b.max().x, eye.x + halfWidth) << where;
    EXPECT_GE(b.min().y, eye.y - halfHeight) << where;
    EXPECT_LE(b.max().y, eye.y + halfHeight) << where;
    // Two boxes are apart when a gap separates them along either axis; edges that just touch count
    // as apart.
    const auto apart = [](const engine::Bounds& a, const engine::Bounds& c) {
      return a.max().x <= c.min().x || c.max().x <= a.min().x || a.max().y <= c.min().y ||
             c.max().y <= a.min().y;
    };
    EXPECT_TRUE(apart(b, canvasCollider->bounds())) << where << " overlaps the canvas";
    // Starting at i + 1 takes a pair once. The buttons are circles, so centre distance is held
    // against the sum of the radii: two of radius 0.56 need 1.12, less 0.001 for rounding. Box
    // corners may therefore overlap where the circles don't.
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const glm::vec3 d = targets[j]->bounds().center - b.center;
      EXPECT_GE(glm::length(glm::vec2(d)), b.extents.x + targets[j]->bounds().extents.x - 1e-3f)
          << where << " and " << targets[j]->gameObject()->Path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawingOnScreen,
                         ::testing::Values(glm::ivec2(1920, 1080), glm::ivec2(1024, 768),
                                           glm::ivec2(1280, 720)));

}  // namespace
}  // namespace penny
