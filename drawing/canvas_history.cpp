/*
 * Keeps undo as patches of old pixels. A record run-length encodes the changed rectangle out of
 * before_ and then copies the new pixels into before_, so that before_ equals the canvas again
 * after each record. Undo pops the newest patch and writes it into both the canvas and before_,
 * which keeps the two equal for the next record. This holds only if each canvas change lies inside
 * a recorded rectangle or is followed by a reset.
 */
#include "drawing/canvas_history.h"

#include <algorithm>

namespace penny {

CanvasPatch::CanvasPatch(const std::vector<engine::Color32>& pixels, int width, engine::TexelRect rect)
    : rect_(rect) {
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const engine::Color32* row = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = rect.x; x < rect.x + rect.w; ++x) {
      // Runs carry on across row ends, so a flat rectangle of 100 x 50 pixels is a single run of
      // 5000.
      if (!runs_.empty() && runs_.back().color == row[x])
        ++runs_.back().count;
      else
        runs_.push_back({1, row[x]});
    }
  }
  runs_.shrink_to_fit();
}

void CanvasPatch::Restore(std::vector<engine::Color32>& pixels, int width) const {
  auto run = runs_.begin();
  std::uint32_t left = run != runs_.end() ? run->count : 0;
  for (int y = rect_.y; y < rect_.y + rect_.h; ++y) {
    engine::Color32* row = pixels.data() + static_cast<std::size_t>(y) * width;
    int x = rect_.x;
    const int end = rect_.x + rect_.w;
    while (x < end && run != runs_.end()) {
      // A run may span rows, so each fill stops at the nearer end: with 10 pixels left in the run
      // and 4 columns left in the row, 4 are filled and 6 go to the next row.
      const int n = static_cast<int>(std::min<std::uint32_t>(left, static_cast<std::uint32_t>(end - x)));
      std::fill_n(row + x, n, run->color);
      x += n;
      left -= static_cast<std::uint32_t>(n);
      if (left == 0 && ++run != runs_.end()) left = run->count;
    }
  }
}

CanvasHistory::CanvasHistory(int depth) : changes_(depth) {}

void CanvasHistory::Reset(const engine::Texture& canvas) {
  width_ = canvas.width();
  height_ = canvas.height();
  before_ = canvas.pixels();
  changes_.Clear();
}

void CanvasHistory::Record(const engine::Texture& canvas, const engine::TexelRect& changed) {
  if (canvas.width() != width_ || canvas.height() != height_) Reset(canvas);
  const engine::TexelRect rect = changed.ClippedTo({0, 0, width_, height_});
  if (rect.empty()) return;
  // The patch has to be taken before the copy below overwrites the old pixels in before_.
  changes_.Push(std::make_shared<const CanvasPatch>(before_, width_, rect));
  const std::vector<engine::Color32>& now = canvas.pixels();
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const std::size_t from = static_cast<std::size_t>(y) * width_ + rect.x;
    std::copy_n(now.begin() + static_cast<std::ptrdiff_t>(from), rect.w,
                before_.begin() + static_cast<std::ptrdiff_t>(from));
  }
}

engine::TexelRect CanvasHistory::Undo(engine::Texture& canvas) {
  if (changes_.Count() == 0 || canvas.width() != width_ || canvas.height() != height_) return {};
  const std::shared_ptr<const CanvasPatch> patch = changes_.Pop();
  if (!patch) return {};
  patch->Restore(canvas.pixels(), width_);
  patch->Restore(before_, width_);
  return patch->rect();
}

std::size_t CanvasHistory::bytes() const {
  std::size_t total = 0;
  for (const std::shared_ptr<const CanvasPatch>& patch : changes_)
    if (patch) total += patch->bytes();
  return total;
}

}  // namespace penny
