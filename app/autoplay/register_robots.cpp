/*
 * Builds the table that pairs each group of scenes with a way to make its robot. No robot is
 * created here: the lambdas run only when someone calls an entry's factory. Order matters only if
 * two robots name the same scene, where the earlier one stays; Add's result is not checked, so the
 * log line is the sole sign of it.
 */
#include "app/autoplay/register_robots.h"

#include <memory>

#include "app/autoplay/arithmetic_robot.h"
#include "app/autoplay/compose_robot.h"
#include "app/autoplay/guess_robot.h"
#include "app/autoplay/drawing_robot.h"
#include "app/autoplay/letter_tracer_robot.h"
#include "app/autoplay/memory_robot.h"
#include "app/autoplay/menu_robot.h"
#include "app/autoplay/puzzle_robot.h"
#include "app/autoplay/word_tracer_robot.h"

namespace app {

RobotRegistry AllRobots() {
  RobotRegistry robots;
  // Three scenes share this one entry, so a single robot can carry its state from start-up to the
  // menu.
  robots.Add(MenuRobot::Scenes(), [](const RobotSetup& setup) { return std::make_unique<MenuRobot>(setup); });
  robots.Add(LetterTracerRobot::Scenes(),
             [](const RobotSetup&) { return std::make_unique<LetterTracerRobot>(); });
  robots.Add(WordTracerRobot::Scenes(),
             [](const RobotSetup&) { return std::make_unique<WordTracerRobot>(); });
  robots.Add(ArithmeticRobot::Scenes(),
             [](const RobotSetup& setup) { return std::make_unique<ArithmeticRobot>(setup); });
  // This constructor takes the bare seed, not the whole setup.
  robots.Add(LetterGuessRobot::Scenes(),
             [](const RobotSetup& setup) { return std::make_unique<LetterGuessRobot>(setup.seed); });
  robots.Add(WordGuessRobot::Scenes(),
             [](const RobotSetup& setup) { return std::make_unique<WordGuessRobot>(setup.seed); });
  robots.Add(NumberGuessRobot::Scenes(),
             [](const RobotSetup& setup) { return std::make_unique<NumberGuessRobot>(setup.seed); });
  robots.Add(WordComposeRobot::Scenes(),
             [](const RobotSetup& setup) { return std::make_unique<WordComposeRobot>(setup.seed); });
  robots.Add(WordListComposeRobot::Scenes(),
             [](const RobotSetup& setup) { return std::make_unique<WordListComposeRobot>(setup.seed); });
  robots.Add(MemoryRobot::Scenes(),
             [](const RobotSetup& setup) { return std::make_unique<MemoryRobot>(setup); });
  // The puzzle robot works through tiles in the picture's own order and draws nothing at random,
  // so it needs no seed.
  robots.Add(PuzzleRobot::Scenes(), [](const RobotSetup&) { return std::make_unique<PuzzleRobot>(); });
  robots.Add(DrawingRobot::Scenes(), [](const RobotSetup&) { return std::make_unique<DrawingRobot>(); });
  // The registry can be moved but not copied, and its entries keep their addresses when it moves.
  return robots;
}

}  // namespace app
