/*
 * Solves the picture with one gesture at a time. Whenever the hand is free and no advert needs
 * closing, Play looks up the current picture, starts fresh records if it is a new one, and offers
 * its loose tiles to Work in order until one gets a gesture. Once the picture is completed, it
 * lingers and GoNext presses the button. The remembered picture and tiles are compared by address
 * only.
 */
#include "app/autoplay/puzzle_robot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "app/autoplay/advert_closer.h"
#include "app/autoplay/tap_targets.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_rotate_button.h"
#include "play/puzzle/game2_puzzle_tile.h"
#include "shell/navigation/page_buttons.h"

namespace app {
namespace {

// The tile's turn in quarter turns, 0 to 3.
int Quarters(const penny::Game2PuzzleTile& tile) {
  // Rounding absorbs small angle errors: 270.2 degrees gives 3, and 359.9 gives 4, which the
  // remainder turns into 0. A negative angle keeps its sign through the remainder, so -90 gives -1
  // and then 3 below.
  const int q = static_cast<int>(std::lround(tile.transform()->localEulerAngles().z / 90.0f)) % 4;
  return q < 0 ? q + 4 : q;
}

penny::Game2PuzzleRotateButton* ButtonTurning(engine::Runtime& runtime, float sign) {
  // The product is positive only when both signs agree, so the size of direction does not matter
  // and a zero direction matches neither way.
  for (penny::Game2PuzzleRotateButton* b : runtime.FindObjectsOfType<penny::Game2PuzzleRotateButton>())
    if (b->direction * sign > 0.0f) return b;
  return nullptr;
}

}  // namespace

void PuzzleRobot::Play(engine::Runtime& runtime, Hand& hand) {
  if (hand.busy() || CloseAdvert(runtime, hand)) return;
  const penny::Game2PuzzleManager* page = runtime.FindFirstObjectOfType<penny::Game2PuzzleManager>();
  penny::Game2Puzzle* picture = page ? page->current() : nullptr;
  if (!picture) return;
  if (picture != picture_) {
    picture_ = picture;
    done_ = false;
    look_ = 0;
    sinceNext_ = -1;
    tile_ = nullptr;
    tries_ = 0;
    leftAlone_.clear();
    ++attempted_;
  }
  if (picture->completed()) {
    // This branch runs on many frames for one picture; done_ keeps it from being counted more than
    // once.
    if (!done_) ++completed_;
    done_ = true;
    if (++look_ >= kLookFrames) GoNext(runtime, hand);
    return;
  }
  if (picture->throwing()) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // The second pass gives tiles left alone another chance in the same frame. If that yields no
  // gesture either, wait_ stays 0 and the search repeats next frame.
  for (int pass = 0; pass < 2; ++pass) {
    for (penny::Game2PuzzleTile* tile : picture->tiles) {
      if (!tile || tile->IsFrozen()) continue;
      if (std::find(leftAlone_.begin(), leftAlone_.end(), tile) != leftAlone_.end()) continue;
      if (Work(runtime, hand, *picture, *tile)) {
        wait_ = kThinkFrames;
        return;
      }
    }
    // Every loose tile was left alone: try them all again.
    leftAlone_.clear();
  }
}

bool PuzzleRobot::Work(engine::Runtime& runtime, Hand& hand, const penny::Game2Puzzle& picture,
                       penny::Game2PuzzleTile& tile) {
  const std::optional<glm::vec2> at = TapPoint(runtime, tile.collider2);
  if (!at) return false;  // under another tile; its turn comes
  if (&tile != tile_) {
    tile_ = &tile;
    tries_ = 0;
  }
  // Eight gestures are allowed, and the ninth attempt puts the tile aside. Clearing tile_ makes
  // its count start from zero when its turn comes again.
  if (++tries_ > kTriesPerTile) {
    engine::Log("autoplay: a puzzle tile would not go into its place; trying the others first");
    leftAlone_.push_back(&tile);
    tile_ = nullptr;
    return false;
  }
  engine::Transform* self = tile.transform();
  const engine::Transform* parent = self->parent();
  // The target is given in the parent's space; for a tile without a parent, local and world
  // positions are the same.
  const glm::vec3 place =
      parent ? parent->TransformPoint(tile.TargetLocalPosition) : tile.TargetLocalPosition;
  // Keeps the grip point. A tile at (2, 1) held at (2.5, 1) and bound for (0, 0) gets a stroke
  // ending at (0.5, 0), so the finger travels exactly as far as the tile must.
  const glm::vec2 offset = *at - glm::vec2(self->position());
  if (glm::length(glm::vec2(place) - glm::vec2(self->position())) > kNearEnough) {
    std::vector<glm::vec2> stroke;
    for (int f = 0; f <= kStrokeFrames; ++f)
      stroke.push_back(*at + (glm::vec2(place) + offset - *at) * (static_cast<float>(f) / kStrokeFrames));
    hand.Stroke(stroke);
    return true;
  }
  const int quarters = Quarters(tile);
  if (quarters == 0) {
    // Upright at its place but not locked (it landed there): a held press, which turns nothing,
    // locks it when the finger lifts.
    hand.Stroke(std::vector<glm::vec2>(kHoldFrames, *at));
    return true;
  }
  // A quarter too far turns back with the button, once the tile is the selected one.
  if (quarters == 1 && picture.SelecteTile.get() == &tile)
    if (penny::Game2PuzzleRotateButton* back = ButtonTurning(runtime, -1.0f))
      if (const auto press = TapPoint(runtime, back->collider2)) {
        hand.Tap(*press);
        return true;
      }
  // Besides two or three quarters, this serves a tile one quarter off that is not selected, or
  // whose turning-back button cannot be tapped.
  hand.Tap(*at);
  return true;
}

void PuzzleRobot::GoNext(engine::Runtime& runtime, Hand& hand) {
  // The button steps the page a couple of frames after the press; give it time before another.
  if (sinceNext_ >= 0 && ++sinceNext_ < kNextPatienceFrames) return;
  penny::GoNextButton* next = runtime.FindFirstObjectOfType<penny::GoNextButton>();
  if (!next) return;
  engine::Collider2D* collider =
      next->collider2 ? next->collider2.get() : next->GetComponent<engine::Collider2D>();
  // Only a press that found its point restarts the wait, so a covered button is tried again on the
  // next free frame.
  if (const auto at = TapPoint(runtime, collider)) {
    hand.Tap(*at);
    sinceNext_ = 0;
  }
}

}  // namespace app
