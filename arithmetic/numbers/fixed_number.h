#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"

namespace engine {
class Collider2D;
class GameObject;
class Schema;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace penny {

class Digits;
class NumberSpriteGenerator;

// One number of an exercise (0 to 999, or -1 for nothing) drawn as digit pictures, optionally
// with a row of counting pictures. It can pulse to draw the eye (glow) and take red borrow marks;
// `realNumber` is the working value the marks change, the page's answers never do.
class FixedNumber : public engine::Component {
 public:
  using InitialiseNotice = engine::Notice<void*, const engine::EventArgs&>;

  // Where the borrow marks sit around the display's centre, in world units.
  static constexpr float kMarkRight = 0.15f;
  static constexpr float kMarkUp = 0.2f;
  static constexpr float kSproutTime = 0.4f;
  static constexpr float kGlowAmplitude = 0.05f;
  static constexpr float kGlowSpeed = 5.0f;

  int index = 0;
  int number = 0;
  glm::vec4 digitColor{1.0f};
  engine::Ref<engine::SpriteRenderer> GlowSprite;
  bool DrawSprites = true;
  bool DrawSpritesHorizontal = false;
  engine::Ref<engine::Transform> SpritesParents;
  float SpriteScale = 0.75f;
  float SpriteDistance = 0.65f;
  // Without it no digits are drawn.
  engine::Ref<engine::Transform> DigitsParents;
  glm::vec4 DigitFillColor{1.0f};
  float DigitScale = 0.7f;
  float DigitDistance = 0.1f;
  engine::Ref<NumberSpriteGenerator> numberspriteGenerator;
  engine::Ref<engine::Collider2D> _collider;
  std::vector<engine::Ref<engine::GameObject>> sprites;
  bool isGlowing = false;
  glm::vec3 originalScale{1.0f};
  engine::Ref<Digits> digits;
  int realNumber = 0;
  bool added1 = false;
  bool removed1 = false;
  bool added10 = false;
  InitialiseNotice OnInitialise;

  static void Fields(engine::Schema& schema);

  // Picks the borrow style of the settings when the display carries both aids.
  void OnEnable() override;

  // Redraws the display for `number`: resets the working value, the marks' flags and the glow;
  // counting pictures of `drawSprite` when given. Raises OnInitialise.
  void Initialize(std::shared_ptr<engine::Sprite> drawSprite = nullptr);
  void Glow();
  void StopGlow();
  // The pulse is running now (`isGlowing` only says one was started since the last Initialize).
  bool IsGlowRunning() const { return glowSequence_.IsRunning(); }

  // Borrow marks; each does nothing at all without a digit table of 13 pictures.
  void Add1();
  void Remove1();
  void Set9();
  void Append10();

  // A digit or mark picture under DigitsParents at a world position; null without DigitsParents,
  // without a digit table or for an entry the table lacks.
  engine::SpriteRenderer* GenerateSpriteDigit(int index, glm::vec3 position, glm::vec3 localScale,
                                              glm::vec4 color);
  // Mirrors the counting pictures' holder.
  void FilpSpritesParents();

 private:
  engine::Sequence DrawDigits();
  engine::Sequence GlowSequence();
  void DrawNumber();
  // The scene's table when it holds the marks too.
  Digits* MarkTable();
  // The digit drawn at the display's centre, hidden when a mark digit replaces it.
  void HideCentreDigit();

  engine::SequenceHandle digitsSequence_;
  engine::SequenceHandle spritesSequence_;  // never set: the pictures sprout on their generator
  engine::SequenceHandle glowSequence_;
  bool glowEverStarted_ = false;
  engine::Ref<engine::SpriteRenderer> centreDigit_;
};

}  // namespace penny
