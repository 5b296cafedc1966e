#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"

namespace engine {
class AudioSource;
class Schema;
class Transform;
}  // namespace engine

namespace penny {

class FireWorks;
class Game_1Tile;
class SoundEffects;

// The memory page: deals a board of face-down tiles on the markers of one layout, judges the
// pairs the child turns over, and after the last pair celebrates, waits, gives an advert its
// chance and deals the next layout. Layouts come in order and the last one repeats.
class Game_1_GameManager : public engine::Component {
 public:
  static constexpr float kPauseAfterBoard = 6.0f;
  static constexpr float kMinHue = 0.01f;
  static constexpr float kMaxHue = 0.4f;

  std::int32_t maxsize = 20;
  float TilesOffset = 0.2f;
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;
  engine::Ref<Game_1Tile> tile;  // the template
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> correct;
  std::shared_ptr<engine::AudioClip> wrong;
  std::shared_ptr<engine::AudioClip> open;
  std::vector<engine::Ref<engine::Transform>> maps;
  std::vector<engine::Ref<engine::Transform>> _maps;
  engine::Ref<Game_1Tile> alreadyOpen;
  std::int32_t GameCount = 0;
  engine::SequenceHandle tapSequence;
  bool busy = false;
  std::int32_t gameIndex = 0;
  glm::vec4 effectsColor{1.0f};
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<SoundEffects> soundEffects;
  engine::Ref<engine::AudioSource> audioSource_sucess;

  static void Fields(engine::Schema& schema);

  void Start() override;

  void onTouch(Game_1Tile* tile);
  void GenerateGame();
  void GenerateGame(int i);
  void GenerateGameWithAds();
  void OnComplete();
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
  void PlaySoundSucess(const std::shared_ptr<engine::AudioClip>& clip);

  // The layout dealt last, for watchers; -1 before the first board.
  int dealtLayout() const { return dealtLayout_; }

 private:
  engine::Sequence Begin();
  engine::Sequence Tap(engine::Ref<Game_1Tile> tile);
  engine::Sequence NextBoardLater(float delay);
  engine::Sequence NextBoardAfterTwoFrames();
  engine::Ref<engine::AudioSource> AddSource();

  int dealtLayout_ = -1;
  bool reportedNoLayout_ = false;
};

// The colour of hue `h` (0-1) at full saturation and value.
glm::vec4 ColorOfHue(float h);

}  // namespace penny
