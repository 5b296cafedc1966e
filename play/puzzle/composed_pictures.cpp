/*
 * Builds sprites from SVG files for two sprite folders. A puzzle request loads an illustration
 * once, writes the drawings its image elements name into the SVG text, and returns the whole or
 * one cell of a grid, all cut from one shared texture. A sharp request takes a picture by its path
 * and gives it a finer raster. A picture that cannot be read or measured yields null, while
 * rasterising itself waits in a texture callback that LazyRaster sets up.
 */
#include "play/puzzle/composed_pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/assets/art_manifest.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/picture_decoder.h"
#include "engine/assets/sprite_assets.h"
#include "engine/assets/svg_text.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace penny {
namespace {

constexpr const char* kPuzzleFolder = "puzzle/";
constexpr const char* kSharpFolder = "sharp/";
constexpr const char* kIllustrations = "art/puzzles/";
// A face fills most of a memory tile of some two world units: about 200 screen pixels.
constexpr float kSharpRasterScale = 6.0f;

// An empty file gives nullopt too, since streaming no characters sets the fail state.
std::optional<std::string> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) return std::nullopt;
  return text.str();
}

// %g drops trailing zeros and keeps six significant digits, so 2 is written as 2 and a third as
// 0.333333.
std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// The value of `name="..."` (or single quotes) in an element's text, the name standing alone.
std::optional<std::string> Attribute(const std::string& element, const std::string& name) {
  for (std::size_t at = element.find(name); at != std::string::npos; at = element.find(name, at + 1)) {
    // Skips a hit inside a longer name: in `stroke-width="2" width="40"` the first `width` follows
    // a hyphen and is passed over, so the answer is 40.
    if (at > 0 && !std::isspace(static_cast<unsigned char>(element[at - 1]))) continue;
    std::size_t i = at + name.size();
    while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
    if (i >= element.size() || element[i] != '=') continue;
    ++i;
    while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
    if (i >= element.size() || (element[i] != '"' && element[i] != '\'')) continue;
    const std::size_t close = element.find(element[i], i + 1);
    if (close == std::string::npos) return std::nullopt;
    return element.substr(i + 1, close - i - 1);
  }
  return std::nullopt;
}

float NumberAttribute(const std::string& element, const std::string& name, float fallback) {
  const std::optional<std::string> text = Attribute(element, name);
  if (!text) return fallback;
  char* end = nullptr;
  const float v = std::strtof(text->c_str(), &end);
  // strtof stops at the first character it cannot use, so "40px" gives 40; text with no number at
  // its start gives the fallback.
  return end == text->c_str() ? fallback : v;
}

// The drawing of a picture file (what lies inside its root element), placed over the box.
std::optional<std::string> PlacedDrawing(engine::Runtime& runtime, const std::string& element,
                                         std::string& why) {
  std::optional<std::string> href = Attribute(element, "href");
  // Attribute does not find `href` inside `xlink:href`, as a colon precedes it, so the prefixed
  // form needs its own look.
  if (!href) href = Attribute(element, "xlink:href");
  if (!href) {
    why = "an image without href";
    return std::nullopt;
  }
  const std::optional<std::string> file = engine::ResolveAssetPath(runtime, *href);
  const std::optional<std::string> text = file ? ReadFile(*file) : std::nullopt;
  if (!text) {
    why = "\"" + *href + "\" is not there";
    return std::nullopt;
  }
  const std::size_t open = text->find("<svg");
  const std::size_t openEnd = open == std::string::npos ? open : text->find('>', open);
  // The last closing tag is taken, so svg elements nested in the drawing stay whole.
  const std::size_t close = text->rfind("</svg>");
  if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) {
    why = "\"" + *href + "\" is not an SVG picture";
    return std::nullopt;
  }
  const std::string root = text->substr(open, openEnd - open);
  glm::vec4 box{0.0f};
  if (const std::optional<std::string> viewBox = Attribute(root, "viewBox")) {
    std::istringstream in(*viewBox);
    in >> box.x >> box.y >> box.z >> box.w;
  }
  // A viewBox that is absent, or that does not read as four numbers parted by spaces, leaves a
  // zero size here, and the picture's own size serves instead.
  if (!(box.z > 0.0f && box.w > 0.0f)) {
    std::string problem;
    const std::optional<glm::vec2> own = engine::SvgOwnSize(*text, problem);
    if (!own) {
      why = "\"" + *href + "\": " + problem;
      return std::nullopt;
    }
    box = glm::vec4(0.0f, 0.0f, own->x, own->y);
  }
  const float x = NumberAttribute(element, "x", 0.0f);
  const float y = NumberAttribute(element, "y", 0.0f);
  const float w = NumberAttribute(element, "width", box.z);
  const float h = NumberAttribute(element, "height", box.w);
  std::string transform = Attribute(element, "transform").value_or("");
  if (!transform.empty()) transform += " ";
  // SVG applies the list from right to left. A box of 10 10 100 50 placed at x 30, y 20, width
  // 200, height 100 gives translate(30 20) scale(2 2) translate(-10 -10): corner (10, 10) lands on
  // (30, 20) and (110, 60) on (230, 120). The element's own transform stands first and so acts
  // last.
  transform += "translate(" + Number(x) + " " + Number(y) + ") scale(" + Number(w / box.z) + " " +
               Number(h / box.w) + ") translate(" + Number(-box.x) + " " + Number(-box.y) + ")";
  return "<g transform=\"" + transform + "\">" + text->substr(openEnd + 1, close - openEnd - 1) + "</g>";
}

struct Illustration {
  std::shared_ptr<engine::Texture> texture;
  glm::vec2 logical{0.0f};
  float pixelsPerUnit = 100.0f;
  float texelsPerPixel = 2.0f;
};

// The sprite of `logical` pixels at `origin` (from the bottom-left) of a picture, pivot in its middle.
std::shared_ptr<engine::Sprite> Cut(const Illustration& picture, glm::vec2 origin, glm::vec2 size,
                                    const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = picture.texture;
  sprite->rect = {origin.x, origin.y, size.x, size.y};
  sprite->pivot = size * 0.5f;
  sprite->pixelsPerUnit = picture.pixelsPerUnit;
  sprite->texelsPerPixel = picture.texelsPerPixel;
  sprite->name = name;
  return sprite;
}

std::shared_ptr<engine::Texture> LazyRaster(std::string svg, glm::ivec2 texels, std::string path) {
  return std::make_shared<engine::Texture>(
      texels.x, texels.y,
      [svg = std::move(svg), texels, path](engine::Texture& into) {
        std::string why;
        const std::shared_ptr<engine::Texture> drawn = engine::RasteriseSvg(svg, texels, why);
        if (!drawn) {
          engine::Log("sprite \"" + path + "\": cannot rasterise: " + why);
          return;
        }
        // The pixel block is copied whole into a texture of `texels` size, so a drawing of another
        // size is first centred in one that fits.
        const std::shared_ptr<engine::Texture> placed =
            drawn->width() == texels.x && drawn->height() == texels.y ? drawn
                                                                      : engine::CentredIn(*drawn, texels);
        into.pixels() = placed->pixels();
      },
      // The same pixels every time: they can go once the renderer holds them.
      engine::Texture::Repaint::Again);
}

// Rounds up so that no edge is cut, with 0.001 taken off first so that float error does not add a
// texel: 33.3 at 2 gives 67, while a product of 200.0005 gives 200. The least is 1.
glm::ivec2 TexelsOf(glm::vec2 logical, float scale) {
  return glm::max(glm::ivec2(glm::ceil(logical * scale - 1e-3f)), glm::ivec2(1));
}

// Answers requests for both folders. Only illustrations are remembered; Sharp reads its file and
// makes a new texture on each call.
class Sources {
 public:
  explicit Sources(engine::Runtime& runtime) : runtime_(runtime) {}

  std::shared_ptr<engine::Sprite> Puzzle(const std::string& rest) {
    const std::size_t slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    const Illustration* picture = Load(name);
    if (!picture) return nullptr;
    if (slash == std::string::npos)
      return Cut(*picture, glm::vec2(0.0f), picture->logical, kPuzzleFolder + rest);
    int cols = 0, rows = 0, index = -1;
    // Reads a form such as 3x2/4. The read into `tail` has to fail, so anything left after the
    // index refuses the request.
    char x = 0, tail = 0;
    std::istringstream in(rest.substr(slash + 1));
    if (!(in >> cols >> x) || x != 'x' || !(in >> rows) || in.get() != '/' || !(in >> index) || in >> tail ||
        cols < 1 || rows < 1 || index < 0 || index >= cols * rows)
      return nullptr;
    // Cells count from the top left, but a sprite's rectangle counts from the bottom. On a 300 by
    // 200 picture, 3x2/4 is column 1, row 1, so the cell is 100 by 100 at (100, 0).
    const glm::vec2 size = picture->logical / glm::vec2(cols, rows);
    const int col = index % cols;
    const int row = index / cols;
    return Cut(*picture, glm::vec2(col * size.x, (rows - 1 - row) * size.y), size, kPuzzleFolder + rest);
  }

  std::shared_ptr<engine::Sprite> Sharp(const std::string& rest) {
    const std::optional<std::string> file = engine::ResolveAssetPath(runtime_, rest);
    const std::optional<std::string> text = file ? ReadFile(*file) : std::nullopt;
    if (!text) return nullptr;
    std::string problem;
    const std::optional<glm::vec2> own = engine::SvgOwnSize(*text, problem);
    if (!own) {
      engine::Log("sprite \"" + std::string(kSharpFolder) + rest + "\": " + problem);
      return nullptr;
    }
    // Laid out as the picture's own manifest says; only the raster is finer.
    const engine::ArtEntry entry = Entry(*file);
    Illustration picture;
    picture.logical = entry.size.value_or(*own);
    picture.pixelsPerUnit = entry.pixelsPerUnit;
    // A manifest scale of 2 is raised to 6, and one of 8 stays.
    picture.texelsPerPixel = std::max(entry.rasterScale, kSharpRasterScale);
    picture.texture =
        LazyRaster(*text, TexelsOf(picture.logical, picture.texelsPerPixel), kSharpFolder + rest);
    std::shared_ptr<engine::Sprite> sprite =
        Cut(picture, glm::vec2(0.0f), picture.logical, kSharpFolder + rest);
    // The manifest gives the pivot as a fraction of the size: (0.5, 0) on 100 by 80 is (50, 0). It
    // replaces the middle set by Cut.
    sprite->pivot = entry.pivot * picture.logical;
    return sprite;
  }

 private:
  // The manifest entry of a picture file, from the manifest beside it (its problems logged).
  static engine::ArtEntry Entry(const std::string& file) {
    const std::filesystem::path path(file);
    std::vector<std::string> problems;
    const engine::ArtManifest manifest =
        engine::ArtManifest::Load((path.parent_path() / "manifest.json").string(), problems);
    for (const std::string& line : problems) engine::Log(line);
    return manifest.Find(path.filename().string());
  }

  const Illustration* Load(const std::string& name) {
    if (const auto found = loaded_.find(name); found != loaded_.end())
      return found->second ? &*found->second : nullptr;
    // The empty slot goes in before anything can fail, so a name that failed once returns null
    // from then on without being read or logged again.
    std::optional<Illustration>& slot = loaded_[name];
    const std::string path = std::string(kIllustrations) + name + ".svg";
    const std::optional<std::string> file = engine::ResolveAssetPath(runtime_, path);
    const std::optional<std::string> text = file ? ReadFile(*file) : std::nullopt;
    if (!text) return nullptr;  // the sprite loader names the missing picture
    std::string problems;
    std::string svg = ComposeIllustration(runtime_, *text, path, problems);
    if (!problems.empty()) engine::Log(problems);
    std::string problem;
    const std::optional<glm::vec2> own = engine::SvgOwnSize(svg, problem);
    if (!own) {
      engine::Log("sprite \"" + path + "\": " + problem);
      return nullptr;
    }
    const engine::ArtEntry entry = Entry(*file);
    Illustration picture;
    picture.logical = *own;
    picture.pixelsPerUnit = entry.pixelsPerUnit;
    picture.texelsPerPixel = entry.rasterScale;
    picture.texture = LazyRaster(std::move(svg), TexelsOf(*own, entry.rasterScale), path);
    slot = std::move(picture);
    // std::map never moves its entries, so this pointer holds while further pictures are added.
    return &*slot;
  }

  engine::Runtime& runtime_;
  std::map<std::string, std::optional<Illustration>> loaded_;
};

}  // namespace

std::string ComposeIllustration(engine::Runtime& runtime, const std::string& text, const std::string& name,
                                std::string& problems) {
  std::string out;
  std::size_t last = 0;
  // The search goes on in `text` behind the replaced element, not in `out`, so an image element
  // inside an inserted drawing is left as it is.
  for (std::size_t at = text.find("<image"); at != std::string::npos; at = text.find("<image", last)) {
    const std::size_t close = text.find('>', at);
    // A tag that never closes ends the work; the rest is copied unchanged below.
    if (close == std::string::npos) break;
    std::size_t end = close + 1;
    // <image .../> or <image ...></image>
    if (text[close - 1] != '/') {
      const std::size_t closing = text.find("</image>", close);
      if (closing != std::string::npos) end = closing + 8;
    }
    out.append(text, last, at - last);
    last = end;
    std::string why;
    if (const std::optional<std::string> drawing =
            PlacedDrawing(runtime, text.substr(at + 6, close - at - 6), why)) {
      out += *drawing;
    } else {
      if (!problems.empty()) problems += "\n";
      problems += "sprite \"" + name + "\": " + why + "; drawn without it";
    }
  }
  out.append(text, last, std::string::npos);
  return out;
}

void AddComposedPictureSources(engine::Runtime& runtime) {
  // Both callbacks share ownership of one Sources, which holds the runtime by reference, so the
  // runtime has to outlive their use.
  auto sources = std::make_shared<Sources>(runtime);
  runtime.Service<engine::SpriteAssets>().AddSource(
      kPuzzleFolder, [sources](const std::string& rest) { return sources->Puzzle(rest); });
  runtime.Service<engine::SpriteAssets>().AddSource(
      kSharpFolder, [sources](const std::string& rest) { return sources->Sharp(rest); });
}

}  // namespace penny
