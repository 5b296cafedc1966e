/*
 * Shared ground for the scene tests: a fixture owning a headless platform and a runtime, and two
 * components to load, copy and inspect. Probe and Marker describe their fields to a Schema, and
 * the names given there are the ones scene files, prefabs and the tests use. The fixture registers
 * both before a test body runs, since loading and cloning find components by name. Tests then
 * drive the runtime through scenes() and Step and look at the outcome with At, ProbeOn and Logged.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/schema.h"

namespace engine::testing {

enum class Mood { Calm, Happy, Cross };

}  // namespace engine::testing

namespace engine {
// The names are the strings accepted in JSON, and their order is the one the codec test expects in
// its error message. The specialisation has to come before the first code that uses it for Mood.
template <>
struct EnumNames<testing::Mood> {
  static constexpr EnumName<testing::Mood> values[] = {
      {testing::Mood::Calm, "Calm"}, {testing::Mood::Happy, "Happy"}, {testing::Mood::Cross, "Cross"}};
};
}  // namespace engine

namespace engine::testing {

// A field of every built-in kind, and counters that show whether the runtime woke it.
class Probe : public Component {
 public:
  // Counts the Probes in existence across the whole process and is not reset between tests, so
  // compare it with an earlier reading and not with a fixed number.
  inline static int alive = 0;
  // Set back to 0 by the SceneTest constructor, so a test may compare it with a fixed number.
  inline static int awakened = 0;

  Probe() { ++alive; }
  ~Probe() override { --alive; }

  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 colour{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<glm::vec2> points;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  Ref<Probe> partner;
  std::vector<Ref<GameObject>> items;
  Ref<GameObject> prefab;
  // Not among the registered fields, so it changes only through Ping and can't be set from JSON.
  int pings = 0;

  void Awake() override { ++awakened; }
  void Ping() { ++pings; }

  static void Fields(Schema& schema) {
    schema.Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("colour", &Probe::colour)
        .Field("turn", &Probe::turn)
        .Field("mood", &Probe::mood)
        .Field("numbers", &Probe::numbers)
        .Field("points", &Probe::points)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("partner", &Probe::partner)
        .Field("items", &Probe::items)
        .Field("prefab", &Probe::prefab)
        .Method("Ping", &Probe::Ping);
  }
};

class Marker : public Component {
 public:
  int value = 0;
  Ref<Marker> next;

  static void Fields(Schema& schema) { schema.Field("value", &Marker::value).Field("next", &Marker::next); }
};

// A runtime over a quiet headless platform reading the test fixtures as its content.
class SceneTest : public ::testing::Test {
 protected:
  // The body runs once platform and runtime are built, and before the test's own body, so no load
  // can meet an unregistered name.
  SceneTest() {
    platform.SetQuiet(true);
    RegisterEngineComponents(runtime.registry());
    runtime.registry().Register<Probe>("Probe");
    runtime.registry().Register<Marker>("Marker");
    Probe::awakened = 0;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(1.0f / 30.0f);
  }
  SceneManager& scenes() { return runtime.scenes(); }
  // By path from a root, inactive objects included.
  GameObject* At(const std::string& path) const {
    // Goes down one level for each part of the path; among siblings of the same name the first
    // wins.
    const std::vector<GameObject*>* level = &runtime.roots();
    GameObject* found = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
      // Without another slash the search gives npos, which min cuts to the length. For
      // "Board/Slot" the parts are 0-4 and 6-9; start then becomes 11, past the length of 10, and
      // the loop ends.
      const std::size_t slash = std::min(path.find('/', start), path.size());
      found = nullptr;
      for (GameObject* o : *level)
        if (o->name == path.substr(start, slash - start)) {
          found = o;
          break;
        }
      if (!found) return nullptr;
      level = &found->children();
      start = slash + 1;
    }
    return found;
  }
  // The index counts Probes alone, not the object's other components; a missing object or too high
  // an index gives null.
  Probe* ProbeOn(const std::string& path, int index = 0) {
    GameObject* object = At(path);
    if (!object) return nullptr;
    const std::vector<Probe*> probes = object->GetComponents<Probe>();
    return index < static_cast<int>(probes.size()) ? probes[index] : nullptr;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : platform.logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before runtime, which is constructed with it; members are destroyed in reverse, so
  // the platform also outlives the runtime.
  HeadlessPlatform platform;
  Runtime runtime{platform, PENNY_TEST_FIXTURES};
};

}  // namespace engine::testing
