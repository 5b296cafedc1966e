/*
 * Runs the Box2D world for the registered colliders and rigid bodies and answers point queries.
 * Steps and queries first bring Box2D up to date with the scene's transforms, bodies before
 * colliders. A step then prepares the bodies, simulates, and lets them finish from parent to
 * child. The registration lists hold plain pointers, so components must remove themselves before
 * they die.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/draw_order.h"

namespace engine {
namespace {

// The world query reports fixtures whose bounding boxes overlap, so each candidate still needs the
// exact point test. Returning true continues the search, which collects overlapping colliders
// instead of stopping at one.
class PointQuery : public b2QueryCallback {
 public:
  explicit PointQuery(const b2Vec2& point) : point_(point) {}

  bool ReportFixture(b2Fixture* fixture) override {
    if (fixture->TestPoint(point_))
      hits.push_back(reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer));
    return true;
  }

  std::vector<Collider2D*> hits;

 private:
  b2Vec2 point_;
};

// Counts parents, so a root has depth 0 and its grandchild 2.
int Depth(const GameObject* object) {
  int depth = 0;
  for (; object->parent(); object = object->parent()) ++depth;
  return depth;
}

int IndexOnObject(const Collider2D* collider) {
  const auto& components = collider->gameObject()->components();
  return static_cast<int>(std::find(components.begin(), components.end(), collider) - components.begin());
}

}  // namespace

Physics2D::Physics2D(Runtime&) : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {}

Physics2D::~Physics2D() = default;

glm::vec2 Physics2D::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(const glm::vec2& gravity) { world_->SetGravity(b2Vec2(gravity.x, gravity.y)); }

void Physics2D::Add(Collider2D* collider) { colliders_.push_back(collider); }

void Physics2D::Remove(Collider2D* collider) { std::erase(colliders_, collider); }

void Physics2D::Add(Rigidbody2D* body) { bodies_.push_back(body); }

// Call while the Box2D body still exists, because releasing a shape destroys its fixture through
// that body. The body leaves the list first, so a later sync cannot find it again.
void Physics2D::Remove(Rigidbody2D* body) {
  std::erase(bodies_, body);
  for (Collider2D* collider : colliders_)
    if (collider->attachedRigidbody() == body) collider->ReleaseShape();
}

Rigidbody2D* Physics2D::BodyAbove(const GameObject& object) const {
  // Most scenes have no bodies at all, and few have many: a walk over them beats asking every
  // object on the way up for its components.
  if (bodies_.empty()) return nullptr;
  // Walking objects in the outer loop makes the nearest body win: with bodies on a root and its
  // arm, a collider below the arm joins the arm's.
  for (const GameObject* o = &object; o; o = o->parent())
    for (Rigidbody2D* body : bodies_)
      if (body->gameObject() == o) return body;
  return nullptr;
}

void Physics2D::SyncTransforms() {
  // Bodies first, so that the colliders see which bodies exist and where they are.
  for (Rigidbody2D* body : bodies_) body->SyncWithTransform();
  for (Collider2D* collider : colliders_) collider->SyncWithTransform();
}

void Physics2D::Step(float fixedDeltaTime) {
  SyncTransforms();
  for (Rigidbody2D* body : bodies_) body->PrepareStep(fixedDeltaTime);
  // Eight velocity and three position iterations: more would stiffen contacts at a higher cost.
  world_->Step(fixedDeltaTime, 8, 3);
  // Parents first, so that a body below another moving body ends where Box2D put it.
  std::vector<Rigidbody2D*> order = bodies_;
  // Sorts a copy, leaving registration order alone; bodies at equal depth keep that order.
  std::stable_sort(order.begin(), order.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
    return Depth(a->gameObject()) < Depth(b->gameObject());
  });
  for (Rigidbody2D* body : order) body->FinishStep();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const glm::vec2& worldPoint) {
  SyncTransforms();
  const b2Vec2 point(worldPoint.x, worldPoint.y);
  PointQuery query(point);
  b2AABB box;
  // The tiny margin merely widens the candidate search; the exact test still uses the point
  // itself.
  box.lowerBound = point - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = point + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&query, box);

  // Sort keys are computed once per hit, not again in each comparison.
  struct Hit {
    Collider2D* collider;
    DrawOrderKey key;
    std::vector<int> hierarchy;
    int index;
  };
  std::vector<Hit> hits;
  hits.reserve(query.hits.size());
  for (Collider2D* c : query.hits)
    hits.push_back(
        {c, DrawOrderKey::ForObject(*c->gameObject()), HierarchyPath(*c->gameObject()), IndexOnObject(c)});
  // Descending on all three keys. If draw order and hierarchy tie, the later component leads: of
  // colliders at indices 1 and 3 on one object, 3 comes first.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (const int order = CompareDrawOrder(a.key, b.key)) return order > 0;
    if (a.hierarchy != b.hierarchy) return a.hierarchy > b.hierarchy;
    return a.index > b.index;
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (const Hit& hit : hits) out.push_back(hit.collider);
  return out;
}

// Takes the first of the sorted hits, so it agrees with OverlapPointAll; null when nothing is hit.
Collider2D* Physics2D::OverlapPoint(const glm::vec2& worldPoint) {
  const std::vector<Collider2D*> hits = OverlapPointAll(worldPoint);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
