// Cost of the letter pictures. A page that names a whole alphabet asks for every glyph when it
// loads and should load in well under 100 ms: asking only lays the pictures out, painting waits
// until a picture is first drawn. Later requests are cache hits.
#include <benchmark/benchmark.h>

#include <string>

#include "tracing/glyphs/glyph_pictures.h"

namespace {

const std::string kAllGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr penny::GlyphPictureKind kKinds[] = {penny::GlyphPictureKind::Fill, penny::GlyphPictureKind::Outline,
                                              penny::GlyphPictureKind::Dashed};

void BM_GlyphPicturesAllCold(benchmark::State& state) {
  const penny::StrokeFontLoad load = penny::LoadStrokeFont(penny::DefaultStrokeFontPath());
  const auto layout = static_cast<penny::GlyphLayout>(state.range(0));
  for (auto _ : state) {
    penny::GlyphPictures pictures(load.font, "stroke_font.json");
    for (char c : kAllGlyphs)
      for (penny::GlyphPictureKind kind : kKinds) {
        const auto sprite = pictures.Get(c, kind, layout);
        if (state.range(1) != 0) benchmark::DoNotOptimize(sprite->texture->pixels().data());
      }
  }
  state.SetLabel(std::string(layout == penny::GlyphLayout::Compose ? "62 glyphs x 3 kinds, composing"
                                                                   : "62 glyphs x 3 kinds, tiles") +
                 (state.range(1) != 0 ? ", painted" : ", asked only"));
}
BENCHMARK(BM_GlyphPicturesAllCold)
    ->ArgsProduct({{static_cast<int>(penny::GlyphLayout::Compose), static_cast<int>(penny::GlyphLayout::Tile)}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One letter-tracing glyph as it first shows: fill, outline and dashed painted.
void BM_GlyphPicturesOneGlyphShown(benchmark::State& state) {
  const penny::StrokeFontLoad load = penny::LoadStrokeFont(penny::DefaultStrokeFontPath());
  for (auto _ : state) {
    penny::GlyphPictures pictures(load.font, "stroke_font.json");
    for (penny::GlyphPictureKind kind : kKinds)
      benchmark::DoNotOptimize(pictures.Get('B', kind, penny::GlyphLayout::Compose)->texture->pixels().data());
  }
}
BENCHMARK(BM_GlyphPicturesOneGlyphShown)->Unit(benchmark::kMillisecond);

void BM_GlyphPicturesFontLoad(benchmark::State& state) {
  for (auto _ : state) {
    penny::GlyphPictures pictures;
    benchmark::DoNotOptimize(pictures.usable());
  }
}
BENCHMARK(BM_GlyphPicturesFontLoad)->Unit(benchmark::kMillisecond);

void BM_GlyphPictureCachedLookup(benchmark::State& state) {
  penny::GlyphPictures pictures;
  for (char c : kAllGlyphs)
    for (penny::GlyphPictureKind kind : kKinds) pictures.Get(c, kind, penny::GlyphLayout::Compose);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pictures.Get(kAllGlyphs[i % kAllGlyphs.size()], kKinds[i % 3], penny::GlyphLayout::Compose));
    ++i;
  }
}
BENCHMARK(BM_GlyphPictureCachedLookup);

}  // namespace
