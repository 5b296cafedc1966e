/*
 * Turns an asset path into a shared controller in two layers. Get answers from the cache and, on a
 * miss, stores whatever Load returns. Load checks the path, finds the file, reads it, parses the
 * JSON and builds the controller, and the first step that fails logs its reason and ends the chain
 * with null.
 */
#include "engine/animation/controller_assets.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_path.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace engine {

std::shared_ptr<AnimatorController> ControllerAssets::Get(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  // Failures are kept too, so a broken file is reported once, not by every animator naming it.
  return cache_[path] = Load(path);
}

std::shared_ptr<AnimatorController> ControllerAssets::Load(const std::string& path) {
  // ResolveAssetPath refuses the same paths but returns only nullopt, so asking first lets the log
  // say why.
  if (const std::string refused = RefusedAssetPathReason(path); !refused.empty()) {
    Log(path + ": animator controller path refused: " + refused);
    return nullptr;
  }
  const std::optional<std::string> file = ResolveAssetPath(runtime_, path);
  if (!file) {
    Log(path + ": animator controller not found");
    return nullptr;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log(path + ": animator controller cannot be read");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text yields a discarded value, which has to be ruled out
  // before parsing goes on.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    Log(path + ": animator controller is not valid JSON");
    return nullptr;
  }
  ControllerParse parsed = ParseAnimatorController(json, path, runtime_);
  if (!parsed.controller) Log(path + ": " + parsed.error);
  return parsed.controller;
}

}  // namespace engine
