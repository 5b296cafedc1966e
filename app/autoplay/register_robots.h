#pragma once

#include <memory>

#include "app/autoplay/menu_robot.h"
#include "app/autoplay/robot_registry.h"

namespace app {

// Every robot child of the app, by the scenes it plays: the one list a page's robot joins.
inline RobotRegistry AllRobots() {
  RobotRegistry robots;
  robots.Add(MenuRobot::Scenes(), [](const RobotSetup& setup) { return std::make_unique<MenuRobot>(setup); });
  return robots;
}

}  // namespace app
