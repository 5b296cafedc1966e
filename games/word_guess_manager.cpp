/*
 * Runs the page where a written word is matched to its picture. Start filters and shuffles the
 * words, subscribes to card presses and starts Begin, which sets up the first round two frames
 * later. GenerateGame cancels the old round, spells the word `wg` under CompleteWordParent and
 * deals its picture among those of other words. A press is judged by comparing the card's sprite
 * with the word's image; a right one closes the round through GameFinished, reveals the picture,
 * speaks the word and later moves on through GoNext.
 */
#include "games/word_guess_manager.h"

#include <string>

#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "games/guess_cards.h"
#include "records/english_letter.h"
#include "records/english_word.h"
#include "records/record_codecs.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"
#include "tracing/pen/pen_animator.h"

namespace penny {

void WordGuessManager::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  schema.Field("CompleteWordParent", &WordGuessManager::CompleteWordParent)
      .Field("SpriteWordImage", &WordGuessManager::SpriteWordImage)
      .Field("materialCompleteWord", &WordGuessManager::materialCompleteWord)
      .Field("colorCompleteWord", &WordGuessManager::colorCompleteWord)
      .Method("GoNext", &WordGuessManager::GoNext)
      .Method("GoPrevious", &WordGuessManager::GoPrevious)
      .Method("GenerateGame", &WordGuessManager::GenerateGame);
}

void WordGuessManager::Start() {
  engine::Runtime& runtime = *gameObject()->runtime();
  // Read once here: changing the setting later doesn't alter the case of words until Start runs
  // again.
  lowercase = GameSettings::settingVal1 < kFirstUpperCaseSetting;
  englishWords = runtime.FindFirstObjectOfType<EnglishWords>();
  aus = GetComponent<engine::AudioSource>();
  if (aus) {
    aus->loop = false;
    aus->playOnAwake = false;
    aus->SetVolume(1.0f);
  }
  All_letters = runtime.FindFirstObjectOfType<EnglishLetters>();
  penAnimator = runtime.FindFirstObjectOfType<PenAnimator>();
  soundEffects = runtime.FindFirstObjectOfType<SoundEffects>();

  Words.clear();
  // Words over the length limit are dropped for good, so their pictures don't turn up as wrong
  // cards either.
  if (englishWords)
    for (const engine::Ref<EnglishWord>& word : englishWords->Words1)
      if (word && static_cast<int>(word->Word.size()) <= kLongestWord) Words.push_back(word);
  Utils::Shuffle(Words);
  if (!englishWords)
    engine::Log("WordGuessManager " + gameObject()->Path() + ": no EnglishWords in the scene; no words");
  if (!All_letters)
    engine::Log("WordGuessManager " + gameObject()->Path() +
                ": no EnglishLetters in the scene; words are not spelt");

  fireWorks = runtime.FindFirstObjectOfType<FireWorks>();
  wordGuessLetterSlotManager = GetComponentInChildren<WordGuessLetterSlotManager>();
  // Without the card manager nothing is subscribed and no first round is started; listening_ stays
  // false to match.
  if (!wordGuessLetterSlotManager) {
    engine::Log("WordGuessManager " + gameObject()->Path() +
                ": no WordGuessLetterSlotManager below; the page stays idle");
    return;
  }
  wordGuessLetterSlotManager->OnPressLetterSlot.Add(
      this, &WordGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot);
  listening_ = true;
  wordGuessLetterSlotManager->Initialize();
  StartSequence(Begin());
}

void WordGuessManager::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (wordGuessLetterSlotManager)
    wordGuessLetterSlotManager->OnPressLetterSlot.Remove(
        this, &WordGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot);
}

// Clears the parent at once, before the two-frame wait, so children already under it don't show
// until the first word is spelt.
engine::Sequence WordGuessManager::Begin() {
  if (CompleteWordParent) Utils::ClearChilds(CompleteWordParent);
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  GenerateGame();
}

void WordGuessManager::GoNext() {
  const int count = static_cast<int>(Words.size());
  // From the last word this wraps to the first; an empty list gives 0.
  wordGuessIndex = wordGuessIndex + 1 >= count ? 0 : wordGuessIndex + 1;
  GenerateGame();
}

void WordGuessManager::GoPrevious() {
  const int count = static_cast<int>(Words.size());
  // From the first word this wraps to the last. An empty list gives -1, and GenerateGame returns
  // before using it.
  wordGuessIndex = wordGuessIndex - 1 < 0 ? count - 1 : wordGuessIndex - 1;
  GenerateGame();
}

void WordGuessManager::GenerateGame() {
  // The picture is the answer, so it is blanked for the new round; OnGameComplete fills it in
  // again.
  if (SpriteWordImage) SpriteWordImage->sprite = nullptr;
  if (penAnimator) penAnimator->PlayFace(PenFaceType::Idle);
  // PlayAudio reads `wg` only after its wait, so one left over from the last round would speak the
  // new word, and a leftover Advance would skip it.
  StopAllSequences();
  if (fireWorks) fireWorks->Stop(true);
  if (soundEffects) soundEffects->Stop();
  GameFinished = false;
  if (Words.empty() || !wordGuessLetterSlotManager) return;
  if (wordGuessIndex >= static_cast<int>(Words.size()) || wordGuessIndex < 0) wordGuessIndex = 0;
  wg = Words[wordGuessIndex];
  // Start kept only words that existed then, but a reference may have become empty since.
  if (!wg) {
    engine::Log("WordGuessManager " + gameObject()->Path() + ": word " + std::to_string(wordGuessIndex) +
                " is gone");
    return;
  }

  if (CompleteWordParent) {
    // Done even when there are no letters to spell with, so an old word never stays under a new
    // round.
    Utils::ClearChilds(CompleteWordParent);
    if (All_letters) {
      engine::GameObject* word = All_letters->ComposeWord(wg->Word, materialCompleteWord, colorCompleteWord,
                                                          kInbetween, !lowercase, kWordSortingOrder);
      // Position and scale are set after parenting because they are relative to
      // CompleteWordParent.
      engine::Transform* placed = word->transform();
      placed->SetParent(CompleteWordParent, false);
      placed->localPosition = glm::vec3(0.0f);
      placed->localScale = glm::vec3(kWordScale);
    }
  }

  // Two words with one picture would both be right: neither is the other's distractor.
  std::vector<std::shared_ptr<engine::Sprite>> others;
  // The image test also leaves out the current word itself. It compares sprite objects, so only
  // words sharing the very same sprite count as having one picture.
  for (const engine::Ref<EnglishWord>& other : Words)
    if (other && other->image != wg->image) others.push_back(other->image);
  const int cards = static_cast<int>(wordGuessLetterSlotManager->letterSlots.size());
  wordGuessLetterSlotManager->Initialize(PickCards(wg->image, others, cards));
}

void WordGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot(LetterSlot* letterSlot) {
  if (GameFinished || !letterSlot || !wg) return;
  // An empty card counts as wrong: without the null test it would match a word that has no image.
  const std::shared_ptr<engine::Sprite> shown = letterSlot->GetSprite();
  if (shown && shown == wg->image) {
    if (penAnimator) penAnimator->PlayFace(PenFaceType::Good);
    // Set before OnGameComplete, so a second press can't start the speech and the advance twice.
    GameFinished = true;
    OnGameComplete();
    letterSlot->PopToCorect();
  } else {
    letterSlot->PopToError();
    if (penAnimator) penAnimator->PlayFace(PenFaceType::Bad);
  }
}

// PlayAudio and Advance start together and wait independently, so the move to the next word
// doesn't depend on there being an audio source.
void WordGuessManager::OnGameComplete() {
  if (soundEffects) soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, kCheerDelay);
  if (aus) StartSequence(PlayAudio());
  if (SpriteWordImage && wg) SpriteWordImage->sprite = wg->image;
  if (fireWorks) fireWorks->Play(kFireWorksTime);
  StartSequence(Advance());
}

engine::Sequence WordGuessManager::PlayAudio() {
  co_await engine::Seconds(kSpeakAfter);
  // Tested again because either may have gone during the wait.
  if (!aus || !wg) co_return;
  aus->clip = wg->sound;
  aus->Play();
}

// GoNext leads to GenerateGame, which stops this sequence too, so it must stay the last step.
engine::Sequence WordGuessManager::Advance() {
  co_await engine::Seconds(kAdvanceAfter);
  GoNext();
}

void WordGuess::Fields(engine::Schema& schema) {
  schema.Field("Image", &WordGuess::Image).Field("CompleteWord", &WordGuess::CompleteWord);
}

}  // namespace penny
