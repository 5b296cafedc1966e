#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/game_robot.h"
#include "app/run_report.h"

namespace engine {
class Collider2D;
class Runtime;
}  // namespace engine

namespace app {

// A guess page (letter, word or number) as the robot child sees it before a frame.
struct GuessView {
  // The letter, word or number asked and its place in the page's list; a new pair is a new one
  // to guess, even when the list wraps round to the same one.
  const void* item = nullptr;
  int index = 0;
  bool finished = false;  // a right card was pressed; the page moves on by itself
  struct Card {
    engine::Collider2D* collider = nullptr;
    bool right = false;
  };
  std::vector<Card> cards;  // the cards that show something
};

// The child on a guess page: it looks at the cards a moment, now and then presses a wrong one
// first, then the right one, and waits for the page to move on by itself (tapping "next" only
// when it does not).
class GuessRobot : public GameRobot {
 public:
  static constexpr int kLookFrames = 20;              // at the new cards, popping up, before the first press
  static constexpr int kAfterWrongFrames = 20;        // after a wrong card's flash
  static constexpr int kPressPatienceFrames = 45;     // for a press to show an effect
  static constexpr int kAdvancePatienceFrames = 240;  // for the page to move on by itself
  static constexpr int kWrongFirstOneIn = 3;

  explicit GuessRobot(std::uint32_t seed) : random_(seed) {}

  void Play(engine::Runtime& runtime, Hand& hand) override;
  // Attempted: items it pressed a card for; completed: those it saw through to the right card.
  AutoplaySummary Summary() const override { return {page_, completed_, attempted_}; }

 protected:
  // None while the scene holds no such page or it is still setting up.
  virtual std::optional<GuessView> Look(engine::Runtime& runtime) const = 0;

 private:
  struct Item {
    const void* item = nullptr;
    int index = -1;
    bool wrongFirst = false;
    bool pressedWrong = false;
    bool pressedRight = false;
    bool done = false;
    int lookFrames = 0;
    int sincePress = 0;
    int waitFrames = 0;
  };

  void Press(engine::Runtime& runtime, Hand& hand, const GuessView& view);

  std::mt19937 random_;
  int completed_ = 0;
  int attempted_ = 0;
  Item item_;
};

// The letter guess page.
class LetterGuessRobot : public GuessRobot {
 public:
  using GuessRobot::GuessRobot;
  static std::vector<std::string> Scenes() { return {"LetterGuess"}; }

 protected:
  std::optional<GuessView> Look(engine::Runtime& runtime) const override;
};

// The word guess page.
class WordGuessRobot : public GuessRobot {
 public:
  using GuessRobot::GuessRobot;
  static std::vector<std::string> Scenes() { return {"WordGuess"}; }

 protected:
  std::optional<GuessView> Look(engine::Runtime& runtime) const override;
};

// The number guess page.
class NumberGuessRobot : public GuessRobot {
 public:
  using GuessRobot::GuessRobot;
  static std::vector<std::string> Scenes() { return {"NumberGuess"}; }

 protected:
  std::optional<GuessView> Look(engine::Runtime& runtime) const override;
};

}  // namespace app
