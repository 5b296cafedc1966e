/*
 * Runs a guessing game where one card among several shows the sprite of the current letter. Start
 * picks the letter list by case, subscribes to card presses and starts Begin, which builds the
 * first round two frames later. GenerateGame chooses the letter, plays its sounds, shows its
 * picture and deals the cards. A right press sets GameFinished and starts Advance, which pages on
 * through GoNext; a wrong one leaves the round open. The current letter lives in lt, which the
 * dealing and the press check both rely on.
 */
#include "games/letter_guess_manager.h"

#include <string>

#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "games/guess_cards.h"
#include "records/english_letter.h"
#include "records/letter_tracer_letter.h"
#include "records/record_codecs.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"
#include "tracing/pen/pen_animator.h"

namespace penny {
namespace {

// Lives for the whole program, so PlayedLetters can return a reference to it when there is no
// list.
const std::vector<engine::Ref<LetterTracerLetter>> kNoLetters;

}  // namespace

void LetterGuessManager::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  schema.Field("SpriteCompleteLetter", &LetterGuessManager::SpriteCompleteLetter)
      .Field("SpriteLetterImage", &LetterGuessManager::SpriteLetterImage)
      .Field("Shuffle", &LetterGuessManager::Shuffle)
      .Method("GoNext", &LetterGuessManager::GoNext)
      .Method("GoPrevious", &LetterGuessManager::GoPrevious)
      .Method("GenerateGame", &LetterGuessManager::GenerateGame);
}

// Letters points into the tracers object, so the reference to that object is checked before the
// pointer is followed; once the tracers are gone the pointer would dangle.
const std::vector<engine::Ref<LetterTracerLetter>>& LetterGuessManager::PlayedLetters() const {
  return Letters && englishLetterTracers ? *Letters : kNoLetters;
}

void LetterGuessManager::Start() {
  engine::Runtime& runtime = *gameObject()->runtime();
  englishLetterTracers = runtime.FindFirstObjectOfType<EnglishLetterTracers>();
  playSound = runtime.FindFirstObjectOfType<PlaySound>();
  penAnimator = runtime.FindFirstObjectOfType<PenAnimator>();
  soundEffects = runtime.FindFirstObjectOfType<SoundEffects>();

  // Setting 0 plays the lower case list, every other value the upper case one.
  if (englishLetterTracers)
    Letters = GameSettings::settingVal1 == 0 ? &englishLetterTracers->LetterTracerLowerCase
                                             : &englishLetterTracers->LetterTracerUpperCase;
  else
    engine::Log("LetterGuessManager " + gameObject()->Path() +
                ": no EnglishLetterTracers in the scene; no letters");
  if (Shuffle && Letters) Utils::Shuffle(*Letters);

  fireWorks = runtime.FindFirstObjectOfType<FireWorks>();
  wordGuessLetterSlotManager = GetComponentInChildren<WordGuessLetterSlotManager>();
  if (!wordGuessLetterSlotManager) {
    engine::Log("LetterGuessManager " + gameObject()->Path() +
                ": no WordGuessLetterSlotManager below; the page stays idle");
    return;
  }
  wordGuessLetterSlotManager->OnPressLetterSlot.Add(
      this, &LetterGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot);
  // Set only after the handler is added, so OnDisable removes nothing when Start returned early.
  listening_ = true;
  wordGuessLetterSlotManager->Initialize();
  StartSequence(Begin());
}

void LetterGuessManager::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (wordGuessLetterSlotManager)
    wordGuessLetterSlotManager->OnPressLetterSlot.Remove(
        this, &LetterGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot);
}

engine::Sequence LetterGuessManager::Begin() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  GenerateGame();
}

// Wraps past the end: with 26 letters, index 25 goes to 0.
void LetterGuessManager::GoNext() {
  const int count = static_cast<int>(PlayedLetters().size());
  letterGuessIndex = letterGuessIndex + 1 >= count ? 0 : letterGuessIndex + 1;
  GenerateGame();
}

// Wraps below the start: with 26 letters, index 0 goes to 25. An empty list gives -1, which
// GenerateGame never uses as an index.
void LetterGuessManager::GoPrevious() {
  const int count = static_cast<int>(PlayedLetters().size());
  letterGuessIndex = letterGuessIndex - 1 < 0 ? count - 1 : letterGuessIndex - 1;
  GenerateGame();
}

void LetterGuessManager::GenerateGame() {
  if (penAnimator) penAnimator->PlayFace(PenFaceType::Idle);
  // Cancels a waiting Advance, so paging by hand after a right answer doesn't cause a second page
  // turn a few seconds later.
  StopAllSequences();
  if (soundEffects) soundEffects->Stop();
  if (fireWorks) fireWorks->Stop(true);
  GameFinished = false;

  const std::vector<engine::Ref<LetterTracerLetter>>& letters = PlayedLetters();
  if (letters.empty() || !wordGuessLetterSlotManager) return;
  if (letterGuessIndex >= static_cast<int>(letters.size()) || letterGuessIndex < 0) letterGuessIndex = 0;
  lt = letters[letterGuessIndex];
  // With lt null the press handler ignores the cards, until a later round finds a living letter.
  if (!lt) {
    engine::Log("LetterGuessManager " + gameObject()->Path() + ": letter " +
                std::to_string(letterGuessIndex) + " is gone");
    return;
  }
  const EnglishLetter* record = lt->EnglishLetter.get();
  if (playSound && record) {
    playSound->Sounds = {record->audioClip, record->audioClip2};
    playSound->GOPlaySound(kVoiceDelay);
  }
  if (SpriteCompleteLetter) SpriteCompleteLetter->sprite = nullptr;
  if (SpriteLetterImage) SpriteLetterImage->sprite = record ? record->Image : nullptr;

  // The current letter is left out by identity, since PickCards adds its sprite itself and a
  // second copy would give two right cards.
  std::vector<std::shared_ptr<engine::Sprite>> others;
  for (const engine::Ref<LetterTracerLetter>& other : letters)
    if (other && other.get() != lt.get()) others.push_back(other->Sprite());
  const int cards = static_cast<int>(wordGuessLetterSlotManager->letterSlots.size());
  // One card per slot: with 4 slots, the right sprite and up to 3 others. A shorter list gives
  // fewer cards.
  wordGuessLetterSlotManager->Initialize(PickCards(lt->Sprite(), others, cards));
}

void LetterGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot(LetterSlot* letterSlot) {
  // After a right answer further presses do nothing until GenerateGame clears GameFinished, so one
  // round can't start Advance twice.
  if (GameFinished || !letterSlot || !lt) return;
  // An empty card is never the right one, even for a letter without a picture.
  const std::shared_ptr<engine::Sprite> shown = letterSlot->GetSprite();
  // Compares sprite pointers, so the card must hold the very sprite object of the letter.
  if (shown && shown == lt->Sprite()) {
    if (penAnimator) penAnimator->PlayFace(PenFaceType::Good);
    GameFinished = true;
    OnGameComplete();
    letterSlot->PopToCorect();
  } else {
    if (penAnimator) penAnimator->PlayFace(PenFaceType::Bad);
    letterSlot->PopToError();
  }
}

void LetterGuessManager::OnGameComplete() {
  if (soundEffects) soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, kCheerDelay);
  if (SpriteCompleteLetter && lt) SpriteCompleteLetter->sprite = lt->Sprite();
  if (fireWorks) fireWorks->Play(kFireWorksTime);
  StartSequence(Advance());
}

// Goes through GoNext, so after the last letter the game continues with the first.
engine::Sequence LetterGuessManager::Advance() {
  co_await engine::Seconds(kAdvanceAfter);
  GoNext();
}

void Letter::Fields(engine::Schema& schema) {
  schema.Field("sprite", &Letter::sprite)
      .Field("DerivSprite", &Letter::DerivSprite)
      .Field("Clipart", &Letter::Clipart);
}

}  // namespace penny
