// Picture files from arbitrary bytes: PNG data (by its signature) is decoded, anything else read
// as SVG text, sized and rasterised. Each gives a picture or a reason.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/common.hpp>

#include "engine/assets/picture_decoder.h"
#include "engine/assets/svg_text.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// Rasterised small: the decoder's work is the parse, and the fill scales with the texels.
constexpr int kLongestSide = 96;

void CheckPicture(const std::shared_ptr<engine::Texture>& texture, const std::string& error,
                  const char* kind) {
  if (!texture) {
    if (error.empty()) Fail(std::string(kind) + ": no picture and no reason");
    return;
  }
  if (texture->width() < 1 || texture->height() < 1) Fail(std::string(kind) + ": an empty picture");
  // A frame around it touches every edge texel.
  const auto framed = engine::CentredIn(*texture, {texture->width() + 2, texture->height() + 2});
  (void)framed->GetPixel(0, 0);
}

void Png(const std::string& bytes) {
  std::string error;
  CheckPicture(engine::DecodePng(bytes, error), error, "png");
}

void Svg(const std::string& text) {
  std::string problem;
  const std::optional<glm::vec2> own = engine::SvgOwnSize(text, problem);
  (void)engine::FindFractionGradient(text);
  if (!own) {
    if (problem.empty()) Fail("svg: no size and no problem");
    return;
  }
  if (!(own->x > 0 && own->y > 0 && std::isfinite(own->x) && std::isfinite(own->y)))
    Fail("svg: a size that is not positive");
  const float fit = kLongestSide / std::max(own->x, own->y);
  const glm::ivec2 texels =
      glm::clamp(glm::ivec2(glm::round(*own * fit)), glm::ivec2(1), glm::ivec2(kLongestSide));
  std::string error;
  CheckPicture(engine::RasteriseSvg(text, texels, error), error, "svg");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool sdl = SDL_Init(0) == 0;
  (void)sdl;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
    Png(bytes);
  else
    Svg(bytes);
  return 0;
}
