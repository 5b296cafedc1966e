/*
 * Builds scene tree nodes, which own their components but not their children. Changes to activity
 * or components always update the node itself, and reach the runtime only while the node is live.
 */
#include "engine/core/game_object.h"

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(Runtime* runtime, std::string objectName) : name(std::move(objectName)), runtime_(runtime) {
  auto* t = new Transform();
  t->gameObject_ = this;
  // Added directly, so the Transform stays first in the list and the runtime is not notified.
  components_.push_back(t);
  transform_ = t;
}

GameObject::~GameObject() {
  for (Component* c : components_) delete c;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroyed_) return;
  // Read before the flag changes, so the runtime can compare old and new; under an inactive parent
  // it is false both times.
  const bool was = activeInHierarchy();
  activeSelf_ = value;
  if (live_) runtime_->OnActiveChanged(this, was);
}

void GameObject::SetKeepAcrossLoads(bool value) {
  keepAcrossLoads_ = value;
  // Only whole trees survive a load, so a kept child becomes a root.
  if (value && parent_) transform_->SetParent(nullptr, true);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.release();
  // The owner must be set before the runtime is told, since component methods reach everything
  // through it.
  c->gameObject_ = this;
  components_.push_back(c);
  if (live_) runtime_->OnComponentAdded(c);
  return c;
}

GameObject* GameObject::FindInDescendants(const std::string& childName) {
  if (name == childName) return this;
  for (GameObject* child : children_)
    if (GameObject* found = child->FindInDescendants(childName)) return found;
  return nullptr;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

}  // namespace engine
