#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class Transform;
class Runtime;

// A node of the scene tree. The runtime owns every object's memory; the tree links are plain
// pointers. An object is either live (in the loaded scenes, receiving lifecycle calls and
// found by searches) or detached (a scene being staged, a template): detached objects are inert.
class GameObject : public Object {
 public:
  std::string name;

  ~GameObject() override;

  Runtime* runtime() const { return runtime_; }
  Transform* transform() const { return transform_; }
  bool isLive() const { return live_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Survives scene loads (only meaningful on a root; a child is moved to the roots).
  bool keepAcrossLoads() const { return keepAcrossLoads_; }
  void SetKeepAcrossLoads(bool value);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<Component*>& components() const { return components_; }

  template <class T> T* GetComponent() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth first in child order.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Depth-first, self first, inactive objects included.
  GameObject* FindInDescendants(const std::string& childName);
  // The object's path from its root, "Root/Child/Grandchild".
  std::string Path() const;

 private:
  friend class Runtime;
  friend class Transform;
  GameObject(Runtime* runtime, std::string objectName);

  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
  }

  Runtime* runtime_;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<Component*> components_;  // owned; the first is the Transform
  bool activeSelf_ = true;
  bool keepAcrossLoads_ = false;
  bool live_ = false;
  bool destroyed_ = false;
};

}  // namespace engine

#include "engine/core/component.h"
