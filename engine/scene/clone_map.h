#pragma once

#include <unordered_map>

#include "engine/core/object.h"

namespace engine {

// Original object or component → its counterpart in a clone, for remapping references that
// point inside the cloned subtree.
class CloneMap {
 public:
  void Add(const Object* original, Object* clone) { map_[original] = clone; }
  // The counterpart, or null when `original` lies outside the cloned subtree.
  Object* Find(const Object* original) const {
    const auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
