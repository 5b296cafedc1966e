/*
 * Copies an object tree in two passes and puts the copy into the world. CopyTree first creates the
 * objects and components and records pairs of original and clone in a CloneMap; CloneDetached then
 * copies the schema fields with the complete map at hand. Both Instantiate overloads build on
 * CloneDetached, set the local placement and attach last. As the copy joins its parent only once
 * the tree is finished, an object can be cloned beneath itself without the walk meeting its own
 * copy.
 */
#include "engine/scene/instantiate.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/component_registry.h"

namespace engine {
namespace {

// Work item for the second pass: `type` lists the fields to copy from `original` to `clone`.
struct ComponentCopy {
  const ComponentType* type;
  const Component* original;
  Component* clone;
};

GameObject* CopyTree(GameObject* original, CloneMap& map, std::vector<ComponentCopy>& copies) {
  Runtime& runtime = *original->runtime();
  const ComponentRegistry& registry = runtime.registry();
  GameObject* clone = runtime.CreateDetached(original->name);
  clone->SetActive(original->activeSelf());
  // Only roots carry the flag, so this is the clone's root.
  if (original->keepAcrossLoads()) clone->SetKeepAcrossLoads(true);
  const Transform* from = original->transform();
  Transform* to = clone->transform();
  to->localPosition = from->localPosition;
  to->localRotation = from->localRotation;
  to->localScale = from->localScale;
  map.Add(original, clone);
  map.Add(from, to);

  // Starts at 1: slot 0 gets no new component, and the transform's values and mapping were dealt
  // with above.
  for (std::size_t i = 1; i < original->components().size(); ++i) {
    const Component* component = original->components()[i];
    const ComponentType* type = registry.Find(typeid(*component));
    if (!type) {
      Log("Instantiate: object \"" + original->Path() + "\": component " +
          registry.DisplayName(typeid(*component)) + " is not registered and is not cloned");
      continue;
    }
    Component* copy = clone->AddComponent(type->create());
    copy->SetEnabled(component->enabled());
    map.Add(component, copy);
    copies.push_back({type, component, copy});
  }
  for (GameObject* child : original->children())
    CopyTree(child, map, copies)->transform()->SetParent(to, false);
  return clone;
}

// Local values that put `clone` at a world pose under `parent`.
void PlaceInWorld(GameObject* clone, Transform* parent, const glm::vec3& position,
                  const glm::quat& rotation) {
  Transform* t = clone->transform();
  t->localPosition = parent ? parent->InverseTransformPoint(position) : position;
  // World rotation is parent times local, so local is the parent's inverse times world: a parent
  // turned 90 degrees about Z and a world turn of 120 give 30.
  t->localRotation = parent ? glm::normalize(glm::inverse(parent->rotation()) * rotation) : rotation;
}

void Attach(GameObject* clone, Transform* parent) {
  if (parent)
    clone->transform()->SetParent(parent, false);
  else
    clone->runtime()->AttachRoot(clone);
}

}  // namespace

GameObject* CloneDetached(GameObject* original) {
  if (!original || !original->IsAlive()) return nullptr;
  CloneMap map;
  std::vector<ComponentCopy> copies;
  GameObject* clone = CopyTree(original, map, copies);
  // Only now is every counterpart known, so references anywhere in the subtree remap.
  for (const ComponentCopy& copy : copies)
    for (const FieldInfo& field : copy.type->fields) field.copy(*copy.original, *copy.clone, map);
  return clone;
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  GameObject* clone = CloneDetached(original);
  if (!clone) return nullptr;
  if (!parent || worldPositionStays) {
    const Transform* from = original->transform();
    PlaceInWorld(clone, parent, from->position(), from->rotation());
    const glm::vec3 worldScale = from->lossyScale();
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // An axis with world scale 6 under a parent scale of 2 gets 3. Where the parent's scale is 0
    // the world scale is stored undivided, which avoids a division by zero.
    for (int i = 0; i < 3; ++i)
      clone->transform()->localScale[i] =
          parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
  }
  // Comes after the placement because the components wake on attaching and should find the final
  // position.
  Attach(clone, parent);
  return clone;
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  GameObject* clone = CloneDetached(original);
  if (!clone) return nullptr;
  PlaceInWorld(clone, parent, position, rotation);
  Attach(clone, parent);
  return clone;
}

}  // namespace engine
