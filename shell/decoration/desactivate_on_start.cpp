/*
 * Applies a one-time placement at start, then optionally switches the whole object off.
 */
#include "shell/decoration/desactivate_on_start.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"

namespace penny {

void DesactivateOnStart::Fields(engine::Schema& schema) {
  schema.Field("SetPositionOnStart", &DesactivateOnStart::SetPositionOnStart)
      .Field("Desactivate", &DesactivateOnStart::Desactivate);
}

void DesactivateOnStart::Start() {
  // The move comes first, so the object is already in place when it is switched off.
  transform()->SetPosition(SetPositionOnStart);
  if (Desactivate) gameObject()->SetActive(false);
}

}  // namespace penny
