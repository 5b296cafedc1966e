#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/autoplay/game_robot.h"
#include "app/run_report.h"

namespace engine {
class Collider2D;
class Runtime;
}  // namespace engine

namespace penny {
class DraggableLettersManager;
class LetterSlotsManager;
}  // namespace penny

namespace app {

// A compose page as the robot child sees it: the word in play and its slot row and tiles.
struct ComposeView {
  const void* word = nullptr;
  int index = 0;
  const penny::LetterSlotsManager* row = nullptr;
  const penny::DraggableLettersManager* tiles = nullptr;
};

// The child on a compose page: it drags the tile of the current slot's letter onto it, now and
// then a wrong tile first (which flies back), and once every slot is filled it looks at the word
// a moment and taps "next".
class ComposeRobot : public GameRobot {
 public:
  static constexpr int kLookFrames = 12;          // at a new word before the first drag
  static constexpr int kDragFrames = 8;           // moves of one drag
  static constexpr int kAfterDropFrames = 6;      // after a drop, for the slot and tile to settle
  static constexpr int kDonePatienceFrames = 30;  // at the finished word before "next"
  static constexpr int kNextPatienceFrames = 90;  // then "next" is tapped again
  static constexpr int kWrongFirstOneIn = 4;      // of the letters
  static constexpr int kTriesPerSlot = 6;         // right drops that leave the slot current

  explicit ComposeRobot(std::uint32_t seed) : random_(seed) {}

  void Play(engine::Runtime& runtime, Hand& hand) override;
  // Attempted: words it dragged a tile for; completed: words it saw filled.
  AutoplaySummary Summary() const override { return {page_, completed_, attempted_}; }

 protected:
  virtual std::optional<ComposeView> Look(engine::Runtime& runtime) const = 0;

 private:
  struct Word {
    const void* word = nullptr;
    int index = -1;
    bool started = false;
    bool done = false;
    bool givenUp = false;
    int lookFrames = 0;
    int sinceDrop = 1000;
    int sinceNext = -1;
    int doneFrames = 0;
    int slot = -1;  // the slot the robot is on
    bool wrongTried = false;
    int tries = 0;
  };

  void Drag(engine::Runtime& runtime, Hand& hand, const ComposeView& view);

  std::mt19937 random_;
  int completed_ = 0;
  int attempted_ = 0;
  Word word_;
};

// The word compose page with its authored words.
class WordComposeRobot : public ComposeRobot {
 public:
  using ComposeRobot::ComposeRobot;
  static std::vector<std::string> Scenes() { return {"WordCompose"}; }

 protected:
  std::optional<ComposeView> Look(engine::Runtime& runtime) const override;
};

// The word list compose page.
class WordListComposeRobot : public ComposeRobot {
 public:
  using ComposeRobot::ComposeRobot;
  static std::vector<std::string> Scenes() { return {"WordListCompose"}; }

 protected:
  std::optional<ComposeView> Look(engine::Runtime& runtime) const override;
};

// Every active slot of the row holds its letter.
bool RowFilled(const penny::LetterSlotsManager& row);

}  // namespace app
