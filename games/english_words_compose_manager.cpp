/*
 * Runs a spelling game that takes one word per round from a shuffled list, lays out a slot for
 * each letter and deals letter tiles. Start looks up the scene objects, subscribes to the slot
 * manager's event and starts Begin, which builds the first round a frame later. GoNext and
 * GoPrevious move gameIndex and rebuild through GenerateGame. Each slot event puts the tile's
 * picture in its slot, and the one that reaches the word's end starts the cheer, the fireworks and
 * AnimateSlotsSequence. A new round stops that sequence first, so a finished word's animation
 * can't start over the next word.
 */
#include "games/english_words_compose_manager.h"

#include <algorithm>
#include <map>
#include <string>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "games/word_compose.h"
#include "records/english_letter.h"
#include "records/english_word.h"
#include "records/record_codecs.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"

namespace penny {

void EnglishWordsComposeManager::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  schema.Field("WordComposeImage", &EnglishWordsComposeManager::WordComposeImage)
      .Field("LetterColor", &EnglishWordsComposeManager::LetterColor)
      .Field("SlotWidth", &EnglishWordsComposeManager::SlotWidth)
      .Field("SlotSize", &EnglishWordsComposeManager::SlotSize)
      .Field("letterMateral", &EnglishWordsComposeManager::letterMateral)
      .Field("CheckSmilarSpritesLetter", &EnglishWordsComposeManager::CheckSmilarSpritesLetter)
      .Method("GoNext", &EnglishWordsComposeManager::GoNext)
      .Method("GoPrevious", &EnglishWordsComposeManager::GoPrevious)
      .Method("GenerateGame",
              static_cast<void (EnglishWordsComposeManager::*)()>(&EnglishWordsComposeManager::GenerateGame))
      .Method("AnimateSlots", &EnglishWordsComposeManager::AnimateSlots);
}

void EnglishWordsComposeManager::Start() {
  engine::Runtime& runtime = *gameObject()->runtime();
  Words = runtime.FindFirstObjectOfType<EnglishWords>();
  // Settings below 2 play in lower case, 2 and above in upper case.
  lowercase = GameSettings::settingVal1 < kFirstUpperCaseSetting;
  All_letters = runtime.FindFirstObjectOfType<EnglishLetters>();
  if (All_letters) All_letters->Initialize();
  playSound = runtime.FindFirstObjectOfType<PlaySound>();
  if (playSound) playSound->Initialise();
  soundEffects = runtime.FindFirstObjectOfType<SoundEffects>();

  // Only words of at most kLongestWord bytes are played. The copy is shuffled, so the shared list
  // keeps its order.
  _Words.clear();
  if (Words)
    for (const engine::Ref<EnglishWord>& word : Words->Words1)
      if (word && static_cast<int>(word->Word.size()) <= kLongestWord) _Words.push_back(word);
  Utils::Shuffle(_Words);

  wordComposeAnimWord = runtime.FindFirstObjectOfType<WordComposeAnimWord>();
  if (wordComposeAnimWord) wordComposeAnimWord->Initialse();
  fireWorks = runtime.FindFirstObjectOfType<FireWorks>();
  if (fireWorks) fireWorks->Stop(true);

  letterSlotsManager = GetComponentInChildren<LetterSlotsManager>();
  draggableLettersManager = GetComponentInChildren<DraggableLettersManager>();
  std::string missing;
  if (!Words) missing += " EnglishWords";
  if (!All_letters) missing += " EnglishLetters";
  if (!wordComposeAnimWord) missing += " WordComposeAnimWord";
  if (!fireWorks) missing += " FireWorks";
  if (!letterSlotsManager) missing += " LetterSlotsManager";
  if (!draggableLettersManager) missing += " DraggableLettersManager";
  // Returning here leaves listening_ false, so OnDisable has no subscription to remove.
  if (!missing.empty()) {
    engine::Log("EnglishWordsComposeManager " + gameObject()->Path() + ": missing" + missing +
                "; the page stays idle");
    return;
  }

  letterSlotsManager->Initialise(false);
  // Kept so that GenerateGame can put the manager back in its starting place each round.
  letterSlotsManagerOriginalLocalPosition = letterSlotsManager->transform()->localPosition;
  all_letterSlots.clear();
  std::vector<LetterSlot*> slots = letterSlotsManager->GetComponentsInChildren<LetterSlot>(true);
  // GenerateGame places slots by their position in this list, so it must follow Index; slots with
  // equal Index stay in the order found.
  std::stable_sort(slots.begin(), slots.end(),
                   [](const LetterSlot* a, const LetterSlot* b) { return a->Index < b->Index; });
  for (LetterSlot* slot : slots) all_letterSlots.emplace_back(slot);

  letterSlotsManager->OnActivateNextSlot.Add(
      this, &EnglishWordsComposeManager::LetterSlotsManager_OnActivateNextSlot);
  listening_ = true;
  StartSequence(Begin());
}

void EnglishWordsComposeManager::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (letterSlotsManager)
    letterSlotsManager->OnActivateNextSlot.Remove(
        this, &EnglishWordsComposeManager::LetterSlotsManager_OnActivateNextSlot);
}

engine::Sequence EnglishWordsComposeManager::Begin() {
  co_await engine::NextFrame{};
  GenerateGame();
}

// Wraps past the end: with 5 words, index 4 goes to 0.
void EnglishWordsComposeManager::GoNext() {
  const int count = static_cast<int>(_Words.size());
  gameIndex = gameIndex + 1 >= count ? 0 : gameIndex + 1;
  GenerateGame();
}

// Wraps below the start: with 5 words, index 0 goes to 4. An empty list gives -1, but GenerateGame
// returns before using it.
void EnglishWordsComposeManager::GoPrevious() {
  const int count = static_cast<int>(_Words.size());
  gameIndex = gameIndex - 1 < 0 ? count - 1 : gameIndex - 1;
  GenerateGame();
}

void EnglishWordsComposeManager::GenerateGame() {
  // Stopped before anything else, since a sequence still waiting would spell out a word over the
  // new round.
  StopSequence(animateSlotsSequence);
  if (wordComposeAnimWord) wordComposeAnimWord->Stop();
  if (fireWorks) fireWorks->Stop(true);
  if (_Words.empty() || !letterSlotsManager || !draggableLettersManager || !All_letters) return;
  const int count = static_cast<int>(_Words.size());
  // gameIndex is public and may hold any value, so it is brought into range before it is used.
  if (gameIndex < 0) gameIndex = count - 1;
  if (gameIndex >= count) gameIndex = 0;
  GenerateGame(_Words[gameIndex].get());
}

void EnglishWordsComposeManager::GenerateGame(EnglishWord* word) {
  if (!word || !letterSlotsManager || !draggableLettersManager || !All_letters) return;
  if (wordComposeAnimWord) {
    // Removes the spelt word that AnimateSlotsSequence parented here in an earlier round.
    Utils::ClearChilds(wordComposeAnimWord->transform());
    wordComposeAnimWord->Initialse();
  }
  engine::Log("EnglishWordsComposeManager: " + std::to_string(All_letters->Letters.size()) + " letters");
  composeWord = word;
  if (soundEffects) soundEffects->Stop();
  if (WordComposeImage) WordComposeImage->sprite = word->image;

  letterSlotsManager->transform()->localPosition = letterSlotsManagerOriginalLocalPosition;
  const int n = static_cast<int>(word->Word.size());
  const float y = transform()->localPosition.y;
  for (std::size_t i = 0; i < all_letterSlots.size(); ++i) {
    LetterSlot* slot = all_letterSlots[i].get();
    if (!slot) continue;
    // Every slot is switched on for its reset, including those an earlier, shorter word switched
    // off; slots beyond the word's length go off again below.
    slot->gameObject()->SetActive(true);
    slot->StopAllSequences();
    slot->ForceDisabled();
    slot->transform()->localScale = glm::vec3(SlotSize);
    slot->SetOriginalScale();
    slot->NumberValue = kNoNumber;  // places only, as on the authored page
    const int index = static_cast<int>(i);
    // Centres the row around x = 0. With 3 letters and SlotWidth 0.7 the slots stand at -0.7, 0
    // and 0.7; with 4 letters at -1.05, -0.35, 0.35 and 1.05.
    if (index < n)
      slot->transform()->localPosition = glm::vec3(
          SlotWidth * static_cast<float>(index) - SlotWidth * static_cast<float>(n - 1) * 0.5f, y, 0.0f);
    else
      slot->gameObject()->SetActive(false);
  }
  letterSlotsManager->Initialise(false);

  const int tiles = static_cast<int>(draggableLettersManager->childs.size());
  const std::vector<EnglishLetter*> letters = word->GetLetters(*All_letters, tiles);
  engine::Log("EnglishWordsComposeManager: " + word->Word);
  for (std::size_t k = 0; k < letters.size(); ++k) {
    const int index = static_cast<int>(k);
    // The lists are cleared because the look-alike step at the end appends to them; otherwise
    // places from earlier words would pile up. The bound keeps the index valid should there be
    // more letters than tiles.
    if (index < tiles)
      if (DraggableLetter* tile = draggableLettersManager->childs[k].get()) tile->SlotIndexes.clear();
    if (!letters[k]) engine::Log("EnglishWordsComposeManager: no letter at " + std::to_string(k));
    std::shared_ptr<engine::Sprite> sprite =
        letters[k] ? (lowercase ? letters[k]->LowercaseT : letters[k]->UppercaseT) : nullptr;
    // The first n tiles get the place of their own letter and the rest are distractors: for a word
    // of 3 letters, tiles 0 to 2 get places 0 to 2 and later ones get -2. A missing letter still
    // goes through, with a null sprite.
    draggableLettersManager->SetSprite(index, sprite, index < n ? index : kDistractor, kTileLetterScale,
                                       LetterColor);
  }

  if (playSound) {
    playSound->Sounds = {word->sound};
    playSound->GOPlaySound(kVoiceDelay);
  }

  if (CheckSmilarSpritesLetter) {
    // Tiles that look alike fill each other's places.
    std::map<const engine::Sprite*, std::vector<int>> groups;
    // All groups must be complete before any is handed out, hence two passes. If tiles with places
    // 1 and 2 share one sprite, both end up accepting 1 and 2. Sprites are compared by pointer,
    // not by how they look.
    for (const engine::Ref<DraggableLetter>& tile : draggableLettersManager->childs)
      if (tile) groups[tile->GetSprite().get()].push_back(tile->SlotIndex);
    for (const engine::Ref<DraggableLetter>& tile : draggableLettersManager->childs) {
      if (!tile) continue;
      const std::vector<int>& group = groups[tile->GetSprite().get()];
      tile->SlotIndexes.insert(tile->SlotIndexes.end(), group.begin(), group.end());
    }
  }
}

void EnglishWordsComposeManager::LetterSlotsManager_OnActivateNextSlot(int from, int to,
                                                                       DraggableLetter* draggableLetter) {
  if (!letterSlotsManager) return;
  if (from >= 0 && from < static_cast<int>(letterSlotsManager->slots.size()) && draggableLetter)
    if (LetterSlot* slot = letterSlotsManager->slots[from].get())
      slot->GenerateSprite(draggableLetter->GetSprite());
  // `to` counts from 0, so a word of 3 letters is finished once it reaches 3; smaller values only
  // update the slot's picture.
  if (!composeWord || to < static_cast<int>(composeWord->Word.size())) return;
  if (soundEffects) soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, kCheerDelay);
  if (fireWorks) fireWorks->Play(kFireWorksTime);
  AnimateSlots();
}

// Stops a run still in progress, so at most one is tracked, and keeps the handle that GenerateGame
// needs to cancel it.
void EnglishWordsComposeManager::AnimateSlots() {
  StopSequence(animateSlotsSequence);
  animateSlotsSequence = StartSequence(AnimateSlotsSequence());
}

engine::Sequence EnglishWordsComposeManager::AnimateSlotsSequence() {
  co_await engine::Seconds(kAnimationAfter);
  // Checked after the wait, not before it, because these objects may have gone in the meantime.
  if (wordComposeAnimWord && composeWord && All_letters) {
    engine::GameObject* spelt = All_letters->ComposeWord(composeWord->Word, letterMateral, LetterColor,
                                                         kInbetween, !lowercase, kWordSortingOrder);
    engine::Transform* placed = spelt->transform();
    placed->SetParent(wordComposeAnimWord->transform(), false);
    // Position and scale are set after parenting, so they are relative to the animation object and
    // the word sits at its origin.
    placed->localPosition = glm::vec3(0.0f);
    placed->localScale = glm::vec3(1.0f);
    wordComposeAnimWord->Play(nullptr);
  }
  co_await engine::Seconds(kAnimationFor);
  if (wordComposeAnimWord) wordComposeAnimWord->Stop();
}

}  // namespace penny
