/*
 * Connects a component to its object and, through that object, to the runtime, which handles
 * enable changes, type names and sequences. Most calls dereference the owning object unchecked, so
 * they need the component to be attached first.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/component_registry.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already new when the runtime hears of it; on a detached object only the flag
  // changes.
  if (gameObject_ && gameObject_->isLive()) gameObject_->runtime()->OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

std::string Component::TypeName() const {
  const ComponentType* type = gameObject_->runtime()->registry().Find(typeid(*this));
  return type ? type->name : std::string();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  // The component's own enabled flag is not tested, so a disabled one can still start sequences.
  if (destroyed_ || !gameObject_->isLive() || !gameObject_->activeInHierarchy()) {
    Log("sequence not started: object '" + gameObject_->Path() + "' is inactive");
    return {};
  }
  return gameObject_->runtime()->sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { gameObject_->runtime()->sequences().Stop(this, handle); }

void Component::StopAllSequences() { gameObject_->runtime()->sequences().StopAll(this); }

}  // namespace engine
