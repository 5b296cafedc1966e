/*
 * Declares a component that shows a random letter picture over the canvas, a record component that
 * pairs a sprite with its kind, and the enum of those kinds with its table of names. Both
 * components expose their members through a static Fields.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/enum_names.h"

namespace engine {
// Only named by reference here, so the full header is needed just where Fields is defined.
class Schema;
}

namespace penny {

// The explicit numbers survive a reordering of this list. A new kind also needs a row in the
// EnumNames table below.
enum class DrawingOverlayItemType { letter = 0, word = 1, image = 2 };

}  // namespace penny

// Stands outside penny because a template can only be specialised from a namespace that encloses
// its own.
template <>
struct engine::EnumNames<penny::DrawingOverlayItemType> {
  static constexpr EnumName<penny::DrawingOverlayItemType> values[] = {
      {penny::DrawingOverlayItemType::letter, "letter"},
      {penny::DrawingOverlayItemType::word, "word"},
      {penny::DrawingOverlayItemType::image, "image"}};
};

namespace penny {

// Shows one random letter picture over the canvas, for the scene's controls to call.
class MeDrawingOverlayGenerator : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sprSingle;
  engine::Ref<engine::SpriteRenderer> sprQuad1;
  engine::Ref<engine::SpriteRenderer> sprQuad2;
  engine::Ref<engine::SpriteRenderer> sprQuad3;
  engine::Ref<engine::SpriteRenderer> sprQuad4;
  std::vector<std::shared_ptr<engine::Sprite>> letters;
  std::vector<std::shared_ptr<engine::Sprite>> words;
  std::vector<std::shared_ptr<engine::Sprite>> images;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void GenerateSingleLetter();

 private:
  void HideAll();
};

// What an overlay picture is; a record only.
class MeDrawingOverlayItem : public engine::Component {
 public:
  DrawingOverlayItemType itemType = DrawingOverlayItemType::letter;
  std::shared_ptr<engine::Sprite> sp;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny
