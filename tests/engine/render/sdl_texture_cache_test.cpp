#include <cmath>
#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/render/sdl_texture_cache.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

// Every channel differs from its neighbours, so a stretch or a tint that goes wrong shows.
std::shared_ptr<Texture> PatternTexture(glm::ivec2 size, bool transparent) {
  auto texture = std::make_shared<Texture>(size.x, size.y);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      texture->SetPixel(x, y,
                        Color32(x * 37 % 256, y * 59 % 256, (x * y * 13 + 40) % 256,
                                transparent ? (x + 2 * y) * 23 % 256 : 255));
  texture->Apply();
  return texture;
}

Uint8 Byte(float value) { return static_cast<Uint8>(value * 255.0f + 0.5f); }

struct CopyCase {
  const char* name;
  glm::ivec2 textureSize;
  bool transparent;
  float scale;
  glm::vec2 position;
  glm::vec4 tint;
};

class FittedCopyTest : public RenderTest, public ::testing::WithParamInterface<CopyCase> {};

// The same copy drawn straight with SDL (linear scaling, blending, tint as modulation) onto a
// screen of the test camera's background.
TEST_P(FittedCopyTest, DrawsWhatSdlDrawsForTheSameCopy) {
  const CopyCase& c = GetParam();
  auto texture = PatternTexture(c.textureSize, c.transparent);
  SpriteRenderer* renderer = AddSprite("Picture", SpriteOf(texture), glm::vec3(c.position, 0.0f));
  renderer->transform()->localScale = glm::vec3(c.scale, c.scale, 1.0f);
  renderer->color = c.tint;
  Render();

  OffscreenTarget reference(kScreen);
  SDL_Renderer* sdl = reference.renderer();
  SDL_SetRenderDrawColor(sdl, kBackground.r, kBackground.g, kBackground.b, 255);
  SDL_RenderClear(sdl);
  SDL_Texture* copy = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                        c.textureSize.x, c.textureSize.y);
  ASSERT_NE(copy, nullptr);
  void* pixels = nullptr;
  int pitch = 0;
  ASSERT_EQ(SDL_LockTexture(copy, nullptr, &pixels, &pitch), 0);
  for (int y = 0; y < c.textureSize.y; ++y)
    std::memcpy(static_cast<Uint8*>(pixels) + y * pitch,
                texture->pixels().data() + (c.textureSize.y - 1 - y) * c.textureSize.x, c.textureSize.x * 4);
  SDL_UnlockTexture(copy);
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  SDL_SetTextureColorMod(copy, Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b));
  SDL_SetTextureAlphaMod(copy, Byte(c.tint.a));
  // Ten pixels a unit about pixel (100, 50), SDL's rows from the top.
  const glm::vec2 half = glm::vec2(c.textureSize) * 0.5f * c.scale;
  const glm::vec2 centre(100.0f + c.position.x * 10.0f, 50.0f - c.position.y * 10.0f);
  const float left = std::round(centre.x - half.x), top = std::round(centre.y - half.y);
  const SDL_FRect rect{left, top, std::round(centre.x + half.x) - left, std::round(centre.y + half.y) - top};
  ASSERT_EQ(SDL_RenderCopyF(sdl, copy, nullptr, &rect), 0);
  SDL_DestroyTexture(copy);

  int wrong = 0;
  for (int y = 0; y < kScreen.y; ++y)
    for (int x = 0; x < kScreen.x; ++x) {
      const Color32 got = target.PixelAt(x, y), expected = reference.PixelAt(x, y);
      if (!Near(got, expected) && wrong++ == 0) {
        EXPECT_TRUE(Near(got, expected)) << c.name << ": first wrong pixel (" << x << ", " << y << ")";
      }
    }
  EXPECT_EQ(wrong, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Copies, FittedCopyTest,
    ::testing::Values(
        CopyCase{"opaque, scaled up", {16, 12}, false, 2.5f, {0.0f, 0.0f}, glm::vec4(1.0f)},
        CopyCase{"see-through, scaled down", {40, 30}, true, 0.6f, {-3.0f, 1.0f}, glm::vec4(1.0f)},
        CopyCase{"tinted at its own size", {20, 20}, true, 1.0f, {2.0f, 0.0f}, {1.0f, 0.6f, 0.2f, 1.0f}},
        CopyCase{"tinted, faded and scaled", {16, 16}, false, 1.7f, {0.0f, 0.5f}, {0.5f, 1.0f, 1.0f, 0.5f}},
        CopyCase{"partly off the screen", {20, 14}, true, 3.0f, {9.0f, 4.0f}, {0.9f, 0.9f, 1.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<CopyCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

struct StripeCase {
  const char* name;
  glm::vec4 tint;
};

class FractionalTexelsTest : public RenderTest, public ::testing::WithParamInterface<StripeCase> {};

// A sprite ending inside a texel, as the glyph pictures do, takes for each pixel the texel
// nearest its centre, and covers the pixels whose centres it covers.
TEST_P(FractionalTexelsTest, PixelsTakeTheTexelUnderTheirCentre) {
  const glm::vec4 tint = GetParam().tint;
  auto texture = std::make_shared<Texture>(10, 4);
  const auto stripe = [](int column) {
    return Color32(column * 25, 255 - column * 20, column % 2 * 200, 255);
  };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) texture->SetPixel(x, y, stripe(x));
  texture->Apply();
  auto sprite = SpriteOf(texture);
  sprite->rect.z = 7.5f;  // the pivot stays at five texels
  SpriteRenderer* renderer = AddSprite("Stripes", sprite);
  renderer->transform()->localScale = {4.0f, 4.0f, 1.0f};
  renderer->color = tint;
  Render();
  // From x = -2 to 1 and y = -0.8 to 0.8: pixels 80-109 and rows 42-57, four to a texel.
  const auto tinted = [&tint](Color32 texel) {
    for (int ch = 0; ch < 3; ++ch) texel[ch] = static_cast<std::uint8_t>(texel[ch] * Byte(tint[ch]) / 255);
    return texel;
  };
  for (int x = 78; x < 112; ++x) {
    const bool inside = x >= 80 && x < 110;
    EXPECT_TRUE(Near(target.PixelAt(x, 50), inside ? tinted(stripe((x - 80) / 4)) : kBackground))
        << "column " << x;
  }
  EXPECT_TRUE(Near(target.PixelAt(90, 42), tinted(stripe(2))));
  EXPECT_TRUE(Near(target.PixelAt(90, 41), kBackground));
  EXPECT_TRUE(Near(target.PixelAt(90, 58), kBackground));
}

INSTANTIATE_TEST_SUITE_P(Stripes, FractionalTexelsTest,
                         ::testing::Values(StripeCase{"plain", glm::vec4(1.0f)},
                                           StripeCase{"tinted", {1.0f, 0.5f, 0.25f, 1.0f}}),
                         [](const ::testing::TestParamInfo<StripeCase>& info) { return info.param.name; });

TEST_F(RenderTest, FittedCopiesShowTextureChangesAfterApply) {
  auto sprite = SpriteOf(SolidTexture(8, 8, kRed));
  SpriteRenderer* renderer = AddSprite("Picture", sprite);
  renderer->transform()->localScale = {2.5f, 2.5f, 1.0f};
  renderer->color = {1.0f, 1.0f, 1.0f, 0.5f};
  const Color32 halfRed(153, 25, 25, 255), halfBlue(25, 25, 153, 255);
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), halfRed));
  for (Color32& p : sprite->texture->pixels()) p = kBlue;
  sprite->texture->Apply();
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), halfBlue));
  renderer->color = glm::vec4(1.0f);
  Render();
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kBlue));
}

// An opaque picture copied at its own size goes unblended; the same picture drawn turned and
// faded, as triangles, must blend all the same.
TEST_F(RenderTest, OpaquePictureCopiedUnblendedStillBlendsAsTriangles) {
  auto sprite = SpriteOf(SolidTexture(20, 20, kRed));
  AddSprite("Upright", sprite, {-4.0f, 0.0f, 0.0f});
  SpriteRenderer* turned = AddSprite("Turned", sprite, {4.0f, 0.0f, 0.0f});
  turned->transform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  turned->color = {1.0f, 1.0f, 1.0f, 0.5f};
  turned->sortingOrder = 1;
  Render();
  EXPECT_TRUE(Near(At({-4.0f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({4.0f, 0.0f}), Color32(153, 25, 25, 255)));
}

// The cache on its own, over an offscreen (software) target.
class FittedCacheTest : public ::testing::Test {
 protected:
  FittedCacheTest() { platform.SetQuiet(true); }

  SDL_Texture* Copy(const Texture& texture, glm::ivec2 size, SDL_Color tint = {255, 255, 255, 255},
                    SDL_FRect texels = {0.0f, 0.0f, 0.0f, 0.0f}) {
    if (texels.w == 0.0f) texels = {0.0f, 0.0f, float(texture.width()), float(texture.height())};
    SDL_Rect source;
    SDL_Texture* sdl = cache.ForCopy(texture, texels, size, tint, source);
    if (sdl) lastSource = source;
    return sdl;
  }
  static SDL_BlendMode BlendOf(SDL_Texture* sdl) {
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(sdl, &mode);
    return mode;
  }
  static glm::ivec2 SizeOf(SDL_Texture* sdl) {
    glm::ivec2 size(0);
    SDL_QueryTexture(sdl, nullptr, nullptr, &size.x, &size.y);
    return size;
  }

  HeadlessPlatform platform;
  OffscreenTarget target{{64, 64}};
  SdlTextureCache cache{target.renderer()};
  SDL_Rect lastSource{};
};

TEST_F(FittedCacheTest, PlainCopiesUseTheTextureAndOthersAFittedCopy) {
  ASSERT_TRUE(cache.fitsFractionalTexels());
  auto opaque = SolidTexture(10, 10, kRed);
  auto seeThrough = SolidTexture(10, 10, Color32(255, 0, 0, 128));
  SDL_Texture* base = cache.Get(*opaque);

  EXPECT_EQ(Copy(*opaque, {10, 10}), base);
  EXPECT_EQ(BlendOf(base), SDL_BLENDMODE_NONE);
  EXPECT_EQ(BlendOf(Copy(*seeThrough, {10, 10})), SDL_BLENDMODE_BLEND);
  EXPECT_EQ(BlendOf(Copy(*opaque, {10, 10}, {255, 255, 255, 200})), SDL_BLENDMODE_BLEND);
  EXPECT_EQ(cache.fittedCount(), 1u);

  SDL_Texture* scaled = Copy(*opaque, {25, 15});
  EXPECT_NE(scaled, base);
  EXPECT_EQ(SizeOf(scaled), glm::ivec2(25, 15));
  EXPECT_EQ(lastSource.w, 25);
  EXPECT_EQ(lastSource.h, 15);
  EXPECT_EQ(BlendOf(scaled), SDL_BLENDMODE_NONE);
  EXPECT_EQ(Copy(*opaque, {25, 15}), scaled);
  EXPECT_NE(Copy(*opaque, {25, 15}, {255, 0, 0, 255}), scaled);
  EXPECT_EQ(BlendOf(Copy(*seeThrough, {25, 15})), SDL_BLENDMODE_BLEND);
  EXPECT_EQ(cache.fittedCount(), 4u);
  EXPECT_EQ(cache.fittedBytes(), (10u * 10u + 3u * 25u * 15u) * 4u);
}

TEST_F(FittedCacheTest, FittedCopiesGoSoonAfterTheirLastDraw) {
  auto texture = SolidTexture(10, 10, kRed);
  for (std::uint64_t frame = 0; frame < 2 * SdlTextureCache::kKeepFittedFrames; ++frame) {
    Copy(*texture, {20, 20});
    // A picture that grows every frame.
    Copy(*texture, {30 + static_cast<int>(frame), 30});
    cache.EndFrame();
    EXPECT_LE(cache.fittedCount(), 1u + SdlTextureCache::kKeepFittedFrames);
  }
  for (std::uint64_t frame = 0; frame < SdlTextureCache::kKeepFittedFrames; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.fittedCount(), 0u);
  EXPECT_EQ(cache.fittedBytes(), 0u);
  EXPECT_EQ(cache.size(), 1u);  // the texture's own copy stays longer
}

TEST_F(FittedCacheTest, AGrowingOrFadingPictureKeepsOnlyTheCopiesOfLooksStillShown) {
  auto texture = SolidTexture(10, 10, kRed);
  const SDL_FRect part{0.0f, 0.0f, 5.0f, 5.0f};
  std::vector<SdlTextureCache::FittedKey> still;
  cache.RecordUses(&still);
  Copy(*texture, {50, 50});
  cache.RecordUses(nullptr);
  for (int frame = 0; frame < 5; ++frame) {
    // Drawn twice at two sizes that grow and once fading; shown still at one more size, not drawn
    // again (as a frame redrawn in parts keeps it); a part of it stays the same.
    Copy(*texture, {20 + frame, 20});
    Copy(*texture, {40 + frame, 40});
    Copy(*texture, {60, 60}, {255, 255, 255, static_cast<Uint8>(250 - 10 * frame)});
    cache.Keep(still);
    Copy(*texture, {30, 30}, {255, 255, 255, 255}, part);
    cache.EndFrame();
    EXPECT_EQ(cache.fittedCount(), 5u) << "frame " << frame;
  }
  EXPECT_EQ(cache.fittedBytes(), (24u * 20u + 44u * 40u + 60u * 60u + 50u * 50u + 30u * 30u) * 4u);
  // The next frames draw only the whole at a new size: the copies of the whole they did not show
  // go (the one shown in every frame before a frame later, as if drawn in turn with the new one),
  // the part's stays until it ages out.
  Copy(*texture, {25, 20});
  cache.EndFrame();
  EXPECT_EQ(cache.fittedCount(), 3u);
  Copy(*texture, {25, 20});
  cache.EndFrame();
  EXPECT_EQ(cache.fittedCount(), 2u);
  EXPECT_EQ(cache.fittedBytes(), (25u * 20u + 30u * 30u) * 4u);
}

TEST_F(FittedCacheTest, CopiesOfATextureThatIsGoneGoAtTheFramesEnd) {
  auto kept = SolidTexture(10, 10, kRed);
  auto gone = SolidTexture(12, 12, kRed);
  Copy(*kept, {20, 20});
  Copy(*gone, {20, 20});
  ASSERT_EQ(cache.size(), 2u);
  ASSERT_EQ(cache.fittedCount(), 2u);

  // A copy of the texture shares its id, and holds it alive.
  auto copy = std::make_shared<Texture>(*gone);
  gone.reset();
  cache.EndFrame();
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.fittedCount(), 2u);

  copy.reset();
  cache.EndFrame();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.fittedCount(), 1u);
  EXPECT_EQ(cache.textureBytes(), 10u * 10u * 4u);
  EXPECT_EQ(cache.fittedBytes(), 20u * 20u * 4u);
  // The texture still there draws from the copies it had.
  SDL_Texture* fitted = Copy(*kept, {20, 20});
  EXPECT_EQ(cache.fittedCount(), 1u);
  EXPECT_EQ(SizeOf(fitted), glm::ivec2(20, 20));
}

TEST_F(FittedCacheTest, BudgetDropsTheOldestAndLeavesWhatDoesNotFitToSdl) {
  auto texture = SolidTexture(10, 10, kRed);
  // Four pictures (one picture at other sizes would give way to its newest): three fit the
  // budget, four do not.
  const std::vector<std::shared_ptr<Texture>> more = {
      SolidTexture(10, 10, kGreen), SolidTexture(10, 10, kBlue), SolidTexture(10, 10, kWhite)};
  const int side = static_cast<int>(std::sqrt(SdlTextureCache::kFittedBudget / 4 / 3)) - 2;
  Copy(*texture, {side, side});
  cache.EndFrame();
  SDL_Texture* kept[2] = {Copy(*more[0], {side, side + 1}), Copy(*more[1], {side, side + 2})};
  cache.EndFrame();
  EXPECT_EQ(cache.fittedCount(), 3u);
  EXPECT_NE(Copy(*more[2], {side, side + 3}), nullptr);
  EXPECT_EQ(cache.fittedCount(), 3u);
  EXPECT_LE(cache.fittedBytes(), SdlTextureCache::kFittedBudget);
  // The one dropped was the oldest.
  EXPECT_EQ(Copy(*more[0], {side, side + 1}), kept[0]);
  EXPECT_EQ(Copy(*more[1], {side, side + 2}), kept[1]);

  // Too big for the budget: SDL scales the texture itself, from the nearest whole texels when the
  // rectangle lies between them (SDL's triangles would leave parts of a large picture out).
  const int huge = static_cast<int>(std::sqrt(SdlTextureCache::kFittedBudget / 4)) + 1;
  EXPECT_EQ(Copy(*texture, {huge, huge}), cache.Get(*texture));
  EXPECT_EQ(Copy(*texture, {huge, huge}, {255, 255, 255, 255}, {0.2f, 0.6f, 9.4f, 8.8f}),
            cache.Get(*texture));
  EXPECT_EQ(lastSource.x, 0);
  EXPECT_EQ(lastSource.y, 1);
  EXPECT_EQ(lastSource.w, 10);
  EXPECT_EQ(lastSource.h, 8);
  EXPECT_LE(cache.fittedBytes(), SdlTextureCache::kFittedBudget);
}

TEST_F(FittedCacheTest, BudgetKeepsTheSteadyCopyOverSizesDrawnOnce) {
  // The sky behind two pictures that grow every frame: when room is needed before the sky is drawn
  // again, the sizes drawn once go first, not the copy drawn every frame.
  auto texture = SolidTexture(10, 10, kRed);
  const int side = static_cast<int>(std::sqrt(SdlTextureCache::kFittedBudget / 4 / 3)) - 20;
  SDL_Texture* sky = Copy(*texture, {side, side});
  ASSERT_NE(sky, nullptr);
  // A mark only the copy made first carries.
  void* pixels = nullptr;
  int pitch = 0;
  ASSERT_EQ(SDL_LockTexture(sky, nullptr, &pixels, &pitch), 0);
  *static_cast<std::uint32_t*>(pixels) = 0x12345678u;
  SDL_UnlockTexture(sky);
  cache.EndFrame();
  for (int frame = 0; frame < 4; ++frame) {
    Copy(*texture, {side + 1 + 2 * frame, side});
    Copy(*texture, {side + 2 + 2 * frame, side});
    sky = Copy(*texture, {side, side});
    ASSERT_NE(sky, nullptr);
    cache.EndFrame();
    EXPECT_LE(cache.fittedBytes(), SdlTextureCache::kFittedBudget);
  }
  ASSERT_EQ(SDL_LockTexture(sky, nullptr, &pixels, &pitch), 0);
  EXPECT_EQ(*static_cast<std::uint32_t*>(pixels), 0x12345678u) << "the steady copy was made again";
  SDL_UnlockTexture(sky);
}

TEST_F(FittedCacheTest, BudgetKeepsTwoSizesDrawnInTurnOverSizesDrawnOnce) {
  // A picture whose size flips between two a pixel apart, frame by frame, beside one that grows
  // every frame: the growing one's old sizes go first, not the two drawn in turn.
  auto texture = SolidTexture(10, 10, kRed);
  const int side = static_cast<int>(std::sqrt(SdlTextureCache::kFittedBudget / 4 / 3.5));
  SDL_Texture* turns[2] = {};
  for (int frame = 0; frame < 2; ++frame) {
    for (int k = 0; k < 2; ++k) turns[k] = Copy(*texture, {side + k, side});
    cache.EndFrame();
  }
  // A mark only the copies made first carry.
  for (SDL_Texture* turn : turns) {
    ASSERT_NE(turn, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(turn, nullptr, &pixels, &pitch), 0);
    *static_cast<std::uint32_t*>(pixels) = 0x12345678u;
    SDL_UnlockTexture(turn);
  }
  for (int frame = 0; frame < 8; ++frame) {
    Copy(*texture, {side, side + 10 + frame});
    const int k = frame % 2;
    SDL_Texture* turn = Copy(*texture, {side + k, side});
    ASSERT_NE(turn, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(turn, nullptr, &pixels, &pitch), 0);
    EXPECT_EQ(*static_cast<std::uint32_t*>(pixels), 0x12345678u) << "made again on frame " << frame;
    SDL_UnlockTexture(turn);
    cache.EndFrame();
    EXPECT_LE(cache.fittedBytes(), SdlTextureCache::kFittedBudget);
  }
}

}  // namespace
}  // namespace engine::testing
