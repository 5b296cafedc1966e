#pragma once

#include "engine/core/component.h"

namespace engine {

class Schema;

// Draws its object's renderers and those below it as one block: nothing outside the group
// comes between them (draw_order.h).
class SortingGroup : public Component {
 public:
  int sortingOrder = 0;

  static void Fields(Schema& schema);
};

}  // namespace engine
