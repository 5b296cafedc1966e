/*
 * Declares the word spelling page as a component whose public fields hold both the values a scene
 * file may set and the objects Start finds. The scene-set ones are those listed in Fields; the
 * rest are filled at run time. Paging, slot events and the two sequences all meet in GenerateGame
 * and composeWord, the word of the current round.
 */
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/material.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class DraggableLetter;
class DraggableLettersManager;
class EnglishLetters;
class EnglishWord;
class EnglishWords;
class FireWorks;
class LetterSlot;
class LetterSlotsManager;
class PlaySound;
class SoundEffects;
class WordComposeAnimWord;

// The word list compose page: the words of the shared list, spelt with tiles from the shared
// alphabet in the case the menu chose; the page centres one slot per letter and ends a word with
// the word spelt out in letter pictures.
class EnglishWordsComposeManager : public INextPrevious {
 public:
  static constexpr int kLongestWord = 7;
  static constexpr int kFirstUpperCaseSetting = 2;
  // Place given to tiles that belong to no slot; negative, so it can't match a real slot index.
  static constexpr int kDistractor = -2;
  static constexpr float kTileLetterScale = 0.3f;
  static constexpr float kVoiceDelay = 0.3f;
  static constexpr float kCheerDelay = 0.1f;
  static constexpr float kFireWorksTime = 10.0f;
  static constexpr float kAnimationAfter = 0.5f;
  static constexpr float kAnimationFor = 6.0f;
  static constexpr float kInbetween = 1.2f;
  static constexpr int kWordSortingOrder = 3;
  static constexpr int kNoNumber = -1000;

  engine::Ref<WordComposeAnimWord> wordComposeAnimWord;
  // Shuffled selection from Words, filtered by length; gameIndex points into this list.
  std::vector<engine::Ref<EnglishWord>> _Words;
  engine::Ref<engine::SpriteRenderer> WordComposeImage;
  engine::Ref<LetterSlotsManager> letterSlotsManager;
  glm::vec3 letterSlotsManagerOriginalLocalPosition{0.0f};
  engine::Ref<DraggableLettersManager> draggableLettersManager;
  glm::vec4 LetterColor{1.0f};
  float SlotWidth = 0.7f;
  float SlotSize = 0.7f;
  engine::Ref<SoundEffects> soundEffects;
  // Every slot found at start, ordered by Index, including those the current word leaves switched
  // off.
  std::vector<engine::Ref<LetterSlot>> all_letterSlots;
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<PlaySound> playSound;
  engine::Ref<EnglishWords> Words;
  engine::Ref<EnglishLetters> All_letters;
  std::shared_ptr<engine::Material> letterMateral;
  bool lowercase = true;
  // The pending or running end animation; each new round stops it.
  engine::SequenceHandle animateSlotsSequence;
  int gameIndex = 0;
  bool CheckSmilarSpritesLetter = false;
  engine::Ref<EnglishWord> composeWord;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnDisable() override;

  void GoNext() override;
  void GoPrevious() override;
  void GenerateGame();
  // Builds the round for the given word without changing gameIndex, so paging continues from the
  // old position.
  void GenerateGame(EnglishWord* word);
  void AnimateSlots();
  void LetterSlotsManager_OnActivateNextSlot(int from, int to, DraggableLetter* draggableLetter);

  engine::Sequence Begin();
  engine::Sequence AnimateSlotsSequence();

 private:
  // True between subscribing in Start and unsubscribing in OnDisable, so the handler is removed
  // only if it was added.
  bool listening_ = false;
};

}  // namespace penny
