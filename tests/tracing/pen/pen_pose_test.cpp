/*
 * Checks how a body shows one pose at a time and how a manager chooses that pose. The body part
 * covers the swap of old pose for new, the mirrored right arm made when a pose lacks one, and the
 * placing of face and arms on the body's mounts during a step. The manager part covers the
 * starting pose, the key presses with their count, and the pick among poses of one type. Rigs are
 * built in code, and the poses must exist before the first step, since that is when the manager
 * collects them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "tests/tracing/pen/pen_fixture.h"
#include "tracing/pen/pen_body.h"
#include "tracing/pen/pen_face.h"
#include "tracing/pen/pen_pose.h"
#include "tracing/pen/pen_pose_manager.h"

namespace penny {
namespace {

// A pose rig: a manager over a body with three mounts and any number of poses.
class PenPoseTest : public testing::PenTest {
 protected:
  // Body and poses are separate branches under the rig, so a pose's parts do not inherit the
  // body's movement and reach the mounts only if the body puts them there. The offset of (2, 1)
  // keeps world and local positions apart: the left mount at local (-1, 0) is at world (1, 1).
  PenPoseTest() {
    rig = Object("Rig");
    bodyObject = Object("Body", rig);
    bodyObject->transform()->localPosition = {2, 1, 0};
    faceMount = Object("FaceMount", bodyObject)->transform();
    faceMount->localPosition = {0, 1.5f, 0};
    leftMount = Object("LeftMount", bodyObject)->transform();
    leftMount->localPosition = {-1, 0, 0};
    rightMount = Object("RightMount", bodyObject)->transform();
    rightMount->localPosition = {1, 0, 0};
    poses = Object("Poses", rig);
  }

  PenBody* AddBody() {
    auto* body = bodyObject->AddComponent<PenBody>();
    body->FaceMount = faceMount;
    body->LeftArmMount = leftMount;
    body->RightArmMount = rightMount;
    return body;
  }

  // Leaving out an arm keeps that reference null, which is what the copying tests start from. Face
  // and arms become children of the pose object, so its child count shows whether a copy was
  // added.
  PenPose* AddPose(const std::string& name, PenPoseType type, bool leftArm = true, bool rightArm = true) {
    engine::GameObject* object = Object(name, poses);
    auto* pose = object->AddComponent<PenPose>();
    pose->type = type;
    pose->Face = Object(name + " face", object)->AddComponent<PenFace>();
    if (leftArm) pose->ArmLeft = Arm(name + " left", object);
    if (rightArm) pose->ArmRight = Arm(name + " right", object);
    return pose;
  }

  PenArm* Arm(const std::string& name, engine::GameObject* parent) {
    auto* arm = Object(name, parent)->AddComponent<PenArm>();
    arm->LeftArm = Picture(name + " sprite L");
    arm->RightArm = Picture(name + " sprite R");
    return arm;
  }

  // Compares world positions, because part and mount hang under different parents and their local
  // positions would not match. The small tolerance absorbs float rounding through the parent
  // chain.
  static void ExpectAt(const engine::Component* part, const engine::Transform* mount) {
    const glm::vec3 a = part->transform()->position(), b = mount->position();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << part->gameObject()->name << " axis " << i;
  }

  engine::GameObject* rig = nullptr;
  engine::GameObject* bodyObject = nullptr;
  engine::GameObject* poses = nullptr;
  engine::Transform* faceMount = nullptr;
  engine::Transform* leftMount = nullptr;
  engine::Transform* rightMount = nullptr;
};

TEST_F(PenPoseTest, APoseWithOnlyALeftArmGetsAMirroredCopyAsItsRightArm) {
  PenBody* body = AddBody();
  PenPose* lone = AddPose("Lone", PenPoseType::Sad, /*leftArm=*/true, /*rightArm=*/false);
  // Two children here, the face and the left arm; the copy makes three.
  const int children = lone->transform()->childCount();
  body->ApplyPose(lone);
  PenArm* copy = lone->ArmRight.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, lone->ArmLeft.get());
  EXPECT_EQ(copy->transform()->parent(), lone->transform());
  // A negative x scale does the mirroring, so the copy can keep the very same sprite objects as
  // the left arm.
  EXPECT_EQ(copy->transform()->localScale, glm::vec3(-1, 1, 1));
  EXPECT_EQ(lone->ArmLeft->transform()->localScale, glm::vec3(1, 1, 1));
  EXPECT_EQ(copy->LeftArm, lone->ArmLeft->LeftArm) << "the copy carries the same sprites";
  EXPECT_EQ(lone->transform()->childCount(), children + 1);

  // Applied again, it has its right arm now: no second copy.
  body->ApplyPose(lone);
  EXPECT_EQ(lone->ArmRight.get(), copy);
  EXPECT_EQ(lone->transform()->childCount(), children + 1);
}

TEST_F(PenPoseTest, PosesWithBothArmsOrNoLeftArmAreNotCopied) {
  PenBody* body = AddBody();
  const struct {
    const char* name;
    // Only a left arm without a right one calls for a copy. "RightOnly" has nothing to copy from,
    // and its left side must not be filled from the right.
    bool left, right;
  } cases[] = {{"Both", true, true}, {"RightOnly", false, true}, {"None", false, false}};
  for (const auto& c : cases) {
    PenPose* pose = AddPose(c.name, PenPoseType::Happy, c.left, c.right);
    PenArm* right = pose->ArmRight.get();
    const int children = pose->transform()->childCount();
    body->ApplyPose(pose);
    EXPECT_EQ(pose->ArmRight.get(), right) << c.name;
    EXPECT_EQ(pose->transform()->childCount(), children) << c.name;
  }
}

TEST_F(PenPoseTest, ApplyingAPoseHidesTheOldOneAndShowsTheNew) {
  PenBody* body = AddBody();
  PenPose* first = AddPose("First", PenPoseType::Idle);
  PenPose* second = AddPose("Second", PenPoseType::Angry);
  // Hidden beforehand, so that finding it active later proves ApplyPose switched it on.
  second->gameObject()->SetActive(false);
  body->ApplyPose(first);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  body->ApplyPose(second);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(body->currentPose.get(), second);
  body->ApplyPose(nullptr);
  EXPECT_EQ(body->currentPose.get(), second) << "no pose, no change";
}

TEST_F(PenPoseTest, TheCurrentPoseSitsOnTheMountsAndLeanDrivesTheAnimator) {
  engine::Animator* animator = AnimatorWithFloat(bodyObject, "lean");
  PenBody* body = AddBody();
  PenPose* pose = AddPose("Pose", PenPoseType::Idle);
  body->ApplyPose(pose);
  body->lean = 0.75f;
  runner.Step();
  EXPECT_EQ(body->anim.get(), animator);
  EXPECT_FLOAT_EQ(animator->GetFloat("lean"), 0.75f);
  ExpectAt(pose->Face.get(), faceMount);
  ExpectAt(pose->ArmLeft.get(), leftMount);
  ExpectAt(pose->ArmRight.get(), rightMount);

  // The body moves: the parts follow.
  bodyObject->transform()->localPosition = {-3, 2, 0};
  runner.Step();
  ExpectAt(pose->Face.get(), faceMount);
  ExpectAt(pose->ArmRight.get(), rightMount);
}

TEST_F(PenPoseTest, TheManagerStartsOnAnIdlePoseWithTheOthersHidden) {
  auto* manager = rig->AddComponent<PenPoseManager>();
  PenBody* body = AddBody();
  PenPose* idle = AddPose("Idle", PenPoseType::Idle);
  PenPose* happy = AddPose("Happy", PenPoseType::Happy);
  PenPose* sad = AddPose("Sad", PenPoseType::Sad);
  // Starts inactive to show that the search for poses includes objects that are switched off.
  sad->gameObject()->SetActive(false);
  runner.Step();
  EXPECT_EQ(manager->body.get(), body);
  EXPECT_EQ(manager->poses.size(), 3u) << "inactive poses count too";
  EXPECT_EQ(body->currentPose.get(), idle);
  EXPECT_TRUE(idle->gameObject()->activeSelf());
  EXPECT_FALSE(happy->gameObject()->activeSelf());
  EXPECT_FALSE(sad->gameObject()->activeSelf());
}

TEST_F(PenPoseTest, KeysApplyTheirPosesCountThemAndSpaceResetsTheCount) {
  auto* manager = rig->AddComponent<PenPoseManager>();
  PenBody* body = AddBody();
  AddPose("Idle", PenPoseType::Idle);
  const struct {
    engine::Key key;
    PenPoseType type;
  } keys[] = {{engine::Key::A, PenPoseType::Angry},   {engine::Key::H, PenPoseType::Happy},
              {engine::Key::E, PenPoseType::Excited}, {engine::Key::S, PenPoseType::Chocked},
              {engine::Key::C, PenPoseType::Curios},  {engine::Key::Q, PenPoseType::Sad}};
  for (const auto& k : keys) AddPose("Pose" + std::to_string(static_cast<int>(k.type)), k.type);
  // Lets the manager collect the poses and apply the idle one before any key arrives. That first
  // pose is not counted, as the count after the first key is 1.
  runner.Step();
  int expected = 0;
  for (const auto& k : keys) {
    Press(k.key);
    EXPECT_EQ(body->currentPose->type, k.type);
    EXPECT_EQ(manager->count, ++expected);
    // Press queues the release after its own step, so this extra step delivers it before the next
    // key goes down.
    runner.Step();
  }
  // Space is queued by hand without a release, because Press would let go of it and the next lines
  // need it held while H is pressed.
  runtime().Service<engine::Keyboard>().Enqueue(engine::Key::Space, true);
  runner.Step();
  EXPECT_EQ(manager->count, 0);
  Press(engine::Key::H);
  runner.Step();
  EXPECT_EQ(manager->count, 0) << "held Space keeps the count at 0";
  runtime().Service<engine::Keyboard>().Enqueue(engine::Key::Space, false);
  // Delivers the release of Space; H was already released in an earlier step, so the press below
  // is a fresh one and counts from 0 to 1.
  runner.Step();
  Press(engine::Key::H);
  EXPECT_EQ(manager->count, 1);
}

TEST_F(PenPoseTest, ATypeWithoutPosesChangesNothingAndOneWithSeveralPicksAmongThem) {
  auto* manager = rig->AddComponent<PenPoseManager>();
  PenBody* body = AddBody();
  PenPose* idle = AddPose("Idle", PenPoseType::Idle);
  AddPose("Happy1", PenPoseType::Happy);
  AddPose("Happy2", PenPoseType::Happy);
  runner.Step();
  manager->ApplyPose(PenPoseType::Angry);
  EXPECT_EQ(body->currentPose.get(), idle);
  std::set<std::string> picked;
  // Were both poses equally likely, 40 picks would miss one of them with a chance of 1 in 2^39, so
  // the set can be compared exactly.
  for (int i = 0; i < 40; ++i) {
    manager->ApplyPose(PenPoseType::Happy);
    picked.insert(body->currentPose->gameObject()->name);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Happy1", "Happy2"}));
}

}  // namespace
}  // namespace penny
