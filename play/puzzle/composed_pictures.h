#pragma once

#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace engine {
class Runtime;
}

namespace penny {

// Pictures the play pages draw from others, as sprite paths:
//
//   "puzzle/<name>"                  the whole illustration art/puzzles/<name>.svg
//   "puzzle/<name>/<cols>x<rows>/<i>" tile i of it cut into a grid, counted from the top-left
//   "sharp/<path>"                   the SVG picture at <path>, rasterised finely enough to fill
//                                    a large tile crisply
//
// An illustration is our own SVG that places other pictures with image elements
// (<image href="pictures/1f404.svg" x="10" y="20" width="80" height="80"/>). The rasteriser cannot
// open other files, so each image element is replaced by the drawing of the file it names before
// the whole is rasterised once, when first drawn; the tiles share that one texture.
void AddComposedPictureSources(engine::Runtime& runtime);

// The SVG text of an illustration with its image elements drawn in; each that cannot be drawn
// adds one line to `problems`, naming the illustration and the picture, and is left out.
std::string ComposeIllustration(engine::Runtime& runtime, const std::string& text, const std::string& name,
                                std::string& problems);

}  // namespace penny
