/*
 * Stores component types and finds them by scene name or C++ type. Register in the header fills a
 * ComponentType and passes it to Add, which owns it and indexes it in both maps. Lookups give null
 * for what is unknown.
 */
#include "engine/scene/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/platform/platform.h"

namespace engine {

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
  // The pointer leads into the vector, so it holds only while the fields stay unchanged.
  for (const FieldInfo& field : fields)
    if (field.name == fieldName) return &field;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(const std::string& methodName) const {
  for (const MethodInfo& method : methods)
    if (method.name == methodName) return &method;
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::DisplayName(std::type_index type) const {
  if (const ComponentType* registered = Find(type)) return registered->name;
  if (type == typeid(Transform)) return "Transform";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates with malloc; freeing null after a failure is harmless.
  std::free(demangled);
  return name;
}

void ComponentRegistry::Add(ComponentType type) {
  if (byName_.count(type.name)) {
    Log("component type \"" + type.name + "\" is registered twice; the second is ignored");
    return;
  }
  // Held by pointer, so the addresses in both maps survive growth of types_.
  auto owned = std::make_unique<ComponentType>(std::move(type));
  byName_[owned->name] = owned.get();
  // emplace keeps the first entry, so a type registered under two names displays the first.
  byType_.emplace(owned->type, owned.get());
  types_.push_back(std::move(owned));
}

}  // namespace engine
