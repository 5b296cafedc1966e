/*
 * Polls for a press on the button's own collider and, a frame later, sets the panel active or
 * inactive. Start has to run first, since it fills the collider that Update tests.
 */
#include "shell/navigation/panel_open_close_button.h"

#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"
#include "shell/navigation/own_collider.h"
#include "shell/utils.h"

namespace penny {

void PanelOpenCloseButton::Fields(engine::Schema& schema) {
  schema.Field("isClose", &PanelOpenCloseButton::isClose)
      .Field("Panel", &PanelOpenCloseButton::Panel)
      .Field("SkipIfNoServeAds", &PanelOpenCloseButton::SkipIfNoServeAds)
      .Field("collider2D", &PanelOpenCloseButton::collider2D);
}

void PanelOpenCloseButton::Start() {
  // Replaces any collider named in the scene data, even with null.
  collider2D = OwnCollider(*this);
  if (!Panel)
    engine::Log("PanelOpenCloseButton on \"" + gameObject()->Path() + "\" has no Panel to show or hide");
}

void PanelOpenCloseButton::Update() {
  engine::Touch touch;
  if (!Utils::InputDown(collider2D, touch)) return;
  if (SkipIfNoServeAds && GameSettings::ServeAds <= 0) return;
  StartSequence(Toggle());
}

engine::Sequence PanelOpenCloseButton::Toggle() {
  co_await engine::NextFrame();
  // Sets the state isClose asks for instead of flipping it, so pressing again changes nothing.
  if (engine::Transform* panel = Panel.get()) panel->gameObject()->SetActive(!isClose);
}

}  // namespace penny
