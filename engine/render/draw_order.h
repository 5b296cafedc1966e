#pragma once

#include <vector>

namespace engine {

class GameObject;
class Renderer;

// The draw order, back to front, shared by the renderer and the touch hit test (the front-most
// collider at a point is the one drawn last).
//
// Things are drawn in units. A renderer inside a SortingGroup (on its own object or on a parent)
// belongs to that group's unit, and the whole group is drawn as one block, so nothing outside it
// comes between its members; groups nest. A renderer outside any group is a unit of its own.
// Two units side by side are ordered by:
//   1. sorting order: the group's, or the renderer's own; lower first;
//   2. depth: the world z of the group's or the renderer's object; the camera sits at z = -10
//      looking along +z, so a larger z is farther away and is drawn first;
//   3. hierarchy order: roots in load order, parents before their children, siblings in child
//      order; earlier first.
// Inside a group its members (renderers and nested groups) are ordered by the same three rules.
class DrawOrderKey {
 public:
  static DrawOrderKey ForRenderer(const Renderer& renderer);
  // The key of what `object` shows: the Renderer on it or, failing that, the nearest one above
  // it; with none at all, the object itself at sorting order 0.
  static DrawOrderKey ForObject(const GameObject& object);

  // Negative when `a` is drawn before (behind) `b`, positive when after, 0 for the same unit.
  friend int CompareDrawOrder(const DrawOrderKey& a, const DrawOrderKey& b);
  friend bool operator<(const DrawOrderKey& a, const DrawOrderKey& b) { return CompareDrawOrder(a, b) < 0; }

 private:
  struct Level {
    const GameObject* object;  // the group's or the drawn object: the same object is the same unit
    int sortingOrder;
    float depth;
    std::vector<int> hierarchy;
  };

  static DrawOrderKey Build(const GameObject& drawn, int sortingOrder);

  std::vector<Level> levels_;  // outermost group first, the drawn object last
};

// Sibling indices from the root down: compared lexicographically they give the hierarchy order.
std::vector<int> HierarchyPath(const GameObject& object);

}  // namespace engine
