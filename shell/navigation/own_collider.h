#pragma once

#include "engine/physics/collider2d.h"

namespace penny {

// The 2D collider on a button's own object, which its presses are read from. Without one the
// button cannot be pressed: one log line names it.
engine::Collider2D* OwnCollider(const engine::Component& button);

}  // namespace penny
