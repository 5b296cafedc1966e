/*
 * Takes the robot from start-up through the intro to an exercise, one decision per frame. Play
 * names the view it sees, which on the menu includes the page, and chooses one target for it. It
 * taps once Ready has given a point for enough frames in a row, and repeats the tap until the view
 * changes or patience runs out. A new view drops the target and its counters, while the given-up
 * list lasts as long as the robot.
 */
#include "app/autoplay/menu_robot.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "app/autoplay/tap_targets.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "shell/menu/ballon_menu.h"
#include "shell/navigation/button_go_to_scene.h"

namespace app {

void MenuRobot::Arrived(const std::string& scene) {
  page_ = scene;
  // The settings scene is recorded as the place reached but does not count as an exercise opened.
  if (scene != kSettings) completed_ = 1;
}

// Covers the case where the scene changed and Play gets no further turn. Arrived sets completed_
// to 1 instead of adding to it, so seeing the same arrival from both places counts once.
void MenuRobot::Handover(engine::Runtime& runtime) {
  const std::string scene = LogicalSceneName(runtime.scenes().activeSceneName());
  if (!scene.empty() && !IsOwn(scene)) Arrived(scene);
}

void MenuRobot::Play(engine::Runtime& runtime, Hand& hand) {
  const std::string scene = LogicalSceneName(runtime.scenes().activeSceneName());
  if (scene.empty()) return;
  if (!IsOwn(scene)) {
    Arrived(scene);
    return;
  }
  // Comes after the arrival check, so a new scene is noticed even in mid-gesture. Frames with a
  // busy hand advance neither the settling nor the patience count.
  if (hand.busy()) return;
  penny::BallonsPage* page = nullptr;
  std::string view = scene;
  if (scene == kMenu) {
    page = PageOnScreen(runtime);
    if (!page) return;  // sliding
    view += "/" + page->PageName;
  }
  page_ = view;
  // A target belongs to the view it was chosen on; kept any longer, it would have the robot
  // waiting for a button of a page already left.
  if (view != view_) {
    view_ = view;
    Forget();
  }
  if (scene == kStartup) return;  // it hands over by itself

  // The choice is kept between frames, so the random source is drawn from once per target and not
  // once per frame.
  if (!target_.button) {
    Forget();
    // Only the intro and the menu get this far, and the menu has set page above, so the
    // dereference has a page behind it.
    target_ = scene == kIntro ? StartButton(runtime) : MenuChoice(runtime, *page);
    if (!target_.button) {
      ReportStuck(scene == kIntro ? "IntroScene has no button that opens MenuScene"
                                  : "nothing to open from " + view +
                                        ": no balloon there leads to an exercise scene that exists");
      return;
    }
  }
  // The count is -1 until the first tap sets it to 0, so an untouched target cannot run out of
  // patience. With kPatienceFrames at 150, the 151st counted frame gives the target up.
  if (sinceTap_ >= 0 && ++sinceTap_ > kPatienceFrames) {
    engine::Log("autoplay: tapping \"" + target_.path + "\" on " + view + " led nowhere; trying another");
    givenUp_.push_back(target_.path);
    Forget();
    return;
  }
  const std::optional<glm::vec2> point = Ready(runtime);
  if (!point) {
    // One frame without a point starts the settling again: counts 1 to 14 wait, and the 15th ready
    // frame in a row taps.
    settled_ = 0;
    return;
  }
  if (++settled_ < kSettleFrames) return;
  hand.Tap(*point);
  ++attempted_;
  settled_ = 0;
  // Later taps on the same target leave the clock running; restarting it here would keep a dead
  // button from ever being given up.
  if (sinceTap_ < 0) sinceTap_ = 0;
}

engine::Collider2D* MenuRobot::ColliderOf(penny::BallonMenu& ballon) {
  return ballon._collider2D ? ballon._collider2D.get() : ballon.GetComponent<engine::Collider2D>();
}

penny::BallonsPage* MenuRobot::PageOnScreen(engine::Runtime& runtime) {
  // A page is at rest when it is not popping and lies within 0.001 of the origin. The margin
  // absorbs rounding left over from the slide.
  for (penny::BallonsPage* page : runtime.FindObjectsOfType<penny::BallonsPage>())
    if (!page->isPopping && glm::length(page->transform()->position()) < 1e-3f) return page;
  return nullptr;
}

penny::BallonsPage* MenuRobot::PageNamed(engine::Runtime& runtime, const std::string& name) {
  engine::GameObject* object = runtime.Find(name);
  return object ? object->GetComponent<penny::BallonsPage>() : nullptr;
}

// Compares paths and not objects, so a target stays given up when its page is built anew, and
// objects sharing a path are given up together.
bool MenuRobot::GivenUp(const std::string& path) const {
  return std::find(givenUp_.begin(), givenUp_.end(), path) != givenUp_.end();
}

MenuRobot::Target MenuRobot::TargetOf(penny::BallonMenu* ballon) {
  return {engine::Ref<engine::Component>(ballon), engine::Ref<engine::Collider2D>(ColliderOf(*ballon)),
          ballon->gameObject()->Path()};
}

std::vector<penny::BallonMenu*> MenuRobot::Exercises(engine::Runtime& runtime,
                                                     const penny::BallonsPage& page) const {
  std::vector<penny::BallonMenu*> out;
  // A balloon with an empty SceneName drops out too, since SceneFileExists answers false for it.
  for (penny::BallonMenu* ballon : page.GetComponentsInChildren<penny::BallonMenu>())
    if (!ballon->PopPage && !IsOwn(ballon->SceneName) && ballon->SceneName != kSettings &&
        SceneFileExists(runtime, ballon->SceneName) && !GivenUp(ballon->gameObject()->Path()))
      out.push_back(ballon);
  return out;
}

std::vector<penny::BallonMenu*> MenuRobot::Groups(engine::Runtime& runtime, const penny::BallonsPage& page,
                                                  bool leadingToAnExercise) const {
  std::vector<penny::BallonMenu*> out;
  for (penny::BallonMenu* ballon : page.GetComponentsInChildren<penny::BallonMenu>()) {
    // For a balloon with PopPage set, SceneName holds the name of a page object, not of a scene.
    // One naming the page it sits on would lead nowhere new.
    if (!ballon->PopPage || ballon->SceneName == page.PageName || GivenUp(ballon->gameObject()->Path()))
      continue;
    const penny::BallonsPage* next = PageNamed(runtime, ballon->SceneName);
    if (next && (!leadingToAnExercise || !Exercises(runtime, *next).empty())) out.push_back(ballon);
  }
  return out;
}

MenuRobot::Target MenuRobot::Pick(const std::vector<penny::BallonMenu*>& from) {
  // Must come before the draw, since a remainder by a size of zero is undefined. The empty target
  // returned is what makes Play report that it is stuck.
  if (from.empty()) return {};
  return TargetOf(from[random_() % from.size()]);
}

MenuRobot::Target MenuRobot::MenuChoice(engine::Runtime& runtime, const penny::BallonsPage& page) {
  if (page.PageName != penny::BallonsPage::kMainPageName) return Pick(Exercises(runtime, page));
  if (auto groups = Groups(runtime, page, true); !groups.empty()) return Pick(groups);
  if (auto exercises = Exercises(runtime, page); !exercises.empty()) return Pick(exercises);
  return Pick(Groups(runtime, page, false));
}

MenuRobot::Target MenuRobot::StartButton(engine::Runtime& runtime) {
  // Plain buttons are tried before balloons, and a given-up one makes way for the next match.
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

std::optional<glm::vec2> MenuRobot::Ready(engine::Runtime& runtime) const {
  engine::Component* button = target_.button.get();
  if (!button || !button->isActiveAndEnabled() || CurtainClosing(runtime)) return std::nullopt;
  if (const auto* ballon = dynamic_cast<const penny::BallonMenu*>(button)) {
    if (!ballon->AllowClick || ballon->isPopped) return std::nullopt;
    // A popping page holds back its balloons even when their own flags allow a click; a balloon
    // outside a page skips this test.
    if (const auto* page = ballon->GetComponentInParent<penny::BallonsPage>(); page && page->isPopping)
      return std::nullopt;
  }
  return TapPoint(runtime, target_.collider.get());
}

void MenuRobot::Forget() {
  target_ = {};
  settled_ = 0;
  sinceTap_ = -1;
}

void MenuRobot::ReportStuck(const std::string& why) {
  // Play comes here on each free frame while nothing can be chosen, so the view last reported is
  // remembered to keep the log to one line.
  if (stuckView_ == view_) return;
  stuckView_ = view_;
  engine::Log("autoplay: " + why);
}

}  // namespace app
