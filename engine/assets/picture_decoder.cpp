#include "engine/assets/picture_decoder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine {
namespace {

SDL_RWops* OpenBytes(const std::string& bytes, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) error = SDL_GetError();
  return rw;
}

// Takes ownership of `decoded`; SDL surfaces hold the top row first. Whole rows are copied: a
// screen-sized backdrop is millions of texels, and a start-up draws several. Touches nothing but
// the surface, so a raster thread may run it.
RasterResult ToTexels(SDL_Surface* decoded) {
  static_assert(sizeof(Color32) == 4, "a texel is the four bytes of RGBA32");
  RasterResult out;
  if (!decoded) {
    out.error = IMG_GetError();
    if (out.error.empty()) out.error = "the decoder gave nothing";
    return out;
  }
  // The SVG rasteriser already gives RGBA32; other formats (a palette PNG) are converted first.
  SDL_Surface* rgba = decoded;
  if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
  }
  if (!rgba || SDL_LockSurface(rgba) != 0) {
    out.error = SDL_GetError();
    if (out.error.empty()) out.error = "cannot convert the decoded picture";
    SDL_FreeSurface(rgba);
    return out;
  }
  out.size = {rgba->w, rgba->h};
  const auto width = static_cast<std::size_t>(rgba->w);
  out.texels.resize(width * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::memcpy(out.texels.data() + static_cast<std::size_t>(rgba->h - 1 - y) * width, row,
                width * sizeof(Color32));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

std::shared_ptr<Texture> ToTexture(RasterResult decoded, std::string& error) {
  if (!decoded.ok()) {
    error = decoded.error;
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(decoded.size.x, decoded.size.y);
  texture->pixels() = std::move(decoded.texels);
  return texture;
}

// The size in the header chunk, which follows the signature; zero when there is none.
long long DeclaredPngTexels(const std::string& bytes, std::string& size) {
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return 0;
  const auto word = [&bytes](std::size_t at) {
    unsigned long long v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  size = std::to_string(word(16)) + "x" + std::to_string(word(20));
  return static_cast<long long>(word(16) * word(20));
}

}  // namespace

PictureKind PictureKindOf(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return PictureKind::Png;
  if (extension == ".svg") return PictureKind::Svg;
  return PictureKind::Other;
}

std::shared_ptr<Texture> DecodePng(const std::string& bytes, std::string& error) {
  SDL_RWops* rw = OpenBytes(bytes, error);
  if (!rw) return nullptr;
  if (!IMG_isPNG(rw)) {
    SDL_RWclose(rw);
    error = "not PNG data";
    return nullptr;
  }
  std::string size;
  if (DeclaredPngTexels(bytes, size) > kMaxPngTexels) {
    SDL_RWclose(rw);
    error = "the header declares " + size + " texels, more than " + std::to_string(kMaxPngTexels);
    return nullptr;
  }
  return ToTexture(ToTexels(IMG_Load_RW(rw, 1)), error);
}

RasterResult RasteriseSvgTexels(const std::string& text, glm::ivec2 texels) {
  RasterResult out;
  // Read as a C string, the text would end early and leak what was parsed of it.
  if (text.find('\0') != std::string::npos) {
    out.error = "a NUL byte in the SVG text";
    return out;
  }
  SDL_RWops* rw = OpenBytes(text, out.error);
  if (!rw) return out;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, texels.x, texels.y);
  SDL_RWclose(rw);
  return ToTexels(surface);
}

std::shared_ptr<Texture> RasteriseSvg(const std::string& text, glm::ivec2 texels, std::string& error) {
  return ToTexture(RasteriseSvgTexels(text, texels), error);
}

std::shared_ptr<Texture> CentredIn(const Texture& picture, glm::ivec2 size) {
  auto out = std::make_shared<Texture>(size.x, size.y);
  const glm::ivec2 offset = (size - glm::ivec2(picture.width(), picture.height())) / 2;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      out->SetPixel(x + offset.x, y + offset.y, picture.GetPixel(x, y));
  return out;
}

}  // namespace engine
