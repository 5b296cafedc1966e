/*
 * Stores declared fields and methods in the component type's lists, where a name declared again
 * overwrites its entry in place and so keeps its position in the list.
 */
#include "engine/scene/schema.h"

#include "engine/scene/component_registry.h"

namespace engine {

void Schema::Add(FieldInfo field) {
  for (FieldInfo& existing : type_.fields)
    if (existing.name == field.name) {
      existing = std::move(field);
      return;
    }
  type_.fields.push_back(std::move(field));
}

void Schema::Add(MethodInfo method) {
  for (MethodInfo& existing : type_.methods)
    if (existing.name == method.name) {
      existing = std::move(method);
      return;
    }
  type_.methods.push_back(std::move(method));
}

}  // namespace engine
