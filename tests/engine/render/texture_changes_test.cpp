#include <memory>

#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

TEST(TextureChangesTest, ChangedSinceUnitesPartsAndForgetsAfterAWholeChange) {
  Texture texture(20, 10);
  const std::uint64_t start = texture.version();
  texture.Apply({2, 3, 4, 2});
  const std::uint64_t afterFirst = texture.version();
  texture.Apply({10, 1, 2, 2});
  // Cut to the texture.
  texture.Apply({18, 8, 10, 10});

  EXPECT_EQ(texture.ChangedSince(texture.version()), TexelRect{});
  EXPECT_EQ(texture.ChangedSince(afterFirst), (TexelRect{10, 1, 10, 9}));
  EXPECT_EQ(texture.ChangedSince(start), (TexelRect{2, 1, 18, 9}));

  const std::uint64_t beforeWhole = texture.version();
  texture.Apply();
  texture.Apply({0, 0, 1, 1});
  EXPECT_EQ(texture.ChangedSince(beforeWhole), std::nullopt);
  EXPECT_EQ(texture.ChangedSince(beforeWhole + 1), (TexelRect{0, 0, 1, 1}));
}

TEST(TextureChangesTest, TooManyPartsAgoMeansEverything) {
  Texture texture(8, 8);
  const std::uint64_t start = texture.version();
  for (int i = 0; i < 200; ++i) texture.Apply({i % 8, 0, 1, 1});
  EXPECT_EQ(texture.ChangedSince(start), std::nullopt);
  EXPECT_EQ(texture.ChangedSince(texture.version() - 1), (TexelRect{199 % 8, 0, 1, 1}));
}

struct PartCase {
  const char* name;
  float scale;  // 1: a plain copy of the texture's own SDL copy; else a fitted, point-sampled one
  glm::vec4 tint;
};

class PartialUploadTest : public RenderTest, public ::testing::WithParamInterface<PartCase> {};

// Pixels changed outside the rectangle handed to Apply stay as they were on screen, and those
// inside show: so only the rectangle went up. After a whole Apply everything shows.
TEST_P(PartialUploadTest, OnlyTheChangedRectangleReachesTheScreen) {
  const PartCase& c = GetParam();
  auto texture = SolidTexture(40, 20, kRed);
  texture->SetFilter(TextureFilter::Point);
  SpriteRenderer* renderer = AddSprite("Canvas", SpriteOf(texture, 10.0f));
  renderer->transform()->localScale = {c.scale, c.scale, 1.0f};
  renderer->color = c.tint;
  Render();
  const Color32 red = At({0.0f, 0.0f});

  for (Color32& p : texture->pixels()) p = kBlue;
  // The texels of the sprite's left half, bottom quarter: x 0-19, y 0-4.
  texture->Apply({0, 0, 20, 5});
  Render();
  const glm::vec2 texel = glm::vec2(c.scale / 10.0f);
  const glm::vec2 bottomLeft = -glm::vec2(20.0f, 10.0f) * texel;
  const auto world = [&](float x, float y) { return bottomLeft + glm::vec2(x, y) * texel; };
  const Color32 blue = At(world(10.5f, 2.5f));
  EXPECT_NE(blue, red);
  EXPECT_EQ(At(world(0.5f, 0.5f)), blue);
  EXPECT_EQ(At(world(19.5f, 4.5f)), blue);
  EXPECT_EQ(At(world(20.5f, 2.5f)), red);
  EXPECT_EQ(At(world(10.5f, 5.5f)), red);
  EXPECT_EQ(At(world(30.5f, 15.5f)), red);

  texture->Apply();
  Render();
  EXPECT_EQ(At(world(30.5f, 15.5f)), blue);
  EXPECT_EQ(At(world(20.5f, 2.5f)), blue);
}

INSTANTIATE_TEST_SUITE_P(Copies, PartialUploadTest,
                         ::testing::Values(PartCase{"own_size", 1.0f, glm::vec4(1.0f)},
                                           PartCase{"scaled_up", 2.0f, glm::vec4(1.0f)},
                                           PartCase{"scaled_down_tinted", 0.8f, {1.0f, 0.5f, 1.0f, 1.0f}}),
                         [](const ::testing::TestParamInfo<PartCase>& info) { return info.param.name; });

// A point-sampled picture refitted in parts looks exactly as one fitted whole from the same pixels.
TEST_F(RenderTest, PartlyRefittedCopyMatchesAWholeFit) {
  const struct {
    const char* name;
    TextureFilter filter;
    float scale;
    glm::vec4 tint;
    float rectStart;  // between whole texels: fitted from the nearest texels
  } cases[] = {
      {"point-sampled, scaled", TextureFilter::Point, 2.3f, glm::vec4(1.0f), 0.0f},
      {"smooth, between texels", TextureFilter::Bilinear, 1.7f, glm::vec4(1.0f), 0.5f},
      {"tinted at its own size", TextureFilter::Bilinear, 1.0f, {1.0f, 0.6f, 0.3f, 0.8f}, 0.0f},
  };
  for (const auto& c : cases) {
    auto texture = std::make_shared<Texture>(30, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) texture->SetPixel(x, y, Color32(x * 8, y * 12, 90, 255));
    texture->SetFilter(c.filter);
    texture->Apply();
    auto sprite = SpriteOf(texture, 10.0f);
    sprite->rect.x = c.rectStart;
    sprite->rect.z -= c.rectStart;
    SpriteRenderer* renderer = AddSprite("Canvas", sprite);
    renderer->transform()->localScale = {c.scale, c.scale, 1.0f};
    renderer->color = c.tint;
    Render();
    for (int i = 0; i < 5; ++i) {
      const TexelRect part{i * 5, i * 3, 7, 4};
      for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x)
          texture->SetPixel(x, y, Color32(250, i * 50, x * 8, 255));
      texture->Apply(part);
      Render();
    }
    OffscreenTarget partly(kScreen);
    // The same frame from a fresh renderer, which fits the picture whole.
    {
      SceneRenderer fresh(partly.renderer());
      fresh.Render(runtime, kScreen);
    }
    int wrong = 0;
    for (int y = 0; y < kScreen.y; ++y)
      for (int x = 0; x < kScreen.x; ++x) wrong += target.PixelAt(x, y) != partly.PixelAt(x, y);
    EXPECT_EQ(wrong, 0) << c.name;
    runtime.DestroyImmediate(renderer->gameObject());
  }
}

// A picture that can be painted again lets its CPU pixels go once the renderer holds a copy, and
// gives the same ones back when read; one that was written to, or paints only once, keeps them.
TEST_F(RenderTest, RepaintablePicturesLetTheirPixelsGoOnceUploaded) {
  int paints = 0;
  const auto painter = [&paints](Texture& t) {
    ++paints;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) t.SetPixel(x, y, Color32(x * 20, y * 20, 100, 255));
  };
  const struct {
    const char* name;
    Texture::Repaint repaint;
    bool written;
    bool released;
  } cases[] = {
      {"painted again", Texture::Repaint::Again, false, true},
      {"painted once", Texture::Repaint::Once, false, false},
      {"written to", Texture::Repaint::Again, true, false},
  };
  for (const auto& c : cases) {
    paints = 0;
    auto texture = std::make_shared<Texture>(8, 6, painter, c.repaint);
    const Color32 expected(3 * 20, 2 * 20, 100, 255);
    if (c.written) {
      texture->SetPixel(0, 0, kRed);
      texture->Apply();
    }
    SpriteRenderer* renderer = AddSprite("Picture", SpriteOf(texture));
    Render();
    EXPECT_EQ(texture->released(), c.released) << c.name;
    EXPECT_TRUE(Near(At({0.0f, 0.0f}), texture->GetPixel(4, 3), 0)) << c.name;
    EXPECT_EQ(texture->GetPixel(3, 2), expected) << c.name;
    EXPECT_EQ(paints, c.released ? 2 : 1) << c.name;
    // Read back once, the pixels stay.
    EXPECT_FALSE(texture->ReleasePixels()) << c.name;
    runtime.DestroyImmediate(renderer->gameObject());
  }
}

}  // namespace
}  // namespace engine::testing
