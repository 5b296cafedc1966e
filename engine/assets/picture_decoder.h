#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/assets/raster_worker.h"
#include "engine/render/texture.h"

namespace engine {

enum class PictureKind { Png, Svg, Other };

// By the file name's extension, in any letter case.
PictureKind PictureKindOf(const std::string& fileName);

// Decoded textures are RGBA32 with straight alpha, bottom row first, as Texture wants them.

// No PNG declaring more texels than this is decoded: a damaged header would otherwise have the
// decoder ask for gigabytes before it reads a row.
constexpr long long kMaxPngTexels = 4096LL * 4096LL;

// A PNG at its own pixel size; null with the decoder's reason.
std::shared_ptr<Texture> DecodePng(const std::string& bytes, std::string& error);
// An SVG rasterised to fit inside `texels`. The rasteriser keeps the picture's proportions, so
// one side may come out shorter than asked. Null with the rasteriser's reason.
std::shared_ptr<Texture> RasteriseSvg(const std::string& text, glm::ivec2 texels, std::string& error);
// The same as plain texels, touching no engine object: what a raster thread runs.
RasterResult RasteriseSvgTexels(const std::string& text, glm::ivec2 texels);
// `picture` centred on a transparent texture of `size`, cut at the edges where it is larger.
std::shared_ptr<Texture> CentredIn(const Texture& picture, glm::ivec2 size);

}  // namespace engine
