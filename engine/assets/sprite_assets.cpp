#include "engine/assets/sprite_assets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/assets/asset_path.h"
#include "engine/assets/picture_decoder.h"
#include "engine/assets/raster_worker.h"
#include "engine/assets/svg_text.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

bool ReadAll(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) return false;
  out = text.str();
  return true;
}

std::string Format(float n) {
  std::ostringstream out;
  out << n;
  return out.str();
}

std::string Format(glm::vec2 size) { return Format(size.x) + "x" + Format(size.y); }

// Texels that cover `logical` pixels; a hair of slack keeps 2 x 30.0001 from becoming 61.
glm::ivec2 TexelsFor(glm::vec2 logical, float texelsPerPixel) {
  const glm::vec2 texels = glm::ceil(logical * texelsPerPixel - 1e-3f);
  return glm::max(glm::ivec2(texels), glm::ivec2(1));
}

// One raster of an SVG: the job on the raster worker, once asked for. Used on the main thread only.
struct SvgRaster {
  std::shared_ptr<const std::string> bytes;
  glm::ivec2 texels{0};
  std::string path;
  std::string file;
  std::shared_ptr<RasterJob> job;

  void Start() {
    if (job) return;
    job = RasterWorker::Shared().Post(
        [bytes = bytes, texels = texels] { return RasteriseSvgTexels(*bytes, texels); });
  }
  void Paint(Texture& into) {
    // Painted again after the pixels were let go: a fresh job, waited for.
    Start();
    RasterResult drawn = std::exchange(job, nullptr)->Take();
    if (!drawn.ok()) {
      Log("sprite \"" + path + "\": cannot decode " + file + ": " + drawn.error);
      into.pixels().assign(static_cast<std::size_t>(texels.x) * texels.y, Color32(0));
      return;
    }
    if (drawn.size == texels) {
      into.pixels() = std::move(drawn.texels);
      return;
    }
    Texture picture(drawn.size.x, drawn.size.y);
    picture.pixels() = std::move(drawn.texels);
    into.pixels() = CentredIn(picture, texels)->pixels();
  }
};

// The SVG drawn into a texture of its logical size at `texelsPerPixel`, when first read; the
// rasterising may be set going beforehand on the raster worker (Texture::PaintAhead).
std::shared_ptr<Texture> LazySvg(std::shared_ptr<const std::string> bytes, glm::vec2 logical,
                                 float texelsPerPixel, const std::string& path, const std::string& file) {
  const glm::ivec2 texels = TexelsFor(logical, texelsPerPixel);
  auto raster = std::make_shared<SvgRaster>(SvgRaster{std::move(bytes), texels, path, file, nullptr});
  auto texture = std::make_shared<Texture>(
      texels.x, texels.y, [raster](Texture& into) { raster->Paint(into); }, Texture::Repaint::Again);
  texture->SetAhead({[raster] { raster->Start(); }, [raster] { return raster->job && raster->job->done(); }});
  return texture;
}

}  // namespace

SpriteAssets::SpriteAssets(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddAfterLoadStep([this] { ReleaseUnused(); });
}

void SpriteAssets::ReleaseUnused() {
  std::erase_if(cache_, [](const auto& entry) {
    const std::shared_ptr<Sprite>& sprite = entry.second;
    return sprite.use_count() == 1 && sprite->texture != nullptr;
  });
}

std::shared_ptr<Sprite> SpriteAssets::Get(const std::string& path) {
  // "art/./star.svg" is the same picture; a refused path is kept as written, so it stays refused.
  const std::string key = RefusedAssetPathReason(path).empty()
                              ? std::filesystem::path(path).lexically_normal().generic_string()
                              : path;
  if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
  std::shared_ptr<Sprite> sprite;
  for (const auto& [folder, make] : sources_) {
    if (key.rfind(folder, 0) != 0) continue;
    sprite = make(key.substr(folder.size()));
    if (sprite == nullptr) {
      Warn(key, "no such picture");
      sprite = std::make_shared<Sprite>();
      sprite->name = key;
    }
    break;
  }
  if (sprite == nullptr) sprite = Load(key);
  cache_.emplace(key, sprite);
  return sprite;
}

void SpriteAssets::AddSource(const std::string& folder, Source make) {
  sources_.emplace_back(folder, std::move(make));
}

void SpriteAssets::Warn(const std::string& path, const std::string& problem) {
  runtime_.platform().Log("sprite \"" + path + "\": " + problem);
}

const ArtManifest& SpriteAssets::ManifestOf(const std::string& folder) {
  if (const auto found = manifests_.find(folder); found != manifests_.end()) return found->second;
  std::vector<std::string> problems;
  ArtManifest manifest =
      ArtManifest::Load((std::filesystem::path(folder) / "manifest.json").string(), problems);
  for (const std::string& problem : problems) runtime_.platform().Log(problem);
  return manifests_.emplace(folder, std::move(manifest)).first->second;
}

std::shared_ptr<Sprite> SpriteAssets::Load(const std::string& path) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  if (const std::string refused = RefusedAssetPathReason(path); !refused.empty()) {
    Warn(path, "refused: " + refused);
    return sprite;
  }
  const std::optional<std::string> file = ResolveAssetPath(runtime_, path);
  if (!file) {
    Warn(path, "no such file in the content or generated folder");
    return sprite;
  }
  const PictureKind kind = PictureKindOf(*file);
  if (kind == PictureKind::Other) {
    Warn(path, "not a PNG or SVG picture");
    return sprite;
  }
  std::string bytes;
  if (!ReadAll(*file, bytes)) {
    Warn(path, "cannot read " + *file);
    return sprite;
  }
  const std::filesystem::path filePath = std::filesystem::path(*file).lexically_normal();
  const ArtEntry& entry = ManifestOf(filePath.parent_path().string()).Find(filePath.filename().string());

  glm::vec2 logical{0.0f};
  float texelsPerPixel = 1.0f;
  std::optional<glm::ivec2> drawnSize;  // an SVG's rasterised size, keeping its proportions
  Sprite::Rasteriser again;             // an SVG's, for sharper copies
  std::shared_ptr<Texture> texture;
  std::string error;
  if (kind == PictureKind::Svg) {
    // Asked even when the manifest gives the size: the rasteriser leaks what it parsed from a
    // file that gives none, and such a file has nothing we could draw from anyway.
    std::string problem;
    const std::optional<glm::vec2> own = SvgOwnSize(bytes, problem);
    if (!own) {
      Warn(path, *file + ": " + problem);
      return sprite;
    }
    logical = entry.size.value_or(*own);
    texelsPerPixel = entry.rasterScale;
    const float longest = std::max(logical.x, logical.y);
    if (longest * texelsPerPixel > kMaxTexels) {
      texelsPerPixel = kMaxTexels / longest;
      Warn(path, Format(logical) + " at " + Format(entry.rasterScale) + " texels per pixel is more than " +
                     std::to_string(kMaxTexels) + " texels across; rasterised at " + Format(texelsPerPixel));
    }
    // Rasterised when first drawn or read: a page naming a hundred pictures loads at once.
    const glm::ivec2 texels = TexelsFor(logical, texelsPerPixel);
    const float fit = std::min(texels.x / own->x, texels.y / own->y);
    drawnSize = glm::ivec2(glm::round(*own * fit));
    // Shared by every raster of it, sharper ones included: a backdrop's text is copied once.
    auto text = std::make_shared<const std::string>(bytes);
    texture = LazySvg(text, logical, texelsPerPixel, path, *file);
    again = [text, logical, path, file = *file](float scale) {
      return LazySvg(text, logical, scale, path, file);
    };
    // Hand-drawn art is ours to fix; generated pictures are not.
    if (texture && filePath == (std::filesystem::path(runtime_.contentDir()) / path).lexically_normal())
      if (const std::optional<std::string> gradient = FindFractionGradient(bytes))
        Warn(path, *gradient +
                       " as plain numbers, drawn as one flat colour; write percentages or "
                       "gradientUnits=\"userSpaceOnUse\"");
  } else {
    texture = DecodePng(bytes, error);
    if (texture) {
      const glm::vec2 own(texture->width(), texture->height());
      logical = entry.size.value_or(own);
      texelsPerPixel = std::max(own.x / logical.x, own.y / logical.y);
    }
  }
  if (!texture) {
    Warn(path, "cannot decode " + *file + ": " + error);
    return sprite;
  }

  const glm::ivec2 texels = TexelsFor(logical, texelsPerPixel);
  const glm::ivec2 made = drawnSize.value_or(glm::ivec2(texture->width(), texture->height()));
  if (made != texels) {
    // The rasteriser keeps proportions and a PNG has its own: the picture sits centred in the
    // rectangle declared. Rounding alone differs by one texel and says nothing.
    const glm::ivec2 off = glm::abs(made - texels);
    if (off.x > 1 || off.y > 1) {
      const std::string mismatch = "the size " + Format(logical) +
                                   " does not keep the picture's proportions (" +
                                   Format(glm::vec2(made) / texelsPerPixel) + ")";
      if (std::max(texels.x, texels.y) > kMaxTexels) {
        Warn(path, mismatch + " by far: too large to pad, not drawn");
        return sprite;
      }
      Warn(path, mismatch + "; it is drawn centred inside");
    }
    if (!drawnSize) texture = CentredIn(*texture, texels);  // an SVG centres itself when painted
  }

  glm::vec4 border = entry.border;
  if (border.x + border.z > logical.x || border.y + border.w > logical.y) {
    Warn(path, "the border is wider than the picture (" + Format(logical) + "); sliced drawing keeps none");
    border = glm::vec4(0.0f);
  }

  sprite->texture = std::move(texture);
  sprite->rect = {0.0f, 0.0f, logical.x, logical.y};
  sprite->pivot = entry.pivot * logical;
  sprite->pixelsPerUnit = entry.pixelsPerUnit;
  sprite->texelsPerPixel = texelsPerPixel;
  sprite->border = border;
  if (again) {
    sprite->rasterise = std::move(again);
    sprite->maxTexelsPerPixel = kMaxTexels / std::max(logical.x, logical.y);
  }
  return sprite;
}

}  // namespace engine
