#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class AudioSource;
class Schema;
class Transform;
}  // namespace engine

namespace penny {

class FireWorks;
class Game2Puzzle;
class SoundEffects;

// The picture puzzle page: puts up one picture after another from its shuffled list, keeps the
// drag bounds of the tiles, plays the puzzle sounds, and celebrates a finished picture for
// 15 seconds before the next one.
class Game2PuzzleManager : public INextPrevious {
 public:
  static constexpr float kCelebration = 15.0f;
  static constexpr float kMinThrowPitch = 1.1f;
  static constexpr float kMaxThrowPitch = 1.3f;

  std::shared_ptr<engine::AudioClip> throwTile;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> itemLock;
  std::shared_ptr<engine::AudioClip> rotateTile;
  std::vector<engine::Ref<Game2Puzzle>> puzzles;
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<SoundEffects> soundEffects;
  std::vector<engine::Ref<Game2Puzzle>> list;
  engine::Ref<engine::Transform> bottomLeft;
  engine::Ref<engine::Transform> TopRight;
  int gameIndex = 0;
  engine::SequenceHandle celebration;

  static void Fields(engine::Schema& schema);

  void Start() override;

  void GoNext() override { GenerateGame(); }

  void GenerateGame();
  void GenerateGameWithAds();
  void OnComplete(Game2Puzzle* gp);
  void PlayThrowAudio();
  void PlayLockAudio();
  void PlayRotateAudio();
  glm::vec3 ClampToBounds(glm::vec3 pos) const;

  // The picture on the page now, for watchers; none before the first.
  Game2Puzzle* current() const { return current_.get(); }

 private:
  engine::Sequence Celebrate(engine::Ref<Game2Puzzle> gp);
  engine::Sequence NextAfterTwoFrames();
  void Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch);

  engine::Ref<Game2Puzzle> current_;
  bool reportedNoPicture_ = false;
};

}  // namespace penny
