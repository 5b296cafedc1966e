/*
 * Builds small answer scenes in code and plays them in a headless runtime, one fixed frame at a
 * time. The constructor registers the components and sets up what the scenes share: a camera, the
 * digit table and the pen. A test then adds a row, loose tiles or a tray, sends touches through
 * the runner or Drag, and steps frames so that they take effect. Results are read back from
 * positions, from Copies() and from the recorded plays. MakeTray steps and initialises what it
 * builds, while MakeRow leaves Initialise to the caller.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slot_status_details.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/register_components.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "records/digits.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "tracing/pen/pen_animator.h"
#include "tracing/pen/pen_face.h"
#include "tracing/register_components.h"

namespace penny::answer_testing {

// A runtime with the app's components, a camera, a digit table of named sprites, a mascot with
// faces to tell apart, and builders for slot rows, tiles and trays. Every sound is recorded.
class AnswerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = engine::HeadlessRunner::kStep;

  AnswerTest() {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(rt().registry());
    RegisterRecordsComponents(rt().registry());
    RegisterTracingComponents(rt().registry());
    RegisterArithmeticComponents(rt().registry());
    engine::GameObject* camera = rt().CreateGameObject("Camera");
    camera->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    camera->AddComponent<engine::Camera>();

    auto* table = rt().CreateGameObject("Digits")->AddComponent<Digits>();
    for (int i = 0; i < 13; ++i) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = "digit" + std::to_string(i);
      table->DigitsSprites.push_back(sprite);
    }
    digits = table;

    engine::GameObject* pen = rt().CreateGameObject("Pen");
    // Two faces each for Good and Bad, so a change from one to the other of the same type can be
    // seen through FaceObject while Face stays the same.
    for (PenFaceType type :
         {PenFaceType::Idle, PenFaceType::Good, PenFaceType::Good, PenFaceType::Bad, PenFaceType::Bad}) {
      auto* face = Child(pen, "Face")->AddComponent<PenFace>();
      face->type = type;
      face->RightSprites.push_back(std::make_shared<engine::Sprite>());
    }
    Child(pen, "FaceSlot");
    Child(pen, "LeftArm");
    Child(pen, "RightArm");
    penAnimator = pen->AddComponent<PenAnimator>();
    // Find looks the holders up by name, so the three children above must exist first and keep
    // these names.
    penAnimator->FaceSlot = pen->transform()->Find("FaceSlot");
    penAnimator->LeftArmSlot = pen->transform()->Find("LeftArm");
    penAnimator->RightArmSlot = pen->transform()->Find("RightArm");
  }
  // EffectsVolume is static and outlives the test, so a value set by one test would carry over
  // into the next.
  ~AnswerTest() override { GameSettings::EffectsVolume = savedEffects; }

  engine::Runtime& rt() { return runner.runtime(); }
  engine::RecordingAudioBackend& recorder() { return rt().Service<engine::Audio>().recorder(); }
  void Step(int frames = 1) { runner.Step(frames); }
  // Steps whole frames until `seconds` have passed.
  void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.999f)); }

  engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return rt().CreateGameObject(name, parent->transform());
  }
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(800, 0.1f), 8000, 1);
  }

  // Gives Idle also when there is no current face, so Idle alone does not prove that a face is
  // showing. FaceObject is null in that case.
  PenFaceType Face() const {
    return penAnimator->currentFace ? penAnimator->currentFace->type : PenFaceType::Idle;
  }
  const PenFace* FaceObject() const { return penAnimator->currentFace.get(); }

  // A slot as the scenes author it: sprite, touch area, sound, the four looks and its holders.
  LetterSlot* MakeSlot(engine::GameObject* parent, int index, glm::vec3 position) {
    engine::GameObject* o = Child(parent, "Slot" + std::to_string(index));
    o->transform()->localPosition = position;
    o->AddComponent<engine::SpriteRenderer>()->sortingOrder = 1;
    o->AddComponent<engine::BoxCollider2D>()->size = {1.2f, 1.2f};
    o->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* slot = o->AddComponent<LetterSlot>();
    slot->Index = index;
    // Both colours of a look are the same and the four looks differ, so a colour found on a slot
    // tells its status.
    auto look = [&](const char* name, glm::vec4 colour) {
      auto* details = Child(o, name)->AddComponent<LetterSlotStatusDetails>();
      details->colorHSV = colour;
      details->HighLightColor = colour;
      return details;
    };
    slot->IdleStatusDetails = look("Idle", kIdleColour);
    slot->ErrorStatusDetails = look("Error", kErrorColour);
    slot->CorrectStatusDetails = look("Correct", kCorrectColour);
    slot->DisabledStatusDetails = look("Disabled", kDisabledColour);
    Child(o, "SpritesParent");
    slot->Aud_popToCorrect = Clip("correct");
    slot->Aud_popToError = Clip("error");
    slot->Aud_popToIdle = Clip("idle");
    return slot;
  }

  // A row of `count` slots, units on the right, each with a carry place above the next column.
  LetterSlotsManager* MakeRow(int count, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
    engine::GameObject* o = rt().CreateGameObject("Row");
    o->transform()->localPosition = at;
    // rowSlots describes the newest row only; a second MakeRow drops the pointers to the first
    // one's slots.
    rowSlots.clear();
    for (int i = 0; i < count; ++i) {
      LetterSlot* slot = MakeSlot(o, i, {-2.0f * static_cast<float>(i), 0.0f, 0.0f});
      engine::GameObject* carry = Child(o, "Carry" + std::to_string(i));
      // Columns are 2 units apart and grow to the left. In a row of 3 the slots stand at x 0, -2
      // and -4 and their carry places at -2, -4 and -6, so the last one is above no slot.
      carry->transform()->localPosition = {-2.0f * static_cast<float>(i + 1), 3.0f, 0.0f};
      slot->carryPosition = carry;
      rowSlots.push_back(slot);
    }
    return o->AddComponent<LetterSlotsManager>();
  }

  // A tile with a background, a sorting group and a touch area of `size`.
  DraggableLetter* MakeTile(engine::GameObject* parent, const std::string& name, glm::vec3 position,
                            float size = 1.0f) {
    engine::GameObject* o = Child(parent, name);
    o->transform()->localPosition = position;
    o->AddComponent<engine::SortingGroup>()->sortingOrder = 2;
    o->AddComponent<engine::SpriteRenderer>()->sortingOrder = 1;
    o->AddComponent<engine::BoxCollider2D>()->size = {size, size};
    return o->AddComponent<DraggableLetter>();
  }

  // A tray of StartNumber..EndNumber under an owner that makes copies, built and settled.
  DraggableLettersSlider* MakeTray(int start, int end, glm::vec3 at = {0.0f, -3.5f, 0.0f}) {
    trayOwner = rt().CreateGameObject("TrayOwner");
    trayOwner->transform()->localPosition = at;
    auto* owner = trayOwner->AddComponent<DraggableLettersManager>();
    owner->GenerateCopy = true;
    owner->DraggableTakeClip = Clip("take");
    owner->DraggableReleaseClip = Clip("release");
    tileTemplate = rt().CreateGameObject("TileTemplate");
    tileTemplate->AddComponent<engine::SortingGroup>();
    tileTemplate->AddComponent<engine::SpriteRenderer>();
    tileTemplate->AddComponent<engine::BoxCollider2D>()->size = {2.4f, 2.4f};
    auto* prefab = tileTemplate->AddComponent<DraggableLetter>();
    // The template only serves as the source of the tiles, so it is switched off and takes no part
    // in the scene itself.
    tileTemplate->SetActive(false);

    engine::GameObject* o = Child(trayOwner, "Tray");
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    // No gravity, or the tray would sink out of its place; the drag below slows it down after a
    // fling.
    body->gravityScale = 0.0f;
    body->freezeRotation = true;
    body->drag = 2.0f;
    body->mass = 0.25f;
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->size = {4.0f, 1.4f};
    box->isTrigger = true;
    o->AddComponent<engine::AudioSource>()->playOnAwake = false;
    o->AddComponent<engine::SpriteRenderer>();
    auto* tray = o->AddComponent<DraggableLettersSlider>();
    tray->draggableLetterPrefab = prefab;
    tray->clipRailSlide = Clip("click");
    tray->StartNumber = start;
    tray->EndNumber = end;
    tray->FitRailToTiles = true;
    Step();  // start-up
    // The fields above have to be set by now, since the build needs the range and the prefab. A
    // test that changes the range later must call Initialise and step two frames again.
    tray->Initialise();
    Step(2);  // built one frame later, the tiles start the next
    return tray;
  }
  // Relies on the tile names the tray gives out, and returns null for a number it has no tile for.
  // A pulled copy is not found, as it hangs under the owner and its name starts with 'copy'.
  DraggableLetter* TrayTile(DraggableLettersSlider* tray, int n) {
    engine::Transform* t = tray->transform()->Find("DraggableLetter " + std::to_string(n));
    return t ? t->gameObject()->GetComponent<DraggableLetter>() : nullptr;
  }
  std::vector<DraggableLetter*> Copies() {
    std::vector<DraggableLetter*> out;
    for (DraggableLetter* tile : rt().FindObjectsOfType<DraggableLetter>())
      if (tile->isCopy) out.push_back(tile);
    return out;
  }

  static glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.y}; }
  glm::vec2 At(const engine::Component* c) const { return Flat(c->transform()->position()); }

  // A finger pressed at `from`, moved in `steps` even frames to `to`, lifted there unless `hold`.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 6, bool hold = false, int finger = 3) {
    runner.TouchDownAt(from, finger);
    Step();
    for (int i = 1; i <= steps; ++i) {
      // From (0, 0) to (3, 0) in 3 steps the finger is at x 1, 2 and 3 in successive frames. The
      // last step lands on `to` itself; with 0 steps the finger is lifted at `to` without a move.
      runner.TouchMoveAt(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), finger);
      Step();
    }
    if (hold) return;
    runner.TouchUpAt(to, finger);
    Step();
  }

  int PlaysOf(const std::string& clip) {
    int n = 0;
    for (const auto& e : recorder().plays()) n += e.request.clip && e.request.clip->name() == clip ? 1 : 0;
    return n;
  }
  // Null if the clip was not played. Otherwise it points into the recorder's list, so use it
  // before further frames add plays.
  const engine::RecordingAudioBackend::Entry* LastPlayOf(const std::string& clip) {
    const engine::RecordingAudioBackend::Entry* last = nullptr;
    for (const auto& e : recorder().plays())
      if (e.request.clip && e.request.clip->name() == clip) last = &e;
    return last;
  }

  static constexpr glm::vec4 kIdleColour{1.0f, 0.9f, 0.4f, 1.0f};
  static constexpr glm::vec4 kErrorColour{1.0f, 0.4f, 0.4f, 1.0f};
  static constexpr glm::vec4 kCorrectColour{0.5f, 0.9f, 0.6f, 1.0f};
  static constexpr glm::vec4 kDisabledColour{0.8f, 0.8f, 0.8f, 1.0f};

  // Read before the constructor body runs, so it holds the value from before the test.
  float savedEffects = GameSettings::EffectsVolume;
  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  // The objects live in the runtime, and nothing here deletes them through these pointers; the two
  // tray ones stay null until MakeTray.
  Digits* digits = nullptr;
  PenAnimator* penAnimator = nullptr;
  std::vector<LetterSlot*> rowSlots;
  engine::GameObject* trayOwner = nullptr;
  engine::GameObject* tileTemplate = nullptr;
};

}  // namespace penny::answer_testing
