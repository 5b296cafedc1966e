/*
 * Drives one answer slot through its statuses and draws what was put into it. The PopTo calls play
 * a sound, then start PopSequence, which pulses the scale and at its end calls ApplyStatus to set
 * the new status. Until then status keeps its old value and pendingStatus holds the goal, so code
 * that must notice a running pop reads PendingStatus. Shown digits and sprites are child objects
 * of SpritesParent, cleared and rebuilt on each change, while a carried digit lives under
 * carryPosition. Initialise readies the slot for an exercise by stopping the old pop and clearing
 * both places.
 */
#include "arithmetic/answer/letter_slot.h"

#include <algorithm>
#include <cmath>

#include "arithmetic/answer/letter_slot_status_details.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "engine/animation/animation_curve_codec.h"
#include "engine/assets/sprite_codec.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/render/material_codec.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "shell/game_settings.h"
#include "shell/utils.h"

namespace penny {
namespace {

// Alpha 0 hides the highlight without disabling its renderer; a pop shows it again by writing
// HighLightColor.
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
// Pitch gained per slot along a row: Index 0 sounds at 1.0, Index 3 at 1.18.
constexpr float kCorrectPitchStep = 0.06f;

}  // namespace

// The strings are separate from the member names, so renaming a member leaves its registered name
// as it was. Run-time state such as status and popCoroutine is not registered.
void LetterSlot::Fields(engine::Schema& schema) {
  schema.Field("carryPosition", &LetterSlot::carryPosition)
      .Field("carrySpritePosition", &LetterSlot::carrySpritePosition)
      .Field("Index", &LetterSlot::Index)
      .Field("NumberValue", &LetterSlot::NumberValue)
      .Field("ExlamtionPoint", &LetterSlot::ExlamtionPoint)
      .Field("PopToCurveScale", &LetterSlot::PopToCurveScale)
      .Field("HighLightSprite", &LetterSlot::HighLightSprite)
      .Field("PopParticlesEffect", &LetterSlot::PopParticlesEffect)
      .Field("IdleStatusDetails", &LetterSlot::IdleStatusDetails)
      .Field("ErrorStatusDetails", &LetterSlot::ErrorStatusDetails)
      .Field("CorrectStatusDetails", &LetterSlot::CorrectStatusDetails)
      .Field("DisabledStatusDetails", &LetterSlot::DisabledStatusDetails)
      .Field("SpritesParent", &LetterSlot::SpritesParent)
      .Field("Aud_popToCorrect", &LetterSlot::Aud_popToCorrect)
      .Field("Aud_popToError", &LetterSlot::Aud_popToError)
      .Field("Aud_popToIdle", &LetterSlot::Aud_popToIdle)
      .Field("popToAnimationDurtion", &LetterSlot::popToAnimationDurtion)
      .Field("popToAnimationSale", &LetterSlot::popToAnimationSale)
      .Field("ShowExlamtionPoint", &LetterSlot::ShowExlamtionPoint)
      .Field("DigitFillColor", &LetterSlot::DigitFillColor)
      .Field("DigitMaterial", &LetterSlot::DigitMaterial)
      .Field("DigitScale", &LetterSlot::DigitScale)
      .Field("Carryscale", &LetterSlot::Carryscale)
      .Field("DigitDistance", &LetterSlot::DigitDistance)
      .Field("digits", &LetterSlot::digits)
      .Method("PopToCorect", &LetterSlot::PopToCorect)
      .Method("PopToError", &LetterSlot::PopToError)
      .Method("PopToIdle", &LetterSlot::PopToIdle)
      .Method("ForceDisabled", &LetterSlot::ForceDisabled);
}

// Only the middle key sets a value; the outer two keep the Keyframe defaults. The peak sits at
// 0.35 of the pop, so with a duration of 0.5 s it comes after 0.175 s.
engine::AnimationCurve LetterSlot::DefaultPopCurve() {
  engine::AnimationCurve curve;
  engine::Keyframe up;
  up.time = 0.35f;
  up.value = glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
  up.ease = engine::Ease::InOut;
  engine::Keyframe start;
  start.ease = engine::Ease::Out;
  engine::Keyframe end;
  end.time = 1.0f;
  curve.keys = {start, up, end};
  return curve;
}

void LetterSlot::Start() {
  originalScale = transform()->localScale;
  audioSource = GetComponent<engine::AudioSource>();
  if (!spr) spr = GetComponent<engine::SpriteRenderer>();
  _collider2D = GetComponentInChildren<engine::Collider2D>(true);
  if (!SpritesParent)
    if (engine::Transform* found = Utils::GetChildByName(transform(), "SpritesParent"))
      SpritesParent = found->gameObject();
}

// Presses matter only under a WordGuessLetterSlotManager; in another row the press is read and
// then ignored. The slot's status is not looked at here.
void LetterSlot::Update() {
  if (!_collider2D || !Utils::InputDown(_collider2D, t)) return;
  if (auto* cards = GetComponentInParent<WordGuessLetterSlotManager>()) cards->OnPress(this);
}

void LetterSlot::Initialise() {
  // The scale is taken on the first call only. A later call may come in the middle of a pop, when
  // the local scale is stretched, and would store that as the resting size.
  if (!originalScaleTakenFlg) {
    originalScale = transform()->localScale;
    originalScaleTakenFlg = true;
  }
  audioSource = GetComponent<engine::AudioSource>();
  // A row may set its slots up before their own start-up has run.
  if (!SpritesParent)
    if (engine::Transform* found = Utils::GetChildByName(transform(), "SpritesParent"))
      SpritesParent = found->gameObject();
  if (!_collider2D) _collider2D = GetComponentInChildren<engine::Collider2D>(true);
  if (carryPosition) Utils::ClearChilds(carryPosition->transform());
  spr = GetComponent<engine::SpriteRenderer>();
  // This tint remains only if DisabledStatusDetails is empty; otherwise ApplyStatus below replaces
  // it.
  if (spr && IdleStatusDetails) spr->color = IdleStatusDetails->colorHSV;
  // A pop of the last exercise must not land on this one (a filled look on an empty slot).
  StopSequence(popCoroutine);
  popCoroutine = {};
  ApplyStatus(LetterBorderStatus::Disabled, DisabledStatusDetails);
  ClearShown();
}

void LetterSlot::ShowExclamationFor(LetterBorderStatus stat) {
  // The mark shows for every status but Correct, Disabled included, as long as ShowExlamtionPoint
  // allows it.
  if (ExlamtionPoint) ExlamtionPoint->SetEnabled(ShowExlamtionPoint && stat != LetterBorderStatus::Correct);
}

// Also the common end of a pop: it hides the highlight, restores the resting scale and clears
// statusPending. It does not stop a running pop, so callers outside the pop stop it first. Empty
// details leave the tint as it is.
void LetterSlot::ApplyStatus(LetterBorderStatus newStatus, LetterSlotStatusDetails* details) {
  ShowExclamationFor(newStatus);
  if (spr && details) spr->color = details->colorHSV;
  if (HighLightSprite) HighLightSprite->color = kClear;
  transform()->localScale = originalScale;
  status = newStatus;
  statusPending = false;
}

void LetterSlot::PopTo(LetterBorderStatus stat, LetterSlotStatusDetails* details) {
  const bool correct = stat == LetterBorderStatus::Correct;
  // Nothing undoes an accepted answer's pop, not even the mark.
  if (statusPending && pendingStatus == LetterBorderStatus::Correct && !correct) return;
  // The mark follows the request even if the pop itself is dropped below.
  ShowExclamationFor(stat);
  // The row or page has already taken the answer: its pop must not be lost to a running one.
  const bool takesOver = statusPending && correct && pendingStatus != LetterBorderStatus::Correct;
  // With status Idle and no pop running, Idle is dropped while Error and Correct start. During an
  // Error pop, Idle and a second Error are dropped, but Correct takes over. A second Correct is
  // dropped both during the first one's pop and after it.
  if (!takesOver && (statusPending || (stat != LetterBorderStatus::Error && stat == status))) return;
  statusPending = true;
  pendingStatus = stat;
  // Without this stop two pops would write the scale in the same frames, and the older one would
  // set its own status when it ended.
  StopSequence(popCoroutine);
  popCoroutine = StartSequence(PopSequence(stat, details));
  // A hidden slot runs no sequences: it takes the status at once rather than stay pending.
  if (popCoroutine.IsEmpty()) ApplyStatus(stat, details);
}

// The tint and highlight change at the start of the pulse, the status at its end. The details may
// be empty: the slot then still pulses and changes status, without new colours or particles.
engine::Sequence LetterSlot::PopSequence(LetterBorderStatus stat,
                                         engine::Ref<LetterSlotStatusDetails> details) {
  co_await engine::NextFrame{};
  if (PopParticlesEffect && details && details->EmittTransitionParticles) {
    PopParticlesEffect->SetStartColor(details->HighLightColor);
    PopParticlesEffect->Play(true);
  }
  if (details) {
    if (spr) spr->color = details->colorHSV;
    if (HighLightSprite) HighLightSprite->color = details->HighLightColor;
  }
  const float duration = popToAnimationDurtion;
  float time = 0.0f;
  // A duration of zero skips the loop, so the division inside never sees it, and the status is set
  // straight after the first wait.
  while (time < duration) {
    const float fraction = time / duration;
    // Without keys half a sine wave serves as the pulse: 0 at the start, 1 halfway, back to 0 at
    // the end.
    const float c =
        PopToCurveScale.keys.empty() ? std::sin(fraction * 3.14159265f) : PopToCurveScale.Sample(fraction).x;
    time += engine::Time::deltaTime();
    // Computed from originalScale and not from the current scale, so frames do not add up. With
    // popToAnimationSale at 0.2 a curve value of 1 gives 1.2 times the resting size.
    transform()->localScale = originalScale * (1.0f + popToAnimationSale * c);
    co_await engine::NextFrame{};
  }
  transform()->localScale = originalScale;
  ApplyStatus(stat, details);
}

void LetterSlot::PopToCorect() {
  // The sound starts before PopTo decides, so a request that PopTo drops is still heard. The same
  // holds for the two methods below.
  PlayAudioClip(Aud_popToCorrect, 1.0f, 1.0f + kCorrectPitchStep * static_cast<float>(Index));
  PopTo(LetterBorderStatus::Correct, CorrectStatusDetails);
}

void LetterSlot::PopToError() {
  PlayAudioClip(Aud_popToError, 1.0f, 1.0f);
  PopTo(LetterBorderStatus::Error, ErrorStatusDetails);
}

void LetterSlot::PopToIdle() {
  PlayAudioClip(Aud_popToIdle, 0.5f, 1.0f);
  PopTo(LetterBorderStatus::Idle, IdleStatusDetails);
}

void LetterSlot::ForceDisabled() {
  // The stop has to come first, or the pop would go on and set its own status over Disabled.
  StopSequence(popCoroutine);
  popCoroutine = {};
  ApplyStatus(LetterBorderStatus::Disabled, DisabledStatusDetails);
}

void LetterSlot::SetOriginalScale() { originalScale = transform()->localScale; }

bool LetterSlot::CanAcceptDrop() const {
  return status == LetterBorderStatus::Idle || status == LetterBorderStatus::Error;
}

void LetterSlot::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) {
  if (!audioSource) return;
  audioSource->SetPitch(pitch);
  audioSource->clip = clip;
  // The player's effects volume scales the clip's own: 0.5 for an Idle pop at an effects volume of
  // 0.8 plays at 0.4.
  audioSource->SetVolume(volume * GameSettings::EffectsVolume);
  audioSource->Play();
}

Digits* LetterSlot::FindDigits() {
  // Searched for only while the reference is empty; the result can still be null, which
  // DigitSprite checks.
  if (!digits) digits = engine::FindFirstObjectOfType<Digits>();
  return digits.get();
}

// Null for a missing table or a digit outside it; MakeShown then still creates the object, with no
// picture.
std::shared_ptr<engine::Sprite> LetterSlot::DigitSprite(int digit) {
  Digits* table = FindDigits();
  if (!table || digit < 0 || digit >= static_cast<int>(table->DigitsSprites.size())) return nullptr;
  return table->DigitsSprites[digit];
}

void LetterSlot::ClearShown() {
  if (SpritesParent) Utils::ClearChilds(SpritesParent->transform());
}

int LetterSlot::ShownSortingOrder() const {
  // One above the slot's own picture, so the content is drawn over it. The lookup covers a call
  // made before spr is set; with no renderer at all the order is 1.
  const engine::SpriteRenderer* own = spr ? spr.get() : GetComponent<engine::SpriteRenderer>();
  return (own ? own->sortingOrder : 0) + 1;
}

engine::SpriteRenderer* LetterSlot::MakeShown(engine::Transform* parent,
                                              const std::shared_ptr<engine::Sprite>& sprite,
                                              const std::shared_ptr<engine::Material>& material, float scale,
                                              const glm::vec4& color, const char* name) {
  engine::GameObject* shown = engine::Runtime::Current().CreateGameObject(name, parent);
  shown->transform()->localScale = glm::vec3(scale);
  auto* renderer = shown->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->material = material;
  renderer->color = color;
  renderer->sortingOrder = ShownSortingOrder();
  return renderer;
}

// For 37 the 7 goes to the right by DigitDistance and the 3 to the left by the same amount, while
// a single digit stays in the middle. Values outside 0 to 99 leave the slot empty.
void LetterSlot::GenerateDigit() {
  FindDigits();
  ClearShown();
  if (!SpritesParent || NumberValue < 0 || NumberValue > 99) return;
  engine::Transform* parent = SpritesParent->transform();
  if (NumberValue < 10) {
    MakeShown(parent, DigitSprite(NumberValue), DigitMaterial, DigitScale, DigitFillColor, "Digit");
    return;
  }
  MakeShown(parent, DigitSprite(NumberValue % 10), DigitMaterial, DigitScale, DigitFillColor, "Units")
      ->transform()
      ->localPosition = glm::vec3(DigitDistance, 0.0f, 0.0f);
  MakeShown(parent, DigitSprite(NumberValue / 10), DigitMaterial, DigitScale, DigitFillColor, "Tens")
      ->transform()
      ->localPosition = glm::vec3(-DigitDistance, 0.0f, 0.0f);
}

// For 37 the slot keeps only the 7, in the middle, and SplitNumber sends the 3 to the carry place.
// A value below 10 looks the same as in GenerateDigit.
void LetterSlot::GenerateDigitSplit() {
  FindDigits();
  ClearShown();
  if (SpritesParent && NumberValue >= 0 && NumberValue <= 99)
    MakeShown(SpritesParent->transform(), DigitSprite(NumberValue % 10), DigitMaterial, DigitScale,
              DigitFillColor, "Units");
  SplitNumber();
}

void LetterSlot::SplitNumber() {
  if (!carryPosition || NumberValue <= 9 || NumberValue > 99) return;
  engine::Transform* target = carryPosition->transform();
  engine::SpriteRenderer* carry =
      MakeShown(target, DigitSprite(NumberValue / 10), DigitMaterial, DigitScale, DigitFillColor, "Carry");
  // Created under the carry place but put at the slot's world position, so that it is seen flying
  // from the slot to its parent.
  carry->transform()->SetPosition(transform()->position());
  StartSequence(MoveCarry(carry->transform(), target));
}

engine::Sequence LetterSlot::MoveCarry(engine::Ref<engine::Transform> carry,
                                       engine::Ref<engine::Transform> carryTarget) {
  if (!carry || !carryTarget) co_return;
  const glm::vec3 start = carry->position();
  float time = 0.0f;
  while (true) {
    // The next exercise clears the carry place, digit and all.
    if (!carry || !carryTarget) co_return;
    time += engine::Time::deltaTime();
    // Capped at 1 so a long last frame cannot overshoot. After 0.2 s of the 0.4 s flight f is 0.5,
    // and the default scales 0.8 and 0.6 give 0.7.
    const float f = std::min(time / kCarryFlightSeconds, 1.0f);
    carry->localScale = glm::vec3(DigitScale + (Carryscale - DigitScale) * f);
    // The target's position is read again each frame, so the digit still lands on it if it moves
    // during the flight.
    carry->SetPosition(start + (carryTarget->position() - start) * f);
    if (time >= kCarryFlightSeconds) co_return;
    co_await engine::NextFrame{};
  }
}

void LetterSlot::GenerateSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  GenerateSprite(sprite, DigitMaterial, DigitScale, DigitFillColor);
}

void LetterSlot::GenerateSprite(const std::shared_ptr<engine::Sprite>& sprite,
                                const std::shared_ptr<engine::Material>& material, float scale,
                                const glm::vec4& color) {
  // Old content goes even when the new sprite is null.
  ClearShown();
  if (SpritesParent) MakeShown(SpritesParent->transform(), sprite, material, scale, color, "Sprite");
}

std::shared_ptr<engine::Sprite> LetterSlot::GetSprite() const {
  if (!SpritesParent) return nullptr;
  // Only the first renderer found counts, so this suits a slot filled by GenerateSprite rather
  // than one showing two digits.
  auto* renderer = SpritesParent->GetComponentInChildren<engine::SpriteRenderer>(true);
  return renderer ? renderer->sprite : nullptr;
}

}  // namespace penny
