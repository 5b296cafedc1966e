/*
 * Finds a glyph's sections, works out where its stars go, and pops them as the handle passes.
 * SortedSections fixes the order, StarPlaces tags each place with its section's position in that
 * list, and CreateTracerStar copies the tags onto the clones. SortedStars puts the clones back
 * into tracing order, which lets CheckStars treat list neighbours as neighbours along the trace.
 * Nothing is kept here between calls; progress lives in the stars' own popped state.
 */
#include "tracing/pages/tracer_stars.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"
#include "records/letter_tracer_letter.h"
#include "tracing/pages/letter_tracer_star.h"
#include "tracing/path/simple_bezier_curve.h"

namespace penny {
namespace {

constexpr float kCreatedStarScale = 0.5f;

// The walk stops before `root`, so the root's own flag is not read.
bool ActiveUpTo(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::GameObject* o = &object; o && o != &root; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

}  // namespace

std::vector<engine::Ref<LetterTracerSection>> SortedSections(const engine::GameObject& glyph) {
  std::vector<LetterTracerSection*> found = glyph.GetComponentsInChildren<LetterTracerSection>(true);
  std::erase_if(found, [&](const LetterTracerSection* s) { return !ActiveUpTo(*s->gameObject(), glyph); });
  std::stable_sort(
      found.begin(), found.end(),
      [](const LetterTracerSection* a, const LetterTracerSection* b) { return a->Index < b->Index; });
  return {found.begin(), found.end()};
}

std::vector<TracerStarPlace> StarPlaces(const std::vector<engine::Ref<LetterTracerSection>>& sections,
                                        float scale) {
  std::vector<TracerStarPlace> places;
  // A skipped section still uses up its number, so sectionIndex stays a position in `sections`.
  for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
    const LetterTracerSection* section = sections[s];
    if (!section) continue;
    if (section->isDot) {
      places.push_back({s, section->transform()->position() * scale, 0});
      continue;
    }
    const auto* curve = section->GetComponent<SimpleBezierCurve>();
    if (!curve) continue;
    // The curve holds Resolution points for each stretch between control points, so with a
    // Resolution of 10 control point 2 is curve point 20.
    for (int k = 0; k < static_cast<int>(curve->ControlPoints.size()); ++k)
      places.push_back({s, curve->GetControlPointWorldPosition(k, glm::vec3(scale)), k * curve->Resolution});
  }
  return places;
}

LetterTracerStar* CreateTracerStar(const LetterTracerStar& prefab, engine::Transform& parent,
                                   const TracerStarPlace& place) {
  engine::GameObject* clone =
      engine::Instantiate(prefab.gameObject(), place.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &parent);
  if (!clone) return nullptr;
  clone->name = "CreateStar";
  // The template is usually kept hidden; its stars are not.
  clone->SetActive(true);
  clone->transform()->localScale = glm::vec3(kCreatedStarScale);
  // The result is null when the clone carries no star component, so callers must test it.
  auto* star = clone->GetComponent<LetterTracerStar>();
  if (star) {
    star->Index = place.curveIndex;
    star->SectionIndex = place.sectionIndex;
  }
  return star;
}

std::vector<engine::Ref<LetterTracerStar>> SortedStars(const engine::Transform& parent) {
  std::vector<LetterTracerStar*> found;
  for (int i = 0; i < parent.childCount(); ++i) {
    auto part = parent.GetChild(i)->gameObject()->GetComponentsInChildren<LetterTracerStar>(true);
    found.insert(found.end(), part.begin(), part.end());
  }
  // Stars with equal numbers keep the order of the parent's children.
  std::stable_sort(found.begin(), found.end(), [](const LetterTracerStar* a, const LetterTracerStar* b) {
    if (a->SectionIndex != b->SectionIndex) return a->SectionIndex < b->SectionIndex;
    return a->Index < b->Index;
  });
  return {found.begin(), found.end()};
}

int CheckStars(const std::vector<engine::Ref<LetterTracerStar>>& stars, int sectionIndex, int curvePosition,
               bool onDot, const engine::AnimationCurve& curveScale) {
  int pops = 0;
  const int count = static_cast<int>(stars.size());
  for (int j = 0; j < count; ++j) {
    LetterTracerStar* star = stars[j];
    // On a dot there is no curve position to compare, so the section alone decides.
    if (!star || star->SectionIndex != sectionIndex || (!onDot && star->Index != curvePosition)) continue;
    // The handle may stand on the same point for several calls; the popped test keeps a star from
    // being counted twice.
    if (!star->isPopped()) {
      star->Pop(curveScale);
      ++pops;
    }
    // A star skipped on the way is collected with the next one.
    LetterTracerStar* previous = j > 0 ? stars[j - 1].get() : nullptr;
    // The neighbour may be the last star of the section before. If the star at 10 was missed,
    // reaching 20 pops both and adds 2 to the count.
    if (previous && !previous->isPopped()) {
      previous->Pop(curveScale);
      ++pops;
    }
    if (j + 1 < count && stars[j + 1]) stars[j + 1]->Prepare();
  }
  return pops;
}

}  // namespace penny
