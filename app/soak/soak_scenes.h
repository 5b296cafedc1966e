#pragma once

#include <string>
#include <vector>

namespace app {

// The logical names of every scene a child can be in, read from the scene files under
// `contentDir`/scenes: each `<Name>_a.json`, less the review galleries (names ending in
// "Gallery"), which no page opens. Sorted, so that a seed always tours them in the same order.
std::vector<std::string> SoakScenes(const std::string& contentDir);

}  // namespace app
