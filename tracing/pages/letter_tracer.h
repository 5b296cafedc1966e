#pragma once

#include <vector>

#include "engine/core/object.h"
#include "tracing/pages/tracer_page.h"

namespace engine {
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class Digits;
class EnglishLetterTracers;
class LetterTracerDrawMask;
class LetterTracerLetter;
class SpritesList;

// The letter (or digit) tracing page: one glyph at a time, traced stroke by stroke by dragging
// the handle along its guide paths; stars pop on the way and a mask reveals the fill. Sections
// are in `sections`; the rest a watcher reads is described on TracerPage.
class LetterTracer : public TracerPage {
 public:
  // How near (world units, strict) the finger must be to the next curve point to take it.
  static constexpr float kSnapDistance = 0.4f;
  // The digits' counting pictures where the letters show theirs, in world units: from one die
  // cell to the next, and each picture's longer side.
  static constexpr float kCountingSpacing = 1.05f;
  static constexpr float kCountingPictureSize = 0.95f;

  std::vector<engine::Ref<LetterTracerLetter>> _letters;
  engine::Ref<LetterTracerLetter> letter;
  bool GetNumbersNotLetters = false;
  bool Shuffle = false;
  engine::Ref<engine::SpriteRenderer> Stroke;
  engine::Ref<engine::SpriteRenderer> Fill;
  engine::Ref<LetterTracerDrawMask> mask;
  int letterIndex = 0;
  engine::Ref<EnglishLetterTracers> englishLetterTracers;
  float scale = 1.0f;
  engine::Ref<engine::SpriteRenderer> Dashed;
  std::vector<engine::Ref<LetterTracerStar>> stars;
  std::vector<engine::Ref<LetterTracerSection>> sections;

  LetterTracer();

  static void Fields(engine::Schema& schema);

  void Start() override;

  void InitLetter(engine::Ref<LetterTracerLetter> letter);
  void DrawMask(glm::vec3 position);
  void CompleteAnimate() override;

  engine::Sequence Tracecoroutine() override;

 protected:
  std::vector<engine::Ref<LetterTracerSection>>& Sections() override { return sections; }
  std::vector<engine::Ref<LetterTracerStar>>& Stars() override { return stars; }
  int& ItemIndex() override { return letterIndex; }
  int ItemCount() const override { return static_cast<int>(_letters.size()); }
  bool TakeItem() override;
  void ShowClipart() override;
  void InitItem() override { InitLetter(letter); }
  float PathScale() const override { return scale; }
  void StampMask(glm::vec3 position) override { DrawMask(position); }
  void HideDashed() override;

 private:
  // The digit a glyph stands for; -1 for a letter.
  static int DigitOf(const LetterTracerLetter* glyph);

  engine::Ref<Digits> digits_;
  engine::Ref<SpritesList> countingPictures_;
};

}  // namespace penny
