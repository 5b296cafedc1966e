/*
 * Fills a registry with the component types of each feature layer and hooks up the sources of
 * pictures made in code. Registration is split in two so that a registry which already holds the
 * engine's types can take the features alone, while a bare one gets the engine's types first and
 * then the features through the same function.
 */
#include "app/register_components.h"

#include "app/gallery_answer_pieces.h"
#include "app/gallery_painted_texture.h"
#include "arithmetic/register_components.h"
#include "drawing/register_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/engine_components.h"
#include "games/register_components.h"
#include "games/word_pictures.h"
#include "play/puzzle/composed_pictures.h"
#include "play/register_components.h"
#include "records/register_components.h"
#include "shell/register_components.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/register_components.h"

namespace app {

void RegisterFeatureComponents(engine::ComponentRegistry& registry) {
  penny::RegisterShellComponents(registry);
  penny::RegisterRecordsComponents(registry);
  penny::RegisterTracingComponents(registry);
  penny::RegisterArithmeticComponents(registry);
  penny::RegisterGamesComponents(registry);
  penny::RegisterDrawingComponents(registry);
  penny::RegisterPlayComponents(registry);
  // The string is what a scene file must spell to get this component. Renaming the class leaves
  // scenes alone, but changing the string means changing them too.
  registry.Register<GalleryPaintedTexture>("GalleryPaintedTexture");
  registry.Register<GalleryAnswerPieces>("GalleryAnswerPieces");
}

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  engine::RegisterEngineComponents(registry);
  RegisterFeatureComponents(registry);
}

void AddPictureSources(engine::Runtime& runtime) {
  penny::AddGlyphSpriteSource(runtime);
  penny::AddWordSpriteSource(runtime);
  penny::AddComposedPictureSources(runtime);
}

}  // namespace app
