/*
 * Runs the counting page as a series of rounds. Start finds the collaborators, puts the cards in
 * order, shuffles the numbers, subscribes to card presses and starts Begin, which deals the first
 * round two frames later. GenerateGame is the single place where a round is set up: it cancels
 * what the last one left running, picks `number` by gameIndex, draws the pictures and deals the
 * cards. A press is compared with `number`; a right one sets GameFinished, which shuts out further
 * presses, and starts the timed speech and the move to the next round.
 */
#include "games/number_guess_manager.h"

#include <algorithm>
#include <string>

#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "arithmetic/numbers/number_sprite_generator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "games/guess_cards.h"
#include "records/digits.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"
#include "tracing/pen/pen_animator.h"

namespace penny {

void NumberGuessManager::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  schema.Field("spiteParentTransform", &NumberGuessManager::spiteParentTransform)
      .Field("PicturesDistance", &NumberGuessManager::PicturesDistance)
      .Field("PicturesScale", &NumberGuessManager::PicturesScale)
      .Method("GoNext", &NumberGuessManager::GoNext)
      .Method("GoPrevious", &NumberGuessManager::GoPrevious)
      .Method("GenerateGame", &NumberGuessManager::GenerateGame);
}

void NumberGuessManager::Start() {
  engine::Runtime& runtime = *gameObject()->runtime();
  aus = GetComponent<engine::AudioSource>();
  if (aus) {
    aus->loop = false;
    aus->playOnAwake = false;
    aus->SetVolume(1.0f);
  }
  soundEffects = runtime.FindFirstObjectOfType<SoundEffects>();
  penAnimator = runtime.FindFirstObjectOfType<PenAnimator>();
  fireWorks = runtime.FindFirstObjectOfType<FireWorks>();
  numberSpriteGenerator = GetComponentInChildren<NumberSpriteGenerator>();
  wordGuessLetterSlotManager = GetComponentInChildren<WordGuessLetterSlotManager>();
  digits = runtime.FindFirstObjectOfType<Digits>();
  spritesList = runtime.FindFirstObjectOfType<SpritesList>();

  letterSlots.clear();
  std::vector<LetterSlot*> found = GetComponentsInChildren<LetterSlot>();
  // Cards are filled in Index order, whatever order the lookup returns. The stable sort keeps
  // cards with equal Index in the order they were found.
  std::stable_sort(found.begin(), found.end(),
                   [](const LetterSlot* a, const LetterSlot* b) { return a->Index < b->Index; });
  for (LetterSlot* slot : found) letterSlots.emplace_back(slot);

  // A shuffled run of 0 to 9: stepping forward ten times shows each number once, then the same
  // order repeats.
  numbers.clear();
  for (int n = 0; n < kNumbers; ++n) numbers.push_back(n);
  Utils::Shuffle(numbers);

  // Leaving here, before the subscription, keeps listening_ false, so OnDisable has nothing to
  // remove.
  if (!wordGuessLetterSlotManager) {
    engine::Log("NumberGuessManager " + gameObject()->Path() +
                ": no WordGuessLetterSlotManager below; the page stays idle");
    return;
  }
  if (!numberSpriteGenerator)
    engine::Log("NumberGuessManager " + gameObject()->Path() +
                ": no NumberSpriteGenerator below; no pictures to count");
  if (letterSlots.size() > static_cast<std::size_t>(kNumbers)) {
    engine::Log("NumberGuessManager " + gameObject()->Path() + ": " + std::to_string(letterSlots.size()) +
                " cards; the last " + std::to_string(letterSlots.size() - kNumbers) + " stay empty");
  }
  wordGuessLetterSlotManager->OnPressLetterSlot.Add(
      this, &NumberGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot);
  listening_ = true;
  StartSequence(Begin());
}

// The flag pairs each removal with the one Add in Start, so a second disable does nothing.
void NumberGuessManager::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (wordGuessLetterSlotManager)
    wordGuessLetterSlotManager->OnPressLetterSlot.Remove(
        this, &NumberGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot);
}

// Keep GenerateGame as the last step: it calls StopAllSequences while this sequence is itself
// still running.
engine::Sequence NumberGuessManager::Begin() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  GenerateGame();
}

void NumberGuessManager::GoNext() {
  const int count = static_cast<int>(numbers.size());
  // With ten numbers, index 9 gives 10 >= 10 and wraps to 0.
  gameIndex = gameIndex + 1 >= count ? 0 : gameIndex + 1;
  GenerateGame();
}

void NumberGuessManager::GoPrevious() {
  const int count = static_cast<int>(numbers.size());
  // Index 0 wraps to 9. With no numbers this yields -1, but GenerateGame returns before it would
  // index the list.
  gameIndex = gameIndex - 1 < 0 ? count - 1 : gameIndex - 1;
  GenerateGame();
}

void NumberGuessManager::GenerateGame() {
  if (penAnimator) penAnimator->PlayFace(PenFaceType::Idle);
  // Drops a waiting PlayAudio or Advance. If the child moves on by hand after a right answer, an
  // old Advance would otherwise skip a further round when its five seconds ran out.
  StopAllSequences();
  if (soundEffects) soundEffects->Stop();
  if (fireWorks) fireWorks->Stop(true);
  GameFinished = false;
  if (numbers.empty()) return;
  // gameIndex is public, so a value set from outside may be out of range; it falls back to the
  // first number.
  if (gameIndex < 0 || gameIndex >= static_cast<int>(numbers.size())) gameIndex = 0;
  number = numbers[gameIndex];

  if (numberSpriteGenerator && spiteParentTransform && spritesList && !spritesList->sprites.empty()) {
    const int picture = engine::Random::Range(0, static_cast<int>(spritesList->sprites.size()));
    // The pattern has nothing for 0: the parent is emptied and stays so.
    numberSpriteGenerator->GenerateSprites(number, spritesList->sprites[picture], spiteParentTransform.get(),
                                           PicturesDistance, false, PicturesScale, kTimeToSprout);
  }

  // The pool for wrong cards holds the other nine numbers, so a card drawn from it can't be a
  // second right one.
  std::vector<int> others;
  for (int n : numbers)
    if (n != number) others.push_back(n);
  // There are only ten different numbers to deal: twelve cards ask for ten choices, four cards ask
  // for four.
  const int cards = static_cast<int>(std::min<std::size_t>(letterSlots.size(), kNumbers));
  const std::vector<int> choices = PickCards(number, others, cards);
  for (std::size_t i = 0; i < letterSlots.size(); ++i) {
    LetterSlot* card = letterSlots[i].get();
    if (!card) continue;
    card->Initialise();
    if (i < choices.size()) {
      card->NumberValue = choices[i];
      card->GenerateDigit();
    } else {
      // Past ten cards there is no number left to show; such a card is never right.
      card->NumberValue = -1;
    }
    card->PopToIdle();
  }
}

void NumberGuessManager::WordGuessLetterSlotManager_OnPressLetterSlot(LetterSlot* letterSlot) {
  if (GameFinished || !letterSlot) return;
  // The card's number decides, not its place. After a wrong card GameFinished stays false, so the
  // child can try again.
  if (letterSlot->NumberValue == number) {
    // Set before the celebration, so another press during the wait can't start a second speech and
    // a second Advance.
    GameFinished = true;
    if (penAnimator) penAnimator->PlayFace(PenFaceType::Good);
    OnGameComplete();
    letterSlot->PopToCorect();
  } else {
    if (penAnimator) penAnimator->PlayFace(PenFaceType::Bad);
    letterSlot->PopToError();
  }
}

// Both sequences count from the same moment: speech at 0.7 seconds, next round at 5. The fireworks
// are asked for 10 seconds, but GenerateGame stops them when the round changes.
void NumberGuessManager::OnGameComplete() {
  StartSequence(PlayAudio());
  if (soundEffects) soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, kCheerDelay);
  if (fireWorks) fireWorks->Play(kFireWorksTime);
  StartSequence(Advance());
}

engine::Sequence NumberGuessManager::PlayAudio() {
  co_await engine::Seconds(kSpeakAfter);
  // Any piece missing: nothing is said, and nothing else changes.
  if (!aus || !digits || number < 0 || number >= static_cast<int>(digits->DigitsAudio.size())) co_return;
  // The number is the index itself, so DigitsAudio must be in counting order from zero: entry 7
  // has to be the clip for 7.
  const std::shared_ptr<engine::AudioClip> clip = digits->DigitsAudio[number];
  if (clip) aus->PlayOneShot(clip);
}

// Ends in GenerateGame, which stops this sequence along with the others, so nothing should be
// added after GoNext.
engine::Sequence NumberGuessManager::Advance() {
  co_await engine::Seconds(kAdvanceAfter);
  GoNext();
}

}  // namespace penny
