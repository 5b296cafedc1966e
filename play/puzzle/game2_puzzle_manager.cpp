/*
 * Shows one picture at a time, as a clone of a template from the shuffled list. Start prepares the
 * sound and puts up the first; a finished picture calls OnComplete, whose sequence celebrates,
 * waits and goes through the ad step to GenerateGame. GoNext calls GenerateGame directly, so that
 * method also has to end a celebration still running. Pictures use the manager for their sounds,
 * and tiles for their drag bounds.
 */
#include "play/puzzle/game2_puzzle_manager.h"

#include <algorithm>

#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/schema.h"
#include "play/puzzle/game2_puzzle.h"
#include "shell/ads/me_ads_manager.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"

namespace penny {

void Game2PuzzleManager::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  schema.Field("throwTile", &Game2PuzzleManager::throwTile)
      .Field("audioSource", &Game2PuzzleManager::audioSource)
      .Field("itemLock", &Game2PuzzleManager::itemLock)
      .Field("rotateTile", &Game2PuzzleManager::rotateTile)
      .Field("puzzles", &Game2PuzzleManager::puzzles)
      .Field("fireWorks", &Game2PuzzleManager::fireWorks)
      .Field("soundEffects", &Game2PuzzleManager::soundEffects)
      .Field("list", &Game2PuzzleManager::list)
      .Field("bottomLeft", &Game2PuzzleManager::bottomLeft)
      .Field("TopRight", &Game2PuzzleManager::TopRight)
      .Field("gameIndex", &Game2PuzzleManager::gameIndex);
}

void Game2PuzzleManager::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
  audioSource->SetVolume(GameSettings::EffectsVolume);
  audioSource->playOnAwake = false;
  audioSource->loop = false;
  fireWorks = engine::FindFirstObjectOfType<FireWorks>();
  soundEffects = engine::FindFirstObjectOfType<SoundEffects>();
  Utils::Shuffle(puzzles);
  // GenerateGame drops dead entries from this copy only; puzzles keeps its full shuffled order.
  list = puzzles;
  GenerateGame();
}

void Game2PuzzleManager::GenerateGame() {
  // Stopped first, or a celebration cut short by "next" would wake later and replace the new
  // picture too.
  StopSequence(celebration);
  celebration = {};
  Utils::ClearChilds(transform());
  current_ = nullptr;
  // The finished picture's pulse went with it; the next one starts at its own size, also when
  // "next" cut the celebration short.
  transform()->localScale = glm::vec3(1.0f);
  // Templates gone with a scene (or never set) are left out rather than cloned from nothing.
  std::erase_if(list, [](const engine::Ref<Game2Puzzle>& p) { return !p; });
  if (list.empty()) {
    // Each "next" comes through here again, so the flag keeps the message to one.
    if (!reportedNoPicture_)
      engine::Log("Game2PuzzleManager on \"" + gameObject()->Path() + "\": no pictures in puzzles");
    reportedNoPicture_ = true;
    return;
  }
  // With three pictures the index runs 0, 1, 2, 0; the order is not shuffled again. This also
  // catches an index left too high after entries were dropped.
  if (gameIndex >= static_cast<int>(list.size())) gameIndex = 0;
  engine::GameObject* clone = engine::Instantiate(list[gameIndex]->gameObject(), transform());
  clone->transform()->localPosition = glm::vec3(0.0f);
  clone->SetActive(true);
  current_ = clone->GetComponent<Game2Puzzle>();
  // Called by hand once the clone hangs below this object, since Initialise looks up its manager
  // among the parents.
  if (current_) current_->Initialise();
  gameIndex += 1;
}

void Game2PuzzleManager::GenerateGameWithAds() {
  if (auto* ads = engine::FindFirstObjectOfType<MeAdsManager>(); ads && GameSettings::ServeAds > 0)
    ads->ServeAd(true);
  // The next picture comes with or without an ad. It runs as its own sequence because GenerateGame
  // stops `celebration`, the very sequence that calls this method.
  StartSequence(NextAfterTwoFrames());
}

engine::Sequence Game2PuzzleManager::NextAfterTwoFrames() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  GenerateGame();
}

void Game2PuzzleManager::OnComplete(Game2Puzzle* gp) {
  StopSequence(celebration);
  celebration = StartSequence(Celebrate(gp));
}

// The picture's own animation goes on through the wait; only the fireworks and cheering are
// stopped here, after kCelebration seconds.
engine::Sequence Game2PuzzleManager::Celebrate(engine::Ref<Game2Puzzle> gp) {
  if (gp) gp->Animate();
  co_await engine::NextFrame{};
  if (fireWorks) fireWorks->Play(10.0f);
  if (soundEffects && soundEffects->CompleteCheering)
    soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, 0.1f);
  co_await engine::Seconds(kCelebration);
  if (fireWorks) fireWorks->Stop(false);
  if (soundEffects) soundEffects->Stop();
  transform()->localScale = glm::vec3(1.0f);
  GenerateGameWithAds();
}

// All puzzle sounds share one source, so a lock right after a turn takes over the source from the
// turn sound. The pitch is set each time, so a throw's random pitch does not carry over.
void Game2PuzzleManager::Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
  if (!audioSource) return;
  audioSource->SetPitch(pitch);
  audioSource->clip = clip;
  audioSource->Play();
}

void Game2PuzzleManager::PlayThrowAudio() {
  Play(throwTile, engine::Random::Range(kMinThrowPitch, kMaxThrowPitch));
}
void Game2PuzzleManager::PlayLockAudio() { Play(itemLock, 1.0f); }
void Game2PuzzleManager::PlayRotateAudio() { Play(rotateTile, 1.0f); }

// Limits x and y only and passes z through: between corners at x -4 and 4, a position of 5 becomes
// 4. If either corner is not set, the position comes back unchanged.
glm::vec3 Game2PuzzleManager::ClampToBounds(glm::vec3 pos) const {
  if (!bottomLeft || !TopRight) return pos;
  const glm::vec3 lo = bottomLeft->position();
  const glm::vec3 hi = TopRight->position();
  // Corners set the wrong way round still give a rectangle.
  pos.x = std::clamp(pos.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
  pos.y = std::clamp(pos.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
  return pos;
}

}  // namespace penny
