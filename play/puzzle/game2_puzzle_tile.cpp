/*
 * Lets a finger drag one tile, turns it on a short tap and locks it at its place. Update follows a
 * touch from press to release: the press selects the tile through its picture, the drag moves it,
 * and the release may turn it and then tries the lock. The picture's RotateSelected tries the lock
 * too, so a button turn can finish a placement. Once isFrozen is set, Update and ChechFreeze
 * return at once.
 */
#include "play/puzzle/game2_puzzle_tile.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "shell/utils.h"

namespace penny {
namespace {

// Sun yellow: the frame of the tile a turn would turn.
constexpr glm::vec4 kLitFrame{1.0f, 0.824f, 0.247f, 1.0f};

}  // namespace

void Game2PuzzleTile::Fields(engine::Schema& schema) {
  schema.Field("spr", &Game2PuzzleTile::spr)
      .Field("collider2", &Game2PuzzleTile::collider2)
      .Field("TargetLocalPosition", &Game2PuzzleTile::TargetLocalPosition)
      .Field("manager", &Game2PuzzleTile::manager)
      .Field("isFrozen", &Game2PuzzleTile::isFrozen)
      .Field("dragging", &Game2PuzzleTile::dragging)
      .Field("dragOffset", &Game2PuzzleTile::dragOffset)
      .Field("dragStartTime", &Game2PuzzleTile::dragStartTime)
      .Field("dragEndTime", &Game2PuzzleTile::dragEndTime)
      .Field("dragStartPosition", &Game2PuzzleTile::dragStartPosition)
      .Field("dragEndPosition", &Game2PuzzleTile::dragEndPosition)
      .Field("_unfixed", &Game2PuzzleTile::_unfixed)
      .Field("_fixed", &Game2PuzzleTile::_fixed)
      .Field("_fixedFade", &Game2PuzzleTile::_fixedFade)
      .Field("_selected", &Game2PuzzleTile::_selected);
}

void Game2PuzzleTile::Start() {
  manager = GetComponentInParent<Game2PuzzleManager>();
  spr = GetComponent<engine::SpriteRenderer>();
  collider2 = GetComponent<engine::Collider2D>();
  frame_.clear();
  for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(true))
    if (r != spr.get()) frame_.push_back(r);
  if (spr) spr->color = _unfixed;
}

void Game2PuzzleTile::Decorate(const glm::vec4& tint) {
  for (auto& r : frame_)
    if (r) r->color = tint;
}

void Game2PuzzleTile::Update() {
  if (isFrozen) return;
  engine::Transform* self = transform();
  if (!dragging && collider2 && Utils::InputDown(collider2, touch)) {
    const glm::vec3 press = Utils::InputPosition(touch);
    dragStartTime = dragEndTime = engine::Time::time();
    dragStartPosition = dragEndPosition = press;
    dragging = true;
    // Keeps the pressed point under the finger: a tile at x 1.0 pressed at 1.2 has offset 0.2, so
    // a finger at 2.0 puts it at 1.8 instead of centring it there.
    dragOffset = press - self->position();
    dragOffset.z = 0.0f;
    if (auto* picture = GetComponentInParent<Game2Puzzle>()) picture->Setselected(this);
  }
  if (!dragging) return;
  if (Utils::InputPressed(touch)) {
    glm::vec3 target = Utils::InputPosition(touch) - dragOffset;
    if (manager) target = manager->ClampToBounds(target);
    // The touch must not change the tile's depth.
    target.z = self->position().z;
    self->SetPosition(target);
  }
  if (Utils::InputUp(touch)) {
    dragEndPosition = Utils::InputPosition(touch);
    dragEndTime = engine::Time::time();
    const glm::vec2 moved(dragEndPosition - dragStartPosition);
    // Only the press and release points are compared, so a quick drag out and back counts as a tap
    // too. The press has selected this tile, so it is the one turned.
    if (dragEndTime - dragStartTime < kTapTime && glm::length(moved) < kTapDistance)
      if (auto* picture = GetComponentInParent<Game2Puzzle>()) picture->RotateSelected(1.0f);
    dragging = false;
    touch = engine::Touch{};
    // After a tap the turn may have locked the tile already; the second call then does nothing.
    ChechFreeze();
  }
}

void Game2PuzzleTile::SetOrder(int order) {
  if (spr) spr->sortingOrder = order;
  // Same order as the tile: drawn right after it, before the next tile.
  for (auto& r : frame_)
    if (r) r->sortingOrder = order;
}

void Game2PuzzleTile::Pop() {
  SetOrder(kSelectedOrder);
  if (!isFrozen && spr) spr->color = _selected;
  if (!isFrozen) Decorate(kLitFrame);
}

void Game2PuzzleTile::DePop() {
  SetOrder(kLooseOrder);
  if (!isFrozen && spr) spr->color = _unfixed;
  if (!isFrozen) Decorate(glm::vec4(1.0f));
}

void Game2PuzzleTile::ChechFreeze() {
  if (isFrozen) return;
  engine::Transform* self = transform();
  const glm::vec3 d = self->localPosition - TargetLocalPosition;
  const glm::vec3 euler = self->localEulerAngles();
  // Near means within 0.15 in local space: an offset of (0.1, 0.1, 0) is about 0.141 long and
  // locks, (0.12, 0.1, 0) is about 0.156 and does not. The angles must be zero to within about
  // 0.00001 degrees, so 359.9 is not upright.
  if (glm::length(d) < kLockDistance && glm::dot(euler, euler) < 1e-10f) {
    if (auto* picture = GetComponentInParent<Game2Puzzle>()) picture->OnFrozen(this);
    if (spr) spr->color = _fixed;
    Decorate(glm::vec4(1.0f));
    if (collider2) collider2->SetEnabled(false);
    isFrozen = true;
    // Closes the gap that the lock distance allowed.
    self->localPosition = TargetLocalPosition;
    SetOrder(kLockedOrder);
  }
}

void Game2PuzzleTile::Fade(float f) {
  if (!spr) return;
  // The celebration passes an ever-growing value, so it is held at 1. At 0.5 the frame is half
  // transparent.
  const float k = std::clamp(f, 0.0f, 1.0f);
  spr->color = _fixed + (_fixedFade - _fixed) * k;
  Decorate(glm::vec4(1.0f, 1.0f, 1.0f, 1.0f - k));
}

}  // namespace penny
