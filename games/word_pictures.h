#pragma once

namespace engine {
class Runtime;
}

namespace penny {

// Whole words as one picture, for scene files: "words/<word>" spells the word in the stroke
// font's compose glyphs ("glyphs/compose/fill/<c>"), letters abutting on one baseline, pivot at
// the middle of the baseline. A word with a character the font lacks has no picture.
// Also "letters/<c>": the tile glyph of <c> ("glyphs/tile/fill/<c>"), drawn kLetterSize units
// tall instead of an em: letters for tiles that hold their picture at a larger scale.
void AddWordSpriteSource(engine::Runtime& runtime);

inline constexpr float kLetterSize = 0.5f;

}  // namespace penny
