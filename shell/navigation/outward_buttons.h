#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "shell/navigation/store_settings.h"

namespace engine {
class Schema;
}

namespace penny {

// Buttons that leave the app: quit, rate it, open another app's store page.

class ExitButton : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> collider2;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

class RateButton : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> collider2;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

class OpenAppButton : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> collider2;
  // A store identifier, not a whole URI.
  std::string url = StoreSettings::kCompanionStoreId;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

// The store page URI of an app, or "" when `storeId` is not a store identifier: letters, digits,
// '_' and '.', starting with a letter. Anything else could smuggle query text into the URI.
std::string StorePageUri(const std::string& storeId);

}  // namespace penny
