#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class Animator;
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class DraggableLetter;
class DraggableLettersManager;
class FireWorks;
class LetterSlot;
class LetterSlotsManager;
class PlaySound;
class SoundEffects;

// One tile to offer: a letter picture and its place in the word, or -1 for a wrong letter.
struct ComposeWordLetter {
  std::shared_ptr<engine::Sprite> sprite;
  int slotIndex = -1;
};

// One authored word of the compose page: its letter pictures in order, wrong letters to mix in,
// its picture, the whole word as one picture and its spoken clip.
class ComposeWord : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> SoundClip;
  std::vector<std::shared_ptr<engine::Sprite>> Letters;
  std::vector<std::shared_ptr<engine::Sprite>> WrongLetters;
  std::shared_ptr<engine::Sprite> image;
  std::shared_ptr<engine::Sprite> CompleteWord;

  static void Fields(engine::Schema& schema);

  // The word's letters with their places, then wrong letters from the front of the list up to
  // `count` entries in all, shuffled.
  std::vector<ComposeWordLetter> GetLetters(int count) const;
};

// The end-of-word animation: its animator's bool "Play" runs it, its renderer shows a picture.
class WordComposeAnimWord : public engine::Component {
 public:
  static constexpr const char* kPlayParameter = "Play";

  engine::Ref<engine::SpriteRenderer> spr;
  engine::Ref<engine::Animator> anim;

  static void Fields(engine::Schema& schema);

  // Takes its own renderer and animator and hides the renderer.
  void Initialse();
  void Play(std::shared_ptr<engine::Sprite> s);
  void Stop();
};

// The word compose page: the picture and the spoken word; the child drags letter tiles into a
// row of slots in word order. A finished word cheers and plays the whole word; the page waits
// for next or previous.
class WordComposeManager : public INextPrevious {
 public:
  static constexpr float kVoiceDelay = 0.3f;
  static constexpr float kTileLetterScale = 1.4f;
  static constexpr float kCheerDelay = 0.1f;
  static constexpr float kFireWorksTime = 10.0f;
  static constexpr float kAnimationAfter = 0.5f;
  static constexpr float kAnimationFor = 6.0f;
  // What the slots of a compose row expect by number: no tile carries it.
  static constexpr int kNoNumber = -1000;

  engine::Ref<WordComposeAnimWord> wordComposeAnimWord;
  std::vector<engine::Ref<ComposeWord>> _composeWords;
  std::vector<engine::Ref<ComposeWord>> composeWords;
  engine::Ref<engine::SpriteRenderer> WordComposeImage;
  engine::Ref<LetterSlotsManager> letterSlotsManager;
  glm::vec3 letterSlotsManagerOriginalLocalPosition{0.0f};
  engine::Ref<DraggableLettersManager> draggableLettersManager;
  glm::vec4 LetterColor{1.0f};
  float SlotWidth = 0.7f;
  engine::Ref<SoundEffects> soundEffects;
  std::vector<engine::Ref<LetterSlot>> all_letterSlots;
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<PlaySound> playSound;
  int gameIndex = 0;
  bool CheckSmilarSpritesLetter = false;
  engine::SequenceHandle animateSlotsSequence;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnDisable() override;

  void GoNext() override;
  void GoPrevious() override;
  void GenerateGame();
  void GenerateGame(ComposeWord* composeWord);
  void AnimateSlots();
  void LetterSlotsManager_OnActivateNextSlot(int from, int to, DraggableLetter* draggableLetter);

  engine::Sequence Begin();
  engine::Sequence AnimateSlotsSequence();

  // The word on the page; none before the first one is set up.
  ComposeWord* CurrentWord() const { return current_.get(); }

 private:
  engine::Ref<ComposeWord> current_;
  bool listening_ = false;
};

}  // namespace penny
