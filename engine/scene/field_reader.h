#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class ComponentRegistry;
class GameObject;

// What a reference in a scene file names. Resolved once the whole file is built, so a field may
// name an object that comes later in the file.
struct ReferenceSpec {
  std::string object;     // path from a root ("Canvas/Panel") or "#id"; empty when a prefab is named
  std::string prefab;     // a prefab's name: its template's root
  std::string component;  // a registered type, "Type#2" for the second; empty: the field's type decides
  std::string text;       // as written, for messages
};

// Reads one file's field values: keeps the first error, with the place it came from, and the
// references waiting for the file to be complete.
class FieldReader {
 public:
  // Assigns a resolved reference; returns what is wrong with the target, or "".
  using Assign = std::function<std::string(GameObject* object, Component* component)>;
  // Finds the object or component a reference names; returns the problem, or "".
  using Resolver =
      std::function<std::string(const ReferenceSpec& spec, GameObject*& object, Component*& component)>;

  explicit FieldReader(const ComponentRegistry& registry) : registry_(registry) {}

  // Starts reading `field` of `owner` (a component or an object). `where` begins every message,
  // e.g. `Menu_a.json: object "Canvas/Button": component "BoxCollider2D"`. A reference that an
  // earlier value of the same field left waiting is dropped: the later value wins.
  void BeginField(std::string where, const void* owner, const std::string& field);
  // Records the problem with the value being read (the first problem of a file wins); returns
  // false for the codec to pass on.
  bool Fail(const std::string& problem);
  // Problems inside a list name the element.
  void EnterElement(std::size_t index) { elements_.push_back(index); }
  void LeaveElement() { elements_.pop_back(); }

  void Defer(ReferenceSpec spec, Assign assign);
  // Resolves every waiting reference in the order read; false at the first that fails.
  bool ResolveDeferred(const Resolver& resolve);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // For messages: the registered name of a component type, or its C++ name.
  std::string TypeName(std::type_index type) const;

 private:
  struct Pending {
    const void* owner;
    std::string field;
    std::string location;
    ReferenceSpec spec;
    Assign assign;
  };
  std::string Location() const;

  const ComponentRegistry& registry_;
  std::string where_;
  const void* owner_ = nullptr;
  std::string field_;
  std::vector<std::size_t> elements_;
  std::vector<Pending> pending_;
  std::string error_;
};

// Parses the written forms of a reference: "path", "#id", "path:Type", {"object", "type"},
// {"prefab", "type"}. False, with the problem reported, for anything else.
bool ParseReference(const nlohmann::json& value, ReferenceSpec& spec, FieldReader& reader);

}  // namespace engine
