/*
 * Polls two colliders each frame and turns a tap into a stored style number, 1 or 0. A choice is
 * written to the static setting and saved, then Refresh switches the marks, the same path that
 * Start uses to show the initial state.
 */
#include "shell/settings_controls/select_substraction_buttons.h"

#include "engine/scene/schema.h"
#include "shell/game_settings.h"
#include "shell/utils.h"

namespace penny {

void SelectSubstractionButtons::Fields(engine::Schema& schema) {
  schema.Field("ColliderAddSubstraction", &SelectSubstractionButtons::ColliderAddSubstraction)
      .Field("ColliderSubSubstraction", &SelectSubstractionButtons::ColliderSubSubstraction)
      .Field("MarkAddSubstraction", &SelectSubstractionButtons::MarkAddSubstraction)
      .Field("MarkSubSubstraction", &SelectSubstractionButtons::MarkSubSubstraction);
}

void SelectSubstractionButtons::Start() { Refresh(); }

void SelectSubstractionButtons::Update() {
  engine::Touch touch;
  // When both buttons are tapped in one frame the second check runs last, so style 0 stays.
  if (Utils::InputDown(ColliderAddSubstraction, touch)) Choose(1);
  if (Utils::InputDown(ColliderSubSubstraction, touch)) Choose(0);
}

void SelectSubstractionButtons::Choose(int style) {
  GameSettings::SubstractionsStyle = style;
  // Saving comes before Refresh, which calls ReadSettings and could otherwise bring the previous
  // style back.
  GameSettings::SaveSettings();
  Refresh();
}

void SelectSubstractionButtons::Refresh() {
  GameSettings::ReadSettings();
  // Any style other than 0 counts as diagonal, so the two marks are never enabled together.
  const bool diagonal = GameSettings::SubstractionsStyle != 0;
  if (MarkAddSubstraction) MarkAddSubstraction->SetEnabled(diagonal);
  if (MarkSubSubstraction) MarkSubSubstraction->SetEnabled(!diagonal);
}

}  // namespace penny
