#include "app/autoplay/register_robots.h"

#include <memory>

#include "app/autoplay/menu_robot.h"

namespace app {

RobotRegistry AllRobots() {
  RobotRegistry robots;
  robots.Add(MenuRobot::Scenes(), [](const RobotSetup& setup) { return std::make_unique<MenuRobot>(setup); });
  return robots;
}

}  // namespace app
