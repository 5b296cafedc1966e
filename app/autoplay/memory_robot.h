#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"
#include "app/run_report.h"
#include "engine/core/object.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace penny {
class Game_1Tile;
}  // namespace penny

namespace app {

// The child on the memory page. It turns tiles two at a time and remembers the pictures it has
// seen face up; with a known pair it goes for it, now and then forgetting and trying an unseen
// tile instead, so that some pairs miss. It waits while tiles turn and counts every board it
// clears; the next board comes by itself.
class MemoryRobot : public Robot {
 public:
  static constexpr int kThinkFrames = 4;  // between one tile and the next
  static constexpr double kForget = 0.2;  // chance of trying an unseen tile over a known partner

  explicit MemoryRobot(const RobotSetup& setup) : random_(setup.seed) {}

  static std::vector<std::string> Scenes() { return {"Memory"}; }

  void Play(engine::Runtime& runtime, Hand& hand) override;
  // Attempted: boards it began; completed: boards it cleared.
  AutoplaySummary Summary() const override { return {"Memory", completed_, attempted_}; }

 private:
  using Tiles = std::vector<penny::Game_1Tile*>;

  // A tile nobody has seen yet, a random one of them; else any.
  penny::Game_1Tile* Unseen(const Tiles& tiles);
  penny::Game_1Tile* Partner(const Tiles& tiles, const penny::Game_1Tile* of) const;
  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }

  std::mt19937 random_;
  std::vector<engine::Ref<penny::Game_1Tile>> board_;  // the tiles dealt last
  std::map<const penny::Game_1Tile*, int> seen_;       // picture seen on each tile
  bool cleared_ = true;
  int wait_ = 0;
  int completed_ = 0;
  int attempted_ = 0;
};

}  // namespace app
