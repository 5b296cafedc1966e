#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"
#include "app/run_report.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Runtime;
}  // namespace engine

namespace penny {
class DraggableLetter;
class FixedNumberSubtractBorrowDiagonal;
class FixedNumberSubtractBorrowNeighbour;
class LetterGameManager;
class LetterSlot;
}  // namespace penny

namespace app {

// The child on an arithmetic page (every Math_ level). Column by column it makes the borrow the
// column needs by tapping the glowing digit, then drags the right tile to the current slot: on a
// tray it pulls a copy up out of the tray tile, swiping the tray along first when the tile is out
// of sight; a sign tile it drags itself. Now and then it offers a wrong tile
// first, as children do. When the row is full it counts the exercise, looks at the celebration a
// moment and taps "next". It waits for the page between moves: a slot still popping, a tile still
// flying back, the tray being rebuilt or sliding.
class ArithmeticRobot : public Robot {
 public:
  static constexpr int kLookFrames = 8;           // at the celebration before "next"
  static constexpr int kNextPatienceFrames = 90;  // then "next" is tapped again
  static constexpr int kTriesPerSlot = 4;         // right tiles a slot may refuse before it is given up
  static constexpr int kWrongFirstInEvery = 4;    // about one exercise in four gets a wrong tile first
  static constexpr float kDragStep = 0.7f;        // world units a frame, a child's brisk drag
  static constexpr float kSwipeReach = 5.5f;      // a tray swipe runs this far either side of the middle
  static constexpr float kSwipeStep = 1.25f;      // world units a frame along the tray
  static constexpr float kFramesPerSecond = 30.0f;

  explicit ArithmeticRobot(const RobotSetup& setup) : random_(setup.seed) {}

  static std::vector<std::string> Scenes();

  void Play(engine::Runtime& runtime, Hand& hand) override;
  // Attempted: exercises it began to answer; completed: those it saw celebrated.
  AutoplaySummary Summary() const override { return {page_, completed_, attempted_}; }

  // The frame path of a drag from `from` to `to`: straight up first (so a tray tile gives a copy
  // instead of scrolling the tray), then on to `to` in steps of kDragStep, held still at the end
  // so that the release is no fling.
  static std::vector<glm::vec2> DragPath(glm::vec2 from, glm::vec2 to);

 private:
  struct Exercise {
    int shown = -1;  // the page's count of exercises shown
    bool started = false;
    bool done = false;
    bool givenUp = false;
    bool wrongPlanned = false;
    bool wrongOffered = false;
    int lookFrames = 0;
    int sinceNext = -1;
    int triedSlot = -1;
    int tries = 0;
  };

  static bool CloseAdvert(engine::Runtime& runtime, Hand& hand);
  // Something on the page is still moving; a child waits for it.
  bool PageBusy(const penny::LetterGameManager& page) const;
  static bool RowComplete(const penny::LetterGameManager& page);
  // Taps one glowing minuend digit; false when none glows.
  bool Borrow(engine::Runtime& runtime, Hand& hand);
  // A tile of this value the finger can take now, or one that is out of sight (to scroll to).
  penny::DraggableLetter* TileOf(int value, bool wrong) const;
  // Swipes the tray so that `tile` comes towards the middle of the screen.
  bool ScrollTowards(engine::Runtime& runtime, Hand& hand, penny::DraggableLetter* tile);
  void GoNext(engine::Runtime& runtime, Hand& hand);
  void Answer(engine::Runtime& runtime, Hand& hand, const penny::LetterGameManager& page);

  std::mt19937 random_;
  std::string page_;
  int completed_ = 0;
  int attempted_ = 0;
  Exercise exercise_;
  bool reportedNoNext_ = false;
  int frame_ = 0;
  engine::Ref<penny::LetterGameManager> page_ref_;
  std::vector<engine::Ref<penny::FixedNumberSubtractBorrowNeighbour>> neighbours_;
  std::vector<engine::Ref<penny::FixedNumberSubtractBorrowDiagonal>> diagonals_;
  std::vector<penny::DraggableLetter*> tiles_;  // this frame's
  // The current slot and the frame it was first seen current: it pops then.
  const penny::LetterSlot* poppingSlot_ = nullptr;
  int poppingIndex_ = -1;
  int poppingShown_ = -1;
  int poppingSince_ = 0;
};

}  // namespace app
