#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class AudioSource;
class Schema;
class Transform;
}  // namespace engine

namespace penny {

class Digits;
class FireWorks;
class LetterSlot;
class NumberSpriteGenerator;
class PenAnimator;
class SoundEffects;
class SpritesList;
class WordGuessLetterSlotManager;

// The number guess page: a group of pictures sprouts and the child presses the card with their
// count, 0 to 9. A right card cheers, says the number and moves on by itself five seconds later.
class NumberGuessManager : public INextPrevious {
 public:
  static constexpr int kNumbers = 10;
  static constexpr float kTimeToSprout = 0.4f;
  static constexpr float kCheerDelay = 0.1f;
  static constexpr float kFireWorksTime = 10.0f;
  static constexpr float kSpeakAfter = 0.7f;
  static constexpr float kAdvanceAfter = 5.0f;

  engine::Ref<engine::Transform> spiteParentTransform;
  engine::Ref<PenAnimator> penAnimator;
  std::vector<engine::Ref<LetterSlot>> letterSlots;
  engine::Ref<SpritesList> spritesList;
  engine::Ref<Digits> digits;
  engine::Ref<NumberSpriteGenerator> numberSpriteGenerator;
  engine::Ref<WordGuessLetterSlotManager> wordGuessLetterSlotManager;
  engine::Ref<SoundEffects> soundEffects;
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<engine::AudioSource> aus;
  bool GameFinished = false;
  std::vector<int> numbers;
  int number = 0;
  int gameIndex = 0;
  // The counted pictures' pattern size and their scale. The dot pattern of 9 puts pictures 0.47
  // of its size apart, so at size 1 a picture must stay under half a unit across: a scene that
  // wants pictures a child counts at a glance sets both larger.
  float PicturesDistance = 1.0f;
  float PicturesScale = 1.0f;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnDisable() override;

  void GoNext() override;
  void GoPrevious() override;
  void GenerateGame();
  void WordGuessLetterSlotManager_OnPressLetterSlot(LetterSlot* letterSlot);
  void OnGameComplete();

  engine::Sequence Begin();
  engine::Sequence PlayAudio();
  engine::Sequence Advance();

 private:
  bool listening_ = false;
};

}  // namespace penny
