// Art manifests from arbitrary bytes: every entry the reader keeps is one a picture can be laid out
// with, and every problem is one line naming the file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/art_manifest.h"

namespace {

// Aborting is how the fuzzer learns that an input broke a rule; it then keeps that input.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built with the size because the bytes have no terminator and may contain zeros.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const engine::ArtManifest manifest = engine::ArtManifest::Parse(text, "art/manifest.json", problems);
  for (const std::string& problem : problems) {
    if (problem.find("art/manifest.json") == std::string::npos) Fail("problem without the file: " + problem);
    if (problem.find('\n') != std::string::npos) Fail("problem of more than one line: " + problem);
  }
  // These names are looked up whatever the input was. Find gives a reference, so a name the
  // manifest lacks must still yield an entry that passes every check below.
  for (const char* name : {"star.svg", "button.svg", "photo.png", "a", ""}) {
    const engine::ArtEntry& entry = manifest.Find(name);
    // An entry may have no size; one that is given must be positive and finite on both axes.
    if (entry.size &&
        !(entry.size->x > 0 && entry.size->y > 0 && Finite(entry.size->x) && Finite(entry.size->y)))
      Fail(std::string("size not positive for ") + name);
    // Written as a negated "greater than" so that NaN, which fails every comparison, is refused
    // too.
    if (!(entry.pixelsPerUnit > 0 && Finite(entry.pixelsPerUnit)))
      Fail(std::string("pixelsPerUnit for ") + name);
    if (!(entry.rasterScale > 0 && entry.rasterScale <= engine::ArtManifest::kMaxRasterScale))
      Fail(std::string("rasterScale for ") + name);
    if (!(Finite(entry.pivot.x) && Finite(entry.pivot.y))) Fail(std::string("pivot for ") + name);
    // Zero is a valid border, unlike the size and scales above.
    for (int i = 0; i < 4; ++i)
      if (!(entry.border[i] >= 0 && Finite(entry.border[i]))) Fail(std::string("border for ") + name);
  }
  return 0;
}
