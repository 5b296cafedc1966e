#include "app/register_components.h"

#include "app/gallery_painted_texture.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/engine_components.h"
#include "games/register_components.h"
#include "shell/register_components.h"
#include "tracing/register_components.h"

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  engine::RegisterEngineComponents(registry);
  penny::RegisterShellComponents(registry);
  penny::RegisterGamesComponents(registry);
  penny::RegisterTracingComponents(registry);
  registry.Register<GalleryPaintedTexture>("GalleryPaintedTexture");
}

}  // namespace app
