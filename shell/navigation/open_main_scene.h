#pragma once

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// The start-up scene's only job: hand over to the intro scene.
class OpenMainScene : public engine::Component {
 public:
  static constexpr const char* kIntroScene = "IntroScene";

  static void Fields(engine::Schema& schema);

  void Start() override;
};

}  // namespace penny
