#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/enum_names.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

enum class Mood { idle = 0, amazed = 1, angry = 2, happy = 3 };

// The simplest mascot rig: one group of face objects per mood, and only the current mood's shown.
class Pen : public engine::Component {
 public:
  Mood mood = Mood::idle;
  std::vector<engine::Ref<engine::GameObject>> idleFaces;
  std::vector<engine::Ref<engine::GameObject>> amazedFaces;
  std::vector<engine::Ref<engine::GameObject>> angryFaces;
  std::vector<engine::Ref<engine::GameObject>> happyFaces;

  static void Fields(engine::Schema& schema);

  void Update() override;
};

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::Mood> {
  static constexpr EnumName<penny::Mood> values[] = {{penny::Mood::idle, "idle"},
                                                     {penny::Mood::amazed, "amazed"},
                                                     {penny::Mood::angry, "angry"},
                                                     {penny::Mood::happy, "happy"}};
};

}  // namespace engine
