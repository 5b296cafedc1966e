/*
 * Asks the physics world which collider lies under a point, and checks the answer against draw
 * order, recent changes and collider shape. Scenes are laid out in code through the shared
 * fixture, then queried by HitAt, which gives the name of the front collider's object or "(none)".
 * Many queries come straight after a change with no frame in between, because hits have to follow
 * the scene as it stands now. The table tests reuse one runtime and clear its scenes before
 * building the next case.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_group.h"
#include "tests/engine/physics/physics_scene.h"

namespace engine {
namespace {

// The helpers are public because the case lambdas call them through a HitTest reference, from
// outside the class.
class HitTest : public PhysicsScene {
 public:
  // Gives the object a place in the draw order without drawing anything. Boxes without it have no
  // renderer of their own.
  OrderOnlyRenderer* Draw(GameObject* object, int sortingOrder) {
    auto* renderer = object->AddComponent<OrderOnlyRenderer>();
    renderer->sortingOrder = sortingOrder;
    return renderer;
  }
  // Makes an empty parent with a sorting group; the boxes to be sorted together are then created
  // under it.
  GameObject* Group(const std::string& name, int sortingOrder, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* object = Object(name, position);
    object->AddComponent<SortingGroup>()->sortingOrder = sortingOrder;
    return object;
  }
};

// Two unit boxes "A" and "B" overlap at the origin; each case arranges them and names the one in front.
struct OrderCase {
  const char* rule;
  // Runs on an emptied runtime. The order of the calls matters, since later objects win when
  // nothing else decides.
  std::function<void(HitTest&)> build;
  const char* front;
};

TEST_F(HitTest, FrontMostOfOverlappingCollidersFollowsTheDrawOrder) {
  const std::vector<OrderCase> cases = {
      {"later in the hierarchy",
       [](HitTest& t) {
         t.Box("A");
         t.Box("B");
       },
       "B"},
      {"a child after its parent", [](HitTest& t) { t.Box("A", {}, t.Box("B")); }, "A"},
      {"nearer the camera (smaller z)",
       [](HitTest& t) {
         // A is created first and would lose on hierarchy, so its smaller z must be what puts it
         // in front.
         t.Box("A", {0, 0, -1});
         t.Box("B", {0, 0, 0});
       },
       "A"},
      {"higher sorting order beats hierarchy",
       [](HitTest& t) {
         t.Draw(t.Box("A"), 2);
         t.Draw(t.Box("B"), 1);
       },
       "A"},
      {"sorting order beats depth",
       [](HitTest& t) {
         // Depth and hierarchy both favour B here; order 1 against 0 still wins for A.
         t.Draw(t.Box("A", {0, 0, 5}), 1);
         t.Draw(t.Box("B", {0, 0, -5}), 0);
       },
       "A"},
      {"collider takes the order of the renderer above it",
       [](HitTest& t) {
         // Box A has no renderer, so it is ranked with the parent's 3, which beats B's 1.
         GameObject* parent = t.Object("Parent");
         t.Draw(parent, 3);
         t.Box("A", {}, parent);
         t.Draw(t.Box("B"), 1);
       },
       "A"},
      {"group order beats the members' orders",
       [](HitTest& t) {
         // Groups are compared first, 1 against 0, so the members' 0 and 10 are not weighed
         // against each other.
         t.Draw(t.Box("A", {}, t.Group("G1", 1)), 0);
         t.Draw(t.Box("B", {}, t.Group("G2", 0)), 10);
       },
       "A"},
      {"groups of equal order do not interleave",
       [](HitTest& t) {
         // The groups tie on order and depth, so the later group wins as a whole. A's 5 counts
         // inside G1 and cannot lift it over B.
         t.Draw(t.Box("A", {}, t.Group("G1", 0)), 5);
         t.Draw(t.Box("B", {}, t.Group("G2", 0)), 0);
       },
       "B"},
      {"group depth is the group object's z",
       [](HitTest& t) {
         // By their own z, B at -3 would be nearer than A at 3. The groups' z of -1 and 0 decide
         // instead, in favour of A.
         t.Box("A", {0, 0, 3}, t.Group("G1", 0, {0, 0, -1}));
         t.Box("B", {0, 0, -3}, t.Group("G2", 0, {0, 0, 0}));
       },
       "A"},
      {"inside a group, the members' own orders",
       [](HitTest& t) {
         GameObject* group = t.Group("G", 0);
         t.Draw(t.Box("A", {}, group), 1);
         t.Draw(t.Box("B", {}, group), 0);
       },
       "A"},
      {"an ungrouped renderer against a group, by their orders",
       [](HitTest& t) {
         // A's 2 is set against the group's 1; B's 9 has no say outside its group.
         t.Draw(t.Box("A"), 2);
         t.Draw(t.Box("B", {}, t.Group("G", 1)), 9);
       },
       "A"},
      {"a disabled sorting group groups nothing",
       [](HitTest& t) {
         // With the group disabled its order of 5 drops out, both boxes rank alike, and the later
         // one wins.
         GameObject* group = t.Group("G", 5);
         group->GetComponent<SortingGroup>()->SetEnabled(false);
         t.Box("A", {}, group);
         t.Box("B");
       },
       "B"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // Boxes left from the previous case would lie under the same point and spoil the count of two
    // below.
    runtime.DestroyLoadedScenes();
    c.build(*this);
    EXPECT_EQ(HitAt({0.1f, 0.1f}), c.front);
    // The list runs from front to back, so its first entry must agree with the single-hit query.
    const std::vector<Collider2D*> all = runtime.physics().OverlapPointAll({0.1f, 0.1f});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject()->name, c.front);
    EXPECT_NE(all[1]->gameObject()->name, c.front);
  }
}

TEST_F(HitTest, TwoCollidersOnOneObjectGoByAttachOrder) {
  GameObject* object = Box("Card");
  // Both colliders share one object and therefore order, depth and hierarchy place. The component
  // added later counts as in front.
  auto* second = object->AddComponent<CircleCollider2D>();
  EXPECT_EQ(runtime.physics().OverlapPoint({0.0f, 0.0f}), second);
}

TEST_F(HitTest, AnObjectMovedThisFrameIsHitAtItsNewPlace) {
  GameObject* tile = Box("Tile");
  GameObject* holder = Object("Holder");
  Box("Held", {}, holder);
  // A frame first lets the colliders settle at their old places, so the moves below have to
  // replace existing shapes.
  runtime.Frame(1.0f / 30);
  ASSERT_EQ(HitAt({0.0f, 0.0f}), "Held");

  tile->transform()->SetPosition({5.0f, 0.0f, 0.0f});
  // Only the parent moves; the collider on the child must follow.
  holder->transform()->SetPosition({-5.0f, 0.0f, 0.0f});
  EXPECT_EQ(HitAt({5.0f, 0.0f}), "Tile");
  EXPECT_EQ(HitAt({-5.0f, 0.0f}), "Held");
  EXPECT_EQ(HitAt({0.0f, 0.0f}), "(none)");

  // Scale and rotation changes rebuild the shape at once too.
  tile->transform()->localScale = {4.0f, 1.0f, 1.0f};
  // Four units wide around x = 5, the tile reaches from 3 to 7, so 6.9 is just inside.
  EXPECT_EQ(HitAt({6.9f, 0.0f}), "Tile");
  tile->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // After the quarter turn the long side is vertical: x runs from 4.5 to 5.5 and y from -2 to 2.
  // So 6.9 is out and a height of 1.9 is in.
  EXPECT_EQ(HitAt({6.9f, 0.0f}), "(none)");
  EXPECT_EQ(HitAt({5.0f, 1.9f}), "Tile");
}

TEST_F(HitTest, CollidersOutOfPlayAreNeverHit) {
  struct Case {
    const char* what;
    // Called with false and later with true on the same objects, so a case has to undo exactly
    // what it did.
    std::function<void(GameObject* parent, GameObject* child, bool on)> toggle;
  };
  const std::vector<Case> cases = {
      {"collider disabled",
       [](GameObject*, GameObject* child, bool on) { child->GetComponent<Collider2D>()->SetEnabled(on); }},
      {"object inactive", [](GameObject*, GameObject* child, bool on) { child->SetActive(on); }},
      {"parent inactive", [](GameObject* parent, GameObject*, bool on) { parent->SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime.DestroyLoadedScenes();
    GameObject* parent = Object("Parent");
    GameObject* child = Box("Button", {}, parent);
    c.toggle(parent, child, false);
    runtime.Frame(1.0f / 30);
    EXPECT_EQ(HitAt({0.0f, 0.0f}), "(none)");
    // The collider's own point test must agree with the world query in both states.
    EXPECT_FALSE(child->GetComponent<Collider2D>()->OverlapPoint({0.0f, 0.0f}));
    // No frame follows the switch back on: the collider must be hit at once.
    c.toggle(parent, child, true);
    EXPECT_EQ(HitAt({0.0f, 0.0f}), "Button");
    EXPECT_TRUE(child->GetComponent<Collider2D>()->OverlapPoint({0.0f, 0.0f}));
  }
}

TEST_F(HitTest, ADestroyedColliderIsGoneAtOnce) {
  Box("Behind");
  GameObject* front = Box("Front");
  runtime.DestroyImmediate(front);
  EXPECT_EQ(HitAt({0.0f, 0.0f}), "Behind");
  // Unlike the immediate call above, this one is given a frame before the result is checked.
  runtime.Destroy(runtime.Find("Behind"));
  runtime.Frame(1.0f / 30);
  EXPECT_EQ(HitAt({0.0f, 0.0f}), "(none)");
}

TEST_F(HitTest, ReplacingTheScenesKeepsOnlyTheKeptColliders) {
  Box("Scene tile");
  GameObject* kept = Box("Kept", {3.0f, 0.0f, 0.0f});
  // Marks the object to survive the clearing of the scenes, and its collider has to stay in the
  // physics world with it.
  kept->SetKeepAcrossLoads(true);
  runtime.DestroyLoadedScenes();
  runtime.Frame(1.0f / 30);
  EXPECT_EQ(HitAt({0.0f, 0.0f}), "(none)");
  EXPECT_EQ(HitAt({3.0f, 0.0f}), "Kept");
}

struct ShapeCase {
  const char* shape;
  std::function<GameObject*(PhysicsScene&)> build;
  std::vector<glm::vec2> inside;
  std::vector<glm::vec2> outside;
  // World-space corners of the expected bounds, compared with a tolerance of 0.001.
  glm::vec2 boundsMin, boundsMax;
};

class ShapeTest : public PhysicsScene {};

TEST_F(ShapeTest, ShapesFollowTheWorldTransform) {
  // The makers return lambdas that capture by value, because they run long after the maker's
  // parameters are gone. The offset is in local space, so scale, mirroring and rotation apply to
  // it too.
  auto box = [](glm::vec2 size, glm::vec3 scale, float degrees, glm::vec2 offset = {}) {
    return [=](PhysicsScene& s) {
      GameObject* o = s.runtime.CreateGameObject("Shape");
      auto* c = o->AddComponent<BoxCollider2D>();
      c->size = size;
      c->offset = offset;
      o->transform()->localScale = scale;
      o->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
      return o;
    };
  };
  auto polygon = [](std::vector<glm::vec2> points, glm::vec3 scale) {
    return [=](PhysicsScene& s) {
      GameObject* o = s.runtime.CreateGameObject("Shape");
      o->AddComponent<PolygonCollider2D>()->points = points;
      o->transform()->localScale = scale;
      return o;
    };
  };
  // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 at scale
  // 1x3 becomes 1.5 in every direction. With scale 2, an offset of 0.5 moves the centre to x = 1,
  // so the circle spans 0 to 2.
  auto circle = [](float radius, glm::vec3 scale, glm::vec2 offset) {
    return [=](PhysicsScene& s) {
      GameObject* o = s.runtime.CreateGameObject("Shape");
      auto* c = o->AddComponent<CircleCollider2D>();
      c->radius = radius;
      c->offset = offset;
      o->transform()->localScale = scale;
      return o;
    };
  };
  // The slanted side is x + y = 2, so (1.1, 1.1) lies outside the triangle although it is within
  // the bounds.
  const std::vector<glm::vec2> triangle{{0, 0}, {2, 0}, {0, 2}};
  // For the thin box at 45 degrees, the half sizes 1 and 0.1 give bounds of (1 + 0.1) x 0.7071 =
  // 0.7778. The point (0, 0.3) is within those bounds but 0.21 from the long axis, so it misses.
  const std::vector<ShapeCase> cases = {
      {"box scaled 2x1",
       box({1, 1}, {2, 1, 1}, 0),
       {{0.9f, 0}, {0, 0.4f}},
       {{1.1f, 0}, {0, 0.6f}},
       {-1, -0.5f},
       {1, 0.5f}},
      {"thin box turned 45 degrees",
       box({2, 0.2f}, {1, 1, 1}, 45),
       {{0.6f, 0.6f}, {-0.6f, -0.6f}},
       {{0.9f, 0}, {0, 0.3f}},
       {-0.7778f, -0.7778f},
       {0.7778f, 0.7778f}},
      {"box mirrored in x, offset mirrors too",
       box({1, 1}, {-1, 1, 1}, 0, {1, 0}),
       {{-1, 0}},
       {{1, 0}},
       {-1.5f, -0.5f},
       {-0.5f, 0.5f}},
      {"box mirrored and stretched under a turned parent",
       [](PhysicsScene& s) {
         GameObject* parent = s.runtime.CreateGameObject("Parent");
         parent->transform()->SetLocalEulerAngles({0, 0, 90});
         GameObject* o = s.runtime.CreateGameObject("Shape", parent->transform());
         o->AddComponent<BoxCollider2D>()->offset = {1, 0};
         // Scale -2 takes the offset to local x = -2 with a half width of 1, so -3 to -1. The
         // parent's quarter turn maps that onto y, which puts the box around (0, -2). A hit at (0,
         // 2) would mean the mirroring was lost.
         o->transform()->localScale = {-2, 1, 1};
         return o;
       },
       {{0, -2.9f}, {0.4f, -2}},
       {{0.6f, -2}, {0, 2}},
       {-0.5f, -3},
       {0.5f, -1}},
      {"box under a scaled parent",
       [](PhysicsScene& s) {
         GameObject* parent = s.runtime.CreateGameObject("Parent");
         parent->transform()->localScale = {3, 3, 1};
         GameObject* o = s.runtime.CreateGameObject("Shape", parent->transform());
         o->AddComponent<BoxCollider2D>();
         // The parent's scale acts on the position as well: the centre lands at x = 3 and the half
         // size is 1.5, so the box spans 1.5 to 4.5.
         o->transform()->localPosition = {1, 0, 0};
         return o;
       },
       {{4.4f, 0}},
       {{4.6f, 0}},
       {1.5f, -1.5f},
       {4.5f, 1.5f}},
      {"circle scaled 2 with offset",
       circle(0.5f, {2, 2, 1}, {0.5f, 0}),
       {{1.9f, 0}, {1, 0.9f}},
       {{2.1f, 0}, {0, 0.9f}},
       {0, -1},
       {2, 1}},
      {"circle takes the larger scale",
       circle(0.5f, {1, 3, 1}, {}),
       {{0, 1.4f}, {1.4f, 0}},
       {{0, 1.6f}},
       {-1.5f, -1.5f},
       {1.5f, 1.5f}},
      {"triangle",
       polygon(triangle, {1, 1, 1}),
       {{0.5f, 0.5f}},
       {{1.1f, 1.1f}, {-0.1f, 0.5f}},
       {0, 0},
       {2, 2}},
      {"triangle wound clockwise",
       polygon({{0, 0}, {0, 2}, {2, 0}}, {1, 1, 1}),
       {{0.5f, 0.5f}},
       {{1.1f, 1.1f}},
       {0, 0},
       {2, 2}},
      {"triangle mirrored", polygon(triangle, {-1, 1, 1}), {{-0.5f, 0.5f}}, {{0.5f, 0.5f}}, {-2, 0}, {0, 2}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.shape);
    runtime.DestroyLoadedScenes();
    GameObject* object = c.build(*this);
    for (const glm::vec2& p : c.inside) EXPECT_EQ(HitAt(p), "Shape") << p.x << ", " << p.y;
    for (const glm::vec2& p : c.outside) EXPECT_EQ(HitAt(p), "(none)") << p.x << ", " << p.y;
    const Bounds bounds = object->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(bounds.min().x, c.boundsMin.x, 1e-3f);
    EXPECT_NEAR(bounds.min().y, c.boundsMin.y, 1e-3f);
    EXPECT_NEAR(bounds.max().x, c.boundsMax.x, 1e-3f);
    EXPECT_NEAR(bounds.max().y, c.boundsMax.y, 1e-3f);
  }
}

TEST_F(ShapeTest, AShapeScaledToNothingIsNotHitAndComesBack) {
  GameObject* tile = Box("Tile");
  // Flat in one axis, flat in the other, and not zero but far too small for a shape.
  const std::vector<glm::vec3> nothing = {{0, 1, 1}, {1, 0, 1}, {1e-5f, 1e-5f, 1}};
  for (const glm::vec3& scale : nothing) {
    tile->transform()->localScale = scale;
    runtime.Frame(1.0f / 30);
    EXPECT_EQ(HitAt({0.0f, 0.0f}), "(none)");
  }
  tile->transform()->localScale = {1, 1, 1};
  EXPECT_EQ(HitAt({0.0f, 0.0f}), "Tile");
  // Shrinking to nothing is an ordinary state, so it is not reported, unlike a bad outline.
  EXPECT_TRUE(platform.logLines().empty());
}

TEST_F(ShapeTest, ARefusedPolygonLogsOnceNamingTheObjectAndStaysHarmless) {
  GameObject* board = Object("Board");
  GameObject* piece = Object("Piece", {}, board);
  auto* polygon = piece->AddComponent<PolygonCollider2D>();
  polygon->points = {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}};  // dented: not convex
  // Several frames in a row, to show that the message is not repeated with each of them.
  for (int i = 0; i < 5; ++i) runtime.Frame(1.0f / 30);
  // This point lies inside the dented outline, so a miss means that the shape was refused, not
  // that the query went astray.
  EXPECT_EQ(HitAt({1.0f, 1.0f}), "(none)");
  ASSERT_EQ(platform.logLines().size(), 1u);
  // The message gives the path from the root, which tells apart objects of the same name.
  EXPECT_NE(platform.logLines()[0].find("Board/Piece"), std::string::npos) << platform.logLines()[0];
  EXPECT_NE(platform.logLines()[0].find("not convex"), std::string::npos) << platform.logLines()[0];

  // A different bad outline is news again; a good one gives the shape back.
  polygon->points = {{0, 0}, {1, 1}};
  runtime.Frame(1.0f / 30);
  EXPECT_EQ(platform.logLines().size(), 2u);
  polygon->points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // The corrected outline works for the very next query, with no frame between.
  EXPECT_EQ(HitAt({1.0f, 1.0f}), "Piece");
  EXPECT_EQ(platform.logLines().size(), 2u);
}

TEST_F(HitTest, ANotSimulatedBodyIsStillTouchable) {
  GameObject* tile = Box("Tile", {0, 2, 0});
  tile->AddComponent<Rigidbody2D>()->simulated = false;
  // One second in all, in which a simulated body would have dropped almost 5 units.
  for (int i = 0; i < 30; ++i) runtime.Frame(1.0f / 30);
  EXPECT_FLOAT_EQ(tile->transform()->position().y, 2.0f);
  EXPECT_EQ(HitAt({0.0f, 2.0f}), "Tile");
}

}  // namespace
}  // namespace engine
