#pragma once

#include <string>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// What the robots of the letter, word and number games share: a house advert is closed by its
// button, and "next" is tapped with some patience between taps.
class GameRobot : public Robot {
 protected:
  // True while a house advert is on screen; it is closed once it lets itself be.
  static bool CloseAdvert(engine::Runtime& runtime, Hand& hand);
  // Taps the page's "next" button; false (said once in the log) when there is none to tap.
  bool TapNext(engine::Runtime& runtime, Hand& hand);

  std::string page_;
  bool reportedNoNext_ = false;
};

}  // namespace app
