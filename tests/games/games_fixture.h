#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "arithmetic/register_components.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "games/register_components.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "shell/sound/fire_works.h"
#include "tracing/register_components.h"

namespace penny {

// A runtime with every component and a camera, and the scene parts the game pages stand on,
// built in code: pictures, clips, card rows, slot rows and tiles.
class GamesTest : public ::testing::Test {
 protected:
  GamesTest() : savedCase_(GameSettings::settingVal1) {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(rt().registry());
    RegisterRecordsComponents(rt().registry());
    RegisterTracingComponents(rt().registry());
    RegisterArithmeticComponents(rt().registry());
    RegisterGamesComponents(rt().registry());
    engine::GameObject* camera = rt().CreateGameObject("Camera");
    camera->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    camera->AddComponent<engine::Camera>();
    engine::Random::InitState(7);
  }
  ~GamesTest() override { GameSettings::settingVal1 = savedCase_; }

  engine::Runtime& rt() { return runner.runtime(); }

  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
    return rt().CreateGameObject(name, parent ? parent->transform() : nullptr);
  }

  // A picture of its own: two of them never compare equal, whatever they show.
  static std::shared_ptr<engine::Sprite> Picture(const std::string& name, float widthUnits = 1.0f) {
    auto sprite = std::make_shared<engine::Sprite>();
    const int w = static_cast<int>(widthUnits * 100.0f);
    sprite->texture = std::make_shared<engine::Texture>(w, 100);
    sprite->rect = {0.0f, 0.0f, static_cast<float>(w), 100.0f};
    sprite->pivot = {w / 2.0f, 50.0f};
    sprite->name = name;
    return sprite;
  }

  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 0.2f) {
    return std::make_shared<engine::AudioClip>(
        name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 8000, 1);
  }

  // A slot 1 unit square at `x`, with its touch area and the holder of what it shows.
  LetterSlot* Slot(engine::GameObject* parent, int index, float x, float y = -2.0f) {
    engine::GameObject* object = Object("Slot" + std::to_string(index), parent);
    object->transform()->localPosition = {x, y, 0.0f};
    object->AddComponent<engine::SpriteRenderer>();
    object->AddComponent<engine::BoxCollider2D>()->size = {1.0f, 1.0f};
    object->AddComponent<engine::AudioSource>()->playOnAwake = false;
    Object("SpritesParent", object);
    auto* slot = object->AddComponent<LetterSlot>();
    slot->Index = index;
    return slot;
  }

  // `cards` cards in a row under `parent`, 1.5 apart.
  WordGuessLetterSlotManager* CardRow(engine::GameObject* parent, int cards) {
    engine::GameObject* row = Object("Cards", parent);
    for (int i = 0; i < cards; ++i)
      Slot(row, i, 1.5f * static_cast<float>(i) - 0.75f * static_cast<float>(cards - 1));
    return row->AddComponent<WordGuessLetterSlotManager>();
  }

  // A tile 0.8 square at (x, y), under its owner.
  DraggableLetter* Tile(engine::GameObject* owner, int n, float x, float y) {
    engine::GameObject* object = Object("Tile" + std::to_string(n), owner);
    object->transform()->localPosition = {x, y, 0.0f};
    object->AddComponent<engine::SpriteRenderer>();
    object->AddComponent<engine::BoxCollider2D>()->size = {0.8f, 0.8f};
    return object->AddComponent<DraggableLetter>();
  }

  // A slot row of `slots` slots 1.4 apart and `tiles` tiles below it, under `page`.
  void SlotsAndTiles(engine::GameObject* page, int slots, int tiles) {
    engine::GameObject* row = Object("Row", page);
    for (int i = 0; i < slots; ++i) Slot(row, i, 1.4f * static_cast<float>(i));
    row->AddComponent<LetterSlotsManager>();
    engine::GameObject* owner = Object("Tiles", page);
    for (int i = 0; i < tiles; ++i)
      Tile(owner, i, 1.2f * static_cast<float>(i % 6) - 3.0f, -2.0f - 1.2f * (i / 6));
    owner->AddComponent<DraggableLettersManager>();
  }

  // A finger down on the slot, lifted the next frame.
  void Press(const LetterSlot* slot) { runner.TapAt(glm::vec2(slot->transform()->position())); }

  engine::RecordingAudioBackend& recorder() { return rt().Service<engine::Audio>().recorder(); }
  float Now() { return rt().clock().time; }
  // Steps until `seconds` of frame time have passed since the call (a frame is 1/30 s).
  void Wait(float seconds) {
    const float until = Now() + seconds - 1e-4f;
    while (Now() < until) runner.Step();
  }
  // Times at which `clip` was played.
  std::vector<float> PlaysOf(const std::shared_ptr<engine::AudioClip>& clip) {
    std::vector<float> out;
    for (const auto& entry : recorder().plays())
      if (entry.request.clip == clip) out.push_back(entry.time);
    return out;
  }

  engine::HeadlessRunner runner;

 private:
  int savedCase_;
};

}  // namespace penny
