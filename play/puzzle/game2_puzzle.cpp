/*
 * Runs one picture from the throw of its tiles to its celebration. Initialise starts a sequence
 * that waits a frame, collects the child tiles, scatters and turns them, flies them in from
 * throwPoint and gives them their loose look. After that the tiles call in: a press selects, a tap
 * or a button turns the selected one, and each lock is counted down in OnFrozen. The last lock
 * goes on to the manager, which calls Animate back on the picture.
 */
#include "play/puzzle/game2_puzzle.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_tile.h"

namespace penny {
namespace {

glm::quat ZTurn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace

void Game2Puzzle::Fields(engine::Schema& schema) {
  schema.Field("tiles", &Game2Puzzle::tiles)
      .Field("spr", &Game2Puzzle::spr)
      .Field("throwPoint", &Game2Puzzle::throwPoint)
      .Field("game2PuzzleManager", &Game2Puzzle::game2PuzzleManager)
      .Field("Count", &Game2Puzzle::Count)
      .Field("SelecteTile", &Game2Puzzle::SelecteTile)
      .Field("angles", &Game2Puzzle::angles);
}

void Game2Puzzle::Initialise() {
  spr = GetComponent<engine::SpriteRenderer>();
  game2PuzzleManager = GetComponentInParent<Game2PuzzleManager>();
  StartSequence(StartHere());
}

void Game2Puzzle::SetSaturation(float v) {
  if (spr && spr->material) spr->material->SetFloat("_Saturation", v);
}

engine::Sequence Game2Puzzle::StartHere() {
  co_await engine::NextFrame{};
  SetSaturation(kGreySaturation);
  tiles.clear();
  for (Game2PuzzleTile* tile : GetComponentsInChildren<Game2PuzzleTile>()) tiles.push_back(tile);
  InitTiles();
  Shuffle();
  throw_ = StartSequence(Throw());
  co_await throw_;
  // throwing() also tests this flag, so it reads true in the frame before the throw starts as well
  // as during it.
  thrown_ = true;
  DepopTiles();
}

void Game2Puzzle::InitTiles() {
  Count = static_cast<int>(tiles.size());
  for (auto& tile : tiles) {
    if (!tile) continue;
    glm::vec3 p = tile->transform()->localPosition;
    // Shuffle keeps the z it finds and Throw lands on it, so this depth must be set before both.
    p.z = -0.01f;
    tile->transform()->localPosition = p;
  }
}

void Game2Puzzle::Shuffle() {
  // An emptied list would leave no valid index to draw below; with the single 0 every tile lands
  // upright.
  if (angles.empty()) angles = {0.0f};
  for (auto& tile : tiles) {
    if (!tile) continue;
    engine::Transform* t = tile->transform();
    const float x = engine::Random::Range(-kLandHalfWidth, kLandHalfWidth);
    const float y = engine::Random::Range(-kLandHalfHeight, kLandHalfHeight);
    t->SetPosition(glm::vec3(x, y, t->position().z));
    const float angle = angles[engine::Random::Range(0, static_cast<int>(angles.size()))];
    t->localRotation = ZTurn(angle);
  }
}

engine::Sequence Game2Puzzle::Throw() {
  struct Landing {
    engine::Ref<Game2PuzzleTile> tile;
    glm::vec3 position;
    glm::vec3 angles;
  };
  std::vector<Landing> landings;
  for (auto& tile : tiles) {
    if (!tile) continue;
    engine::Transform* t = tile->transform();
    // The landing place has to be saved before the tile is moved to throwPoint, or it would be
    // lost.
    landings.push_back({tile, t->position(), t->localEulerAngles()});
    t->SetPosition(throwPoint);
  }
  if (game2PuzzleManager) game2PuzzleManager->PlayThrowAudio();
  float t = 0.0f;
  while (t < kThrowTime) {
    t += engine::Time::deltaTime();
    // At 0.125 s of the 0.5 s throw f is 0.25: a tile bound for (2, 0) from (0, 3) is at (0.5,
    // 2.25), and one landing at 180 degrees shows 45.
    const float f = std::clamp(t / kThrowTime, 0.0f, 1.0f);
    for (const Landing& landing : landings) {
      if (!landing.tile) continue;
      engine::Transform* tr = landing.tile->transform();
      tr->SetPosition(throwPoint + (landing.position - throwPoint) * f);
      tr->SetLocalEulerAngles(landing.angles * f);
    }
    co_await engine::NextFrame{};
  }
  // Set the saved values once more, so no rounding from the interpolation stays in the resting
  // place.
  for (const Landing& landing : landings) {
    if (!landing.tile) continue;
    landing.tile->transform()->SetPosition(landing.position);
    landing.tile->transform()->SetLocalEulerAngles(landing.angles);
  }
}

void Game2Puzzle::DepopTiles() {
  for (auto& tile : tiles)
    if (tile) tile->DePop();
}

void Game2Puzzle::Setselected(Game2PuzzleTile* t) {
  DepopTiles();
  if (t) t->Pop();
  SelecteTile = t;
}

// Returns true only if a loose tile was selected, which tells the rotate button whether to sound.
bool Game2Puzzle::RotateSelected(float direction) {
  Game2PuzzleTile* tile = SelecteTile.get();
  if (!tile || tile->IsFrozen()) return false;
  const glm::vec3 euler = tile->transform()->localEulerAngles();
  // Quarter turns only: read the angle back to the nearest one, so rounding never piles up.
  float a = std::round(euler.z / 90.0f) * 90.0f;
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (direction > 0.0f) {
    a += 90.0f;
    // A turn from 270 must end at 0, not 360, because ChechFreeze accepts only angles of
    // practically zero as upright.
    if (a >= 360.0f) a = 0.0f;
  } else if (direction < 0.0f) {
    a -= 90.0f;
    if (a < 0.0f) a = 270.0f;
  }
  if (game2PuzzleManager) game2PuzzleManager->PlayRotateAudio();
  tile->transform()->SetLocalEulerAngles(glm::vec3(euler.x, euler.y, a));
  // A tile already lying near its place can lock through the turn alone.
  tile->ChechFreeze();
  return true;
}

void Game2Puzzle::OnFrozen(Game2PuzzleTile* /*game2PuzzleTile*/) {
  if (game2PuzzleManager) game2PuzzleManager->PlayLockAudio();
  Count -= 1;
  if (Count == 0) OnComplete();
}

void Game2Puzzle::OnComplete() {
  completed_ = true;
  SetSaturation(1.0f);
  if (auto* manager = GetComponentInParent<Game2PuzzleManager>()) manager->OnComplete(this);
}

void Game2Puzzle::Animate() {
  StopSequence(animation);
  animation = StartSequence(Celebrate());
}

// Has no end of its own. The parent's scale swings between 0.9 and 1.1, and the tiles are fully
// faded after about 0.67 s (1 / kFadeSpeed), leaving the picture beneath.
engine::Sequence Game2Puzzle::Celebrate() {
  if (spr) spr->color = glm::vec4(1.0f);
  float t = 0.0f;
  while (true) {
    t += engine::Time::deltaTime();
    if (engine::Transform* parent = transform()->parent())
      parent->localScale = glm::vec3(1.0f + kPulse * std::sin(engine::Time::time()));
    for (auto& tile : tiles)
      if (tile) tile->Fade(t * kFadeSpeed);
    co_await engine::NextFrame{};
  }
}

}  // namespace penny
