#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "tracing/pages/tracer_page.h"

namespace engine {
class Schema;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace penny {

class EnglishWord;
class EnglishWords;
class LetterTracerDrawMask;
class LetterTracerLetter;

// The word tracing page: builds a centred row of letter copies for a short word and lets the
// child trace it letter after letter, each letter with its own mask over the red dashed copy.
// Sections are in `_sections`; the rest a watcher reads is described on TracerPage.
class WordTracer : public TracerPage {
 public:
  // How near (world units, strict) the finger must be to the next curve point to take it.
  static constexpr float kSnapDistance = 0.3f;
  static constexpr int kMaxWordLength = 6;
  static constexpr int kMaskBrushSize = 15;

  std::vector<engine::Ref<LetterTracerLetter>> alllettersUppercase;
  std::vector<engine::Ref<LetterTracerLetter>> alllettersLowercase;
  std::vector<engine::Ref<LetterTracerLetter>> allletters;
  std::shared_ptr<engine::Material> FillMaterial;
  std::shared_ptr<engine::Material> StrokelMaterial;
  std::shared_ptr<engine::Material> DashedMaterial;
  std::vector<engine::Ref<EnglishWord>> _words;
  engine::Ref<EnglishWord> word;
  engine::Ref<EnglishWords> englishWords;
  engine::Ref<engine::Transform> FillParent;
  std::vector<engine::Ref<engine::SpriteRenderer>> Strokes;
  std::vector<engine::Ref<engine::SpriteRenderer>> Fills;
  std::vector<engine::Ref<LetterTracerDrawMask>> masks;
  int wordIndex = 0;
  std::vector<engine::Ref<engine::SpriteRenderer>> Dasheds;
  bool lowercase = false;
  engine::Ref<LetterTracerDrawMask> currentMask;
  glm::vec4 FillColor{0.0f, 0.0f, 1.0f, 1.0f};
  float LettersInbetween = 0.1f;
  std::vector<engine::Ref<LetterTracerSection>> _sections;
  std::vector<engine::Ref<LetterTracerStar>> _stars;

  WordTracer();

  static void Fields(engine::Schema& schema);

  void Start() override;

  void InitWord(engine::Ref<EnglishWord> word);
  // `s` takes no part: the stamp goes to the current letter's mask.
  void DrawMask(glm::vec3 position, engine::SpriteRenderer* s);
  engine::SpriteRenderer* CreateSpriteObject(engine::Transform* parent, const std::string& name,
                                             std::shared_ptr<engine::Sprite> s,
                                             std::shared_ptr<engine::Material> m, glm::vec4 c,
                                             int sortingOrder);
  LetterTracerDrawMask* CreateMaskObject(engine::Transform* parent, const std::string& name,
                                         engine::SpriteRenderer* s);

  engine::Sequence Tracecoroutine() override;

 protected:
  std::vector<engine::Ref<LetterTracerSection>>& Sections() override { return _sections; }
  std::vector<engine::Ref<LetterTracerStar>>& Stars() override { return _stars; }
  int& ItemIndex() override { return wordIndex; }
  int ItemCount() const override { return static_cast<int>(_words.size()); }
  bool TakeItem() override;
  void ShowClipart() override;
  void InitItem() override { InitWord(word); }
  // The letter's own mask: the section's parent is its "Fill" object, which holds "MaskL".
  void TakeSectionParts() override;
  void StampMask(glm::vec3 position) override { DrawMask(position, nullptr); }
  void HideDashed() override;
};

}  // namespace penny
