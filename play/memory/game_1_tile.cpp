/*
 * Drives one memory tile between the page's orders. The page sets the tile up with Initialise and
 * then SetSprite, after which Update tints the back and passes touches on. Open, TurnDown and
 * LeaveBoard are sequences the page starts; the first two wait on `isAnimating` of the tile's
 * animation, and the last hands the tile over to physics.
 */
#include "play/memory/game_1_tile.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "play/memory/game1_anim.h"
#include "play/memory/game_1_game_manager.h"
#include "shell/utils.h"

namespace penny {

void Game_1Tile::Fields(engine::Schema& schema) {
  schema.Field("anim", &Game_1Tile::anim)
      .Field("particleSystemFlip", &Game_1Tile::particleSystemFlip)
      .Field("particleSystemPop", &Game_1Tile::particleSystemPop)
      .Field("tilesprite", &Game_1Tile::tilesprite)
      .Field("spr", &Game_1Tile::spr)
      .Field("sprColor", &Game_1Tile::sprColor)
      .Field("scale", &Game_1Tile::scale)
      .Field("spriteScale", &Game_1Tile::spriteScale)
      .Field("collider2D", &Game_1Tile::collider2D)
      .Field("game_1_GameManager", &Game_1Tile::game_1_GameManager)
      .Field("mousePos", &Game_1Tile::mousePos)
      .Field("mouseCollission", &Game_1Tile::mouseCollission)
      .Field("originalClor", &Game_1Tile::originalClor)
      .Field("Index", &Game_1Tile::Index)
      .Field("reltiveScale", &Game_1Tile::reltiveScale)
      .Field("isOpen", &Game_1Tile::isOpen)
      .Field("originalScale", &Game_1Tile::originalScale)
      .Field("cam", &Game_1Tile::cam);
}

void Game_1Tile::Initialise() {
  cam = engine::Camera::main();
  if (spr) {
    // `sprColor` replaces the red component alone; green and blue stay as they were.
    spr->color = glm::vec4(sprColor, spr->color.g, spr->color.b, 1.0f);
    originalClor = spr->color;
  }
  collider2D = GetComponent<engine::Collider2D>();
  if (tilesprite) tilesprite->transform()->localScale = glm::vec3(0.0f, 1.0f, 1.0f);
  game_1_GameManager = GetComponentInParent<Game_1_GameManager>();
}

void Game_1Tile::SetSprite(std::shared_ptr<engine::Sprite> sprite, int index) {
  transform()->localScale = glm::vec3(1.0f) * reltiveScale * scale;
  originalScale = transform()->localScale;
  if (tilesprite) {
    tilesprite->sprite = std::move(sprite);
    tilesprite->transform()->localScale = glm::vec3(1000.0f);
  }
  Index = index;
}

void Game_1Tile::Update() {
  if (spr) {
    const float x = transform()->position().x;
    // The tint depends on time and on x, so neighbours differ: with the sine at 0 and x = 2, r is
    // 0.6. Mixing with `originalClor` rather than the last result keeps the red from drifting; an
    // original red of 0.2 shows as 0.4.
    const float r = (std::sin(engine::Time::time() * 0.02f) + 1.0f + x * 0.1f) * 0.5f;
    const glm::vec4 shimmer(r, spr->color.g, spr->color.b, 1.0f);
    spr->color = (originalClor + shimmer) * 0.5f;
  }
  engine::Touch touch;
  if (Utils::InputDown(collider2D, touch) && game_1_GameManager) game_1_GameManager->onTouch(this);
}

// Without a turning animation the wait loop falls through, and the tile counts as open after a
// single frame.
engine::Sequence Game_1Tile::Open() {
  if (anim) anim->PlayOpen();
  co_await engine::NextFrame{};
  if (particleSystemFlip) particleSystemFlip->Play();
  while (anim && anim->isAnimating) co_await engine::NextFrame{};
  isOpen = true;
  co_await engine::NextFrame{};
}

engine::Sequence Game_1Tile::TurnDown() {
  if (anim) anim->PlayClose();
  co_await engine::NextFrame{};
  while (anim && anim->isAnimating) co_await engine::NextFrame{};
  isOpen = false;
}

engine::Sequence Game_1Tile::LeaveBoard(int index, std::function<void()> DoOnFinish) {
  if (particleSystemPop) particleSystemPop->Play();
  if (auto* group = GetComponent<engine::SortingGroup>()) group->sortingOrder += 1;
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    body->bodyType = engine::RigidbodyType2D::Dynamic;
    body->simulated = true;
    body->AddForce(glm::vec2(0.0f, kPushUp));
    const float torque = engine::Random::Range(kMinTorque, kMaxTorque);
    // The page passes 0 for one tile of a pair and 1 for the other, so the two spin opposite ways.
    body->AddTorque(index <= 0 ? -torque : torque);
  }
  // Update passes on touches of this collider, so switching it off ends the tile's part in the
  // game; the object itself stays until the next board clears the page's children.
  if (collider2D) collider2D->SetEnabled(false);
  co_await engine::NextFrame{};
  co_await engine::Seconds(1.0f);
  // An empty std::function throws when called, and the page passes nullptr for one tile of the
  // pair.
  if (DoOnFinish) DoOnFinish();
}

}  // namespace penny
