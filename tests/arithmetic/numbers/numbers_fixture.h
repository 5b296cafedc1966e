#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/numbers/number_sprite_generator.h"
#include "arithmetic/register_components.h"
#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "records/digits.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "tracing/register_components.h"

namespace penny::testing {

// A headless page in code: a camera of size 5 at the origin and, on request, a digit table whose
// pictures are bare named records ("digit 3", "mark 11"), so tests read what a display drew.
class NumbersTest : public ::testing::Test {
 protected:
  NumbersTest() {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runtime().registry());
    RegisterRecordsComponents(runtime().registry());
    RegisterTracingComponents(runtime().registry());
    RegisterArithmeticComponents(runtime().registry());
    engine::Random::InitState(11);
    engine::GameObject* camera = Object("Main Camera");
    camera->transform()->localPosition = {0, 0, -10};
    camera->AddComponent<engine::Camera>();
  }
  ~NumbersTest() override { GameSettings::SubstractionsStyle = style_; }

  engine::Runtime& runtime() { return runner.runtime(); }

  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
    return runtime().CreateGameObject(name, parent ? parent->transform() : nullptr);
  }

  static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
  }

  // Ten digits and, with `marks`, the three borrow marks.
  Digits* DigitTable(bool marks = true) {
    auto* table = Object("Digits")->AddComponent<Digits>();
    for (int d = 0; d < 10; ++d) table->DigitsSprites.push_back(Picture("digit " + std::to_string(d)));
    if (marks)
      for (int m = Digits::kBorrowedTenMark; m <= Digits::kMinusOneMark; ++m)
        table->DigitsSprites.push_back(Picture("mark " + std::to_string(m)));
    return table;
  }

  SpritesList* CountingPictures() {
    auto* list = Object("CountingPictures")->AddComponent<SpritesList>();
    list->sprites.push_back(Picture("apple"));
    return list;
  }

  // A display at `position` with its digit holder, a sprite renderer of order 4 and a 1.2-unit
  // touch box; DigitDistance 1.
  FixedNumber* Display(const std::string& name, glm::vec3 position, int number = 0) {
    engine::GameObject* object = Object(name);
    object->transform()->localPosition = position;
    object->AddComponent<engine::SpriteRenderer>()->sortingOrder = 4;
    object->AddComponent<engine::BoxCollider2D>()->size = {1.2f, 1.2f};
    auto* display = object->AddComponent<FixedNumber>();
    display->DigitsParents = Object("Digits", object)->transform();
    display->SpritesParents = Object("Sprites", object)->transform();
    display->DigitDistance = 1.0f;
    display->number = number;
    return display;
  }

  struct Drawn {
    std::string picture;
    glm::vec3 position;
    bool shown;
  };
  // What a display holds under its digit holder, in creation order.
  static std::vector<Drawn> DrawnOf(const FixedNumber& display) {
    std::vector<Drawn> out;
    for (engine::GameObject* child : display.DigitsParents->gameObject()->children()) {
      auto* renderer = child->GetComponent<engine::SpriteRenderer>();
      out.push_back({renderer && renderer->sprite ? renderer->sprite->name : "",
                     child->transform()->position(), renderer && renderer->enabled()});
    }
    return out;
  }
  // The pictures of `display` that are shown, by name.
  static std::vector<std::string> ShownOf(const FixedNumber& display) {
    std::vector<std::string> out;
    for (const Drawn& d : DrawnOf(display))
      if (d.shown) out.push_back(d.picture);
    return out;
  }

  engine::HeadlessRunner runner;

 private:
  std::int32_t style_ = GameSettings::SubstractionsStyle;
};

}  // namespace penny::testing
