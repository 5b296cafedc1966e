/*
 * Turns canvas pixels into PNG bytes and back, and keeps one picture either at path_ or, when
 * path_ is empty, in a process-wide Kept. Save encodes into a string through a small SDL stream
 * and hands the bytes to an atomic write. Load reads the whole file, decodes it to RGBA32 and
 * copies it in only when its size matches, so a failed load leaves the canvas as it was. Both
 * directions flip the rows.
 */
#include "drawing/drawing_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"

namespace penny {
namespace {

// Empty pixels mean that nothing has been kept yet.
struct Kept {
  int width = 0;
  int height = 0;
  std::vector<engine::Color32> pixels;
};

// The picture of a run that keeps nothing on disk, like its settings.
Kept& Memory() {
  // Built on first use and shared by each DrawingFile that has an empty path.
  static Kept kept;
  return kept;
}

// data1 points at the caller's string, which must outlive the stream. SDL wants the number of
// objects back, not of bytes: size 4 and count 8 append 32 bytes and return 8.
Sint64 AppendWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(ops->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return static_cast<Sint64>(count);
}
// The stream can only be appended to: size and seek answer -1, SDL's sign for unknown or failed,
// and a read gives 0 objects.
Sint64 NoSize(SDL_RWops*) { return -1; }
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t Write(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  return static_cast<size_t>(AppendWrite(ops, data, size, count));
}
// Frees the stream alone; the string behind data1 stays with the caller.
int CloseOps(SDL_RWops* ops) {
  SDL_FreeRW(ops);
  return 0;
}

// A PNG's pixels as a locked RGBA32 surface, the top row first; null with `error` set.
SDL_Surface* DecodeRgba(const std::string& bytes, std::string& error) {
  // SDL_RWFromConstMem takes the length as an int, so a larger size would not survive the cast
  // below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  // The check puts the stream back where it was, so the loader below still starts at the first
  // byte. Other formats SDL_image could read are refused here.
  if (!IMG_isPNG(rw)) {
    SDL_RWclose(rw);
    error = "not PNG data";
    return nullptr;
  }
  // The 1 gives the stream to the loader, which closes it on failure too, so no path below closes
  // it again.
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (!decoded) {
    error = IMG_GetError();
    return nullptr;
  }
  // A palette or 24-bit PNG also comes out as four bytes a pixel, which is what lets Load copy
  // whole rows.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba || SDL_LockSurface(rgba) != 0) {
    error = SDL_GetError();
    // Also reached when the conversion gave null, which SDL_FreeSurface accepts.
    SDL_FreeSurface(rgba);
    return nullptr;
  }
  return rgba;
}

}  // namespace

DrawingFile::DrawingFile(std::string dataDir)
    : path_(dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / kFileName).string()) {
  if (path_.empty()) return;
  if (const std::string note = engine::RemoveStaleTempFiles(path_); !note.empty())
    engine::Log("Drawing " + path_ + ": " + note);
}

void DrawingFile::ForgetMemory() { Memory() = Kept{}; }

std::string DrawingFile::EncodePng(const engine::Texture& texture, std::string& error) {
  return EncodePng(texture.width(), texture.height(), texture.pixels(), error);
}

std::string DrawingFile::EncodePng(int w, int h, const std::vector<engine::Color32>& pixels,
                                   std::string& error) {
  // The product is taken in size_t so that it cannot overflow an int. The row copies below rely on
  // this check, as they read h full rows of w pixels.
  if (w < 1 || h < 1 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    error = "no picture to encode";
    return {};
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return {};
  }
  // Ours is the bottom row first, a PNG's the top.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                pixels.data() + static_cast<std::size_t>(h - 1 - y) * w, static_cast<std::size_t>(w) * 4);
  // The stream writes into this string through data1, so it has to live until the encoder has
  // closed the stream.
  std::string bytes;
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) {
    SDL_FreeSurface(surface);
    error = SDL_GetError();
    return {};
  }
  // SDL_AllocRW leaves the callbacks for the caller to fill in, so each one is set before the
  // encoder sees the stream.
  ops->size = NoSize;
  ops->seek = NoSeek;
  ops->read = NoRead;
  ops->write = Write;
  ops->close = CloseOps;
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->hidden.unknown.data1 = &bytes;
  // The 1 makes the encoder close the stream, which runs CloseOps; ops must not be used after this
  // call.
  const int result = IMG_SavePNG_RW(surface, ops, 1);
  SDL_FreeSurface(surface);
  if (result != 0 || bytes.empty()) {
    error = result != 0 ? SDL_GetError() : "the encoder wrote nothing";
    return {};
  }
  return bytes;
}

bool DrawingFile::Load(engine::Texture& canvas) const {
  const int w = canvas.width(), h = canvas.height();
  if (path_.empty()) {
    const Kept& kept = Memory();
    if (kept.pixels.empty() || kept.width != w || kept.height != h) return false;
    canvas.pixels() = kept.pixels;
    return true;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    // With an error_code, exists reports trouble instead of throwing; its answer only picks the
    // words of the log line.
    std::error_code ec;
    engine::Log("Drawing " + path_ +
                (std::filesystem::exists(path_, ec) ? ": cannot be read" : ": none kept yet") +
                "; starting with a white canvas");
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  SDL_Surface* picture = DecodeRgba(bytes, error);
  if (!picture) {
    engine::Log("Drawing " + path_ + ": not a readable PNG (" + error + "); starting with a white canvas");
    return false;
  }
  const bool fits = picture->w == w && picture->h == h;
  if (!fits) {
    engine::Log("Drawing " + path_ + ": the picture is " + std::to_string(picture->w) + "x" +
                std::to_string(picture->h) + ", the canvas " + std::to_string(w) + "x" + std::to_string(h) +
                "; starting with a white canvas");
  } else {
    // Row by row, as EncodePng wrote them: the canvas is a kept picture's size, and a pixel at a
    // time is slow in an unoptimised build.
    for (int y = 0; y < h; ++y)
      std::memcpy(canvas.pixels().data() + static_cast<std::size_t>(h - 1 - y) * w,
                  static_cast<const Uint8*>(picture->pixels) + static_cast<std::size_t>(y) * picture->pitch,
                  static_cast<std::size_t>(w) * 4);
  }
  // Reached whether the picture fits or not: DecodeRgba hands the surface over locked, and it is
  // ours to unlock and free.
  SDL_UnlockSurface(picture);
  SDL_FreeSurface(picture);
  return fits;
}

std::string DrawingFile::WriteFile(const std::string& path, int width, int height,
                                   const std::vector<engine::Color32>& pixels) {
  std::string error;
  const std::string png = EncodePng(width, height, pixels, error);
  // Without bytes, error already holds the encoder's reason and the file on disk is left alone.
  if (!png.empty()) error = engine::WriteFileAtomically(path, png);
  return error;
}

bool DrawingFile::Save(const engine::Texture& canvas) const {
  if (path_.empty()) {
    Memory() = Kept{canvas.width(), canvas.height(), canvas.pixels()};
    return true;
  }
  const std::string error = WriteFile(path_, canvas.width(), canvas.height(), canvas.pixels());
  if (!error.empty()) {
    engine::Log("Drawing " + path_ + ": not saved: " + error);
    return false;
  }
  return true;
}

}  // namespace penny
