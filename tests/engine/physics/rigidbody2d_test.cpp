/*
 * Drives rigid bodies through the runtime's frames and checks both directions of the exchange:
 * simulation results written back to transforms, and transforms, parents and settings changed in
 * code taken up by the bodies. Colliders belong to the rigidbody on their own object or on a
 * parent, and count as static without one. The tests usually run a step after setup so that bodies
 * and attachments exist before they are changed.
 */
#include "engine/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include "engine/physics/collider2d.h"
#include "tests/engine/physics/physics_scene.h"

namespace engine {
namespace {

class RigidbodyTest : public PhysicsScene {
 protected:
  // Frames of the app's 30 Hz.
  void RunSeconds(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
    // number loses none: 0.8 seconds gives 24 frames. A frame of 1/30 second is about 1.67 physics
    // steps, so the step count varies from frame to frame.
    for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) runtime.Frame(1.0f / 30);
  }
  // Frames of exactly one physics step each, where the count of steps matters.
  void RunSteps(int steps) {
    for (int i = 0; i < steps; ++i) runtime.Frame(0.02f);
  }
};

TEST_F(RigidbodyTest, ADynamicBodyFallsAndWritesBackItsPosition) {
  GameObject* tile = Box("Tile", {1.0f, 10.0f, 3.0f});
  auto* body = tile->AddComponent<Rigidbody2D>();
  RunSeconds(1.0f);
  const glm::vec3 p = tile->transform()->position();
  // The formula gives 5.095. Box2D updates velocity before position, so stepping falls about 0.1
  // further in a second, which the tolerance covers.
  EXPECT_NEAR(p.y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  // The simulation is flat, so the depth set at the start has to survive the write-back.
  EXPECT_FLOAT_EQ(p.z, 3.0f);
  EXPECT_NEAR(body->velocity().y, -9.81f, 0.25f);  // within a step of one second
  EXPECT_EQ(HitAt({1.0f, p.y}), "Tile");
  EXPECT_EQ(HitAt({1.0f, 10.0f}), "(none)");
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheBodyAndSpinWritesBackZRotation) {
  GameObject* tray = Object("Tray");
  auto* body = tray->AddComponent<Rigidbody2D>();
  // Without gravity and drag the spin stays constant and the tray stays in place, so the angle
  // follows from speed and time alone.
  body->gravityScale = 0.0f;
  body->angularDrag = 0.0f;
  GameObject* right = Box("Right", {2.0f, 0.0f, 0.0f}, tray);
  Box("Left", {-2.0f, 0.0f, 0.0f}, tray);
  // Child colliders are attached to the body by this step; the check below relies on it.
  RunSteps(1);
  ASSERT_EQ(right->GetComponent<Collider2D>()->attachedRigidbody(), body);

  body->SetAngularVelocity(90.0f);
  // 50 steps of 0.02 make one second, so 90 degrees per second gives a quarter turn.
  RunSteps(50);
  EXPECT_NEAR(tray->transform()->eulerAngles().z, 90.0f, 0.01f);
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3f);
  // The two boxes balance about the tray's origin, so spinning must not shift it.
  EXPECT_NEAR(glm::length(tray->transform()->position()), 0.0f, 1e-4f);
  // The children went round with their parent, a quarter turn about its centre.
  EXPECT_EQ(HitAt({0.0f, 2.0f}), "Right");
  EXPECT_EQ(HitAt({0.0f, -2.0f}), "Left");
  EXPECT_EQ(HitAt({2.0f, 0.0f}), "(none)");
}

TEST_F(RigidbodyTest, ABodyLandsOnAStaticColliderButPassesANotSimulatedOne) {
  GameObject* ground = Box("Ground");
  // Wide enough to lie under both falling boxes, with its top at y = 0.5.
  ground->GetComponent<BoxCollider2D>()->size = {10.0f, 1.0f};
  GameObject* resting = Box("Resting", {3.0f, 2.0f, 0.0f});
  // Sits in the faller's path at x = 3. If it took part in collisions, the faller would stop on
  // top of it at about 2.75.
  resting->AddComponent<Rigidbody2D>()->simulated = false;
  GameObject* lander = Box("Lander", {0.0f, 3.0f, 0.0f});
  lander->AddComponent<Rigidbody2D>();
  GameObject* faller = Box("Faller", {3.0f, 4.0f, 0.0f});
  faller->GetComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  faller->AddComponent<Rigidbody2D>();
  RunSeconds(0.8f);
  EXPECT_LT(faller->transform()->position().y, 2.0f);  // went through the resting tile
  RunSeconds(1.2f);
  // Ground top 0.5 plus half of the unit box gives 1; the smaller faller rests at 0.5 + 0.25 =
  // 0.75. The tolerance leaves room for the contact solver.
  EXPECT_NEAR(lander->transform()->position().y, 1.0f, 0.03f);
  EXPECT_NEAR(faller->transform()->position().y, 0.75f, 0.03f);
  EXPECT_FLOAT_EQ(resting->transform()->position().y, 2.0f);
}

TEST_F(RigidbodyTest, ForceActsOnTheSetMassOnceLetGo) {
  GameObject* tile = Box("Tile");
  auto* body = tile->AddComponent<Rigidbody2D>();
  body->simulated = false;
  body->mass = 2.0f;
  body->gravityScale = 0.0f;
  RunSteps(1);
  // Pushed while not simulated. Had this force been stored, the later result would be 2.4 instead
  // of 1.2.
  body->AddForce({0.0f, 120.0f});
  RunSteps(1);
  EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);  // not simulated: the push is lost

  body->simulated = true;
  // Applied right after the switch, with no step between, so the body has to accept forces at once
  // and with the mass set earlier.
  body->AddForce({0.0f, 120.0f});
  RunSteps(1);
  EXPECT_NEAR(body->velocity().y, 120.0f / 2.0f * 0.02f, 1e-4f);
  RunSteps(1);
  EXPECT_NEAR(body->velocity().y, 1.2f, 1e-4f);  // a force lasts one step
}

TEST_F(RigidbodyTest, TorqueStillSpinsABodyWhoseColliderWasSwitchedOff) {
  GameObject* tile = Box("Tile");
  auto* body = tile->AddComponent<Rigidbody2D>();
  body->simulated = false;
  RunSteps(1);
  body->simulated = true;
  // Torque 50 over an inertia of 1/6 for one step of 0.02 gives 6 radians per second, about 344
  // degrees. Damping divides that by 1.001.
  body->AddTorque(50.0f);
  // Switched off before the step runs, so the torque meets a body that has just lost its collider.
  // The expected spin still uses the inertia of the box.
  tile->GetComponent<Collider2D>()->SetEnabled(false);
  RunSteps(1);
  // Unit-square inertia of mass 1: 1/6.
  EXPECT_NEAR(body->angularVelocity(), glm::degrees(50.0f * 6.0f * 0.02f) / (1.0f + 0.02f * 0.05f), 0.5f);
  EXPECT_GT(tile->transform()->eulerAngles().z, 0.0f);
}

TEST_F(RigidbodyTest, KinematicBodiesMoveByVelocityAndMovePosition) {
  GameObject* tray = Box("Tray");
  auto* body = tray->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Kinematic;
  body->SetVelocity({1.0f, 0.0f});
  RunSteps(50);
  EXPECT_NEAR(tray->transform()->position().x, 1.0f, 1e-3f);
  // Gravity does not act on a kinematic body, so the height is untouched after a full second.
  EXPECT_FLOAT_EQ(tray->transform()->position().y, 0.0f);

  // Left at its old value, the velocity would go on carrying the body and blur where MovePosition
  // puts it.
  body->SetVelocity({0.0f, 0.0f});
  // A short move is swept through the step; one too long for a step jumps.
  for (const glm::vec2 target : {glm::vec2(1.5f, 0.5f), glm::vec2(-4.0f, 3.0f)}) {
    body->MovePosition(target);
    RunSteps(1);
    EXPECT_NEAR(tray->transform()->position().x, target.x, 1e-4f);
    EXPECT_NEAR(tray->transform()->position().y, target.y, 1e-4f);
    // The move must not leave any speed behind; the further step below confirms that the body
    // stays at the target.
    EXPECT_EQ(body->velocity(), glm::vec2(0.0f));
    RunSteps(1);
    EXPECT_NEAR(tray->transform()->position().x, target.x, 1e-4f);
  }
}

TEST_F(RigidbodyTest, ATransformMovedInCodeMovesTheBody) {
  GameObject* tile = Box("Tile");
  auto* body = tile->AddComponent<Rigidbody2D>();
  body->gravityScale = 0.0f;
  RunSteps(1);
  // Set between two steps. The new position has to reach the body before the next write-back, or
  // the old one would return.
  tile->transform()->SetPosition({4.0f, 4.0f, 0.0f});
  RunSteps(1);
  EXPECT_FLOAT_EQ(tile->transform()->position().x, 4.0f);
  EXPECT_FLOAT_EQ(tile->transform()->position().y, 4.0f);
  EXPECT_EQ(HitAt({4.0f, 4.0f}), "Tile");
}

TEST_F(RigidbodyTest, CollidersFallBackToStaticBodiesWhenTheRigidbodyGoes) {
  GameObject* tile = Box("Tile", {0.0f, 5.0f, 0.0f});
  auto* body = tile->AddComponent<Rigidbody2D>();
  auto* collider = tile->GetComponent<Collider2D>();
  RunSteps(1);
  ASSERT_EQ(collider->attachedRigidbody(), body);

  body->SetEnabled(false);
  // Read after the first step, because gravity has already moved the tile slightly from 5.
  const float y = tile->transform()->position().y;
  RunSeconds(0.5f);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_FLOAT_EQ(tile->transform()->position().y, y);
  EXPECT_EQ(HitAt({0.0f, y}), "Tile");

  // Enabled again and destroyed with no step between, so the removal is tried on an active
  // rigidbody and not on the disabled one.
  body->SetEnabled(true);
  runtime.DestroyImmediate(body);
  RunSeconds(0.5f);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_EQ(HitAt({0.0f, y}), "Tile");
}

TEST_F(RigidbodyTest, AColliderMovedUnderABodyBecomesPartOfIt) {
  GameObject* tile = Box("Tile", {0.0f, 5.0f, 0.0f});
  GameObject* tray = Object("Tray", {0.0f, 5.0f, 0.0f});
  auto* body = tray->AddComponent<Rigidbody2D>();
  // Holds the tray at its height while the tile is attached, so that the fall starts at a known
  // moment.
  body->simulated = false;
  RunSteps(1);
  tile->transform()->SetParent(tray->transform());
  RunSteps(1);
  EXPECT_EQ(tile->GetComponent<Collider2D>()->attachedRigidbody(), body);
  body->simulated = true;
  RunSeconds(0.5f);
  // Half a second of falling covers about 1.2 units, from 5 to roughly 3.8, so the tile must have
  // gone down with the tray.
  EXPECT_LT(tile->transform()->position().y, 4.0f);
  // Back at the root there is no rigidbody above the collider, and the next step detaches it.
  tile->transform()->SetParent(nullptr);
  RunSteps(1);
  EXPECT_EQ(tile->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(RigidbodyTest, DestroyingAFallingObjectMidFlightIsClean) {
  GameObject* tray = Object("Tray", {0.0f, 5.0f, 0.0f});
  tray->AddComponent<Rigidbody2D>();
  Box("Tile", {0.0f, 5.0f, 0.0f}, tray);
  Box("Other", {0.0f, 5.0f, 0.0f}, tray);
  RunSeconds(0.2f);
  const glm::vec2 last(tray->transform()->position());
  // Confirms that both boxes are found at this point before the tray goes, so the query itself is
  // known to work.
  ASSERT_EQ(runtime.physics().OverlapPointAll(last).size(), 2u);
  // Destroying the tray takes its children along while the body is in motion, and the following
  // frames step the world without them.
  runtime.Destroy(tray);
  RunSeconds(0.2f);
  EXPECT_TRUE(runtime.physics().OverlapPointAll(last).empty());
}

}  // namespace
}  // namespace engine
