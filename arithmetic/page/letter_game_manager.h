#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arithmetic/levels/couple.h"
#include "arithmetic/levels/level_draws.h"
#include "arithmetic/levels/level_generators.h"
#include "arithmetic/levels/number_game_type.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class Schema;
}

namespace penny {

class DraggableLetter;
class DraggableLettersSlider;
class FireWorks;
class FixedNumber;
class LetterSlotsManager;
class PlaySound;
class SoundEffects;

// The arithmetic page: one level (`Type`) whose exercises are built into a shuffled list on the
// first exercise of a visit and walked with wrap-around by the next and previous buttons. The
// operands go to the displays, the answers to the slot row, the level's range to the tray; a full
// row locks the tray and celebrates. Each exercise is read aloud and again on the replay button.
//
// For a watcher: `ready` once the first exercise is shown; `exercise` is the one on the page.
class LetterGameManager : public INextPrevious {
 public:
  PageRandom r;
  engine::Ref<DraggableLettersSlider> slider;
  NumberGameType Type = NumberGameType::Add_level1;
  engine::Ref<LetterSlotsManager> letterSlotsManager;
  std::vector<engine::Ref<FixedNumber>> numbers;
  engine::Ref<SoundEffects> soundEffects;
  engine::Ref<FireWorks> fireWorks;
  int next = 1;
  std::vector<couple> list;
  bool coupleGenerated = false;
  std::vector<couple> couples;
  int coupleIndex = 0;

  // The voice: the lines an exercise is read with (found by their file names), said through the
  // scene's PlaySound (the replay button).
  std::vector<std::shared_ptr<engine::AudioClip>> VoiceLines;
  engine::Ref<PlaySound> playSound;
  float VoiceDelay = 0.6f;

  LevelExercise exercise;
  bool ready = false;
  int exercisesShown = 0;  // a new count is a new exercise, even when the list wraps round to the same

  static constexpr float kFireWorksTime = 10.0f;
  static constexpr float kCheerDelay = 0.1f;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnDisable() override;

  void GoNext() override;
  void GoPrevious() override;
  void GenerateNewGame(bool _next);
  void ResetGame();
  void IncrementIndex();
  void InitialiseSlider();
  void OnGameComplete();
  void LetterSlotsManager_OnGameComplete(int index);
  void LetterSlotsManager_OnActivateNextSlot(int from, int to, DraggableLetter* l);
  void LogCouples();

  void Generate_Add_Levl1();
  void Generate_Add_Levl1b();
  void Generate_Add_Levl2();
  void Generate_Add_Levl2b();
  void Generate_Add_Levl3();
  void Generate_Add_Levl4();
  void Generate_Add_Levl5();
  void GenerateComp1();
  void GenerateComp2();
  void GenerateComp3();
  void GenerateComp4();
  void GenerateComp5();
  void Generate_Sub_Levl1();
  void Generate_Sub_Levl2();
  void Generate_Sub_Levl3();
  void Generate_Sub_Levl4();
  void Generate_Sub_Levl5();
  void Generate_Mult_Level1();
  void Generate_Mult_Level2();
  void Generate_Mult_Level3();
  void Generate_Div_Level1();
  void Generate_Div_Level2();
  void Generate_Div_Level3();

  // Reads the exercise on the page aloud.
  void SayExercise();
  // The voice line of this id among VoiceLines, or null.
  std::shared_ptr<engine::AudioClip> VoiceLine(const std::string& id) const;

  engine::Sequence Begin();

 private:
  // The shape every generator shares; what differs comes from the level's tables.
  void GenerateLevel(NumberGameType type);
  std::shared_ptr<engine::Sprite> DrawPicture();
  // What the level needs of the scene; the missing parts, said once, leave the page idle.
  std::string MissingParts() const;

  bool subscribed_ = false;
};

}  // namespace penny
