#pragma once

#include "app/autoplay/robot_registry.h"

namespace app {

// Every robot child of the app, by the scenes it plays: the one list a page's robot joins.
RobotRegistry AllRobots();

}  // namespace app
