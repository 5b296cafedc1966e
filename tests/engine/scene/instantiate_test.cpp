/*
 * Clones objects with Instantiate and checks what the copy shares with its original and what it
 * gets anew, then checks SendMessage. A clone is built from registered components, references that
 * point inside the copied subtree are turned to the matching parts of the copy, and those pointing
 * outside are left alone. Placement is settled before the clone's components wake. Originals may
 * be live objects or detached prefab templates, and the tests look back at them to see that they
 * stayed as they were.
 */
#include <gtest/gtest.h>

#include "engine/scene/instantiate.h"
#include "engine/scene/send_message.h"
#include "tests/engine/scene/scene_fixture.h"

namespace engine::testing {
namespace {

class InstantiateTest : public SceneTest {};

// Not registered: cannot be made again by name.
class Stranger : public Component {};

TEST_F(InstantiateTest, CloneOfATemplateIsLiveAndKeepsReferencesInsideItself) {
  GameObject* card = scenes().LoadPrefab("Card");
  ASSERT_NE(card, nullptr);
  GameObject* star = scenes().LoadPrefab("Star");
  GameObject* table = runtime.CreateGameObject("Table");

  // The template is detached, while the parent is live; the clone takes its liveness from where it
  // is put, not from what it was copied from.
  GameObject* clone = Instantiate(card, table->transform());
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->isLive());
  EXPECT_EQ(clone->parent(), table);
  EXPECT_EQ(clone->name, "Card");
  EXPECT_EQ(Probe::awakened, 1);  // the face is inactive, so only the card's probe woke

  ASSERT_EQ(clone->children().size(), 1u);
  GameObject* face = clone->children()[0];
  EXPECT_NE(face, card->children()[0]);
  EXPECT_FALSE(face->activeSelf());
  EXPECT_EQ(face->transform()->localPosition, glm::vec3(0, 1, 0));
  Probe* probe = clone->GetComponent<Probe>();
  Probe* faceProbe = face->GetComponent<Probe>();
  ASSERT_TRUE(probe && faceProbe);
  EXPECT_EQ(probe->label, "card");
  EXPECT_FALSE(faceProbe->enabled());
  // The references cross between card and face in both directions, so they can be right only if
  // they are set after both copies exist.
  EXPECT_EQ(probe->target.get(), face);
  EXPECT_EQ(probe->partner.get(), faceProbe);
  EXPECT_EQ(faceProbe->target.get(), clone);
  // Outside the cloned subtree: unchanged.
  EXPECT_EQ(probe->prefab.get(), star);

  // The template is untouched and still detached.
  EXPECT_FALSE(card->isLive());
  EXPECT_EQ(card->GetComponent<Probe>()->target.get(), card->children()[0]);
}

TEST_F(InstantiateTest, ReferencesToOutsideStayAndListsRemap) {
  GameObject* outside = runtime.CreateGameObject("Outside");
  GameObject* original = runtime.CreateGameObject("Original");
  GameObject* child = runtime.CreateGameObject("Child", original->transform());
  Probe* probe = original->AddComponent<Probe>();
  Marker* marker = child->AddComponent<Marker>();
  marker->value = 4;
  // A component that refers to itself is the smallest loop; the copy has to point to itself and
  // not back to this marker.
  marker->next = marker;
  // One element for each outcome: an object outside the subtree, one inside it, the cloned root
  // itself and null. Length and order have to survive, the null included.
  probe->items = {outside, child, original, nullptr};
  probe->anchor = child->transform();
  probe->numbers = {5, 6};

  GameObject* clone = Instantiate(original);
  ASSERT_NE(clone, nullptr);
  // Without a parent the clone becomes a root, added after those already there.
  EXPECT_EQ(runtime.roots().back(), clone);
  GameObject* childClone = clone->children()[0];
  Probe* copy = clone->GetComponent<Probe>();
  ASSERT_EQ(copy->items.size(), 4u);
  EXPECT_EQ(copy->items[0].get(), outside);
  EXPECT_EQ(copy->items[1].get(), childClone);
  EXPECT_EQ(copy->items[2].get(), clone);
  EXPECT_EQ(copy->items[3].get(), nullptr);
  EXPECT_EQ(copy->anchor.get(), childClone->transform());
  EXPECT_EQ(copy->numbers, (std::vector<int>{5, 6}));
  Marker* markerCopy = childClone->GetComponent<Marker>();
  EXPECT_EQ(markerCopy->value, 4);
  EXPECT_EQ(markerCopy->next.get(), markerCopy);
  // The original is left as it was.
  EXPECT_EQ(probe->items[1].get(), child);
}

TEST_F(InstantiateTest, PlacementUnderAParent) {
  GameObject* parent = runtime.CreateGameObject("Parent");
  parent->transform()->localPosition = {10, 0, 0};
  parent->transform()->localScale = {2, 2, 2};
  GameObject* original = runtime.CreateGameObject("Original");
  original->transform()->localPosition = {1, 2, 0};

  // With false the local values are kept and the parent acts on them: x is 10 + 2 * 1 = 12 and y
  // is 0 + 2 * 2 = 4.
  GameObject* local = Instantiate(original, parent->transform(), false);
  EXPECT_EQ(local->transform()->localPosition, glm::vec3(1, 2, 0));
  EXPECT_EQ(local->transform()->position(), glm::vec3(12, 4, 0));

  // With true the world placement is kept, so the local values have to make up for the parent: x
  // becomes (1 - 10) / 2 = -4.5 and the local scale 0.5.
  GameObject* world = Instantiate(original, parent->transform(), true);
  EXPECT_EQ(world->transform()->position(), glm::vec3(1, 2, 0));
  EXPECT_EQ(world->transform()->lossyScale(), glm::vec3(1, 1, 1));

  // The position given is in world space, but the local scale is carried over as it is, so this
  // clone appears twice as large in the world. The quaternion takes w first, which makes it the
  // identity.
  GameObject* placed = Instantiate(original, glm::vec3(0, 6, 0), glm::quat(1, 0, 0, 0), parent->transform());
  EXPECT_EQ(placed->transform()->position(), glm::vec3(0, 6, 0));
  EXPECT_EQ(placed->transform()->localScale, glm::vec3(1, 1, 1));
}

// Records where its object was when it woke.
class WhereAwake : public Component {
 public:
  // The starting value is one that no placement in the test produces, so it shows that Awake has
  // not run.
  glm::vec3 at{-1.0f};
  static void Fields(Schema&) {}
  void Awake() override { at = transform()->position(); }
};

TEST_F(InstantiateTest, CloneWakesAlreadyInPlace) {
  // Needed before Instantiate, which makes components again by their registered names and would
  // otherwise skip this one.
  runtime.registry().Register<WhereAwake>("WhereAwake");
  GameObject* parent = runtime.CreateGameObject("Parent");
  parent->transform()->localPosition = {5, 0, 0};
  GameObject* original = runtime.CreateDetached("Template");
  original->AddComponent<WhereAwake>();
  // Waking too early would show: before parenting the position would be (0, 0, 0), and under the
  // parent but not yet placed (5, 0, 0).
  GameObject* clone = Instantiate(original, glm::vec3(1, 1, 0), glm::quat(1, 0, 0, 0), parent->transform());
  EXPECT_EQ(clone->GetComponent<WhereAwake>()->at, glm::vec3(1, 1, 0));
  EXPECT_EQ(original->GetComponent<WhereAwake>()->at, glm::vec3(-1.0f));  // a template never wakes
}

TEST_F(InstantiateTest, UnregisteredComponentIsSkippedWithOneLogLine) {
  GameObject* original = runtime.CreateGameObject("Original");
  GameObject* child = runtime.CreateGameObject("Child", original->transform());
  // Added ahead of the Probe so that the test also shows that skipping one component does not stop
  // those after it.
  child->AddComponent<Stranger>();
  child->AddComponent<Probe>()->label = "kept";
  // Empties the log so that the count below covers Instantiate alone.
  platform.ClearLog();

  GameObject* clone = Instantiate(original);
  GameObject* childClone = clone->children()[0];
  EXPECT_EQ(childClone->GetComponent<Stranger>(), nullptr);
  ASSERT_NE(childClone->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(childClone->GetComponent<Probe>()->label, "kept");
  ASSERT_EQ(platform.logLines().size(), 1u);
  EXPECT_NE(platform.logLines()[0].find("\"Original/Child\""), std::string::npos) << platform.logLines()[0];
  EXPECT_NE(platform.logLines()[0].find("Stranger"), std::string::npos) << platform.logLines()[0];
}

TEST_F(InstantiateTest, NothingToCloneGivesNull) {
  EXPECT_EQ(Instantiate(nullptr), nullptr);
  GameObject* gone = runtime.CreateGameObject("Gone");
  // Taken while the object still lives, so the call below passes whatever a holder of an outdated
  // reference would pass.
  Ref<GameObject> ref = gone;
  runtime.DestroyImmediate(gone);
  EXPECT_EQ(Instantiate(ref.get()), nullptr);
}

TEST_F(InstantiateTest, SendMessageCallsTheNamedMethodOnEveryComponentThatHasIt) {
  GameObject* object = runtime.CreateGameObject("Tile");
  Probe* first = object->AddComponent<Probe>();
  // A component without Ping stands between two that have it, so the message has to carry on past
  // it.
  object->AddComponent<Marker>();
  Probe* second = object->AddComponent<Probe>();
  EXPECT_TRUE(SendMessage(object, "Ping"));
  EXPECT_EQ(first->pings, 1);
  EXPECT_EQ(second->pings, 1);
  EXPECT_FALSE(SendMessage(object, "Pong"));
  EXPECT_FALSE(SendMessage(runtime.CreateGameObject("Empty"), "Ping"));
  EXPECT_FALSE(SendMessage(nullptr, "Ping"));
  EXPECT_EQ(first->pings, 1);
}

}  // namespace
}  // namespace engine::testing
