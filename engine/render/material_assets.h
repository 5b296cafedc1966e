#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/material.h"

namespace engine {

class Runtime;

// Materials of the files under content/materials/, by asset path ("materials/Desaturate.json"):
//
//   {"floats": {"_Saturation": 0}}
//
// Each file is read once; the same path gives the same Material for the runtime's life, so a
// property set on it shows on every renderer that names it. A missing or broken file logs one
// line naming it and gives a fresh default material under that path.
class MaterialAssets {
 public:
  explicit MaterialAssets(Runtime& runtime);

  std::shared_ptr<Material> Get(const std::string& path);

 private:
  std::shared_ptr<Material> Load(const std::string& path);

  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<Material>> cache_;
};

}  // namespace engine
