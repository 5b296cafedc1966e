// The draw of a page's frame timed apart from its update: the benchmark's own time is the whole
// frame, the counters give the draw alone (median and 95th percentile, in ms). A bench arg picks
// how the frame is drawn: in parts, only where it differs from the last one, as the software
// target draws by default, or whole, as every frame was drawn before.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/runtime.h"
#include "engine/render/scene_renderer.h"

namespace bench {

class DrawTimer {
 public:
  // `parts`: draw only what changed; otherwise every frame whole.
  explicit DrawTimer(engine::SceneRenderer& renderer, bool parts = true) : renderer_(renderer) {
    SetParts(parts);
  }
  void SetParts(bool parts) { renderer_.SetIncremental(parts); }

  void Draw(engine::Runtime& runtime, glm::ivec2 size) {
    const auto start = std::chrono::steady_clock::now();
    renderer_.Render(runtime, size);
    const auto end = std::chrono::steady_clock::now();
    if (counting_) {
      samples_.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      pixels_.push_back(static_cast<double>(renderer_.lastDrawnPixels()) / 1e6);
    }
  }
  // Draws before the timed loop are not counted.
  void StartCounting() {
    counting_ = true;
    samples_.clear();
    pixels_.clear();
  }

  void Report(benchmark::State& state) {
    if (samples_.empty()) return;
    std::sort(samples_.begin(), samples_.end());
    state.counters["draw_ms_median"] = samples_[samples_.size() / 2];
    state.counters["draw_ms_p95"] = samples_[std::min(samples_.size() - 1, samples_.size() * 95 / 100)];
    // Megapixels drawn again in the median frame.
    std::sort(pixels_.begin(), pixels_.end());
    state.counters["drawn_MP_median"] = pixels_[pixels_.size() / 2];
  }
  static std::string Label(bool parts) { return parts ? ", drawn in parts" : ", drawn whole"; }

 private:
  engine::SceneRenderer& renderer_;
  bool counting_ = false;
  std::vector<double> samples_;
  std::vector<double> pixels_;
};

}  // namespace bench
