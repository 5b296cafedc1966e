/*
 * Fills a registry with the engine layer's component types by one Register call each, which also
 * runs the type's Fields function. The templates need complete types, hence a header for every
 * component.
 */
#include "engine/scene/engine_components.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"

namespace engine {

// The strings are the lookup keys for scene files, so changing one breaks files that use it. A
// second call on the same registry only logs duplicates.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<Camera>("Camera");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<PolygonCollider2D>("PolygonCollider2D");
  registry.Register<Rigidbody2D>("Rigidbody2D");
  registry.Register<SortingGroup>("SortingGroup");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<SpriteMask>("SpriteMask");
  registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
