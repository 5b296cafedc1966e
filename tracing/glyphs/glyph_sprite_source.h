#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "tracing/glyphs/glyph_pictures.h"

namespace engine {
class Runtime;
}

namespace penny {

// Serves the stroke font's glyph pictures as sprite assets, so scene files can name them:
//   "glyphs/<layout>/<kind>/<character>"  layout compose|tile, kind fill|outline|dashed,
//   e.g. "glyphs/compose/fill/A", "glyphs/tile/fill/7".
// The font is read on the first such request.
void AddGlyphSpriteSource(engine::Runtime& runtime);

// The picture of another kind for a served glyph sprite ("glyphs/compose/fill/A" → the outline or
// dashed "A" of the same layout): the copies a tracing page stacks over one glyph. Any other
// sprite comes back as it is.
std::shared_ptr<engine::Sprite> GlyphSpriteOfKind(engine::Runtime& runtime,
                                                  const std::shared_ptr<engine::Sprite>& sprite,
                                                  GlyphPictureKind kind);

}  // namespace penny
