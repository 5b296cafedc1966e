/*
 * Builds draw-order keys by walking parent links up to the root, and compares two keys level by
 * level. Each key is a snapshot: orders, depths and sibling indices are copied when it is built,
 * so a later change to the hierarchy needs new keys.
 */
#include "engine/render/draw_order.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"

namespace engine {

std::vector<int> HierarchyPath(const GameObject& object) {
  std::vector<int> path;
  for (const GameObject* o = &object; o; o = o->parent()) path.push_back(o->transform()->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

DrawOrderKey DrawOrderKey::Build(const GameObject& drawn, int sortingOrder) {
  DrawOrderKey key;
  for (const GameObject* o = &drawn; o; o = o->parent()) {
    const SortingGroup* group = o->GetComponent<SortingGroup>();
    // A disabled group adds no level, so its members compete directly in the next enabled group
    // above.
    if (group && group->enabled())
      key.levels_.push_back({o, group->sortingOrder, o->transform()->position().z, HierarchyPath(*o)});
  }
  std::reverse(key.levels_.begin(), key.levels_.end());
  // Added even when the drawn object carries a group itself: its key then ends with that object
  // twice, first with the group's order, then with its own.
  key.levels_.push_back({&drawn, sortingOrder, drawn.transform()->position().z, HierarchyPath(drawn)});
  return key;
}

DrawOrderKey DrawOrderKey::ForRenderer(const Renderer& renderer) {
  return Build(*renderer.gameObject(), renderer.sortingOrder);
}

DrawOrderKey DrawOrderKey::ForObject(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Renderer* renderer = o->GetComponent<Renderer>()) return ForRenderer(*renderer);
  return Build(object, 0);
}

int CompareDrawOrder(const DrawOrderKey& a, const DrawOrderKey& b) {
  const std::size_t shared = std::min(a.levels_.size(), b.levels_.size());
  for (std::size_t i = 0; i < shared; ++i) {
    const DrawOrderKey::Level& x = a.levels_[i];
    const DrawOrderKey::Level& y = b.levels_[i];
    // Same unit on both sides, so the decision lies deeper. The first differing level settles it:
    // groups at 5 and 3 return 1, whatever their members' orders.
    if (x.object == y.object) continue;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder ? -1 : 1;
    if (x.depth != y.depth) return x.depth > y.depth ? -1 : 1;
    // A path that is a prefix sorts first, so parent {0} precedes child {0, 2}.
    if (x.hierarchy != y.hierarchy) return x.hierarchy < y.hierarchy ? -1 : 1;
    return 0;
  }
  if (a.levels_.size() == b.levels_.size()) return 0;
  return a.levels_.size() < b.levels_.size() ? -1 : 1;
}

}  // namespace engine
