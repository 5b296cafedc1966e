// Writes the "Letters" prefab from the content it mirrors: pennypen-letters-prefab [OUT.json]
// (default: content/prefabs/Letters.json of the source tree).
#include <fstream>
#include <iostream>
#include <string>

#include "tracing/glyphs/letters_prefab.h"

int main(int argc, char** argv) {
  const std::string contentDir = PENNY_CONTENT_DIR;
  const std::string out = argc > 1 ? argv[1] : contentDir + "/prefabs/Letters.json";
  const penny::LettersPrefab built = penny::BuildLettersPrefab(contentDir);
  if (!built.error.empty()) {
    std::cerr << "pennypen-letters-prefab: " << built.error << "\n";
    return 1;
  }
  std::ofstream file(out);
  file << built.prefab.dump(1) << "\n";
  if (!file) {
    std::cerr << "pennypen-letters-prefab: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
