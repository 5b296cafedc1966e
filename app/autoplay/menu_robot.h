#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/autoplay/robot.h"
#include "app/autoplay/tap_targets.h"
#include "app/run_report.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "shell/menu/ballon_menu.h"
#include "shell/menu/ballons_page.h"
#include "shell/navigation/button_go_to_scene.h"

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

  void Play(engine::Runtime& runtime, Hand& hand) override {
    const std::string scene = LogicalSceneName(runtime.scenes().activeSceneName());
    if (scene.empty()) return;
    if (!IsOwn(scene)) {
      page_ = scene;
      if (scene != kSettings) completed_ = 1;
      return;
    }
    if (hand.busy()) return;
    penny::BallonsPage* page = nullptr;
    std::string view = scene;
    if (scene == kMenu) {
      page = PageOnScreen(runtime);
      if (!page) return;  // sliding
      view += "/" + page->PageName;
    }
    page_ = view;
    if (view != view_) {
      view_ = view;
      Forget();
    }
    if (scene == kStartup) return;  // it hands over by itself

    if (!target_.button) {
      Forget();
      target_ = scene == kIntro ? StartButton(runtime) : MenuChoice(runtime, *page);
      if (!target_.button) {
        ReportStuck(scene == kIntro ? "IntroScene has no button that opens MenuScene"
                                    : "nothing to open from " + view +
                                          ": no balloon there leads to an exercise scene that exists");
        return;
      }
    }
    if (sinceTap_ >= 0 && ++sinceTap_ > kPatienceFrames) {
      engine::Log("autoplay: tapping \"" + target_.path + "\" on " + view + " led nowhere; trying another");
      givenUp_.push_back(target_.path);
      Forget();
      return;
    }
    const std::optional<glm::vec2> point = Ready(runtime);
    if (!point) {
      settled_ = 0;
      return;
    }
    if (++settled_ < kSettleFrames) return;
    hand.Tap(*point);
    ++attempted_;
    settled_ = 0;
    if (sinceTap_ < 0) sinceTap_ = 0;
  }

  AutoplaySummary Summary() const override { return {page_, completed_, attempted_}; }

 private:
  struct Target {
    engine::Ref<engine::Component> button;  // a ButtonGoToScene or a BallonMenu
    engine::Ref<engine::Collider2D> collider;
    std::string path;  // names it in the log and in the list of given-up targets
  };

  static bool IsOwn(const std::string& scene) {
    return scene == kStartup || scene == kIntro || scene == kMenu;
  }

  static engine::Collider2D* ColliderOf(penny::BallonMenu& ballon) {
    return ballon._collider2D ? ballon._collider2D.get() : ballon.GetComponent<engine::Collider2D>();
  }

  // The page at rest in view; none while pages slide.
  static penny::BallonsPage* PageOnScreen(engine::Runtime& runtime) {
    for (penny::BallonsPage* page : runtime.FindObjectsOfType<penny::BallonsPage>())
      if (!page->isPopping && glm::length(page->transform()->position()) < 1e-3f) return page;
    return nullptr;
  }

  static penny::BallonsPage* PageNamed(engine::Runtime& runtime, const std::string& name) {
    engine::GameObject* object = runtime.Find(name);
    return object ? object->GetComponent<penny::BallonsPage>() : nullptr;
  }

  bool GivenUp(const std::string& path) const {
    return std::find(givenUp_.begin(), givenUp_.end(), path) != givenUp_.end();
  }

  Target TargetOf(penny::BallonMenu* ballon) {
    return {engine::Ref<engine::Component>(ballon), engine::Ref<engine::Collider2D>(ColliderOf(*ballon)),
            ballon->gameObject()->Path()};
  }

  std::vector<penny::BallonMenu*> Exercises(engine::Runtime& runtime, const penny::BallonsPage& page) const {
    std::vector<penny::BallonMenu*> out;
    for (penny::BallonMenu* ballon : page.GetComponentsInChildren<penny::BallonMenu>())
      if (!ballon->PopPage && !IsOwn(ballon->SceneName) && ballon->SceneName != kSettings &&
          SceneFileExists(runtime, ballon->SceneName) && !GivenUp(ballon->gameObject()->Path()))
        out.push_back(ballon);
    return out;
  }

  std::vector<penny::BallonMenu*> Groups(engine::Runtime& runtime, const penny::BallonsPage& page,
                                         bool leadingToAnExercise) const {
    std::vector<penny::BallonMenu*> out;
    for (penny::BallonMenu* ballon : page.GetComponentsInChildren<penny::BallonMenu>()) {
      if (!ballon->PopPage || ballon->SceneName == page.PageName || GivenUp(ballon->gameObject()->Path()))
        continue;
      const penny::BallonsPage* next = PageNamed(runtime, ballon->SceneName);
      if (next && (!leadingToAnExercise || !Exercises(runtime, *next).empty())) out.push_back(ballon);
    }
    return out;
  }

  Target Pick(const std::vector<penny::BallonMenu*>& from) {
    if (from.empty()) return {};
    return TargetOf(from[random_() % from.size()]);
  }

  // On the main page a group whose page has an exercise, else an exercise of the main page
  // itself, else any group (and the sub-page then says it is stuck); on a sub-page an exercise.
  Target MenuChoice(engine::Runtime& runtime, const penny::BallonsPage& page) {
    if (page.PageName != penny::BallonsPage::kMainPageName) return Pick(Exercises(runtime, page));
    if (auto groups = Groups(runtime, page, true); !groups.empty()) return Pick(groups);
    if (auto exercises = Exercises(runtime, page); !exercises.empty()) return Pick(exercises);
    return Pick(Groups(runtime, page, false));
  }

  Target StartButton(engine::Runtime& runtime) {
    for (penny::ButtonGoToScene* button : runtime.FindObjectsOfType<penny::ButtonGoToScene>())
      if (button->SceneName == kMenu && !GivenUp(button->gameObject()->Path()))
        return {
            engine::Ref<engine::Component>(button),
            engine::Ref<engine::Collider2D>(button->_collider2D ? button->_collider2D.get()
                                                                : button->GetComponent<engine::Collider2D>()),
            button->gameObject()->Path()};
    for (penny::BallonMenu* ballon : runtime.FindObjectsOfType<penny::BallonMenu>())
      if (ballon->SceneName == kMenu && !ballon->PopPage && !GivenUp(ballon->gameObject()->Path()))
        return TargetOf(ballon);
    return {};
  }

  // Where to tap the target, once nothing about it is locked or moving away.
  std::optional<glm::vec2> Ready(engine::Runtime& runtime) const {
    engine::Component* button = target_.button.get();
    if (!button || !button->isActiveAndEnabled() || CurtainClosing(runtime)) return std::nullopt;
    if (const auto* ballon = dynamic_cast<const penny::BallonMenu*>(button)) {
      if (!ballon->AllowClick || ballon->isPopped) return std::nullopt;
      if (const auto* page = ballon->GetComponentInParent<penny::BallonsPage>(); page && page->isPopping)
        return std::nullopt;
    }
    return TapPoint(runtime, target_.collider.get());
  }

  void Forget() {
    target_ = {};
    settled_ = 0;
    sinceTap_ = -1;
  }

  void ReportStuck(const std::string& why) {
    if (stuckView_ == view_) return;
    stuckView_ = view_;
    engine::Log("autoplay: " + why);
  }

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
