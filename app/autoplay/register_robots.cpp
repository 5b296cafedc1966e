#include "app/autoplay/register_robots.h"

#include <memory>

#include "app/autoplay/drawing_robot.h"
#include "app/autoplay/letter_tracer_robot.h"
#include "app/autoplay/menu_robot.h"
#include "app/autoplay/word_tracer_robot.h"

namespace app {

RobotRegistry AllRobots() {
  RobotRegistry robots;
  robots.Add(MenuRobot::Scenes(), [](const RobotSetup& setup) { return std::make_unique<MenuRobot>(setup); });
  robots.Add(LetterTracerRobot::Scenes(),
             [](const RobotSetup&) { return std::make_unique<LetterTracerRobot>(); });
  robots.Add(WordTracerRobot::Scenes(),
             [](const RobotSetup&) { return std::make_unique<WordTracerRobot>(); });
  robots.Add(DrawingRobot::Scenes(), [](const RobotSetup&) { return std::make_unique<DrawingRobot>(); });
  return robots;
}

}  // namespace app
