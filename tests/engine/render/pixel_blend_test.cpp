// Blended copies drawn by our own loop must give SDL's bytes, four pixels at a time or one.
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/pixel_blend.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Red goes into the lowest byte and alpha into the highest, so Pack(255, 128, 0, 255) is
// 0xff0080ff. Each value must be 0 to 255, or it spills into its neighbour. The casts come before
// the shifts because 255 << 24 does not fit a signed int.
std::uint32_t Pack(int r, int g, int b, int a) {
  return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}

// An RGBA32 surface SDL draws into with its own software renderer, as OffscreenTarget's but not one.
struct SdlCanvas {
  // A failed surface leaves the renderer null too, so callers need to check just the renderer.
  explicit SdlCanvas(glm::ivec2 size) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  // The renderer draws into the surface, so it goes first.
  ~SdlCanvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // Row 0 is the top. The pitch counts bytes and may exceed width x 4, hence the step over bytes
  // before the cast to pixels.
  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST(PixelBlendTest, BlendsEveryAlphaAsSdlDoes) {
  // A row per destination shade, a column per source shade and alpha; SDL blends them itself.
  const int shades[] = {0, 1, 37, 128, 200, 254, 255};
  const int count = static_cast<int>(std::size(shades));
  // 7 shades x 256 alphas give 1792 columns by 7 rows. The width divides by four, so this test has
  // no leftover pixels at a row's end; the next one covers those.
  const glm::ivec2 size(count * 256, count);
  SdlCanvas canvas(size);
  ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
  SDL_Texture* texture =
      SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
  ASSERT_NE(texture, nullptr) << SDL_GetError();
  void* texels = nullptr;
  int pitch = 0;
  ASSERT_EQ(SDL_LockTexture(texture, nullptr, &texels, &pitch), 0);
  // The starting pixels are kept in before, because SDL's blend overwrites the canvas.
  std::vector<std::uint32_t> source(static_cast<std::size_t>(size.x) * size.y), before(source.size());
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      // Column 300, for example, is shade index 1 with alpha 44.
      const int s = shades[x / 256], a = x % 256, d = shades[y];
      const std::size_t i = static_cast<std::size_t>(y) * size.x + x;
      // The colour channels get different formulas, so swapped channels show up as wrong bytes.
      source[i] = Pack(s, 255 - s, s / 2, a);
      // Destination alpha is taken three rows further on, so it varies apart from the colour: row
      // 0 has shade 0 with alpha 128, row 5 has shade 254 with alpha 1.
      before[i] = Pack(d, d / 3, 255 - d, shades[(y + 3) % count]);
      canvas.row(y)[x] = before[i];
    }
  // Copied row by row, as the locked texture has a pitch of its own.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(static_cast<std::uint8_t*>(texels) + y * pitch, &source[static_cast<std::size_t>(y) * size.x],
                static_cast<std::size_t>(size.x) * 4);
  SDL_UnlockTexture(texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Null rectangles mean the whole texture over the whole target. Both have the same size, so each
  // texel lands on one pixel without scaling.
  ASSERT_EQ(SDL_RenderCopy(canvas.renderer, texture, nullptr, nullptr), 0);
  // SDL may queue draw calls. The surface is read directly below, so the queue has to be carried
  // out first.
  SDL_RenderFlush(canvas.renderer);
  SDL_DestroyTexture(texture);

  std::vector<std::uint32_t> ours = before;
  // Blends in place over a copy of the same starting pixels; both pitches are in bytes.
  BlendOver(source.data(), size.x * 4, ours.data(), size.x * 4, size.x, size.y);
  int differing = 0;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size.x + x;
      const std::uint32_t sdl = canvas.row(y)[x];
      // The single-pixel function and the row loop are compared with SDL separately, so a failure
      // tells which of them is off.
      EXPECT_EQ(BlendPixel(source[i], before[i]), sdl)
          << "texel " << std::hex << source[i] << " over " << before[i];
      // The counter moves on a mismatch and stops the output after five; EXPECT_EQ above has no
      // such limit.
      if (ours[i] != sdl && differing++ < 5)
        ADD_FAILURE() << "BlendOver at (" << x << ", " << y << "): " << std::hex << ours[i] << ", SDL "
                      << sdl;
    }
}

TEST(PixelBlendTest, RunsAndEdgesBlendAsSinglePixels) {
  // Rows of every width up to a few groups of four, from unaligned starts, with rows of padding
  // between them: clear and opaque runs that start and end inside a group, and mixed ones.
  std::mt19937 random(7);
  // The x passed in is the column within the stride, padding included, so the runs shift against
  // the blended part as start changes.
  const auto alpha = [&](int x, int pattern) -> int {
    switch (pattern) {
      case 0:
        return 0;
      case 1:
        return 255;
      case 2:
        // Runs of three, clear then opaque, drift against groups of four: columns 0 to 2 are
        // clear, 3 to 5 opaque, so the first group is already mixed.
        return (x / 3) % 2 ? 255 : 0;
      case 3:
        // Mostly clear with a lone random alpha at each fifth column, so a group seldom qualifies
        // as wholly clear.
        return x % 5 == 0 ? static_cast<int>(random() % 256) : 0;
      default:
        return static_cast<int>(random() % 256);
    }
  };
  for (int pattern = 0; pattern < 5; ++pattern)
    for (int width = 1; width <= 19; ++width)
      for (int start = 0; start < 4; ++start) {
        // Leaves start pixels before each blended run and three after it. Width 19 with start 3
        // gives a stride of 25.
        const int height = 3, stride = width + start + 3;
        std::vector<std::uint32_t> source(static_cast<std::size_t>(stride) * height);
        std::vector<std::uint32_t> target(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
          source[i] = (random() & 0xffffffu) | std::uint32_t(alpha(static_cast<int>(i % stride), pattern))
                                                   << 24;
          // Target alpha is random as well, so the blend is also tried over pixels that are not
          // opaque.
          target[i] = static_cast<std::uint32_t>(random());
        }
        // Starts as a full copy, so the padding is expected to keep its old values.
        std::vector<std::uint32_t> expected = target;
        for (int y = 0; y < height; ++y)
          for (int x = start; x < start + width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * stride + x;
            // BlendPixel can serve as the reference because the test above holds it to SDL's
            // bytes.
            expected[i] = BlendPixel(source[i], target[i]);
          }
        BlendOver(source.data() + start, stride * 4, target.data() + start, stride * 4, width, height);
        // Compares the whole buffers, so a group of four that writes beyond its run fails even
        // when the run itself is right.
        ASSERT_EQ(target, expected) << "pattern " << pattern << ", width " << width << ", start " << start;
      }
}

// Whether a pixel centre lies inside a convex polygon, corners in either turn.
bool InsideConvex(const std::vector<TriangleCorner>& polygon, float x, float y) {
  // Holds the side of the first edge that gives a clear answer; 0 until then.
  int sign = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TriangleCorner& p = polygon[i];
    // The index wraps round, so the last corner joins the first and closes the outline.
    const TriangleCorner& q = polygon[(i + 1) % polygon.size()];
    // The sign says on which side of the edge p to q the point lies. For the edge (2, 3) to (30,
    // 3) and the point (2.5, 3.5) it is 28 x 0.5 = 14, positive.
    const float cross = (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    // Inside means the same side of all edges. A zero, right on an edge's line, is passed over, so
    // the outline itself counts as inside.
    if (s != 0 && sign != 0 && s != sign) return false;
    if (s != 0) sign = s;
  }
  return true;
}

TEST(PixelBlendTest, TrianglesOfAShapeBlendEachPixelOnce) {
  // Half-transparent white over black: a pixel blended once is 127, twice 190, and the shape's
  // pixels are those whose centres it covers, cut by the clip.
  const std::uint32_t half = 0x80ffffffu;
  const auto at = [&](float x, float y) { return TriangleCorner{x, y, half}; };
  const std::vector<TriangleCorner> quad = {at(3.3f, 2.7f), at(35.6f, 4.1f), at(31.2f, 27.9f),
                                            at(5.1f, 25.5f)};
  // Corners on whole numbers and pixel centres at .5 mean that no centre falls on the outline,
  // leaving the shared diagonal as the place where a pixel could be blended twice or missed.
  const std::vector<TriangleCorner> upright = {at(2.0f, 3.0f), at(30.0f, 3.0f), at(30.0f, 20.0f),
                                               at(2.0f, 20.0f)};
  // The mean of three corners lies inside their triangle. The colour is simply a's, as all corners
  // here share one.
  const auto centre = [](const TriangleCorner& a, const TriangleCorner& b, const TriangleCorner& c) {
    return TriangleCorner{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, a.colour};
  };
  // Cuts the quad along q[0] to q[2], then each half into three around its centre. The six
  // triangles share many inner edges, which are where double blending or gaps would appear.
  const auto fan = [&](const std::vector<TriangleCorner>& q) {
    std::vector<std::array<TriangleCorner, 3>> out;
    for (const auto& [a, b, c] : {std::array{q[0], q[1], q[2]}, std::array{q[0], q[2], q[3]}}) {
      const TriangleCorner m = centre(a, b, c);
      out.push_back({a, b, m});
      out.push_back({b, c, m});
      out.push_back({c, a, m});
    }
    return out;
  };
  const struct {
    const char* name;
    std::vector<TriangleCorner> shape;
    std::vector<std::array<TriangleCorner, 3>> triangles;
    PixelCanvas clip;
  } cases[] = {
      {"a turned quad over one diagonal",
       quad,
       {{quad[0], quad[1], quad[2]}, {quad[0], quad[2], quad[3]}},
       {}},
      {"over the other diagonal, wound the other way",
       quad,
       {{quad[1], quad[0], quad[3]}, {quad[1], quad[3], quad[2]}},
       {}},
      {"split about its halves' centres", quad, fan(quad), {}},
      {"an upright quad on whole pixels",
       upright,
       {{upright[0], upright[1], upright[2]}, {upright[2], upright[3], upright[0]}},
       {}},
      {"cut by the clip", quad, fan(quad), {nullptr, 0, 7, 5, 21, 13}},
  };
  const int width = 40, height = 30;
  for (const auto& c : cases) {
    std::vector<std::uint32_t> pixels(width * height, 0xff000000u);
    PixelCanvas canvas = c.clip;
    // An empty clip in the table stands for the whole 40 x 30 picture.
    if (canvas.right == 0) canvas = {nullptr, 0, 0, 0, width, height};
    canvas.pixels = pixels.data();
    canvas.pitch = width * 4;
    // The empty texel source leaves the corner colours as the only paint.
    for (const auto& t : c.triangles) BlendTriangle(canvas, {}, t[0], t[1], t[2]);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Right and bottom are exclusive: the clip 7, 5, 21, 13 keeps columns 7 to 20 and rows 5
        // to 12.
        const bool inClip = x >= canvas.left && x < canvas.right && y >= canvas.top && y < canvas.bottom;
        const bool covered = inClip && InsideConvex(c.shape, x + 0.5f, y + 0.5f);
        const std::uint32_t red = pixels[y * width + x] & 255;
        // One comparison catches three errors: a gap leaves 0, a double blend gives 190, and paint
        // outside the shape or clip is not 0.
        if (red != (covered ? 127u : 0u) && wrong++ < 3)
          ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ") red " << red << ", expected "
                        << (covered ? 127 : 0);
      }
  }
}

TEST(PixelBlendTest, TrianglesSampleTheNearestTexelAndTint) {
  // A 4 x 2 picture over 8 x 4 pixels: two pixels a texel each way, top row first.
  std::uint32_t texels[8];
  // Red rises by 30 from texel to texel, so a wrong sample is recognisable. The top row is opaque
  // and the bottom row half-transparent.
  for (int i = 0; i < 8; ++i) texels[i] = Pack(i * 30, 200, 100, i < 4 ? 255 : 128);
  const TexelSource picture{texels, 16, 4, 2};
  const struct {
    const char* name;
    std::uint32_t tint;
  } cases[] = {
      {"untinted", 0xffffffffu}, {"tinted", Pack(255, 128, 0, 255)}, {"faded", Pack(255, 255, 255, 100)}};
  for (const auto& c : cases) {
    std::vector<std::uint32_t> pixels(8 * 4, Pack(10, 20, 30, 255));
    const std::vector<std::uint32_t> before = pixels;
    const PixelCanvas canvas{pixels.data(), 32, 0, 0, 8, 4};
    // Corners are position, tint, then texture coordinates running from 0 to 1 over the picture.
    const TriangleCorner a{0, 0, c.tint, 0, 0}, b{8, 0, c.tint, 1, 0}, d{8, 4, c.tint, 1, 1},
        e{0, 4, c.tint, 0, 1};
    // Both triangles use the diagonal a to d, and its pixels must again be blended once.
    BlendTriangle(canvas, picture, a, b, d);
    BlendTriangle(canvas, picture, a, d, e);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        // Pixel (5, 1) falls in texel column 2 of the top row, whose red is 60.
        const std::uint32_t t = texels[(y / 2) * 4 + x / 2];
        std::uint32_t tinted = 0;
        // Tints each channel, alpha included, multiplying before dividing and dropping the
        // remainder: green 200 x 128 / 255 gives 100, and alpha 128 faded by 100 gives 50.
        // Rounding up instead would change the expected bytes.
        for (int k = 0; k < 4; ++k)
          tinted |= (((t >> (8 * k)) & 255) * ((c.tint >> (8 * k)) & 255) / 255) << (8 * k);
        EXPECT_EQ(pixels[y * 8 + x], BlendPixel(tinted, before[y * 8 + x]))
            << c.name << " at (" << x << ", " << y << ")";
      }
  }
}

// The scene renderer over an offscreen target blends copies itself; over any other software target
// SDL does. Both must give the same bytes, whole and in parts, also where a picture is cut by the
// screen's edge or by the redrawn part.
TEST(PixelBlendTest, SceneRendererBlendsAsSdlOnEveryFrame) {
  HeadlessPlatform platform;
  platform.SetQuiet(true);
  const glm::ivec2 screen(200, 100);
  platform.SetScreenSize(screen);
  Runtime runtime{platform};
  RegisterEngineComponents(runtime.registry());
  GameObject* eye = runtime.CreateGameObject("Camera");
  eye->transform()->localPosition = {0.0f, 0.0f, -10.0f};
  auto* camera = eye->AddComponent<Camera>();
  // The view is 10 units tall on 100 pixels, so one unit is 10 pixels and x runs from -10 to 10.
  camera->orthographicSize = 5.0f;

  // A soft-edged disc: clear corners, an opaque middle and every alpha in between.
  auto disc = std::make_shared<Texture>(37, 29);
  for (int y = 0; y < disc->height(); ++y)
    for (int x = 0; x < disc->width(); ++x) {
      // Distance from the middle, scaled to reach 1 at the middle of each side and about 1.4 in
      // the corners.
      const float d =
          std::hypot((x + 0.5f) / disc->width() - 0.5f, (y + 0.5f) / disc->height() - 0.5f) * 2.0f;
      // Opaque up to two thirds of the way out, then fading to clear at 1; at d = 0.75 alpha is
      // 191.
      const int a = static_cast<int>(std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f) * 255.0f);
      disc->SetPixel(x, y,
                     Color32(static_cast<std::uint8_t>(x * 7), 90, static_cast<std::uint8_t>(y * 8),
                             static_cast<std::uint8_t>(a)));
    }
  disc->Apply();
  auto backdrop = std::make_shared<Texture>(20, 10);
  // The factors keep each channel within a byte: at most 228 for red, 225 for green and 231 for
  // alpha.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      backdrop->SetPixel(x, y,
                         Color32(static_cast<std::uint8_t>(x * 12), static_cast<std::uint8_t>(y * 25), 160,
                                 static_cast<std::uint8_t>(60 + x * 9)));
  backdrop->Apply();
  GameObject* back = runtime.CreateGameObject("Backdrop");
  back->transform()->localPosition = {0, 0, 1};
  // At one texel per unit the 20 x 10 picture fills the view, so it is enlarged tenfold, while the
  // disc at 10 texels per unit is drawn at its own size.
  back->AddComponent<SpriteRenderer>()->sprite = SpriteOf(backdrop, 1.0f);
  GameObject* mover = runtime.CreateGameObject("Disc");
  mover->AddComponent<SpriteRenderer>()->sprite = SpriteOf(disc, 10.0f);

  OffscreenTarget ours(screen);
  SdlCanvas sdl(screen);
  ASSERT_TRUE(ours.ok());
  ASSERT_NE(sdl.renderer, nullptr);
  // Each renderer lives through all the places, because redrawing just a part depends on what an
  // earlier frame left in the target. They are declared after the targets they draw into, so they
  // are destroyed first.
  SceneRenderer oursScene(ours.renderer());
  SceneRenderer sdlScene(sdl.renderer);
  // Off the left edge, across the bottom-right corner, in the middle over the backdrop, half off the
  // top; each at its picture's own size.
  const glm::vec2 places[] = {{-9.63f, 0.0f}, {9.1f, -4.3f}, {0.3f, 0.2f}, {1.0f, 4.87f}, {0.5f, 0.4f}};
  for (const glm::vec2 place : places) {
    mover->transform()->localPosition = {place, 0.0f};
    // Nothing in the scene changes between the two calls, so a difference in bytes comes from the
    // drawing.
    oursScene.Render(runtime, screen);
    sdlScene.Render(runtime, screen);
    int differing = 0;
    for (int y = 0; y < screen.y; ++y)
      for (int x = 0; x < screen.x; ++x) {
        // PixelAt counts rows from the bottom and the SDL surface from the top: row 0 there is row
        // 99 here.
        const Color32 a = ours.PixelAt(x, screen.y - 1 - y);
        const std::uint32_t b = sdl.row(y)[x];
        if (Pack(a.r, a.g, a.b, a.a) != b && differing++ < 3)
          ADD_FAILURE() << "disc at (" << place.x << ", " << place.y << "), pixel (" << x << ", " << y
                        << " from the top): " << Describe(a) << ", SDL " << std::hex << b;
      }
  }
  // Without this, the comparison could pass with whole redraws alone and leave the partial path
  // untested.
  EXPECT_GT(oursScene.partialFrames(), 0u);
}

}  // namespace
}  // namespace engine::testing
