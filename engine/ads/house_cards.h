#pragma once

#include <string>
#include <vector>

namespace engine {

class Runtime;

// One house advert: a full-screen picture that invites the child to another page of the app.
struct HouseCard {
  std::string picture;  // asset path of its art, "ads/drawing.svg"
  std::string page;     // logical scene name the card opens, "Drawing"
};

// The deck of house adverts, from a JSON file under the content folder (content/ads/cards.json):
//
//   {"cards": [{"picture": "ads/drawing.svg", "page": "Drawing"}, ...]}
//
// Both keys are required strings, nothing else is allowed. A missing or malformed file gives no
// cards; a bad entry is left out. Each problem is one log line naming the file (and the entry).
std::vector<HouseCard> LoadHouseCards(const Runtime& runtime, const std::string& assetPath);

}  // namespace engine
