#pragma once

namespace engine {
class Runtime;
}

namespace penny {

// Whole words as one picture, for scene files: "words/<word>" spells the word in the stroke
// font's compose glyphs ("glyphs/compose/fill/<c>"), letters abutting on one baseline, pivot at
// the middle of the baseline. A word with a character the font lacks has no picture.
void AddWordSpriteSource(engine::Runtime& runtime);

}  // namespace penny
