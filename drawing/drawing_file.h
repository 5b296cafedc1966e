#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace penny {

// Where the child's picture is kept between visits and runs: a PNG beside the settings file in
// the app's data folder, or, when the app keeps nothing on disk, in memory for the process.
class DrawingFile {
 public:
  static constexpr const char* kFileName = "drawing.png";

  // The picture in `dataDir`; with an empty folder, the process's memory. Removes what a save
  // killed halfway left there (one log line).
  explicit DrawingFile(std::string dataDir);

  // The kept picture into `canvas` when there is one of its size: true then. A missing or damaged
  // file, or one of another size, is false with one log line.
  bool Load(engine::Texture& canvas) const;
  // Replaces the kept picture; a kill during the write leaves the previous one whole. False with
  // one log line when it cannot be written.
  bool Save(const engine::Texture& canvas) const;
  // The disk part of Save, safe on another thread: writes the picture (not to memory) and gives
  // what went wrong, empty on success; logs nothing.
  static std::string WriteFile(const std::string& path, int width, int height,
                               const std::vector<engine::Color32>& pixels);

  const std::string& path() const { return path_; }  // empty: in memory

  // PNG bytes of a texture, empty with `error` set when they cannot be made.
  static std::string EncodePng(const engine::Texture& texture, std::string& error);
  static std::string EncodePng(int width, int height, const std::vector<engine::Color32>& pixels,
                               std::string& error);
  // Forgets the picture kept in memory (tests start clean with it).
  static void ForgetMemory();

 private:
  std::string path_;
};

}  // namespace penny
