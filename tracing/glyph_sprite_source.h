#pragma once

namespace engine {
class Runtime;
}

namespace penny {

// Serves the stroke font's glyph pictures as sprite assets, so scene files can name them:
//   "glyphs/<layout>/<kind>/<character>"  layout compose|tile, kind fill|outline|dashed,
//   e.g. "glyphs/compose/fill/A", "glyphs/tile/fill/7".
// The font is read on the first such request.
void AddGlyphSpriteSource(engine::Runtime& runtime);

}  // namespace penny
