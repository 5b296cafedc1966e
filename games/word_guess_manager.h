#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class AudioSource;
class Schema;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace penny {

class EnglishLetters;
class EnglishWord;
class EnglishWords;
class FireWorks;
class LetterSlot;
class PenAnimator;
class SoundEffects;
class WordGuessLetterSlotManager;

// The word guess page: a word spelt in letter pictures; the child presses the card with its
// picture. A right card cheers, shows the picture, says the word a second later and moves on by
// itself five seconds after the press.
class WordGuessManager : public INextPrevious {
 public:
  static constexpr int kLongestWord = 7;  // longer words never come on this page
  static constexpr int kFirstUpperCaseSetting = 2;
  static constexpr float kInbetween = 1.2f;
  static constexpr int kWordSortingOrder = 3;
  static constexpr float kWordScale = 0.5f;
  static constexpr float kCheerDelay = 0.1f;
  static constexpr float kFireWorksTime = 10.0f;
  static constexpr float kSpeakAfter = 1.0f;
  static constexpr float kAdvanceAfter = 5.0f;

  engine::Ref<engine::Transform> CompleteWordParent;
  engine::Ref<engine::SpriteRenderer> SpriteWordImage;
  engine::Ref<EnglishLetters> All_letters;
  engine::Ref<EnglishWords> englishWords;
  std::vector<engine::Ref<EnglishWord>> Words;
  engine::Ref<WordGuessLetterSlotManager> wordGuessLetterSlotManager;
  engine::Ref<SoundEffects> soundEffects;
  engine::Ref<PenAnimator> penAnimator;
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<engine::AudioSource> aus;
  bool lowercase = true;
  bool GameFinished = false;
  std::shared_ptr<engine::Material> materialCompleteWord;
  glm::vec4 colorCompleteWord{1.0f};
  int wordGuessIndex = 0;
  engine::Ref<EnglishWord> wg;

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

// A word's picture and its whole-word picture; no page reads it.
class WordGuess : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> Image;
  std::shared_ptr<engine::Sprite> CompleteWord;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny
