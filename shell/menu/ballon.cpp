/*
 * Registers the tap switch and both bobbing methods by name for scene data to use.
 */
#include "shell/menu/ballon.h"

#include "engine/scene/schema.h"

namespace penny {

void Ballon::Fields(engine::Schema& schema) {
  schema.Field("AllowClick", &Ballon::AllowClick)
      .Method("FixFloating", &Ballon::FixFloating)
      .Method("RestartFloating", &Ballon::RestartFloating);
}

}  // namespace penny
