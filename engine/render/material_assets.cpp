/*
 * Turns an asset path into a shared Material, parsing the JSON behind it on the first request and
 * answering later ones from a cache. Get stores whatever Load returns, fallbacks included, so a
 * path that failed once keeps its default and is not read again.
 */
#include "engine/render/material_assets.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_path.h"
#include "engine/platform/platform.h"

namespace engine {

MaterialAssets::MaterialAssets(Runtime& runtime) : runtime_(runtime) {}

std::shared_ptr<Material> MaterialAssets::Get(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  return cache_.emplace(path, Load(path)).first->second;
}

std::shared_ptr<Material> MaterialAssets::Load(const std::string& path) {
  auto material = std::make_shared<Material>();
  material->name = path;
  // Each failure builds a new Material instead of returning the one being filled, so floats set
  // before a bad entry do not survive in the default.
  auto fail = [&](const std::string& problem) {
    Log("MaterialAssets: " + path + ": " + problem + "; using a default material");
    auto fallback = std::make_shared<Material>();
    fallback->name = path;
    return fallback;
  };

  const std::optional<std::string> file = ResolveAssetPath(runtime_, path);
  if (!file) return fail("no such material file");
  std::ifstream in(*file, std::ios::binary);
  // With exceptions off, a parse error gives a discarded value, which the next check catches.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return fail("not valid JSON");
  if (!json.is_object()) return fail("expected an object");
  for (const auto& [key, value] : json.items())
    if (key != "floats") return fail("unknown key \"" + key + "\"");
  if (json.contains("floats")) {
    const nlohmann::json& floats = json["floats"];
    if (!floats.is_object()) return fail("\"floats\" must be an object of numbers");
    for (const auto& [property, value] : floats.items()) {
      if (!value.is_number()) return fail("float \"" + property + "\" is not a number");
      material->SetFloat(property, value.get<float>());
    }
  }
  return material;
}

}  // namespace engine
