/*
 * Builds a tray of number tiles from a prefab and scrolls it sideways by finger, fling or button.
 * Initialise starts a sequence that clears the old tiles, makes new ones and measures where the
 * first and last stand; Clamp derives the scrolling limits from those two ends. Drags arrive
 * either through the tray's own touch in Update or from tiles that call OnStarDrag and OnWhileDrag
 * and set force. A flick waits in force until FixedUpdate turns it into one push, and canDrag
 * locks the tray during a button slide and after DisableDrag.
 */
#include "arithmetic/answer/draggable_letters_slider.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "arithmetic/answer/draggable_letter.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material_codec.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "shell/game_settings.h"
#include "shell/utils.h"

namespace penny {
namespace {

constexpr glm::vec3 kTrayUp{0.0f, 1.0f, 0.0f};
constexpr float kTrayPitch = 0.9f;
// Above this share of "up" a finger on the tray is not scrolling it.
constexpr float kScrollUpLimit = 0.5f;

// 1 is straight up, 0 sideways or no movement, -1 straight down. A move of (2, 1) gives 0.45 and
// still scrolls; (1, 1) gives 0.71 and does not.
float Upness(const glm::vec3& d) {
  return glm::length(d) > 0.0f ? glm::dot(glm::normalize(d), kTrayUp) : 0.0f;
}

}  // namespace

void DraggableLettersSlider::Fields(engine::Schema& schema) {
  schema.Field("clipRailSlide", &DraggableLettersSlider::clipRailSlide)
      .Field("digits", &DraggableLettersSlider::digits)
      .Field("SlotIndex", &DraggableLettersSlider::SlotIndex)
      .Field("StartNumber", &DraggableLettersSlider::StartNumber)
      .Field("EndNumber", &DraggableLettersSlider::EndNumber)
      .Field("offset", &DraggableLettersSlider::offset)
      .Field("numberScale", &DraggableLettersSlider::numberScale)
      .Field("draggableLetterPrefab", &DraggableLettersSlider::draggableLetterPrefab)
      .Field("DigitsMaterial", &DraggableLettersSlider::DigitsMaterial)
      .Field("canDrag", &DraggableLettersSlider::canDrag)
      .Field("DigitFillColor", &DraggableLettersSlider::DigitFillColor)
      .Field("DigitScale", &DraggableLettersSlider::DigitScale)
      .Field("FitRailToTiles", &DraggableLettersSlider::FitRailToTiles)
      .Method("Initialise", &DraggableLettersSlider::Initialise)
      .Method("DisableDrag", &DraggableLettersSlider::DisableDrag);
}

void DraggableLettersSlider::Start() {
  rbd = GetComponent<engine::Rigidbody2D>();
  aus = GetComponent<engine::AudioSource>();
  if (!aus) aus = gameObject()->AddComponent<engine::AudioSource>();
  aus->SetVolume(GameSettings::EffectsVolume);
  aus->playOnAwake = false;
  aus->loop = false;
  aus->SetPitch(kTrayPitch);
}

// Returns before the new tiles exist, as Build waits a frame first. Stopping a pending build means
// that two calls in a row still produce one set of tiles.
void DraggableLettersSlider::Initialise() {
  StopSequence(buildCoroutine_);
  buildCoroutine_ = StartSequence(Build());
}

Digits* DraggableLettersSlider::FindDigits() {
  if (!digits) digits = engine::FindFirstObjectOfType<Digits>();
  return digits.get();
}

engine::Sequence DraggableLettersSlider::Build() {
  co_await engine::NextFrame{};
  // A slide of the last exercise must not carry the new tray away.
  StopSequence(slideCoroutine_);
  slideCoroutine_ = {};
  rbd = GetComponent<engine::Rigidbody2D>();
  // GenerateNumbers measures the ends as world positions, so the tray has to be back at its start
  // first; a scrolled tray would shift both limits.
  transform()->localPosition.x = 0.0f;
  canDrag = true;
  FindDigits();
  GenerateNumbers();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  collider2d = GetComponent<engine::Collider2D>();
  // Needs the ends measured by GenerateNumbers and the collider and renderer found just above.
  FitRail();
  for (DraggableLetter* tile : GetComponentsInChildren<DraggableLetter>()) tile->canDrag = true;
  force = 0.0f;
  if (rbd) rbd->SetVelocity(glm::vec2(0.0f));
  // The jump back to the start must not count as movement for the click sound in Update.
  slidex = transform()->position().x;
}

void DraggableLettersSlider::GenerateNumbers() {
  if (rbd) rbd->SetVelocity(glm::vec2(0.0f));
  Utils::ClearChilds(transform());
  if (!draggableLetterPrefab) return;
  // Integer division: for 0 to 9 this is 4, so the tiles stand from -4 to 5 times the offset, half
  // a step off centre. FitRail allows for that.
  const int mid = (StartNumber + EndNumber) / 2;
  const float span = static_cast<float>(EndNumber - StartNumber + 1);
  for (int n = StartNumber; n <= EndNumber; ++n) {
    engine::GameObject* clone = engine::Instantiate(draggableLetterPrefab->gameObject(), transform());
    auto* tile = clone ? clone->GetComponent<DraggableLetter>() : nullptr;
    if (!tile) continue;
    clone->name = "DraggableLetter " + std::to_string(n);
    clone->SetActive(true);
    if (auto* background = clone->GetComponent<engine::SpriteRenderer>()) background->sortingOrder = 1;
    engine::Transform* t = clone->transform();
    t->localPosition = glm::vec3(offset * static_cast<float>(n - mid), 0.0f, -0.001f);
    t->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    t->localScale = glm::vec3(numberScale);
    tile->NumberValue = n;
    // A tile without a recorded home takes the pose just set as its home, so the placing comes
    // first.
    tile->Initialise();
    // The tile's share of the way through the range: for 0 to 9 it runs from 0 to 0.9 and does not
    // reach 1.
    tile->ApplyColor(static_cast<float>(n - StartNumber) / span);
    GenerateNumberSprite(tile, 2);
    if (n == StartNumber) minPosition = t->position().x;
    if (n == EndNumber) maxPosition = t->position().x;
  }
}

void DraggableLettersSlider::FitRail() {
  // With an empty range no tile was made, so there are no fresh ends to fit to.
  if (!FitRailToTiles || EndNumber < StartNumber) return;
  // The press area and the rail run under every tile, wherever the tray has been scrolled to.
  const float scaleX = std::max(transform()->lossyScale().x, 1e-4f);
  // The ends are world positions while the box size is local, hence the division by the scale.
  // Tiles from -4 to 5 at scale 1, with the tray at 0, give a width of 9 plus the margins and a
  // centre of 0.5.
  const float width = (maxPosition - minPosition) / scaleX + 2.0f * kRailMargin * offset;
  const float centre = 0.5f * (minPosition + maxPosition) - transform()->position().x;
  if (auto* box = dynamic_cast<engine::BoxCollider2D*>(collider2d.get())) {
    box->size.x = width;
    box->offset.x = centre / scaleX;
  }
  if (spriteRenderer && spriteRenderer->drawMode == engine::SpriteDrawMode::Sliced)
    spriteRenderer->size.x = width;
}

void DraggableLettersSlider::GenerateNumberSprite(DraggableLetter* n, int sortingOrder) {
  if (!n) return;
  Digits* table = FindDigits();
  const int value = n->NumberValue;
  // At most two digits are laid out, so numbers outside 0 to 99 get no picture.
  if (!table || value < 0 || value > 99) return;
  auto place = [&](int digit, float x) {
    if (digit >= static_cast<int>(table->DigitsSprites.size())) return;
    engine::GameObject* child = engine::Runtime::Current().CreateGameObject("Digit", n->transform());
    child->transform()->localPosition = glm::vec3(x, 0.0f, 0.0f);
    child->transform()->localScale = glm::vec3(DigitScale);
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = table->DigitsSprites[digit];
    renderer->material = DigitsMaterial;
    renderer->color = DigitFillColor;
    renderer->sortingOrder = sortingOrder;
  };
  if (value < 10) {
    place(value, 0.0f);
  } else {
    // The units go on the right and the tens on the left: 42 places a 2 at +kTwoDigitOffset and a
    // 4 at -kTwoDigitOffset.
    place(value % 10, kTwoDigitOffset);
    place(value / 10, -kTwoDigitOffset);
  }
}

void DraggableLettersSlider::Update() {
  const float x = transform()->position().x;
  // One click for each stretch longer than kClickDistance, in either direction and whether a
  // finger, a fling or a button moves the tray.
  if (std::abs(x - slidex) > kClickDistance) {
    slidex = x;
    if (aus && clipRailSlide) aus->PlayOneShot(clipRailSlide);
  }

  prevPosition = mousePos;
  mousePos = Utils::InputPosition(touch);
  const glm::vec3 d = mousePos - prevPosition;

  if (canDrag) {
    engine::Touch pressed;
    if (collider2d && Utils::InputDown(collider2d, pressed)) {
      OnStarDrag();
      touch = pressed;
      // Restarts the movement at the new finger, so the next frame's difference does not include
      // the jump from the old point.
      mousePos = Utils::InputPosition(touch);
      dragging = true;
    } else if (dragging && Utils::InputPressed(touch)) {
      // While held, the tray is moved by the finger alone, not by speed left in its body.
      if (rbd) rbd->SetVelocity(glm::vec2(0.0f));
      if (Upness(d) < kScrollUpLimit) OnWhileDrag(d.x);
    } else if (dragging) {
      // Released, or the finger is gone without a word: a sideways flick flings the tray.
      if (Utils::InputUp(touch) && Upness(d) < kScrollUpLimit && d.x != 0.0f) OnEndDrag(d.x);
      dragging = false;
      touch = engine::Touch{};
    }
  }
  // Runs even when the tray is locked or untouched, because a fling moves it through its body
  // rather than through the code above.
  Clamp();
}

void DraggableLettersSlider::FixedUpdate() {
  if (!canDrag || !rbd || Utils::InputPressed(touch) || force == 0.0f) return;
  rbd->AddForce(glm::vec2(kForceScale * force, 0.0f));
  // Spent in one push: further fixed steps must not accelerate the tray again for the same flick.
  force = 0.0f;
}

void DraggableLettersSlider::Clamp() {
  engine::Transform* self = transform();
  glm::vec3 p = self->position();
  // The limits are the ends mirrored: with tiles from -4 to 5 the tray moves between -5 and 4. At
  // -5 the last tile stands at x 0, at 4 the first one does.
  const float low = -maxPosition;
  const float high = -minPosition;
  // std::clamp requires the lower bound not to exceed the upper one.
  if (low > high) return;
  if (p.x < low || p.x > high) {
    p.x = std::clamp(p.x, low, high);
    self->SetPosition(p);
    // Against the end stop a fling is over.
    if (rbd) rbd->SetVelocity(glm::vec2(0.0f));
  }
}

void DraggableLettersSlider::OnStarDrag() {
  force = 0.0f;
  if (rbd) rbd->SetVelocity(glm::vec2(0.0f));
}

// Takes one frame's finger movement, not a total. The end stops are applied later by Clamp in
// Update.
void DraggableLettersSlider::OnWhileDrag(float x) {
  force = 0.0f;
  if (!canDrag) return;
  engine::Transform* self = transform();
  self->SetPosition(self->position() + glm::vec3(x, 0.0f, 0.0f));
}

void DraggableLettersSlider::OnEndDrag(float delta) {
  if (aus) aus->Stop();
  force = delta;
}

// A running slide holds canDrag false, so a second request is dropped rather than replacing the
// stored handle.
void DraggableLettersSlider::Slide(float x) {
  if (!canDrag) return;
  slideCoroutine_ = StartSequence(SlideSequence(x));
}

engine::Sequence DraggableLettersSlider::SlideSequence(float move) {
  if (!canDrag) co_return;
  canDrag = false;
  force = 0.0f;
  if (rbd) rbd->SetVelocity(glm::vec2(0.0f));
  const glm::vec3 from = transform()->position();
  const glm::vec3 to = from + glm::vec3(move, 0.0f, 0.0f);
  float elapsed = 0.0f;
  while (elapsed < kSlideSeconds) {
    elapsed += engine::Time::deltaTime();
    const float f = std::min(elapsed / kSlideSeconds, 1.0f);
    // Worked out from the starting point each time, so a tray stopped by Clamp rests at the end,
    // still locked, until the time is up.
    transform()->SetPosition(from + (to - from) * f);
    Clamp();
    if (rbd) rbd->SetVelocity(glm::vec2(0.0f));
    co_await engine::NextFrame{};
  }
  // Not reached if the sequence is stopped early; whoever stops it sets canDrag, as Build and
  // DisableDrag do.
  canDrag = true;
}

void DraggableLettersSlider::DisableDrag() {
  // A slide ending later would unlock the tray again.
  StopSequence(slideCoroutine_);
  slideCoroutine_ = {};
  canDrag = false;
  force = 0.0f;
  dragging = false;
  // Tiles check their own flag at a press, so with the tray alone locked a child could still pull
  // out a copy.
  for (DraggableLetter* tile : GetComponentsInChildren<DraggableLetter>()) tile->canDrag = false;
}

void DraggableLettersSliderButton::Fields(engine::Schema& schema) {
  schema.Field("slider", &DraggableLettersSliderButton::slider)
      .Field("collider2", &DraggableLettersSliderButton::collider2)
      .Field("move", &DraggableLettersSliderButton::move);
}

void DraggableLettersSliderButton::Start() {
  if (!slider) slider = engine::FindFirstObjectOfType<DraggableLettersSlider>();
  collider2 = GetComponent<engine::Collider2D>();
}

void DraggableLettersSliderButton::Update() {
  // One press asks for one slide by `move`; a positive value shifts the tray to the right.
  if (collider2 && slider && Utils::InputDown(collider2, t)) slider->Slide(move);
}

}  // namespace penny
