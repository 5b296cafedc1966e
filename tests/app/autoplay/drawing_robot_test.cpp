#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/register_robots.h"
#include "app/register_components.h"
#include "drawing/drawing_file.h"
#include "drawing/me_drawing_sprite.h"
#include "engine/headless/headless_runner.h"
#include "tracing/glyphs/glyph_sprite_source.h"

namespace app {
namespace {

// The drawing robot on the real page, in a runtime of its own: it reports each action, every one
// shows its effect, and it touches through its hand alone (one finger, and two at once once).
TEST(DrawingRobot, ReportsEachActionAndEachShowsOnTheCanvas) {
  penny::DrawingFile::ForgetMemory();
  engine::HeadlessRunner runner({1280, 720}, PENNY_CONTENT_DIR);
  runner.platform().SetQuiet(true);
  RegisterFeatureComponents(runner.runtime().registry());
  AddPictureSources(runner.runtime());
  ASSERT_TRUE(runner.LoadScene("Drawing_a"));
  Autoplay robot(AllRobots(), {});
  for (int frame = 0; frame < 300; ++frame) {
    robot.BeforeFrame(runner.runtime(), frame);
    runner.Step();
  }
  ASSERT_TRUE(robot.Summary().has_value());
  EXPECT_EQ(robot.Summary()->page, "Drawing");
  EXPECT_GE(robot.Summary()->attempted, 17);
  EXPECT_EQ(robot.Summary()->completed, robot.Summary()->attempted);
  std::vector<std::string> reported;
  for (const std::string& line : runner.platform().logLines())
    if (line.rfind("autoplay: drawing: ", 0) == 0) reported.push_back(line.substr(19));
  EXPECT_EQ(reported.size(), static_cast<std::size_t>(robot.Summary()->attempted));
  for (const char* action :
       {"one-finger stroke", "two-finger stroke", "fill inside the letter", "rub out", "undo"})
    EXPECT_NE(std::find(reported.begin(), reported.end(), action), reported.end()) << action;
  bool twoAtOnce = false;
  for (const ScriptedTouch& t : robot.touches()) twoAtOnce = twoAtOnce || t.event.fingerId != Hand::kFinger;
  EXPECT_TRUE(twoAtOnce);
  penny::DrawingFile::ForgetMemory();
}

}  // namespace
}  // namespace app
