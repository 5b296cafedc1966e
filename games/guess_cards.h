#pragma once

#include <vector>

#include "shell/utils.h"

namespace penny {

// The cards of a guess page: the right one, then the first (cards - 1) of the others after a
// shuffle (fewer when there are fewer), all shuffled once more so the right one lands anywhere.
template <class T>
std::vector<T> PickCards(const T& right, std::vector<T> others, int cards) {
  std::vector<T> picked{right};
  Utils::Shuffle(others);
  for (int i = 0; i < cards - 1 && i < static_cast<int>(others.size()); ++i) picked.push_back(others[i]);
  Utils::Shuffle(picked);
  return picked;
}

}  // namespace penny
