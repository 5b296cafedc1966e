#include "engine/scene/engine_components.h"

#include "engine/camera/camera.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_group.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<PolygonCollider2D>("PolygonCollider2D");
  registry.Register<Rigidbody2D>("Rigidbody2D");
  registry.Register<SortingGroup>("SortingGroup");
}

}  // namespace engine
