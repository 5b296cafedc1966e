#pragma once

#include <string>
#include <vector>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"
#include "app/run_report.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace penny {
class Game2Puzzle;
class Game2PuzzleTile;
}  // namespace penny

namespace app {

// The child on the picture puzzle page. It drags each loose tile to its place and turns it
// upright: a tile turned a quarter too far is turned back with the turning-back button, any other
// with taps on the tile. It counts every finished picture, watches the celebration a moment and
// presses "next" for the next picture. A tile that will not move or turn for a while is left for
// the others.
class PuzzleRobot : public Robot {
 public:
  static constexpr int kStrokeFrames = 8;  // frames of one drag
  static constexpr int kThinkFrames = 3;   // between two gestures
  static constexpr int kHoldFrames = 26;   // a press held longer than a tap
  static constexpr int kLookFrames = 45;   // at the finished picture before "next"
  static constexpr int kNextPatienceFrames = 90;
  static constexpr int kTriesPerTile = 8;      // gestures on one tile before it is left alone
  static constexpr float kNearEnough = 0.05f;  // world units from its place

  static std::vector<std::string> Scenes() { return {"Puzzle"}; }

  void Play(engine::Runtime& runtime, Hand& hand) override;
  // Attempted: pictures it began; completed: pictures it finished.
  AutoplaySummary Summary() const override { return {"Puzzle", completed_, attempted_}; }

 private:
  void GoNext(engine::Runtime& runtime, Hand& hand);
  // One gesture on the tile: a drag to its place, or a turn.
  bool Work(engine::Runtime& runtime, Hand& hand, const penny::Game2Puzzle& picture,
            penny::Game2PuzzleTile& tile);

  const void* picture_ = nullptr;
  bool done_ = false;
  int look_ = 0;
  int sinceNext_ = -1;
  int wait_ = 0;
  const void* tile_ = nullptr;
  int tries_ = 0;
  std::vector<const void*> leftAlone_;
  int completed_ = 0;
  int attempted_ = 0;
};

}  // namespace app
