/*
 * Reads the deck of house adverts from JSON and is strict about its shape. LoadHouseCards resolves
 * the path, parses the whole text and asks EntryProblem about each entry before copying its two
 * names; trouble with the file gives an empty deck, trouble with an entry costs only that entry.
 */
#include "engine/ads/house_cards.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_path.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

// The problem with one entry, or "" when it is a card.
std::string EntryProblem(const nlohmann::json& entry) {
  if (!entry.is_object()) return "is not an object";
  for (const char* key : {"picture", "page"}) {
    if (!entry.contains(key)) return std::string("has no \"") + key + "\"";
    // The type is checked first because get_ref throws on a value that is not a string.
    if (!entry[key].is_string() || entry[key].get_ref<const std::string&>().empty())
      return std::string("\"") + key + "\" is not a name";
  }
  // An extra "note" beside the two names is enough to have the entry left out.
  for (const auto& [key, value] : entry.items())
    if (key != "picture" && key != "page") return "has an unknown key \"" + key + "\"";
  return "";
}

}  // namespace

std::vector<HouseCard> LoadHouseCards(const Runtime& runtime, const std::string& assetPath) {
  std::vector<HouseCard> cards;
  const std::optional<std::string> file = ResolveAssetPath(runtime, assetPath);
  if (!file) {
    const std::string refused = RefusedAssetPathReason(assetPath);
    Log("house adverts: " + assetPath + (refused.empty() ? " not found" : " refused (" + refused + ")") +
        ", no cards to show");
    return cards;
  }
  std::ifstream in(*file);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text gives a discarded value. So does empty text, which is also
  // what a file that cannot be opened leaves here.
  const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("cards") || !root["cards"].is_array()) {
    Log("house adverts: " + assetPath + " is not {\"cards\": [...]}, no cards to show");
    return cards;
  }
  const nlohmann::json& list = root["cards"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string problem = EntryProblem(list[i]);
    if (!problem.empty()) {
      // The number is the entry's position in the file from 0, counting those left out.
      Log("house adverts: " + assetPath + " card " + std::to_string(i) + " " + problem + ", left out");
      continue;
    }
    cards.push_back({list[i]["picture"].get<std::string>(), list[i]["page"].get<std::string>()});
  }
  return cards;
}

}  // namespace engine
