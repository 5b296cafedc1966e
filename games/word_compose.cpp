/*
 * Runs the page where a word is put together from letter tiles. WordComposeManager::Start gathers
 * words, slots and helpers, and a frame later Begin calls GenerateGame, which brings gameIndex
 * into range and passes the word to the overload that lays out the page. That overload takes its
 * tiles from ComposeWord::GetLetters, as letter and place pairs. Each OnActivateNextSlot event
 * copies the dropped letter into its slot, and once the next index reaches the word's length the
 * cheer starts and AnimateSlotsSequence shows the whole word through WordComposeAnimWord.
 */
#include "games/word_compose.h"

#include <algorithm>
#include <string>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/record_codecs.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"

namespace penny {

void ComposeWord::Fields(engine::Schema& schema) {
  schema.Field("SoundClip", &ComposeWord::SoundClip)
      .Field("Letters", &ComposeWord::Letters)
      .Field("WrongLetters", &ComposeWord::WrongLetters)
      .Field("image", &ComposeWord::image)
      .Field("CompleteWord", &ComposeWord::CompleteWord);
}

// The word's own letters all go in, even if there are more of them than `count`; only the wrong
// letters are limited by it.
std::vector<ComposeWordLetter> ComposeWord::GetLetters(int count) const {
  std::vector<ComposeWordLetter> letters;
  for (std::size_t i = 0; i < Letters.size(); ++i) letters.push_back({Letters[i], static_cast<int>(i)});
  // The casts keep this signed. Three letters, five wrong ones and a count of 6 give min(3, 5) = 3
  // wrong letters; a word longer than `count` gives a negative number and the loop below doesn't
  // run.
  const int wrong = std::min(count - static_cast<int>(Letters.size()), static_cast<int>(WrongLetters.size()));
  for (int j = 0; j < wrong; ++j) letters.push_back({WrongLetters[j], -1});
  Utils::Shuffle(letters);
  return letters;
}

void WordComposeAnimWord::Fields(engine::Schema& schema) {
  schema.Field("spr", &WordComposeAnimWord::spr)
      .Field("anim", &WordComposeAnimWord::anim)
      .Method("Initialse", &WordComposeAnimWord::Initialse)
      .Method("Stop", &WordComposeAnimWord::Stop);
}

// Replaces whatever the scene assigned to spr and anim. Play and Stop test both, so a missing
// animator or renderer only drops its half of the effect.
void WordComposeAnimWord::Initialse() {
  anim = GetComponent<engine::Animator>();
  spr = GetComponent<engine::SpriteRenderer>();
  if (spr) spr->SetEnabled(false);
}

void WordComposeAnimWord::Play(std::shared_ptr<engine::Sprite> s) {
  if (anim) anim->SetBool(kPlayParameter, true);
  if (spr) {
    spr->sprite = std::move(s);
    spr->SetEnabled(true);
  }
}

void WordComposeAnimWord::Stop() {
  if (anim) anim->SetBool(kPlayParameter, false);
  if (spr) {
    // Clearing the sprite also gives up the renderer's share in the picture.
    spr->sprite = nullptr;
    spr->SetEnabled(false);
  }
}

void WordComposeManager::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  // GenerateGame is overloaded, so the cast is needed to pick the version without arguments.
  schema.Field("composeWords", &WordComposeManager::composeWords)
      .Field("WordComposeImage", &WordComposeManager::WordComposeImage)
      .Field("LetterColor", &WordComposeManager::LetterColor)
      .Field("SlotWidth", &WordComposeManager::SlotWidth)
      .Field("CheckSmilarSpritesLetter", &WordComposeManager::CheckSmilarSpritesLetter)
      .Method("GoNext", &WordComposeManager::GoNext)
      .Method("GoPrevious", &WordComposeManager::GoPrevious)
      .Method("GenerateGame", static_cast<void (WordComposeManager::*)()>(&WordComposeManager::GenerateGame))
      .Method("AnimateSlots", &WordComposeManager::AnimateSlots);
}

void WordComposeManager::Start() {
  engine::Runtime& runtime = *gameObject()->runtime();
  playSound = runtime.FindFirstObjectOfType<PlaySound>();
  if (playSound) playSound->Initialise();
  soundEffects = runtime.FindFirstObjectOfType<SoundEffects>();

  // Empty entries go before the shuffle and the copy, so they neither count as words nor take a
  // turn in GoNext.
  std::erase_if(composeWords, [](const engine::Ref<ComposeWord>& w) { return !w; });
  Utils::Shuffle(composeWords);
  // Play order is fixed here: stepping reads _composeWords, so later changes to composeWords don't
  // reach the running page.
  _composeWords = composeWords;

  wordComposeAnimWord = runtime.FindFirstObjectOfType<WordComposeAnimWord>();
  if (wordComposeAnimWord) wordComposeAnimWord->Initialse();
  fireWorks = runtime.FindFirstObjectOfType<FireWorks>();
  if (fireWorks) fireWorks->Stop(true);

  letterSlotsManager = GetComponentInChildren<LetterSlotsManager>();
  draggableLettersManager = GetComponentInChildren<DraggableLettersManager>();
  // Collects the missing helpers into one log line. PlaySound and SoundEffects aren't among them:
  // the page works without sound, and their uses are null-checked.
  std::string missing;
  if (!wordComposeAnimWord) missing += " WordComposeAnimWord";
  if (!fireWorks) missing += " FireWorks";
  if (!letterSlotsManager) missing += " LetterSlotsManager";
  if (!draggableLettersManager) missing += " DraggableLettersManager";
  if (!missing.empty()) {
    engine::Log("WordComposeManager " + gameObject()->Path() + ": missing" + missing +
                "; the page stays idle");
    return;
  }
  if (_composeWords.empty()) engine::Log("WordComposeManager " + gameObject()->Path() + ": no words");

  letterSlotsManager->Initialise(false);
  // Remembered once, before a word moves the row. GenerateGame offsets from this value; offsetting
  // from the current position would make the shifts add up from word to word.
  letterSlotsManagerOriginalLocalPosition = letterSlotsManager->transform()->localPosition;
  // Keeps the full set of slots, since each word switches some of them off and a longer word later
  // needs them back.
  all_letterSlots.clear();
  std::vector<LetterSlot*> slots = letterSlotsManager->GetComponentsInChildren<LetterSlot>(true);
  std::stable_sort(slots.begin(), slots.end(),
                   [](const LetterSlot* a, const LetterSlot* b) { return a->Index < b->Index; });
  for (LetterSlot* slot : slots) all_letterSlots.emplace_back(slot);

  letterSlotsManager->OnActivateNextSlot.Add(this,
                                             &WordComposeManager::LetterSlotsManager_OnActivateNextSlot);
  listening_ = true;
  StartSequence(Begin());
}

// Removes the handler only if Start got as far as adding it.
void WordComposeManager::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (letterSlotsManager)
    letterSlotsManager->OnActivateNextSlot.Remove(this,
                                                  &WordComposeManager::LetterSlotsManager_OnActivateNextSlot);
}

engine::Sequence WordComposeManager::Begin() {
  co_await engine::NextFrame{};
  GenerateGame();
}

void WordComposeManager::GoNext() {
  const int count = static_cast<int>(_composeWords.size());
  // After the last word comes the first again, in the same shuffled order.
  gameIndex = gameIndex + 1 >= count ? 0 : gameIndex + 1;
  GenerateGame();
}

void WordComposeManager::GoPrevious() {
  const int count = static_cast<int>(_composeWords.size());
  // From the first word this goes to the last. An empty list gives -1, which GenerateGame never
  // uses as an index.
  gameIndex = gameIndex - 1 < 0 ? count - 1 : gameIndex - 1;
  GenerateGame();
}

void WordComposeManager::GenerateGame() {
  // The animation reads current_ only when its first wait ends. Left running, it would show the
  // new word complete before the child had spelt it.
  StopSequence(animateSlotsSequence);
  if (wordComposeAnimWord) wordComposeAnimWord->Stop();
  if (fireWorks) fireWorks->Stop(true);
  if (_composeWords.empty() || !letterSlotsManager || !draggableLettersManager) return;
  const int count = static_cast<int>(_composeWords.size());
  // Covers a gameIndex set from outside: below zero means the last word, past the end means the
  // first.
  if (gameIndex < 0) gameIndex = count - 1;
  if (gameIndex >= count) gameIndex = 0;
  GenerateGame(_composeWords[gameIndex].get());
}

void WordComposeManager::GenerateGame(ComposeWord* composeWord) {
  if (!composeWord || !letterSlotsManager || !draggableLettersManager) return;
  // From here on slot events are measured against this word's length.
  current_ = composeWord;
  if (soundEffects) soundEffects->Stop();
  if (WordComposeImage) WordComposeImage->sprite = composeWord->image;

  const int letterCount = static_cast<int>(composeWord->Letters.size());
  // Slots are switched on for the reset, including those the last word had turned off, and then
  // only the needed ones stay on. With seven slots and a four-letter word, 0 to 3 stay and 4 to 6
  // go off.
  for (std::size_t i = 0; i < all_letterSlots.size(); ++i) {
    LetterSlot* slot = all_letterSlots[i].get();
    if (!slot) continue;
    slot->gameObject()->SetActive(true);
    slot->ForceDisabled();
    slot->transform()->localScale = glm::vec3(SlotWidth);
    slot->SetOriginalScale();
    // Places only: a wrong letter (no place) must never fit a slot by the number it carries.
    slot->NumberValue = kNoNumber;
    slot->gameObject()->SetActive(static_cast<int>(i) < letterCount);
  }
  // Moves the row by one slot width for each unused slot. Seven slots and four letters leave 3
  // unused, so at the default width of 0.7 the row sits 3 * 0.7 = 2.1 units towards negative x
  // from its original place.
  const int unused = static_cast<int>(all_letterSlots.size()) - letterCount;
  letterSlotsManager->transform()->localPosition =
      letterSlotsManagerOriginalLocalPosition - glm::vec3(static_cast<float>(unused) * SlotWidth, 0.0f, 0.0f);
  letterSlotsManager->Initialise(false);

  // The number of tiles decides how many wrong letters are mixed in: six tiles and a four-letter
  // word ask for two, or fewer if the word has fewer.
  const int tiles = static_cast<int>(draggableLettersManager->childs.size());
  const std::vector<ComposeWordLetter> letters = composeWord->GetLetters(tiles);
  for (std::size_t k = 0; k < letters.size(); ++k)
    draggableLettersManager->SetSprite(static_cast<int>(k), letters[k].sprite, letters[k].slotIndex,
                                       kTileLetterScale, LetterColor);
  // A tile left without a letter would still carry a place of an earlier word under a letter of
  // that word, and fill this word's slot with it: it sits this word out.
  for (std::size_t k = letters.size(); k < draggableLettersManager->childs.size(); ++k)
    if (DraggableLetter* tile = draggableLettersManager->childs[k].get())
      tile->gameObject()->SetActive(false);

  if (playSound) {
    // Replaces the whole list, so the previous word's clip is no longer in it.
    playSound->Sounds = {composeWord->SoundClip};
    playSound->GOPlaySound(kVoiceDelay);
  }

  if (CheckSmilarSpritesLetter) {
    // Each tile goes by the letter it shows: also the places of the word's other letters that
    // look the same. (A wrong letter that looks like a word letter fits there too.)
    for (const engine::Ref<DraggableLetter>& ref : draggableLettersManager->childs) {
      DraggableLetter* tile = ref.get();
      if (!tile) continue;
      // Matches from an earlier word must go first, or the tile would keep places that belong to
      // other letters now.
      tile->SlotIndexes.clear();
      const std::shared_ptr<engine::Sprite> shown = tile->GetSprite();
      if (!shown) continue;
      // Letters look the same only if they share one sprite object; two copies of a picture don't
      // match. If places 0 and 2 share a sprite, the tile for 0 also gets 2 and the tile for 2
      // also gets 0. The tile's own place is skipped because SlotIndex already holds it.
      for (const ComposeWordLetter& entry : letters)
        if (entry.slotIndex >= 0 && entry.slotIndex != tile->SlotIndex && entry.sprite == shown)
          tile->SlotIndexes.push_back(entry.slotIndex);
    }
  }
}

void WordComposeManager::LetterSlotsManager_OnActivateNextSlot(int from, int to,
                                                               DraggableLetter* draggableLetter) {
  if (!letterSlotsManager) return;
  // The slot takes over the picture of the tile that was dropped.
  if (from >= 0 && from < static_cast<int>(letterSlotsManager->slots.size()) && draggableLetter)
    if (LetterSlot* slot = letterSlotsManager->slots[from].get())
      slot->GenerateSprite(draggableLetter->GetSprite());
  // A four-letter word is finished once `to` is 4 or more; 1 to 3 mean there are slots still to
  // fill.
  if (!current_ || to < static_cast<int>(current_->Letters.size())) return;
  if (soundEffects) soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, kCheerDelay);
  if (fireWorks) fireWorks->Play(kFireWorksTime);
  AnimateSlots();
}

// Stopping the earlier run first keeps two from overlapping. The stored handle is what lets
// GenerateGame cancel this one.
void WordComposeManager::AnimateSlots() {
  StopSequence(animateSlotsSequence);
  animateSlotsSequence = StartSequence(AnimateSlotsSequence());
}

// The whole word appears after 0.5 seconds and is taken away 6 seconds later, 6.5 after the start.
// The references are tested again after each wait, since they may have been emptied meanwhile.
engine::Sequence WordComposeManager::AnimateSlotsSequence() {
  co_await engine::Seconds(kAnimationAfter);
  if (wordComposeAnimWord && current_) wordComposeAnimWord->Play(current_->CompleteWord);
  co_await engine::Seconds(kAnimationFor);
  if (wordComposeAnimWord) wordComposeAnimWord->Stop();
}

}  // namespace penny
