/*
 * Finds each component's type in the registry and calls the method listed there under the given
 * name, on every component that has it.
 */
#include "engine/scene/send_message.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/scene/component_registry.h"

namespace engine {

bool SendMessage(GameObject* object, const std::string& method) {
  if (!object || !object->IsAlive()) return false;
  const ComponentRegistry& registry = object->runtime()->registry();
  // A called method may add or destroy components; those destroyed are not called.
  std::vector<Ref<Component>> components(object->components().begin(), object->components().end());
  bool called = false;
  for (const Ref<Component>& ref : components) {
    Component* component = ref.get();
    if (!component) continue;
    // Dereferencing inside typeid gives the object's most derived type, so the lookup uses that
    // type's own entry.
    const ComponentType* type = registry.Find(typeid(*component));
    if (const MethodInfo* info = type ? type->FindMethod(method) : nullptr) {
      info->call(*component);
      called = true;
    }
  }
  return called;
}

}  // namespace engine
