#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/schema.h"

namespace engine {

class Component;

// A registered component type: how to make one and which fields and methods it exposes.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(const std::string& fieldName) const;
  const MethodInfo* FindMethod(const std::string& methodName) const;
};

// Every component type a scene file may name. Each layer registers its types in one explicit
// list (static self-registration is silently dropped from static libraries).
class ComponentRegistry {
 public:
  // T declares `static void Fields(Schema& schema)` next to its class.
  template <class T>
  void Register(const std::string& name) {
    ComponentType type;
    type.name = name;
    type.type = typeid(T);
    type.create = [] { return std::make_unique<T>(); };
    Schema schema(type);
    T::Fields(schema);
    Add(std::move(type));
  }

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  // For messages: the registered name, or the C++ name of a type that is not registered.
  std::string DisplayName(std::type_index type) const;

 private:
  // A second type under a taken name is refused with a log line.
  void Add(ComponentType type);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, const ComponentType*> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
