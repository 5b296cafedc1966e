#pragma once

#include <string>
#include <vector>

#include "tools/glyph_proof/canvas.h"
#include "tracing/glyphs/stroke_font.h"

namespace penny::proof {

struct ProofLayout {
  std::string glyphs;  // in sheet order
  int columns = 13;
  int cellWidth = 180;  // pixels; a cell is a little taller than wide
  // Words set below the grid by abutting the glyphs' boxes, to judge the spacing.
  std::vector<std::string> specimens;
};

// A handwriting worksheet of the glyphs: each stroke in its own colour, its start marked and
// numbered (with the font's own digits), an arrowhead for the direction of travel, and the control
// points where the tracer puts its stars; then the specimen words in plain ink.
Canvas DrawProofSheet(const StrokeFont& font, const ProofLayout& layout);

}  // namespace penny::proof
