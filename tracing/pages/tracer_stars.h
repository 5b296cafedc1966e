#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace penny {

class LetterTracerSection;
class LetterTracerStar;

// Where one star of a glyph goes: its section's place in the sorted list, its world position and
// the curve index at which the handle stands on it (0 for a dot).
struct TracerStarPlace {
  int sectionIndex = 0;
  glm::vec3 position{0.0f};
  int curveIndex = 0;
};

// The sections of a glyph in stroke order (Index ascending, stable). A section counts when it and
// its parents up to the glyph are active, so a glyph kept as an inactive template still has them.
std::vector<engine::Ref<LetterTracerSection>> SortedSections(const engine::GameObject& glyph);

// A dot's star at its position × scale; a path's at each control point (scaled in the path's
// frame), indexed k × Resolution; a stroke without a path gets none.
std::vector<TracerStarPlace> StarPlaces(const std::vector<engine::Ref<LetterTracerSection>>& sections,
                                        float scale);

// A clone of the template at `position` under `parent`, named "CreateStar", at local scale 0.5.
LetterTracerStar* CreateTracerStar(const LetterTracerStar& prefab, engine::Transform& parent,
                                   const TracerStarPlace& place);

// The stars under `parent`, by SectionIndex then Index, both ascending, stable.
std::vector<engine::Ref<LetterTracerStar>> SortedStars(const engine::Transform& parent);

// Pops every star the handle has reached (and a star left just behind it) and readies the next
// target. Returns how many stars popped, one pop sound each.
int CheckStars(const std::vector<engine::Ref<LetterTracerStar>>& stars, int sectionIndex, int curvePosition,
               bool onDot, const engine::AnimationCurve& curveScale);

}  // namespace penny
