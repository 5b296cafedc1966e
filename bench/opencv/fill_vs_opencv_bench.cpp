// The canvas's bucket fill against OpenCV's cv::floodFill with 4-connectivity, side by side on
// the same pixels: a blank 1024 x 768 canvas, and one with outlines (a letter's outline ring and a
// few closed shapes) filled from outside them. OpenCV gets the RGBA pixels as one 32-bit integer
// each (CV_32SC1), so both compare whole pixels exactly. Built only when OpenCV is found.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "drawing/texture_extension.h"

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kNavy{29, 53, 87, 255};

std::vector<engine::Color32> Blank() { return std::vector<engine::Color32>(kW * kH, kWhite); }

// Rings and boxes one to four pixels wide, and an 'A'-like outline of two slanted legs and a bar.
std::vector<engine::Color32> Outlined() {
  std::vector<engine::Color32> p = Blank();
  const auto set = [&p](int x, int y) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) p[y * kW + x] = kNavy;
  };
  for (int k = 0; k < 6; ++k) {
    const int cx = 150 + k * 140, cy = 150 + (k % 2) * 420, r = 60 + k * 5;
    for (int y = -r - 3; y <= r + 3; ++y)
      for (int x = -r - 3; x <= r + 3; ++x) {
        const int d = x * x + y * y;
        if (d <= (r + 2) * (r + 2) && d >= r * r) set(cx + x, cy + y);
      }
  }
  for (int x = 300; x < 700; ++x)
    for (int t = 0; t < 3; ++t) {
      set(x, 300 + t);
      set(x, 500 + t);
    }
  for (int y = 300; y < 503; ++y)
    for (int t = 0; t < 3; ++t) {
      set(300 + t, y);
      set(697 + t, y);
    }
  for (int y = 100; y < 700; ++y)
    for (int t = -6; t <= 6; ++t) {
      set(512 - (y - 100) / 3 + t, y);
      set(512 + (y - 100) / 3 + t, y);
      if (y > 380 && y < 392) set(430 + t * 10, y), set(512 + t * 10, y);
    }
  return p;
}

const glm::vec4 kFill(1.0f, 0.82f, 0.25f, 1.0f);

double OursOnce(std::vector<engine::Color32>& pixels) {
  const auto start = std::chrono::steady_clock::now();
  penny::TextureExtension::FillPixels(pixels.data(), kW, kH, 5, 5, kFill);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double OpenCvOnce(std::vector<engine::Color32>& pixels) {
  cv::Mat mat(kH, kW, CV_32SC1, pixels.data());
  const engine::Color32 fill = penny::TextureExtension::ToColor32(kFill);
  std::int32_t packed;
  std::memcpy(&packed, &fill, sizeof packed);
  const auto start = std::chrono::steady_clock::now();
  cv::floodFill(mat, cv::Point(5, kH - 1 - 5), cv::Scalar(packed), nullptr, cv::Scalar(), cv::Scalar(), 4);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <double (*Fill)(std::vector<engine::Color32>&)>
void BM_Fill(benchmark::State& state) {
  const std::vector<engine::Color32> source = state.range(0) ? Outlined() : Blank();
  std::vector<engine::Color32> pixels;
  for (auto _ : state) {
    state.PauseTiming();
    pixels = source;
    state.ResumeTiming();
    state.SetIterationTime(Fill(pixels));
  }
  state.SetLabel(state.range(0) ? "1024x768 with outlines" : "1024x768 blank");
}
BENCHMARK(BM_Fill<OursOnce>)
    ->Name("BucketFill/ours")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill<OpenCvOnce>)
    ->Name("BucketFill/opencv_floodFill4")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Both fills by turns on the same canvas, the median of each, and their ratio.
void BM_FillRatio(benchmark::State& state) {
  const std::vector<engine::Color32> source = state.range(0) ? Outlined() : Blank();
  std::vector<double> ours, theirs;
  std::vector<engine::Color32> a, b;
  for (auto _ : state) {
    a = source;
    b = source;
    ours.push_back(OursOnce(a));
    theirs.push_back(OpenCvOnce(b));
    if (a != b) {
      state.SkipWithError("the two fills differ");
      return;
    }
  }
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  const double ratio = ours[ours.size() / 2] / theirs[theirs.size() / 2];
  state.counters["ours_us"] = ours[ours.size() / 2] * 1e6;
  state.counters["opencv_us"] = theirs[theirs.size() / 2] * 1e6;
  state.counters["ratio"] = ratio;
  state.SetLabel(state.range(0) ? "with outlines: ours / OpenCV" : "blank: ours / OpenCV");
}
BENCHMARK(BM_FillRatio)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
