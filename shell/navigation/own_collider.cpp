/*
 * Looks up the 2D collider on a button's own object; when there is none, it logs the button's type
 * and object path and still returns the null.
 */
#include "shell/navigation/own_collider.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"

namespace penny {

engine::Collider2D* OwnCollider(const engine::Component& button) {
  engine::Collider2D* collider = button.GetComponent<engine::Collider2D>();
  if (!collider) {
    const std::string type = button.TypeName().empty() ? "button" : button.TypeName();
    engine::Log(type + " on \"" + button.gameObject()->Path() +
                "\" has no 2D collider; it cannot be pressed");
  }
  return collider;
}

}  // namespace penny
