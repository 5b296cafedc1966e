#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class Game2PuzzleManager;
class Game2PuzzleTile;

// One picture of the puzzle page: the whole picture, drawn grey under its tiles, and the tiles
// below it. It throws the tiles in, keeps the selected one, turns it, counts the locked ones
// and celebrates the finished picture.
class Game2Puzzle : public engine::Component {
 public:
  static constexpr float kThrowTime = 0.5f;
  static constexpr float kLandHalfWidth = 2.0f;
  static constexpr float kLandHalfHeight = 1.5f;
  static constexpr float kGreySaturation = 0.5f;
  static constexpr float kFadeSpeed = 1.5f;
  static constexpr float kPulse = 0.1f;

  std::vector<engine::Ref<Game2PuzzleTile>> tiles;
  engine::Ref<engine::SpriteRenderer> spr;
  glm::vec3 throwPoint{0.0f, 3.0f, 0.0f};
  engine::Ref<Game2PuzzleManager> game2PuzzleManager;
  int Count = 0;
  engine::Ref<Game2PuzzleTile> SelecteTile;
  std::vector<float> angles{0.0f, 90.0f, 180.0f, 270.0f};
  engine::SequenceHandle animation;

  static void Fields(engine::Schema& schema);

  void Initialise();
  void SetSaturation(float v);
  bool RotateSelected(float direction);
  void InitTiles();
  void DepopTiles();
  void Setselected(Game2PuzzleTile* t);
  void Shuffle();
  void OnFrozen(Game2PuzzleTile* game2PuzzleTile);
  void OnComplete();
  void Animate();

  // The tiles are flying in; none is loose yet.
  bool throwing() const { return throw_.IsRunning() || !thrown_; }
  bool completed() const { return completed_; }

 private:
  engine::Sequence StartHere();
  engine::Sequence Throw();
  engine::Sequence Celebrate();

  engine::SequenceHandle throw_;
  bool thrown_ = false;
  bool completed_ = false;
};

}  // namespace penny
