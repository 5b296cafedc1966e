#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"
#include "app/run_report.h"
#include "engine/core/object.h"
#include "shell/menu/ballons_page.h"

namespace engine {
class Collider2D;
class Component;
class Runtime;
}  // namespace engine

namespace penny {
class BallonMenu;
}  // namespace penny

namespace app {

// The child who opens an exercise from a clean start: waits out the start-up, taps the intro's
// start button, on the menu's main page taps a group balloon, waits for its page to slide in and
// taps a balloon whose exercise scene exists. Its choices come from its own random source, seeded
// with the run, so the app's random source sees the same draws as in a run without it. Done
// (completed 1) once an exercise scene is open; where nothing leads to one it says so once and
// stays.
class MenuRobot : public Robot {
 public:
  static constexpr const char* kStartup = "Startup";
  static constexpr const char* kIntro = "IntroScene";
  static constexpr const char* kMenu = "MenuScene";
  static constexpr const char* kSettings = "Settings";
  // A target must look ready this long before the tap, and the tap gets this long to show an
  // effect before the robot gives the target up.
  static constexpr int kSettleFrames = 15;
  static constexpr int kPatienceFrames = 150;

  explicit MenuRobot(const RobotSetup& setup) : random_(setup.seed) {}

  static std::vector<std::string> Scenes() { return {kStartup, kIntro, kMenu}; }

  void Play(engine::Runtime& runtime, Hand& hand) override;

  AutoplaySummary Summary() const override { return {page_, completed_, attempted_}; }
  void Handover(engine::Runtime& runtime) override;

 private:
  struct Target {
    engine::Ref<engine::Component> button;  // a ButtonGoToScene or a BallonMenu
    engine::Ref<engine::Collider2D> collider;
    std::string path;  // names it in the log and in the list of given-up targets
  };

  static bool IsOwn(const std::string& scene) {
    return scene == kStartup || scene == kIntro || scene == kMenu;
  }

  static engine::Collider2D* ColliderOf(penny::BallonMenu& ballon);

  // The page at rest in view; none while pages slide.
  static penny::BallonsPage* PageOnScreen(engine::Runtime& runtime);

  static penny::BallonsPage* PageNamed(engine::Runtime& runtime, const std::string& name);

  // A scene of another group (an exercise, the settings) is where the trip led.
  void Arrived(const std::string& scene);

  bool GivenUp(const std::string& path) const;

  Target TargetOf(penny::BallonMenu* ballon);

  std::vector<penny::BallonMenu*> Exercises(engine::Runtime& runtime, const penny::BallonsPage& page) const;

  std::vector<penny::BallonMenu*> Groups(engine::Runtime& runtime, const penny::BallonsPage& page,
                                         bool leadingToAnExercise) const;

  Target Pick(const std::vector<penny::BallonMenu*>& from);

  // On the main page a group whose page has an exercise, else an exercise of the main page
  // itself, else any group (and the sub-page then says it is stuck); on a sub-page an exercise.
  Target MenuChoice(engine::Runtime& runtime, const penny::BallonsPage& page);

  Target StartButton(engine::Runtime& runtime);

  // Where to tap the target, once nothing about it is locked or moving away.
  std::optional<glm::vec2> Ready(engine::Runtime& runtime) const;

  void Forget();

  void ReportStuck(const std::string& why);

  std::mt19937 random_;
  std::string page_;
  int completed_ = 0;
  int attempted_ = 0;
  std::string view_;
  std::string stuckView_;
  Target target_;
  int settled_ = 0;
  int sinceTap_ = -1;  // frames since the first tap on the target; -1 before it
  std::vector<std::string> givenUp_;
};

}  // namespace app
