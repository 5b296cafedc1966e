// Cost of the letter pictures: a page asks for about 26 glyphs in three kinds when it loads, and
// should load in well under 100 ms; later requests are cache hits.
#include <benchmark/benchmark.h>

#include <string>

#include "tracing/glyph_pictures.h"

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
      for (penny::GlyphPictureKind kind : kKinds) benchmark::DoNotOptimize(pictures.Get(c, kind, layout));
  }
  state.SetLabel(layout == penny::GlyphLayout::Compose ? "62 glyphs x 3 kinds, composing"
                                                       : "62 glyphs x 3 kinds, tiles");
}
BENCHMARK(BM_GlyphPicturesAllCold)
    ->Arg(static_cast<int>(penny::GlyphLayout::Compose))
    ->Arg(static_cast<int>(penny::GlyphLayout::Tile))
    ->Unit(benchmark::kMillisecond);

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
