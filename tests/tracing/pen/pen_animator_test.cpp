/*
 * Checks how the animator swaps the mascot's faces and arms, times its shocked, blinking and
 * leaning phases, and reacts to keys. Tests first add face descriptions under an inactive object,
 * then add the animator and step once so that it collects them and shows an idle face. From there
 * they call PlayFace or step frames, and read the result from the single child expected in each
 * slot. Handles and references taken before a change show whether the old sequence and face object
 * are gone.
 */
#include "tracing/pen/pen_animator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "shell/menu/floater.h"
#include "tests/tracing/pen/pen_fixture.h"
#include "tracing/pen/pen_blink.h"
#include "tracing/pen/pen_face.h"

namespace penny {
namespace {

// Builds the mascot with its slots, but leaves out the animator so that each test can add its
// faces first.
class PenAnimatorTest : public testing::PenTest {
 protected:
  PenAnimatorTest() {
    root = Object("Mascot");
    anim = AnimatorWithFloat(root, "Lean");
    floater = root->AddComponent<Floater>();
    faceSlot = Object("FaceSlot", root)->transform();
    leftSlot = Object("LeftArmSlot", root)->transform();
    rightSlot = Object("RightArmSlot", root)->transform();
    faces = Object("Faces", root);
    // The faces are only descriptions to copy sprites from, so their parent is inactive and the
    // animator has to search inactive objects as well.
    faces->SetActive(false);
  }

  // Every sprite of the face is named after it: "Good1 state", "Good1 right", ...
  PenFace* AddFace(const std::string& name, PenFaceType type, bool shocked = false) {
    auto* face = Object(name, faces)->AddComponent<PenFace>();
    face->type = type;
    face->StateSprite = Picture(name + " state");
    // A single sprite, so the look while leaning can be predicted even though the field holds a
    // list.
    face->RightSprites = {Picture(name + " right")};
    face->BlinkSprite = Picture(name + " blink");
    face->StateArm_L = Picture(name + " arm L");
    face->StateArm_R = Picture(name + " arm R");
    // Without these the shocked fields stay unset, and the face is expected to skip the shock and
    // blink at once.
    if (shocked) {
      face->ShockedSprite = Picture(name + " shocked");
      face->ShockedArm_L = Picture(name + " shocked arm L");
      face->ShockedArm_R = Picture(name + " shocked arm R");
    }
    return face;
  }

  // Adds the animator last, so the faces are in place when it starts.
  void Start() {
    pen = root->AddComponent<PenAnimator>();
    // The slots are set after the component is added but before the first step, in which it starts
    // and reads them.
    pen->FaceSlot = faceSlot;
    pen->LeftArmSlot = leftSlot;
    pen->RightArmSlot = rightSlot;
    runner.Step();
  }

  // Expects exactly one child, so a replaced face or arm that lingers in its slot fails the test.
  // The failure is recorded and null is returned, which callers must allow for.
  static engine::SpriteRenderer* Only(engine::Transform* slot) {
    EXPECT_EQ(slot->childCount(), 1) << slot->gameObject()->name;
    return slot->childCount() == 1 ? slot->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>()
                                   : nullptr;
  }
  static std::string Shown(engine::Transform* slot) {
    engine::SpriteRenderer* renderer = Only(slot);
    return renderer && renderer->sprite ? renderer->sprite->name : "(none)";
  }
  std::string FaceShown() { return Shown(faceSlot); }

  // The constructor fills these in, except pen, which stays null until the test adds the animator.
  engine::GameObject* root = nullptr;
  engine::GameObject* faces = nullptr;
  engine::Animator* anim = nullptr;
  Floater* floater = nullptr;
  engine::Transform* faceSlot = nullptr;
  engine::Transform* leftSlot = nullptr;
  engine::Transform* rightSlot = nullptr;
  PenAnimator* pen = nullptr;
};

// A good face is added before the idle ones and a bad one after them, so the starting face must be
// chosen by type and not by position alone.
TEST_F(PenAnimatorTest, StartsOnTheFirstIdleFaceWithEveryFaceCollectedAndAGentlerBob) {
  AddFace("Good1", PenFaceType::Good);
  PenFace* idle = AddFace("Idle1", PenFaceType::Idle);
  AddFace("Idle2", PenFaceType::Idle);
  AddFace("Bad1", PenFaceType::Bad);
  Start();
  EXPECT_EQ(pen->Faces.size(), 4u) << "inactive faces count too";
  EXPECT_EQ(pen->currentFace.get(), idle);
  EXPECT_EQ(pen->anim.get(), anim);
  EXPECT_FLOAT_EQ(floater->Ampl, 0.1f);
  EXPECT_EQ(FaceShown(), "Idle1 state");
  EXPECT_TRUE(pen->_PlayFaceCoroutine.IsRunning());
}

TEST_F(PenAnimatorTest, GoodOrBadNeverPicksTheSameFaceTwiceInARowAndReachesEveryFace) {
  for (const PenFaceType type : {PenFaceType::Good, PenFaceType::Bad}) {
    // The type number in the name keeps good and bad faces apart, as the sprite check below goes
    // by name.
    for (const char* name : {"A", "B", "C"})
      AddFace(std::string(name) + std::to_string(static_cast<int>(type)), type);
  }
  AddFace("Idle", PenFaceType::Idle);
  Start();
  for (const PenFaceType type : {PenFaceType::Good, PenFaceType::Bad}) {
    std::set<const PenFace*> seen;
    // Reset for each type, as the first pick of a type follows a face of another type and has
    // nothing to avoid.
    const PenFace* previous = nullptr;
    for (int i = 0; i < 60; ++i) {
      pen->PlayFace(type);
      const PenFace* chosen = pen->currentFace.get();
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(chosen->type, type);
      EXPECT_NE(chosen, previous) << "call " << i;
      EXPECT_EQ(FaceShown(), chosen->gameObject()->name + " state");
      previous = chosen;
      seen.insert(chosen);
      runner.Step();
    }
    // Each pick has two other faces to choose from, so the chance of missing one of the three in
    // 60 calls is negligible.
    EXPECT_EQ(seen.size(), 3u) << "the pick is random among the other faces";
  }
}

// Idle is exempt from the rule against repeating a face: asking for it again rebuilds the same one
// from its upright state.
TEST_F(PenAnimatorTest, IdleAlwaysPicksTheFirstIdleFaceAndRestartsIt) {
  AddFace("Idle1", PenFaceType::Idle);
  AddFace("Idle2", PenFaceType::Idle);
  Start();
  // Into the glance: the leaning look shows after at most 9 s upright.
  for (int i = 0; i < 9 * 30 + 2 && FaceShown() != "Idle1 right"; ++i) runner.Step();
  ASSERT_EQ(FaceShown(), "Idle1 right");
  ASSERT_FLOAT_EQ(anim->GetFloat("Lean"), 1.0f);
  // This reference turns null when its object is destroyed, which makes the removal visible
  // without touching a dead pointer.
  const engine::Ref<engine::GameObject> before = faceSlot->GetChild(0)->gameObject();
  const engine::SequenceHandle running = pen->_PlayFaceCoroutine;

  pen->PlayFace(PenFaceType::Idle);
  EXPECT_EQ(pen->currentFace->gameObject()->name, "Idle1");
  EXPECT_EQ(before.get(), nullptr) << "the old face object goes at once";
  EXPECT_EQ(FaceShown(), "Idle1 state");
  EXPECT_FLOAT_EQ(anim->GetFloat("Lean"), 0.0f);
  // The earlier sequence has to end, or two of them would be driving the same lean and face slot.
  EXPECT_FALSE(running.IsRunning());
  EXPECT_TRUE(pen->_PlayFaceCoroutine.IsRunning());
  EXPECT_NE(pen->_PlayFaceCoroutine, running);
}

// The shock lasts 30 frames. The checks at 28 and at 30 bracket its end, leaving open whether it
// falls on the 29th or the 30th frame.
TEST_F(PenAnimatorTest, AShockedFaceShowsItsShockedSpriteAndArmsForOneSecondBeforeBlinking) {
  AddFace("Idle", PenFaceType::Idle);
  AddFace("Bad1", PenFaceType::Bad, /*shocked=*/true);
  Start();
  pen->PlayFace(PenFaceType::Bad);
  // Looks the component up anew on each call, so no pointer is kept to a face object that may have
  // been replaced in the meantime.
  const auto blinker = [&] { return Only(faceSlot)->GetComponent<PenBlink>(); };
  EXPECT_EQ(FaceShown(), "Bad1 shocked");
  EXPECT_EQ(Shown(leftSlot), "Bad1 shocked arm L");
  EXPECT_EQ(Shown(rightSlot), "Bad1 shocked arm R");
  EXPECT_EQ(blinker(), nullptr);

  runner.Step(28);  // 0.93 s
  EXPECT_EQ(FaceShown(), "Bad1 shocked");
  EXPECT_EQ(blinker(), nullptr);

  runner.Step(2);  // 1 s
  EXPECT_EQ(FaceShown(), "Bad1 state");
  EXPECT_EQ(Shown(leftSlot), "Bad1 arm L");
  EXPECT_EQ(Shown(rightSlot), "Bad1 arm R");
  ASSERT_NE(blinker(), nullptr);
  EXPECT_EQ(blinker()->SpriteClosed->name, "Bad1 blink");
  EXPECT_EQ(blinker()->SpriteOpen->name, "Bad1 state");
}

TEST_F(PenAnimatorTest, AFaceWithoutAShockedSpriteBlinksAtOnce) {
  AddFace("Idle", PenFaceType::Idle);
  Start();
  PenBlink* blink = Only(faceSlot)->GetComponent<PenBlink>();
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(blink->SpriteClosed->name, "Idle blink");
  EXPECT_EQ(Shown(leftSlot), "Idle arm L");
  EXPECT_EQ(Shown(rightSlot), "Idle arm R");
}

// Mirroring is a scale of -1 in x. It must hold in all three moments, since the arms change when a
// face is played and again when its shock ends.
TEST_F(PenAnimatorTest, TheRightArmIsMirroredAndTheLeftIsNotBothBehindTheFace) {
  AddFace("Idle", PenFaceType::Idle);
  AddFace("Good", PenFaceType::Good, /*shocked=*/true);
  Start();
  // Runs in order on one mascot: 0 checks the starting face, -1 plays the good face first, and a
  // positive number steps past its one-second shock.
  const struct {
    const char* when;
    int frames;
  } moments[] = {{"idle", 0}, {"shocked", -1}, {"after the shock", 31}};
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.when);
    if (moment.frames < 0) pen->PlayFace(PenFaceType::Good);
    if (moment.frames > 0) runner.Step(moment.frames);
    engine::SpriteRenderer* right = Only(rightSlot);
    engine::SpriteRenderer* left = Only(leftSlot);
    ASSERT_TRUE(right && left);
    EXPECT_EQ(right->transform()->localScale, glm::vec3(-1, 1, 1));
    EXPECT_EQ(left->transform()->localScale, glm::vec3(1, 1, 1));
    EXPECT_EQ(right->transform()->localPosition, glm::vec3(0));
    EXPECT_EQ(right->sortingOrder, -1);
    EXPECT_EQ(left->sortingOrder, -1);
    EXPECT_EQ(Only(faceSlot)->sortingOrder, 2);
  }
}

TEST_F(PenAnimatorTest, TheFaceLooksAsideWhileLeaningAndBackWhenUpright) {
  AddFace("Idle", PenFaceType::Idle);
  Start();
  // Upright for 3-9 whole seconds, then aside for 2-4 s and a frame, round and round. A blink
  // only closes the eyes for a moment and is not a change of look.
  std::string look = FaceShown();
  int lookFrames = 0;
  std::vector<std::pair<std::string, int>> spans;
  // Six spans last at most 3 * 9 + 3 * 4 = 39 s, so 60 s of frames is ample and still ends the
  // loop if the look stops changing.
  for (int frame = 0; spans.size() < 6 && frame < 60 * 30; ++frame) {
    runner.Step();
    ++lookFrames;
    const std::string shown = FaceShown();
    if (shown != look && shown != "Idle blink") {
      spans.emplace_back(look, lookFrames);
      look = shown;
      lookFrames = 0;
    }
    // The look keeps its last value through a blink, so the lean has to hold still then as well.
    ASSERT_FLOAT_EQ(anim->GetFloat("Lean"), look == "Idle right" ? 1.0f : 0.0f) << "frame " << frame;
  }
  ASSERT_EQ(spans.size(), 6u);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const auto& [sprite, frames] = spans[i];
    EXPECT_EQ(sprite, i % 2 == 0 ? "Idle state" : "Idle right") << i;
    // At 30 frames a second this gives 90 to 270 frames upright and 61 to 121 aside.
    const auto [least, most] = i % 2 == 0 ? std::pair{3 * 30, 9 * 30} : std::pair{2 * 30 + 1, 4 * 30 + 1};
    EXPECT_GE(frames, least) << i;
    EXPECT_LE(frames, most) << i;
  }
}

// The calls build on each other. There is no bad face, so that request changes nothing; the first
// good request switches, and the second finds no face but the current one and leaves it running.
TEST_F(PenAnimatorTest, ATypeWithoutAnotherFaceLeavesTheRunningFaceAlone) {
  AddFace("Idle", PenFaceType::Idle);
  AddFace("OnlyGood", PenFaceType::Good);
  Start();
  const struct {
    PenFaceType type;
    const char* current;
    bool changes;
  } calls[] = {{PenFaceType::Bad, "Idle", false},
               {PenFaceType::Good, "OnlyGood", true},
               {PenFaceType::Good, "OnlyGood", false},
               {PenFaceType::Bad, "OnlyGood", false}};
  for (const auto& call : calls) {
    const engine::Ref<engine::GameObject> before = Only(faceSlot)->gameObject();
    const engine::SequenceHandle running = pen->_PlayFaceCoroutine;
    pen->PlayFace(call.type);
    EXPECT_EQ(pen->currentFace->gameObject()->name, call.current);
    EXPECT_EQ(pen->_PlayFaceCoroutine != running, call.changes);
    // The old face object survives exactly when nothing changed. Rebuilding the same face would
    // show here even though its name stays the same.
    EXPECT_EQ(before.get() != nullptr, !call.changes);
    EXPECT_TRUE(pen->_PlayFaceCoroutine.IsRunning());
    runner.Step();
  }
}

TEST_F(PenAnimatorTest, KeysAXAndCPlayIdleBadAndGood) {
  AddFace("Idle", PenFaceType::Idle);
  AddFace("Good1", PenFaceType::Good);
  AddFace("Good2", PenFaceType::Good);
  AddFace("Bad1", PenFaceType::Bad);
  AddFace("Bad2", PenFaceType::Bad);
  Start();
  const struct {
    engine::Key key;
    PenFaceType type;
  } keys[] = {{engine::Key::X, PenFaceType::Bad},
              {engine::Key::C, PenFaceType::Good},
              {engine::Key::A, PenFaceType::Idle},
              {engine::Key::C, PenFaceType::Good},
              {engine::Key::C, PenFaceType::Good}};
  // The last two entries press C twice in a row, so the second must bring up the other good face.
  // Idle is left out of the comparison because it may pick the face already showing.
  for (const auto& k : keys) {
    const PenFace* before = pen->currentFace.get();
    Press(k.key);
    EXPECT_EQ(pen->currentFace->type, k.type);
    if (k.type != PenFaceType::Idle) {
      EXPECT_NE(pen->currentFace.get(), before);
    }
    runner.Step();
  }
  // Other keys and held keys do nothing.
  const PenFace* before = pen->currentFace.get();
  const engine::Ref<engine::GameObject> shown = Only(faceSlot)->gameObject();
  Press(engine::Key::B);
  // Queues the key going down without a release, so it counts as held during the steps that
  // follow.
  runtime().Service<engine::Keyboard>().Enqueue(engine::Key::X, true);
  runner.Step();
  const PenFace* bad = pen->currentFace.get();
  EXPECT_EQ(bad->type, PenFaceType::Bad);
  // There are two bad faces, so a repeat caused by the held key would switch to the other one and
  // be noticed.
  runner.Step(5);
  EXPECT_EQ(pen->currentFace.get(), bad) << "holding X plays one face";
  EXPECT_NE(before, bad);
  EXPECT_EQ(shown.get(), nullptr);
}

// The whole log is compared, so the warning must come once, during start-up. The lean itself still
// happens; just the change of sprite is left out.
TEST_F(PenAnimatorTest, AFaceWithoutLooksIsReportedAndKeepsItsStateSpriteWhileLeaning) {
  AddFace("Idle", PenFaceType::Idle)->RightSprites.clear();
  Start();
  EXPECT_EQ(runner.platform().logLines(),
            std::vector<std::string>{"PenFace on \"Mascot/Faces/Idle\": RightSprites is empty, the face keeps "
                                     "its state sprite while leaning"});
  for (int i = 0; i < 9 * 30 + 2 && anim->GetFloat("Lean") == 0.0f; ++i) runner.Step();
  ASSERT_FLOAT_EQ(anim->GetFloat("Lean"), 1.0f);
  EXPECT_EQ(FaceShown(), "Idle state");
}

TEST_F(PenAnimatorTest, WithoutAFaceSlotItSaysSoAndBuildsNoStrayObjects) {
  AddFace("Idle", PenFaceType::Idle);
  // Clears the fixture's pointer, not the slot object, which stays under the mascot. The animator
  // is added by hand here with FaceSlot and RightArmSlot left unset.
  faceSlot = nullptr;
  pen = root->AddComponent<PenAnimator>();
  pen->LeftArmSlot = leftSlot;
  runner.Step(40);
  EXPECT_EQ(runner.platform().logLines(),
            std::vector<std::string>{"PenAnimator on \"Mascot\": FaceSlot is not set, no face is shown"});
  // The mascot is the one root object, so a face or arm built without a parent would raise this
  // count. The left arm slot is set, yet must stay empty as well.
  EXPECT_EQ(runtime().roots().size(), 1u);
  EXPECT_EQ(leftSlot->childCount(), 0);
  // An explicit request must not build anything either.
  pen->PlayFace(PenFaceType::Idle);
  EXPECT_EQ(runtime().roots().size(), 1u);
}

}  // namespace
}  // namespace penny
