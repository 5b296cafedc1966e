#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "shell/menu/ballon.h"

namespace engine {
class Schema;
}

namespace penny {

// One page of menu balloons. The page named by GameSettings.LastPageName (else "PageMain") sits
// at the origin; the others wait out of sight above. Pages swap by sliding: the old one rises
// `popDistance` and leaves, the new one rises from below into place; their balloons take no
// taps on the way.
class BallonsPage : public engine::Component {
 public:
  static constexpr const char* kMainPageName = "PageMain";
  static constexpr float kParkedHeight = 10.0f;  // where a page waits when the menu opens
  static constexpr float kGoneHeight = 15.0f;    // where a page waits once it has left

  float popDistance = 2.0f;
  float popSpeed = 1.0f;  // units per second; 0 or less moves at once
  std::string PageName;
  std::vector<engine::Ref<Ballon>> ballons;
  std::vector<glm::vec3> ballons_originalPosition;
  bool isPopping = false;

  static void Fields(engine::Schema& schema);

  void OnEnable() override;
  void Start() override;

  // Slides the page into view; nothing while it is moving.
  void Pop();
  // Slides the page out of view; nothing while it is moving.
  void Fade();

 private:
  engine::Sequence Arrive();
  engine::Sequence Depart();
  engine::Sequence Travel(glm::vec3 to);
  void SetAllowClick(bool allow);
};

}  // namespace penny
