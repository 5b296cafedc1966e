#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class EnglishLetterTracers;
class FireWorks;
class LetterSlot;
class LetterTracerLetter;
class PenAnimator;
class PlaySound;
class SoundEffects;
class WordGuessLetterSlotManager;

// The letter guess page: the picture of a letter's word and its voice lines; the child presses
// the card showing that letter. A right card cheers and the page moves on by itself five seconds
// later; a wrong one only flashes.
class LetterGuessManager : public INextPrevious {
 public:
  static constexpr float kVoiceDelay = 0.3f;
  static constexpr float kCheerDelay = 0.1f;
  static constexpr float kFireWorksTime = 10.0f;
  static constexpr float kAdvanceAfter = 5.0f;

  engine::Ref<engine::SpriteRenderer> SpriteCompleteLetter;
  engine::Ref<engine::SpriteRenderer> SpriteLetterImage;
  engine::Ref<WordGuessLetterSlotManager> wordGuessLetterSlotManager;
  engine::Ref<PenAnimator> penAnimator;
  engine::Ref<EnglishLetterTracers> englishLetterTracers;
  // The tracers' own list of the case asked (shuffling it shuffles theirs); none before start.
  std::vector<engine::Ref<LetterTracerLetter>>* Letters = nullptr;
  bool Shuffle = false;
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<SoundEffects> soundEffects;
  engine::Ref<PlaySound> playSound;
  bool GameFinished = false;
  int letterGuessIndex = 0;
  engine::Ref<LetterTracerLetter> lt;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnDisable() override;

  void GoNext() override;
  void GoPrevious() override;
  void GenerateGame();
  void WordGuessLetterSlotManager_OnPressLetterSlot(LetterSlot* letterSlot);
  void OnGameComplete();

  engine::Sequence Begin();
  engine::Sequence Advance();

  // The letters in play; empty before start or once the tracers are gone.
  const std::vector<engine::Ref<LetterTracerLetter>>& PlayedLetters() const;

 private:
  bool listening_ = false;
};

// A letter with its derived pictures and clipart; no page reads it.
class Letter : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  std::vector<std::shared_ptr<engine::Sprite>> DerivSprite;
  std::shared_ptr<engine::Sprite> Clipart;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny
