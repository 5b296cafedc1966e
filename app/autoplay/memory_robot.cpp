/*
 * Plays the memory board with a child's memory. Each frame Play notes the tiles lying face up in
 * seen_, then, once the page and the tiles are still, picks one tile: a remembered partner or pair
 * if it has one, otherwise a tile from Unseen. board_ holds the tiles of the current board to tell
 * when a new one has been dealt, and seen_ is emptied with it.
 */
#include "app/autoplay/memory_robot.h"

#include <algorithm>

#include "app/autoplay/advert_closer.h"
#include "app/autoplay/tap_targets.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "play/memory/game1_anim.h"
#include "play/memory/game_1_game_manager.h"
#include "play/memory/game_1_tile.h"

namespace app {
namespace {

// A tile whose collider is missing or switched off is out of play, even if its object still
// exists.
bool OnBoard(const penny::Game_1Tile* tile) { return tile->collider2D && tile->collider2D->enabled(); }

}  // namespace

void MemoryRobot::Play(engine::Runtime& runtime, Hand& hand) {
  if (hand.busy() || CloseAdvert(runtime, hand)) return;
  const penny::Game_1_GameManager* page = runtime.FindFirstObjectOfType<penny::Game_1_GameManager>();
  if (!page) return;
  const Tiles all = page->GetComponentsInChildren<penny::Game_1Tile>();

  // A new board: the tiles of the last one are gone.
  const bool fresh = !all.empty() && (board_.empty() || std::any_of(board_.begin(), board_.end(),
                                                                    [](const auto& t) { return !t; }));
  if (fresh) {
    board_.assign(all.begin(), all.end());
    seen_.clear();
    cleared_ = false;
    ++attempted_;
  }
  Tiles tiles;
  for (penny::Game_1Tile* t : all)
    if (OnBoard(t)) tiles.push_back(t);
  // cleared_ makes a board count once, although it may stay empty for many frames.
  if (!cleared_ && tiles.empty() && !board_.empty()) {
    cleared_ = true;
    ++completed_;
  }
  // What lies face up is seen.
  for (penny::Game_1Tile* t : tiles)
    if (t->isOpen) seen_[t] = t->Index;
  // Comes after the noting above, so tiles shown while the page is busy are still remembered.
  if (tiles.empty() || page->busy) return;
  // A child lets the tiles finish turning before the next one.
  for (penny::Game_1Tile* t : tiles)
    if (t->anim && t->anim->isAnimating) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }

  penny::Game_1Tile* target = nullptr;
  // With one tile already open only its partner is of use; with none, a pair is started only if
  // both halves have been seen. A lapse of memory in either case leaves target null and falls
  // through to a random tile.
  const penny::Game_1Tile* waiting = page->alreadyOpen.get();
  if (waiting) {
    target = Chance(kForget) ? nullptr : Partner(tiles, waiting);
  } else {
    // A pair it knows of, whole.
    for (penny::Game_1Tile* t : tiles)
      if (!target && seen_.count(t) && Partner(tiles, t) && !Chance(kForget)) target = t;
  }
  if (!target) target = Unseen(tiles);
  // Pressing the open tile again would not make a pair.
  if (!target || target == waiting) return;
  if (const auto at = TapPoint(runtime, target->collider2D)) {
    hand.Tap(*at);
    // Set only when a tap was planned; a tile without a tap point brings a fresh choice next
    // frame.
    wait_ = kThinkFrames;
  }
}

penny::Game_1Tile* MemoryRobot::Partner(const Tiles& tiles, const penny::Game_1Tile* of) const {
  const auto known = seen_.find(of);
  // A face-up tile is read directly, a closed one from memory; -1 means not known and so no
  // partner.
  const int index = of->isOpen ? of->Index : (known == seen_.end() ? -1 : known->second);
  if (index < 0) return nullptr;
  for (penny::Game_1Tile* t : tiles) {
    const auto it = seen_.find(t);
    // Leaves out the tile itself, which would otherwise match its own index.
    if (t != of && it != seen_.end() && it->second == index) return t;
  }
  return nullptr;
}

penny::Game_1Tile* MemoryRobot::Unseen(const Tiles& tiles) {
  Tiles unseen, closed;
  for (penny::Game_1Tile* t : tiles) {
    if (t->isOpen) continue;
    closed.push_back(t);
    if (!seen_.count(t)) unseen.push_back(t);
  }
  // Once every closed tile has been seen, any closed one will do. With 6 closed and 2 unseen the
  // choice is between those 2.
  const Tiles& from = unseen.empty() ? closed : unseen;
  // Must come before the draw: size() - 1 of an empty list would wrap round to a huge number.
  if (from.empty()) return nullptr;
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
}

}  // namespace app
