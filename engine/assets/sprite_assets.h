#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/sprite.h"

namespace engine {

class Runtime;

// Sprites of the art files under the content folder, by path relative to it ("art/star.svg").
// Each file is decoded once; the same path gives the same Sprite object for the runtime's life,
// so pages may compare sprites by identity. A missing or unreadable file logs one line naming
// it and gives an empty sprite (no texture).
class SpriteAssets {
 public:
  explicit SpriteAssets(Runtime& runtime);

  std::shared_ptr<Sprite> Get(const std::string& path);

 private:
  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> cache_;
};

}  // namespace engine
