/*
 * Runs one arithmetic page: it picks an exercise for the level, puts the operands on the displays
 * and the answers into the slots, and has it read aloud. Start gathers the collaborators, and
 * Begin checks the scene two frames later; until it sets ready, GenerateNewGame does nothing. A
 * new exercise passes from GenerateNewGame through the level's own method to GenerateLevel, which
 * reads the differences between levels from InfoOf. The slot row reports back through two notices,
 * one to draw the slot just filled and one to celebrate the finished exercise.
 */
#include "arithmetic/page/letter_game_manager.h"

#include <algorithm>
#include <utility>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/levels/exercise_words.h"
#include "arithmetic/numbers/fixed_number.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"

namespace penny {

void LetterGameManager::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  schema.Field("Type", &LetterGameManager::Type)
      .Field("VoiceLines", &LetterGameManager::VoiceLines)
      .Field("VoiceDelay", &LetterGameManager::VoiceDelay)
      .Method("GoNext", &LetterGameManager::GoNext)
      .Method("GoPrevious", &LetterGameManager::GoPrevious)
      .Method("ResetGame", &LetterGameManager::ResetGame)
      .Method("SayExercise", &LetterGameManager::SayExercise)
      .Method("LogCouples", &LetterGameManager::LogCouples);
}

void LetterGameManager::Start() {
  engine::Runtime& runtime = *gameObject()->runtime();
  fireWorks = runtime.FindFirstObjectOfType<FireWorks>();
  soundEffects = runtime.FindFirstObjectOfType<SoundEffects>();
  playSound = runtime.FindFirstObjectOfType<PlaySound>();
  if (playSound) playSound->Initialise();
  coupleGenerated = false;
  letterSlotsManager = runtime.FindFirstObjectOfType<LetterSlotsManager>();
  // The flag keeps a second run of Start from adding the handlers twice; OnDisable clears it when
  // it takes them off.
  if (letterSlotsManager && !subscribed_) {
    letterSlotsManager->OnActivateNextSlot.Add(this,
                                               &LetterGameManager::LetterSlotsManager_OnActivateNextSlot);
    letterSlotsManager->OnGameComplete.Add(this, &LetterGameManager::LetterSlotsManager_OnGameComplete);
    subscribed_ = true;
  }
  // A visit draws its own sequence: seeded from the running time, in tenths early on.
  const float t = engine::Time::time();
  // The cast drops the fraction: 12.34 seconds gives the seed 123, and 250.7 seconds gives 250.
  r = PageRandom(static_cast<std::uint32_t>(t < 100.0f ? t * 10.0f : t));

  numbers.clear();
  for (FixedNumber* display : GetComponentsInChildren<FixedNumber>()) numbers.emplace_back(display);
  // The position in this list decides which operand a display gets, since GenerateLevel hands
  // exercise.numbers[k] to numbers[k]. The sort is stable, so displays with equal indexes stay in
  // the order they were found.
  std::stable_sort(numbers.begin(), numbers.end(),
                   [](const engine::Ref<FixedNumber>& a, const engine::Ref<FixedNumber>& b) {
                     return a->index < b->index;
                   });
  slider = runtime.FindFirstObjectOfType<DraggableLettersSlider>();
  InitialiseSlider();
  StartSequence(Begin());
}

void LetterGameManager::OnDisable() {
  if (letterSlotsManager && subscribed_) {
    letterSlotsManager->OnActivateNextSlot.Remove(this,
                                                  &LetterGameManager::LetterSlotsManager_OnActivateNextSlot);
    letterSlotsManager->OnGameComplete.Remove(this, &LetterGameManager::LetterSlotsManager_OnGameComplete);
  }
  subscribed_ = false;
}

engine::Sequence LetterGameManager::Begin() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  const std::string missing = MissingParts();
  // On this path ready stays false, so the next, previous and reset buttons do nothing either.
  if (!missing.empty()) {
    engine::Log("LetterGameManager " + gameObject()->Path() + " (" + std::string(NumberGameTypeName(Type)) +
                "): missing " + missing + "; the page stays idle");
    co_return;
  }
  ready = true;
  GenerateNewGame(true);
}

// Returns an empty string when the page can run, else a list for the log such as "the slot row
// (LetterSlotsManager), 3 operand displays (has 2)". GenerateLevel relies on this check when it
// uses letterSlotsManager without a null test.
std::string LetterGameManager::MissingParts() const {
  // The type is tested first and alone, because the other checks take their counts from
  // InfoOf(Type).
  if (!IsNumberGameType(static_cast<int>(Type)))
    return "a level (Type " + std::to_string(static_cast<int>(Type)) + ")";
  const LevelInfo& info = InfoOf(Type);
  std::string missing;
  auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
  if (!letterSlotsManager) {
    add("the slot row (LetterSlotsManager)");
  } else {
    const auto slots = letterSlotsManager->GetComponentsInChildren<LetterSlot>(true);
    if (static_cast<int>(slots.size()) < info.slots)
      add(std::to_string(info.slots) + " answer slots (has " + std::to_string(slots.size()) + ")");
  }
  // A missing tray counts only for levels that set its range; others run without one.
  if (info.setsTray && !slider) add("the number tray (DraggableLettersSlider)");
  if (static_cast<int>(numbers.size()) < info.displays)
    add(std::to_string(info.displays) + " operand displays (has " + std::to_string(numbers.size()) + ")");
  return missing;
}

void LetterGameManager::GoNext() { GenerateNewGame(true); }
void LetterGameManager::GoPrevious() { GenerateNewGame(false); }
// Moves on to the next exercise, exactly as GoNext does, rather than restarting the current one.
void LetterGameManager::ResetGame() { GenerateNewGame(true); }

void LetterGameManager::GenerateNewGame(bool _next) {
  if (!ready) return;  // the buttons may be pressed before the first exercise, or on a broken scene
  // Ends the cheering and, below, the fireworks that OnGameComplete may have left running.
  if (soundEffects) soundEffects->Stop();
  DraggableLettersSlider* tray = gameObject()->runtime()->FindFirstObjectOfType<DraggableLettersSlider>();
  if (fireWorks) fireWorks->Stop(true);
  // The direction matters only to levels that keep a list, where IncrementIndex uses it. The
  // others draw a fresh exercise whichever button was pressed.
  next = _next ? 1 : -1;
  switch (Type) {
    case NumberGameType::Add_level1:
      Generate_Add_Levl1();
      break;
    case NumberGameType::Add_level1b:
      Generate_Add_Levl1b();
      break;
    case NumberGameType::Add_level2:
      Generate_Add_Levl2();
      break;
    case NumberGameType::Add_level2b:
      Generate_Add_Levl2b();
      break;
    case NumberGameType::Add_level3:
      Generate_Add_Levl3();
      break;
    case NumberGameType::Add_level4:
      Generate_Add_Levl4();
      break;
    case NumberGameType::Add_level5:
      Generate_Add_Levl5();
      break;
    case NumberGameType::Comp_level1:
      GenerateComp1();
      break;
    case NumberGameType::Comp_level2:
      GenerateComp2();
      break;
    case NumberGameType::Comp_level3:
      GenerateComp3();
      break;
    case NumberGameType::Comp_level4:
      GenerateComp4();
      break;
    case NumberGameType::Comp_level5:
      GenerateComp5();
      break;
    case NumberGameType::Sub_level1:
      Generate_Sub_Levl1();
      break;
    case NumberGameType::Sub_level2:
      Generate_Sub_Levl2();
      break;
    case NumberGameType::Sub_level3:
      Generate_Sub_Levl3();
      break;
    case NumberGameType::Sub_level4:
      Generate_Sub_Levl4();
      break;
    case NumberGameType::Sub_level5:
      Generate_Sub_Levl5();
      break;
    case NumberGameType::Mult_Level1:
      Generate_Mult_Level1();
      break;
    case NumberGameType::Mult_Level2:
      Generate_Mult_Level2();
      break;
    case NumberGameType::Mult_Level3:
      Generate_Mult_Level3();
      break;
    case NumberGameType::Div_Level1:
      Generate_Div_Level1();
      break;
    case NumberGameType::Div_Level2:
      Generate_Div_Level2();
      break;
    case NumberGameType::Div_Level3:
      Generate_Div_Level3();
      break;
  }
  // Comes after the level's method, which may have written a new StartNumber and EndNumber, so
  // that the tray is set up with the new range.
  if (tray) tray->Initialise();
  ++exercisesShown;
  // Must follow the level's method too, because the words are made from the exercise it stored.
  SayExercise();
}

// Steps one place and wraps at both ends: with 10 couples, 9 goes on to 0 and 0 goes back to 9.
// The list must not be empty, since a backward step from 0 would then leave -1; GenerateLevel
// returns before the call in that case.
void LetterGameManager::IncrementIndex() {
  coupleIndex += next;
  const int count = static_cast<int>(couples.size());
  if (coupleIndex >= count) {
    coupleIndex = 0;
  } else if (coupleIndex < 0) {
    coupleIndex = count - 1;
  }
}

void LetterGameManager::InitialiseSlider() {
  if (slider) slider->Initialise();
}

// Returns null without a picture list or with an empty one. The pick uses the engine's random
// source instead of r, so it does not shift the page's own sequence of draws.
std::shared_ptr<engine::Sprite> LetterGameManager::DrawPicture() {
  const SpritesList* pictures = gameObject()->runtime()->FindFirstObjectOfType<SpritesList>();
  if (!pictures || pictures->sprites.empty()) return nullptr;
  const int pick = engine::Random::Range(0, static_cast<int>(pictures->sprites.size()));
  return pictures->sprites[pick];
}

void LetterGameManager::GenerateLevel(NumberGameType type) {
  const LevelInfo& info = InfoOf(type);
  if (info.setsTray && slider) {
    slider->StartNumber = 0;
    slider->EndNumber = info.trayEnd;
  }
  // Drawn once per exercise, so all its operands are counted with the same picture.
  std::shared_ptr<engine::Sprite> picture = info.pictures ? DrawPicture() : nullptr;
  PageDraws draws(r);
  if (info.keepsList) {
    // The list is filled and shuffled once after each Start. Later calls only move the index, so
    // going back shows the exercise that came before in the same order.
    if (!coupleGenerated) {
      couples.clear();
      coupleGenerated = true;
      couples = FillCouples(type, draws);
      Utils::Shuffle(couples);
    }
    if (couples.empty()) return;
    IncrementIndex();
    exercise = ExerciseOf(type, couples[coupleIndex]);
  } else {
    exercise = DrawExercise(type, draws);
  }
  // The smallest of the three counts bounds the loop, so spare displays or spare operands are left
  // alone: a level of 2 displays in a scene with 3 fills the first 2.
  const int displays =
      std::min({info.displays, static_cast<int>(numbers.size()), static_cast<int>(exercise.numbers.size())});
  for (int k = 0; k < displays; ++k) {
    FixedNumber* display = numbers[k];
    if (!display) continue;
    // The number has to be set before Initialize, which redraws from it and resets the working
    // value. Initialize also raises OnInitialise, which lets the borrow aids borrow again.
    display->number = exercise.numbers[k];
    display->Initialize(picture);
  }
  // The row is initialised before the answers are written, so nothing it resets can wipe them.
  letterSlotsManager->Initialise(true);
  const auto& slots = letterSlotsManager->slots;
  const int values =
      std::min({info.slots, static_cast<int>(slots.size()), static_cast<int>(exercise.values.size())});
  for (int k = 0; k < values; ++k) {
    if (slots[k]) slots[k]->NumberValue = exercise.values[k];
  }
}

// Each of these methods passes its own fixed level and does not look at Type; the switch in
// GenerateNewGame matches the two.
void LetterGameManager::Generate_Add_Levl1() { GenerateLevel(NumberGameType::Add_level1); }
void LetterGameManager::Generate_Add_Levl1b() { GenerateLevel(NumberGameType::Add_level1b); }
void LetterGameManager::Generate_Add_Levl2() { GenerateLevel(NumberGameType::Add_level2); }
void LetterGameManager::Generate_Add_Levl2b() { GenerateLevel(NumberGameType::Add_level2b); }
void LetterGameManager::Generate_Add_Levl3() { GenerateLevel(NumberGameType::Add_level3); }
void LetterGameManager::Generate_Add_Levl4() { GenerateLevel(NumberGameType::Add_level4); }
void LetterGameManager::Generate_Add_Levl5() { GenerateLevel(NumberGameType::Add_level5); }
void LetterGameManager::GenerateComp1() { GenerateLevel(NumberGameType::Comp_level1); }
void LetterGameManager::GenerateComp2() { GenerateLevel(NumberGameType::Comp_level2); }
void LetterGameManager::GenerateComp3() { GenerateLevel(NumberGameType::Comp_level3); }
void LetterGameManager::GenerateComp4() { GenerateLevel(NumberGameType::Comp_level4); }
void LetterGameManager::GenerateComp5() { GenerateLevel(NumberGameType::Comp_level5); }
void LetterGameManager::Generate_Sub_Levl1() { GenerateLevel(NumberGameType::Sub_level1); }
void LetterGameManager::Generate_Sub_Levl2() { GenerateLevel(NumberGameType::Sub_level2); }
void LetterGameManager::Generate_Sub_Levl3() { GenerateLevel(NumberGameType::Sub_level3); }
void LetterGameManager::Generate_Sub_Levl4() { GenerateLevel(NumberGameType::Sub_level4); }
void LetterGameManager::Generate_Sub_Levl5() { GenerateLevel(NumberGameType::Sub_level5); }
void LetterGameManager::Generate_Mult_Level1() { GenerateLevel(NumberGameType::Mult_Level1); }
void LetterGameManager::Generate_Mult_Level2() { GenerateLevel(NumberGameType::Mult_Level2); }
void LetterGameManager::Generate_Mult_Level3() { GenerateLevel(NumberGameType::Mult_Level3); }
void LetterGameManager::Generate_Div_Level1() { GenerateLevel(NumberGameType::Div_Level1); }
void LetterGameManager::Generate_Div_Level2() { GenerateLevel(NumberGameType::Div_Level2); }
void LetterGameManager::Generate_Div_Level3() { GenerateLevel(NumberGameType::Div_Level3); }

void LetterGameManager::LetterSlotsManager_OnActivateNextSlot(int from, int to, DraggableLetter* l) {
  (void)to;
  if (!letterSlotsManager) return;
  const auto& slots = letterSlotsManager->slots;
  // Only the slot being left is drawn, so its index is checked against the list before use.
  if (from < 0 || from >= static_cast<int>(slots.size()) || !slots[from]) return;
  LetterSlot* slot = slots[from];
  switch (InfoOf(Type).shows) {
    case SlotShows::Digits:
      slot->GenerateDigit();
      break;
    case SlotShows::DigitsWithCarry:
      slot->GenerateDigitSplit();
      break;
    case SlotShows::TileSprite:
      // The slot takes its picture from the dropped tile, so without a tile it stays as it is.
      if (l) slot->GenerateSprite(l->GetSprite());
      break;
  }
}

void LetterGameManager::LetterSlotsManager_OnGameComplete(int index) {
  (void)index;
  OnGameComplete();
}

void LetterGameManager::OnGameComplete() {
  // Dragging is switched off here and not back on; the tray is initialised again with the next
  // exercise.
  if (DraggableLettersSlider* tray = gameObject()->runtime()->FindFirstObjectOfType<DraggableLettersSlider>())
    tray->DisableDrag();
  if (fireWorks) fireWorks->Play(kFireWorksTime);
  if (soundEffects) soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, kCheerDelay);
}

// Finds the first clip whose name ends in the id as a whole file name. The leading slash matters:
// "7" matches "voice/7.ogg" but not "voice/17.ogg", nor a bare "7.ogg" without a folder.
std::shared_ptr<engine::AudioClip> LetterGameManager::VoiceLine(const std::string& id) const {
  const std::string file = "/" + id + ".ogg";
  for (const auto& clip : VoiceLines) {
    if (!clip) continue;
    const std::string& name = clip->name();
    // The length test must come first, because the subtraction is unsigned and would wrap for a
    // name shorter than the ending.
    if (name.size() >= file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0)
      return clip;
  }
  return nullptr;
}

// Leaves the exercise unchanged, so a scene button can call it again to repeat the words. Clips
// keep the order of ExerciseWords, and a word without a clip is left out.
void LetterGameManager::SayExercise() {
  if (!playSound) return;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  for (const std::string& id : ExerciseWords(Type, exercise)) {
    if (auto clip = VoiceLine(id)) {
      clips.push_back(std::move(clip));
    } else {
      // Say what is there; a missing line is a content fault, not the child's.
      engine::Log("LetterGameManager: no voice line \"" + id + "\" among VoiceLines");
    }
  }
  playSound->Sounds = std::move(clips);
  playSound->GOPlaySound(VoiceDelay);
}

// Logs the count first, then the couples in their shuffled order.
void LetterGameManager::LogCouples() {
  engine::Log(std::to_string(couples.size()));
  for (const couple& c : couples) engine::Log(c.ToString());
}

}  // namespace penny
