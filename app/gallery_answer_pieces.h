#pragma once

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace engine {
class Schema;
}

namespace app {

// For reviews of the answer pieces: once the scene is up it builds the tray, fills the slot row
// with a carried sum and a current slot, and lays counting pictures on the card row, so one
// screenshot shows every look.
class GalleryAnswerPieces : public engine::Component {
 public:
  int TrayStart = 0;
  int TrayEnd = 18;

  static void Fields(engine::Schema& schema);
  void Start() override;

 private:
  engine::Sequence Show();
};

}  // namespace app
