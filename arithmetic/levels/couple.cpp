#include "arithmetic/levels/couple.h"

#include <functional>
#include <sstream>
#include <unordered_set>
#include <utility>

namespace penny {

void couple::Switche() { std::swap(number1, number2); }

std::string couple::ToString() const { return std::to_string(number1) + "," + std::to_string(number2); }

void couplef::Switche() { std::swap(number1, number2); }

std::string couplef::ToString() const {
  // Shortest text that reads back the same, as the int pair prints: 3,7 and 2.5,1
  auto text = [](float f) {
    std::ostringstream out;
    out << f;
    return out.str();
  };
  return text(number1) + "," + text(number2);
}

bool coupleComparer::Equals(const couple& x, const couple& y) const {
  return (x.number1 == y.number1 && x.number2 == y.number2) ||
         (x.number1 == y.number2 && x.number2 == y.number1);
}

std::size_t coupleComparer::GetHashCode(const couple& obj) const {
  // Symmetric: the order of the two numbers must not change the code.
  const std::size_t a = std::hash<int>{}(obj.number1);
  const std::size_t b = std::hash<int>{}(obj.number2);
  return (a ^ b) + (a + b) * 31u;
}

void RemoveDuplicates(std::vector<couple>& couples) {
  std::unordered_set<couple, coupleComparer, coupleComparer> seen;
  seen.reserve(couples.size());
  std::vector<couple> kept;
  kept.reserve(couples.size());
  for (const couple& c : couples) {
    if (seen.insert(c).second) kept.push_back(c);
  }
  couples = std::move(kept);
}

}  // namespace penny
