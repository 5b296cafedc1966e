#pragma once

#include <string>
#include <vector>

#include "tracing/glyphs/stroke_font.h"

namespace penny {

enum class FontProblemKind {
  BadMetrics,      // metrics not finite or out of their order
  MissingGlyph,    // one of A–Z, a–z, 0–9 is not there
  DuplicateGlyph,  // a character given twice
  BadAdvance,      // advance width not positive
  NoStrokes,       // a glyph without any stroke or dot
  BadIndex,        // stroke indices not 0 … n−1 in order
  TooFewPoints,    // a stroke with fewer than 2 control points
  DotWithHandles,  // a dot that carries control points
  NotFinite,       // NaN or infinity in a coordinate
  OutsideBox,      // a point or handle outside the glyph's em box
  RepeatedPoint,   // two consecutive control points at one place: a section of zero length
};

struct FontProblem {
  FontProblemKind kind;
  char glyph = '\0';  // '\0' for the metrics
  int stroke = -1;    // position in the glyph's list, -1 for the glyph itself
  std::string text;   // one line for a log or a test failure
};

// Everything wrong with the font, in glyph order; empty when it is fit for the pages.
std::vector<FontProblem> CheckStrokeFont(const StrokeFont& font);

}  // namespace penny
