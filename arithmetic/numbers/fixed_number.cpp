/*
 * Shows one number as digit sprites, with optional counted pictures, and carries the marks of a
 * worked sum. Initialize has to run after number is set: it clears the old children, resets
 * realNumber and the flags, and redraws. number stays as it was given, while Add1, Remove1 and
 * Set9 change realNumber and add red marks. Glow pulses the scale of the whole object, so drawing
 * during a pulse and stopping it both go back to originalScale.
 */
#include "arithmetic/numbers/fixed_number.h"

#include <cmath>
#include <string>

#include "arithmetic/numbers/fixed_number_subtract_borrow.h"
#include "arithmetic/numbers/number_sprite_generator.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "shell/game_settings.h"
#include "shell/utils.h"

namespace penny {

namespace {

constexpr glm::vec3 kRight(1.0f, 0.0f, 0.0f);
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr glm::vec4 kMarkColor(1.0f, 0.0f, 0.0f, 1.0f);
// The marks need a digit table of at least this length; MarkTable turns down a shorter one.
constexpr int kMarkTableSize = 13;
constexpr char kDigitObjectName[] = "GenerateSpriteDigit";

}  // namespace

void FixedNumber::Fields(engine::Schema& schema) {
  schema.Field("index", &FixedNumber::index)
      .Field("number", &FixedNumber::number)
      .Field("digitColor", &FixedNumber::digitColor)
      .Field("GlowSprite", &FixedNumber::GlowSprite)
      .Field("DrawSprites", &FixedNumber::DrawSprites)
      .Field("DrawSpritesHorizontal", &FixedNumber::DrawSpritesHorizontal)
      .Field("SpritesParents", &FixedNumber::SpritesParents)
      .Field("SpriteScale", &FixedNumber::SpriteScale)
      .Field("SpriteDistance", &FixedNumber::SpriteDistance)
      .Field("DigitsParents", &FixedNumber::DigitsParents)
      .Field("DigitFillColor", &FixedNumber::DigitFillColor)
      .Field("DigitScale", &FixedNumber::DigitScale)
      .Field("DigitDistance", &FixedNumber::DigitDistance)
      .Field("numberspriteGenerator", &FixedNumber::numberspriteGenerator);
}

void FixedNumber::OnEnable() {
  auto* neighbour = GetComponent<FixedNumberSubtractBorrowNeighbour>();
  auto* diagonal = GetComponent<FixedNumberSubtractBorrowDiagonal>();
  // Only a display with both components chooses: style 0 enables the neighbour, other values the
  // diagonal, so one of the two is on.
  if (neighbour == nullptr || diagonal == nullptr) return;
  const bool diagonalStyle = GameSettings::SubstractionsStyle != 0;
  diagonal->SetEnabled(diagonalStyle);
  neighbour->SetEnabled(!diagonalStyle);
}

void FixedNumber::Initialize(std::shared_ptr<engine::Sprite> drawSprite) {
  // Cleared here because StopGlow leaves the flag alone and Glow does nothing while it is set.
  isGlowing = false;
  StopGlow();

  if (SpritesParents) Utils::ClearChilds(SpritesParents);
  sprites.clear();

  // -1 is a blank display and counts as 0 in the sums.
  realNumber = number == -1 ? 0 : number;
  _collider = GetComponent<engine::Collider2D>();
  added1 = removed1 = added10 = false;

  if (DigitsParents) Utils::ClearChilds(DigitsParents);
  // The renderer belonged to a child just cleared, so HideCentreDigit must not reach it any more.
  centreDigit_ = nullptr;

  if (DrawSprites) {
    numberspriteGenerator = GetComponent<NumberSpriteGenerator>();
    if (numberspriteGenerator && engine::FindFirstObjectOfType<SpritesList>() != nullptr && drawSprite)
      numberspriteGenerator->GenerateSprites(number, drawSprite, SpritesParents, SpriteDistance,
                                             DrawSpritesHorizontal, SpriteScale, kSproutTime);
  }

  StopSequence(digitsSequence_);
  digitsSequence_ = StartSequence(DrawDigits());

  if (OnInitialise.handlerCount() > 0) OnInitialise.Raise(this, engine::EventArgs{});
}

// All drawing happens before the one wait; the co_await makes this a coroutine that StartSequence
// can run.
engine::Sequence FixedNumber::DrawDigits() {
  DrawNumber();
  co_await engine::NextFrame{};
}

void FixedNumber::DrawNumber() {
  if (!DigitsParents) return;
  if (!digits) digits = engine::FindFirstObjectOfType<Digits>();
  if (!digits) return;
  const int n = number;
  // Numbers outside 0 to 999 draw nothing, the blank -1 among them.
  if (n < 0 || n >= 1000) return;
  const glm::vec3 p = transform()->position();
  const glm::vec3 scale(DigitScale);
  if (n <= 9) {
    centreDigit_ = GenerateSpriteDigit(n, p, scale, digitColor);
    return;
  }
  // 347 puts 7 right, 4 in the centre and 3 left. 47 leaves the centre free, with 7 and 4 one
  // DigitDistance to either side, so centreDigit_ stays null.
  GenerateSpriteDigit(n % 10, p + DigitDistance * kRight, scale, digitColor);
  if (n <= 99) {
    GenerateSpriteDigit(n / 10, p - DigitDistance * kRight, scale, digitColor);
    return;
  }
  centreDigit_ = GenerateSpriteDigit((n / 10) % 10, p, scale, digitColor);
  GenerateSpriteDigit(n / 100, p - DigitDistance * kRight, scale, digitColor);
}

engine::SpriteRenderer* FixedNumber::GenerateSpriteDigit(int index, glm::vec3 position, glm::vec3 localScale,
                                                         glm::vec4 color) {
  if (!digits) digits = engine::FindFirstObjectOfType<Digits>();
  if (!DigitsParents || !digits) return nullptr;
  const auto& table = digits->DigitsSprites;
  if (index < 0 || index >= static_cast<int>(table.size())) {
    engine::Log("FixedNumber on \"" + gameObject()->Path() + "\": the digit table has no picture " +
                std::to_string(index));
    return nullptr;
  }
  // A mark comes with the tap on a pulsing digit: place it as on the display at rest, or it
  // would sit off its place and size once the pulse stops.
  const glm::vec3 pulse = transform()->localScale;
  const bool pulsing = IsGlowRunning();
  if (pulsing) transform()->localScale = originalScale;
  engine::GameObject* object = gameObject()->runtime()->CreateGameObject(kDigitObjectName, DigitsParents);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->material = digits->material;
  renderer->color = color;
  object->transform()->SetPosition(position);
  renderer->sprite = table[index];
  object->transform()->localScale = localScale;
  if (pulsing) transform()->localScale = pulse;
  const auto* own = GetComponent<engine::SpriteRenderer>();
  // One above the display's own sprite, so digits and marks are drawn in front of it.
  renderer->sortingOrder = (own ? own->sortingOrder : 0) + 1;
  return renderer;
}

void FixedNumber::Glow() {
  if (isGlowing) return;
  isGlowing = true;
  glowEverStarted_ = true;
  // Two sequences at once would both write the scale.
  StopSequence(glowSequence_);
  glowSequence_ = StartSequence(GlowSequence());
}

engine::Sequence FixedNumber::GlowSequence() {
  // Every frame multiplies this resting scale, not the last one, so the pulse swings around it by
  // kGlowAmplitude and does not drift.
  originalScale = transform()->localScale;
  if (GlowSprite) GlowSprite->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
  while (true) {
    const float pulse = 1.0f + kGlowAmplitude * std::sin(kGlowSpeed * engine::Time::time());
    transform()->localScale = originalScale * pulse;
    co_await engine::NextFrame{};
  }
}

void FixedNumber::StopGlow() {
  // originalScale is taken in GlowSequence; writing it back before any glow would put on a scale
  // that was not measured.
  if (!glowEverStarted_) return;
  transform()->localScale = originalScale;
  StopSequence(glowSequence_);
  glowSequence_ = {};
  if (GlowSprite) GlowSprite->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
}

// Looks the table up afresh. A null result makes the four mark methods return before they touch
// realNumber or a flag.
Digits* FixedNumber::MarkTable() {
  digits = engine::FindFirstObjectOfType<Digits>();
  if (!digits || static_cast<int>(digits->DigitsSprites.size()) < kMarkTableSize) return nullptr;
  return digits;
}

void FixedNumber::Add1() {
  if (!MarkTable()) return;
  // The digit on screen stays: a 7 keeps its picture, gets the mark beside it and counts as 8.
  realNumber += 1;
  GenerateSpriteDigit(Digits::kPlusOneMark, transform()->position() + kMarkRight * kRight + kMarkUp * kUp,
                      glm::vec3(DigitScale), kMarkColor);
  added1 = true;
}

void FixedNumber::Remove1() {
  if (!MarkTable()) return;
  realNumber -= 1;
  GenerateSpriteDigit(Digits::kMinusOneMark, transform()->position() + kMarkRight * kRight + kMarkUp * kUp,
                      glm::vec3(DigitScale), kMarkColor);
  removed1 = true;
}

// For a 0 that must lend: it takes ten, gives one away and is left with 9, as the tens of 603 -
// 287 do. It sets the same flag as Remove1.
void FixedNumber::Set9() {
  if (!MarkTable()) return;
  realNumber = 9;
  HideCentreDigit();
  GenerateSpriteDigit(9, transform()->position(), glm::vec3(DigitScale), kMarkColor);
  removed1 = true;
}

void FixedNumber::Append10() {
  if (!MarkTable()) return;
  GenerateSpriteDigit(Digits::kBorrowedTenMark, transform()->position() - DigitDistance * kRight,
                      glm::vec3(DigitScale), kMarkColor);
  // realNumber is left as it is; this flag alone records the borrowed ten.
  added10 = true;
}

void FixedNumber::HideCentreDigit() {
  // The red 9 takes the place of the 0 it replaces: two glyphs on one spot read as neither.
  if (centreDigit_) centreDigit_->SetEnabled(false);
}

void FixedNumber::FilpSpritesParents() {
  if (!SpritesParents) return;
  // Mirrors the pictures left to right; a second call puts them back.
  SpritesParents->localScale.x = -SpritesParents->localScale.x;
}

}  // namespace penny
