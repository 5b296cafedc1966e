#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "shell/drop_out_stack.h"

namespace penny {

// A rectangle of the canvas as it was before a change, in runs of one colour: a child's picture
// is mostly flat areas, so even a whole-canvas fill keeps little.
class CanvasPatch {
 public:
  CanvasPatch() = default;
  CanvasPatch(const std::vector<engine::Color32>& pixels, int width, engine::TexelRect rect);

  void Restore(std::vector<engine::Color32>& pixels, int width) const;
  const engine::TexelRect& rect() const { return rect_; }
  std::size_t bytes() const { return runs_.size() * sizeof(Run); }

 private:
  struct Run {
    std::uint32_t count;
    engine::Color32 color;
  };
  engine::TexelRect rect_;
  std::vector<Run> runs_;
};

// The last changes of the canvas, to take back one at a time. Keeps a copy of the canvas as of
// the last recorded change; each record stores only the rectangle the change covered, as the
// copy had it, and the oldest records drop out.
class CanvasHistory {
 public:
  explicit CanvasHistory(int depth);

  // Forgets every change; the canvas as it is now is where undoing stops.
  void Reset(const engine::Texture& canvas);
  // One change of the canvas, within `changed`, since the last record.
  void Record(const engine::Texture& canvas, const engine::TexelRect& changed);
  // Puts the last recorded change back; the rectangle it covered, empty when there is none.
  engine::TexelRect Undo(engine::Texture& canvas);

  std::int32_t Count() const { return changes_.Count(); }
  // What the records hold, for the memory's sake.
  std::size_t bytes() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<engine::Color32> before_;
  DropOutStack<std::shared_ptr<const CanvasPatch>> changes_;
};

}  // namespace penny
