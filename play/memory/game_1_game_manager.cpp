/*
 * Runs the memory game as a cycle. Begin fetches its helpers and deals a board; a tile's touch
 * then comes to onTouch, which starts Tap to open the tile and compare it with `alreadyOpen`, the
 * one left face up by an earlier tap. `GameCount` holds the tiles still to be matched, and when it
 * reaches zero OnComplete celebrates and, after a pause, leads back to GenerateGame. `busy` drops
 * touches while a tile is opening, and dealing a board resets all of this tap state.
 */
#include "play/memory/game_1_game_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/sprite_codec.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/schema.h"
#include "play/memory/game_1_tile.h"
#include "shell/ads/me_ads_manager.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"

namespace penny {

glm::vec4 ColorOfHue(float h) {
  const float k = h - std::floor(h);
  auto channel = [k](float n) {
    const float m = std::fmod(n + k * 6.0f, 6.0f);
    return 1.0f - std::max(0.0f, std::min({m, 4.0f - m, 1.0f}));
  };
  return glm::vec4(channel(5.0f), channel(3.0f), channel(1.0f), 1.0f);
}

void Game_1_GameManager::Fields(engine::Schema& schema) {
  schema.Field("maxsize", &Game_1_GameManager::maxsize)
      .Field("TilesOffset", &Game_1_GameManager::TilesOffset)
      .Field("Sprites", &Game_1_GameManager::Sprites)
      .Field("tile", &Game_1_GameManager::tile)
      .Field("audioSource", &Game_1_GameManager::audioSource)
      .Field("correct", &Game_1_GameManager::correct)
      .Field("wrong", &Game_1_GameManager::wrong)
      .Field("open", &Game_1_GameManager::open)
      .Field("maps", &Game_1_GameManager::maps)
      .Field("_maps", &Game_1_GameManager::_maps)
      .Field("alreadyOpen", &Game_1_GameManager::alreadyOpen)
      .Field("GameCount", &Game_1_GameManager::GameCount)
      .Field("busy", &Game_1_GameManager::busy)
      .Field("gameIndex", &Game_1_GameManager::gameIndex)
      .Field("effectsColor", &Game_1_GameManager::effectsColor)
      .Field("fireWorks", &Game_1_GameManager::fireWorks)
      .Field("soundEffects", &Game_1_GameManager::soundEffects)
      .Field("audioSource_sucess", &Game_1_GameManager::audioSource_sucess);
}

void Game_1_GameManager::Start() {
  // GenerateGame deals from `_maps`, so the copy has to be made before Begin runs.
  _maps = maps;
  StartSequence(Begin());
}

engine::Ref<engine::AudioSource> Game_1_GameManager::AddSource() {
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  source->SetVolume(GameSettings::EffectsVolume);
  return source;
}

engine::Sequence Game_1_GameManager::Begin() {
  co_await engine::NextFrame{};
  audioSource = AddSource();
  audioSource_sucess = AddSource();
  fireWorks = engine::FindFirstObjectOfType<FireWorks>();
  soundEffects = engine::FindFirstObjectOfType<SoundEffects>();
  GenerateGame();
}

void Game_1_GameManager::onTouch(Game_1Tile* tappedTile) {
  if (busy || !tappedTile) return;
  // With `busy` clear, an earlier tap is either over or waiting out its last frame after a second
  // tap on the face-up tile.
  StopSequence(tapSequence);
  tapSequence = StartSequence(Tap(tappedTile));
}

engine::Sequence Game_1_GameManager::Tap(engine::Ref<Game_1Tile> tapped) {
  // Tapping the tile that already waits face up changes nothing; otherwise it would match itself
  // by its own Index.
  if (tapped != alreadyOpen) {
    PlaySound(open);
    busy = true;
    const engine::SequenceHandle opening = tapped->StartSequence(tapped->Open());
    // A new board stops this sequence with the tiles it removes, and clears `busy` itself.
    co_await opening;
    // Two tiles of a board share each Index, so equal numbers mean a pair.
    Game_1Tile* waiting = alreadyOpen.get();
    if (!waiting) {
      alreadyOpen = tapped;
    } else if (waiting->Index == tapped->Index) {
      waiting->isOpen = false;
      waiting->StartSequence(waiting->LeaveBoard(0, nullptr));
      tapped->isOpen = false;
      tapped->StartSequence(tapped->LeaveBoard(1, [] {}));
      // Counts tiles, not pairs: a board of 12 reaches zero after six matches.
      GameCount -= 2;
      PlaySoundSucess(correct);
      if (GameCount <= 0) OnComplete();
      alreadyOpen = nullptr;
    } else {
      PlaySoundSucess(wrong);
      waiting->StartSequence(waiting->TurnDown());
      tapped->StartSequence(tapped->TurnDown());
      alreadyOpen = nullptr;
    }
  }
  co_await engine::NextFrame{};
  busy = false;
}

void Game_1_GameManager::GenerateGame() {
  // Cuts off the previous board's celebration, if it is still going.
  if (fireWorks) fireWorks->Stop(true);
  if (soundEffects) soundEffects->Stop();
  const int count = static_cast<int>(_maps.size());
  if (count == 0) {
    if (!reportedNoLayout_)
      engine::Log("Game_1_GameManager on \"" + gameObject()->Path() + "\": no layouts in maps");
    reportedNoLayout_ = true;
    return;
  }
  int i = gameIndex;
  // Past the end, the last layout is dealt again: with three layouts the indices run 0, 1, 2, 2.
  if (i >= count) {
    i = count - 1;
    gameIndex = i;
  }
  GenerateGame(i);
  gameIndex += 1;
}

void Game_1_GameManager::GenerateGame(int i) {
  const float h = engine::Random::Range(kMinHue, kMaxHue);
  effectsColor = ColorOfHue(h);
  Utils::ClearChilds(transform());
  // A tap under way belongs to the tiles just removed.
  StopSequence(tapSequence);
  tapSequence = {};
  busy = false;
  alreadyOpen = nullptr;
  GameCount = 0;
  dealtLayout_ = i;

  // An index out of range and an emptied reference are reported alike, and the board then stays
  // cleared.
  engine::Transform* layout = i >= 0 && i < static_cast<int>(_maps.size()) ? _maps[i].get() : nullptr;
  if (!layout || !tile) {
    engine::Log("Game_1_GameManager on \"" + gameObject()->Path() + "\": " +
                (!tile ? std::string("no tile template") : "layout " + std::to_string(i) + " is gone"));
    return;
  }
  std::vector<glm::vec3> places;
  float markerSize = 1.0f;
  bool first = true;
  for (engine::SpriteRenderer* marker :
       layout->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>()) {
    // The first marker's scale sizes the tiles of the whole board.
    if (first) markerSize = marker->transform()->localScale.x;
    first = false;
    places.push_back(marker->transform()->position());
  }
  Utils::Shuffle(places);
  const int n = static_cast<int>(places.size());
  const int k = n / 2;
  // Seven markers give three pairs and leave one place empty; 24 markers with 10 pictures give 10
  // pairs and leave four. The board is still dealt.
  if (n % 2 != 0 || k > static_cast<int>(Sprites.size()))
    engine::Log("Game_1_GameManager on \"" + gameObject()->Path() + "\": layout " + std::to_string(i) +
                " has " + std::to_string(n) + " markers for " + std::to_string(Sprites.size()) +
                " pictures; it needs an even number, at most twice the pictures");
  // The list runs 0, 0, 1, 1 and so on, always from the first pictures; the shuffled places are
  // what mix the tiles.
  std::vector<int> pairs;
  for (int p = 0; p < k; ++p) {
    if (p >= static_cast<int>(Sprites.size())) break;
    pairs.push_back(p);
    pairs.push_back(p);
  }
  Utils::Shuffle(places);
  Utils::Shuffle(places);
  GameCount = static_cast<int>(pairs.size());
  for (int b = 0; b < static_cast<int>(pairs.size()); ++b) {
    engine::GameObject* clone =
        engine::Instantiate(tile->gameObject(), places[b], glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform());
    clone->SetActive(true);
    Game_1Tile* made = clone->GetComponent<Game_1Tile>();
    if (!made) continue;
    // Order matters from here: Initialise builds the back's colour from `sprColor`, and SetSprite
    // multiplies by `reltiveScale`.
    made->sprColor = h;
    for (engine::ParticleSystem* burst : {made->particleSystemFlip.get(), made->particleSystemPop.get()})
      if (burst) burst->startColor = effectsColor;
    made->Initialise();
    made->reltiveScale = markerSize;
    made->SetSprite(Sprites[pairs[b]], pairs[b]);
  }
}

void Game_1_GameManager::GenerateGameWithAds() {
  if (auto* ads = engine::FindFirstObjectOfType<MeAdsManager>(); ads && GameSettings::ServeAds > 0)
    ads->ServeAd(true);
  // The new board is dealt two frames later, whether or not an advert was asked for.
  StartSequence(NextBoardAfterTwoFrames());
}

engine::Sequence Game_1_GameManager::NextBoardAfterTwoFrames() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  GenerateGame();
}

void Game_1_GameManager::OnComplete() {
  if (fireWorks) fireWorks->Play(10.0f);
  if (soundEffects && soundEffects->CompleteCheering)
    soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, 0.1f);
  StartSequence(NextBoardLater(kPauseAfterBoard));
}

engine::Sequence Game_1_GameManager::NextBoardLater(float delay) {
  co_await engine::Seconds(delay);
  GenerateGameWithAds();
}

void Game_1_GameManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!audioSource) return;
  audioSource->clip = clip;
  audioSource->Play();
}

// A source of its own lets the verdict sound start without replacing the tile-opening sound in
// `audioSource`.
void Game_1_GameManager::PlaySoundSucess(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!audioSource_sucess) return;
  audioSource_sucess->clip = clip;
  audioSource_sucess->Play();
}

}  // namespace penny
