#include "shell/navigation/page_buttons.h"

#include "engine/core/runtime.h"
#include "engine/scene/schema.h"
#include "shell/navigation/advert_chance.h"
#include "shell/navigation/own_collider.h"
#include "shell/utils.h"

namespace penny {

void PageButton::Fields(engine::Schema& schema) {
  schema.Field("nextPrevious", &PageButton::nextPrevious).Field("collider2", &PageButton::collider2);
}

void GoNextButton::Fields(engine::Schema& schema) { PageButton::Fields(schema); }

void GoPreviousButton::Fields(engine::Schema& schema) { PageButton::Fields(schema); }

void PageButton::Start() {
  // The scene's page manager wins over whatever the scene data named: a page holds exactly one.
  if (INextPrevious* page = engine::FindFirstObjectOfType<INextPrevious>()) nextPrevious = page;
  collider2 = OwnCollider(*this);
}

void PageButton::Update() {
  engine::Touch touch;
  if (!Utils::InputDown(collider2, touch)) return;
  GiveAdvertChance();
  StartSequence(FollowUp());
}

engine::Sequence PageButton::FollowUp() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  // Without a page in the scene the press gave the advert its chance and steps nothing.
  if (INextPrevious* page = nextPrevious.get()) Step(*page);
}

}  // namespace penny
