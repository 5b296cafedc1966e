/*
 * Drives game objects through frames and compares the callbacks their components log with the
 * exact order expected. Recorder components write to one shared log, which the tests clear between
 * phases so that each comparison covers a single phase. Awake and OnEnable run as soon as a
 * component is on an active object, while Start, the updates and delayed destruction happen inside
 * Step. Small helper components act during a callback to test changes made in the middle of a
 * frame.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/core_fixture.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

class LifecycleTest : public CoreTest {};

TEST_F(LifecycleTest, CallbacksFollowTheFrameOrder) {
  // Matches the length of one Step, so a frame holds exactly one fixed step. At 1/60 further down
  // it holds two.
  runtime.clock().fixedDeltaTime = 1.0f / 30.0f;
  GameObject* a = runtime.CreateGameObject("a");
  a->AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
  log.clear();

  // The fixed step of the first frame comes before Start, so it is not yet this component's.
  Step();
  EXPECT_EQ(log, (Log{"a:Start", "a:Update", "a:LateUpdate"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (Log{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  log.clear();
  runtime.clock().fixedDeltaTime = 1.0f / 60.0f;
  Step();
  EXPECT_EQ(log, (Log{"a:FixedUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, HierarchyOrderIsRootsThenDepthFirstThenAttachOrder) {
  GameObject* root1 = runtime.CreateGameObject("r1");
  GameObject* child = runtime.CreateGameObject("c", root1->transform());
  GameObject* root2 = runtime.CreateGameObject("r2");
  // Components are attached in a different order from the one expected, so the log can match only
  // if the calls follow the hierarchy. One stage also runs over all objects before the next
  // begins.
  root2->AddComponent<Recorder>(&log, "r2");
  child->AddComponent<Recorder>(&log, "c");
  root1->AddComponent<Recorder>(&log, "r1a");
  root1->AddComponent<Recorder>(&log, "r1b");
  // Gets the Start calls out of the way.
  Step();
  log.clear();
  runtime.clock().fixedDeltaTime = 1.0f;  // no fixed step in the next frame
  Step();
  EXPECT_EQ(log, (Log{"r1a:Update", "r1b:Update", "c:Update", "r2:Update", "r1a:LateUpdate", "r1b:LateUpdate",
                      "c:LateUpdate", "r2:LateUpdate"}));
}

// Adds a Recorder to its own object in its first Update, and just once, so the new component
// arrives while the update stage is running.
class Spawner : public Component {
 public:
  Spawner(Log* log) : log_(log) {}
  void Update() override {
    if (!spawned_) {
      spawned_ = true;
      gameObject()->AddComponent<Recorder>(log_, "late");
    }
  }

 private:
  Log* log_;
  bool spawned_ = false;
};

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsNextFrame) {
  // Far longer than the frames of this test together, so FixedUpdate stays out of the log.
  runtime.clock().fixedDeltaTime = 100.0f;
  runtime.CreateGameObject("s")->AddComponent<Spawner>(&log);
  Step();
  // The newcomer wakes inside AddComponent but sits out the rest of this frame, LateUpdate
  // included.
  EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (Log{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationAndEnabling) {
  runtime.clock().fixedDeltaTime = 100.0f;
  GameObject* parent = runtime.CreateGameObject("p");
  GameObject* child = runtime.CreateGameObject("c", parent->transform());
  parent->SetActive(false);
  // The child is active itself; its parent's state is what holds back Awake.
  auto* rec = child->AddComponent<Recorder>(&log, "c");
  EXPECT_TRUE(log.empty()) << "inactive objects do not wake";
  Step();
  EXPECT_TRUE(log.empty());

  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"c:Awake", "c:OnEnable"}));
  log.clear();

  rec->SetEnabled(false);
  Step();
  EXPECT_EQ(log, (Log{"c:OnDisable"})) << "a disabled component neither starts nor updates";
  log.clear();

  rec->SetEnabled(true);
  Step();
  // Awake is not repeated, and Start comes now because the component was disabled before its first
  // frame.
  EXPECT_EQ(log, (Log{"c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
  log.clear();

  parent->SetActive(false);
  EXPECT_EQ(log, (Log{"c:OnDisable"}));
  // Deactivating the parent leaves the child's own flag alone, so the child can come back with its
  // parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // A plain search skips components on inactive objects; passing true includes them.
  EXPECT_EQ(runtime.FindFirstObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(runtime.FindFirstObjectOfType<Recorder>(true), rec);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndImmediateDoesNot) {
  runtime.clock().fixedDeltaTime = 100.0f;
  GameObject* parent = runtime.CreateGameObject("p");
  GameObject* a = runtime.CreateGameObject("a", parent->transform());
  GameObject* b = runtime.CreateGameObject("b", parent->transform());
  a->AddComponent<Recorder>(&log, "a");
  b->AddComponent<Recorder>(&log, "b");
  Step();
  log.clear();

  Ref<GameObject> refA(a);
  runtime.Destroy(a);
  EXPECT_EQ(parent->children().size(), 2u) << "Destroy takes effect at the end of the frame";
  EXPECT_TRUE(refA);
  Step();
  // Destroy was called between frames, so the object still takes part in the whole next frame and
  // goes after the last LateUpdate.
  EXPECT_EQ(log, (Log{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  // A Ref becomes empty when its object is destroyed, where a raw pointer would be left dangling.
  EXPECT_FALSE(refA);
  ASSERT_EQ(parent->children().size(), 1u);
  log.clear();

  runtime.DestroyImmediate(b);
  EXPECT_EQ(log, (Log{"b:OnDisable", "b:OnDestroy"}));
  EXPECT_TRUE(parent->children().empty());
  EXPECT_EQ(runtime.FindFirstObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(parent->GetComponentInChildren<Recorder>(true), nullptr);
}

class Killer : public Component {
 public:
  Ref<GameObject> victim;
  void Update() override {
    // The Ref is empty after the first time, so later updates do nothing.
    if (victim) runtime().DestroyImmediate(victim);
  }
  Runtime& runtime() { return *gameObject()->runtime(); }
};

TEST_F(LifecycleTest, AnObjectDestroyedMidStageIsNotCalledAgain) {
  runtime.clock().fixedDeltaTime = 100.0f;
  // Created before the victim, so its Update comes first and the victim is gone before its own
  // turn in the same stage.
  auto* killer = runtime.CreateGameObject("k")->AddComponent<Killer>();
  GameObject* victim = runtime.CreateGameObject("v");
  victim->AddComponent<Recorder>(&log, "v");
  // A frame without a victim set, to get the recorder's Start over with.
  Step();
  log.clear();
  killer->victim = victim;
  Step();
  // Neither Update nor LateUpdate may appear: a stage already under way has to notice that a
  // component it was about to call is gone.
  EXPECT_EQ(log, (Log{"v:OnDisable", "v:OnDestroy"}));
}

TEST_F(LifecycleTest, RemovingAComponentKeepsTheRest) {
  GameObject* o = runtime.CreateGameObject("o");
  auto* first = o->AddComponent<Recorder>(&log, "1");
  o->AddComponent<Recorder>(&log, "2");
  log.clear();
  runtime.DestroyImmediate(first);
  EXPECT_EQ(log, (Log{"1:OnDisable", "1:OnDestroy"}));
  ASSERT_EQ(o->GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(o->GetComponent<Recorder>()->tag, "2");
  // The request is ignored, and the object keeps its Transform.
  runtime.DestroyImmediate(o->transform());
  EXPECT_EQ(o->transform()->gameObject(), o) << "a Transform is never destroyed alone";
}

TEST_F(LifecycleTest, TeardownRunsEveryCallbackBeforeFreeingAnything) {
  // A runtime of its own, because the fixture's is destroyed after the test body, too late to
  // check the log.
  auto local = std::make_unique<Runtime>(platform);
  GameObject* o = local->CreateGameObject("o");
  o->AddComponent<Recorder>(&log, "o");
  log.clear();
  local.reset();
  EXPECT_EQ(log, (Log{"o:OnDisable", "o:OnDestroy"}));
}

TEST_F(LifecycleTest, LookupsInChildrenAndParents) {
  GameObject* root = runtime.CreateGameObject("root");
  GameObject* mid = runtime.CreateGameObject("mid", root->transform());
  GameObject* leaf = runtime.CreateGameObject("leaf", mid->transform());
  auto* onLeaf = leaf->AddComponent<Recorder>(&log, "leaf");
  auto* onRoot = root->AddComponent<Recorder>(&log, "root");

  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), onLeaf);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onRoot) << "self first";
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
  EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
  mid->SetActive(false);
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), onLeaf);
  // With mid inactive, leaf is inactive too, so the search passes over leaf's own recorder and
  // ends at root.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onRoot) << "inactive objects on the way are skipped";
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), onLeaf);
  // Just the one on root; the one on leaf needs the flag.
  EXPECT_EQ(runtime.FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(runtime.FindObjectsOfType<Recorder>(true).size(), 2u);
  // A path finds the leaf although it is inactive.
  EXPECT_EQ(runtime.Find("root/mid/leaf"), leaf);
  EXPECT_EQ(runtime.Find("leaf"), nullptr) << "a plain name finds active objects only";
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Searches during its own Awake, so the result shows what the runtime could find at that moment.
class Seeker : public Component {
 public:
  Recorder* found = nullptr;
  void Awake() override { found = gameObject()->runtime()->FindFirstObjectOfType<Recorder>(); }
};

TEST_F(LifecycleTest, AttachedRootsAreAllInPlaceBeforeAnyWakes) {
  GameObject* first = runtime.CreateDetached("first");
  auto* seeker = first->AddComponent<Seeker>();
  GameObject* second = runtime.CreateDetached("second");
  auto* target = second->AddComponent<Recorder>(&log, "t");
  EXPECT_TRUE(log.empty()) << "detached objects are inert";
  // The seeker's root comes first in the list. If roots were attached and woken one by one, its
  // search would run while the second was still detached and find nothing.
  runtime.AttachRoots({first, second});
  EXPECT_EQ(seeker->found, target);
  EXPECT_EQ(log, (Log{"t:Awake", "t:OnEnable"}));
}

}  // namespace
}  // namespace engine::testing
