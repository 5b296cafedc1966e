#include "tracing/register_components.h"

#include "engine/scene/component_registry.h"
#include "tracing/simple_bezier_curve.h"

namespace penny {

void RegisterTracingComponents(engine::ComponentRegistry& registry) {
  registry.Register<SimpleBezierCurve>("SimpleBezierCurve");
}

}  // namespace penny
