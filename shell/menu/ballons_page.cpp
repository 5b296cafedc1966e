/*
 * Places a page when it is enabled and slides it in or out in per-frame steps. Pop and Fade start
 * Arrive and Depart, which share Travel and hold isPopping for the whole trip, so a second call
 * meanwhile is ignored. GameSettings::LastPageName links the two halves: Arrive records the page
 * there and OnEnable reads it to choose which page to show.
 */
#include "shell/menu/ballons_page.h"

#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"
#include "shell/menu/move_towards.h"

namespace penny {

void BallonsPage::Fields(engine::Schema& schema) {
  schema.Field("popDistance", &BallonsPage::popDistance)
      .Field("popSpeed", &BallonsPage::popSpeed)
      .Field("PageName", &BallonsPage::PageName)
      .Field("ballons", &BallonsPage::ballons)
      .Field("ballons_originalPosition", &BallonsPage::ballons_originalPosition)
      .Field("isPopping", &BallonsPage::isPopping)
      .Method("Pop", &BallonsPage::Pop)
      .Method("Fade", &BallonsPage::Fade);
}

void BallonsPage::OnEnable() {
  bool known = false;
  for (const BallonsPage* page : engine::FindObjectsOfType<BallonsPage>())
    if (page->PageName == GameSettings::LastPageName) known = true;
  // A name that no page carries would park every page out of sight, so it falls back to the main
  // page.
  if (!known) GameSettings::LastPageName = kMainPageName;
  transform()->SetPosition(PageName == GameSettings::LastPageName ? glm::vec3(0.0f)
                                                                  : glm::vec3(0.0f, kParkedHeight, 0.0f));
}

void BallonsPage::Start() {
  if (ballons.empty())
    for (Ballon* ballon : GetComponentsInChildren<Ballon>()) ballons.emplace_back(ballon);
  ballons_originalPosition.clear();
  for (const Ballon* ballon : ballons)
    if (ballon) ballons_originalPosition.push_back(ballon->transform()->localPosition);
}

void BallonsPage::Pop() {
  if (!isPopping) StartSequence(Arrive());
}

void BallonsPage::Fade() {
  if (!isPopping) StartSequence(Depart());
}

engine::Sequence BallonsPage::Arrive() {
  isPopping = true;
  transform()->SetPosition({0.0f, -popDistance, 0.0f});
  SetAllowClick(false);
  co_await Travel(glm::vec3(0.0f));
  // Depart has no such call: a page that left keeps its balloons locked until it arrives again.
  SetAllowClick(true);
  co_await engine::NextFrame();
  GameSettings::LastPageName = PageName;
  isPopping = false;
}

engine::Sequence BallonsPage::Depart() {
  isPopping = true;
  transform()->SetPosition(glm::vec3(0.0f));
  SetAllowClick(false);
  co_await Travel({0.0f, popDistance, 0.0f});
  co_await engine::NextFrame();
  // The slide ends at popDistance, by default only 2 units up, so the page then jumps further
  // away.
  transform()->SetPosition({0.0f, kGoneHeight, 0.0f});
  isPopping = false;
}

engine::Sequence BallonsPage::Travel(glm::vec3 to) {
  // At no speed the trip would never end and the menu would stay locked.
  if (popSpeed <= 0.0f) {
    transform()->SetPosition(to);
    co_return;
  }
  // Distance 2 at speed 1 takes 2 s. With 0.75 s frames the steps are 0.75, 0.75 and 0.5, since
  // MoveTowards stops at the goal.
  const float period = popDistance / popSpeed;
  for (float t = 0.0f; t < period;) {
    const float dt = engine::Time::deltaTime();
    t += dt;
    transform()->SetPosition(MoveTowards(transform()->position(), to, popSpeed * dt));
    co_await engine::NextFrame();
  }
}

void BallonsPage::SetAllowClick(bool allow) {
  for (Ballon* ballon : ballons)
    if (ballon) ballon->AllowClick = allow;
}

}  // namespace penny
