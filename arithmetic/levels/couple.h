#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace penny {

// One exercise: two numbers, copied by value.
struct couple {
  int number1 = 0;
  int number2 = 0;

  couple() = default;
  couple(int a, int b) : number1(a), number2(b) {}

  void Switche();
  std::string ToString() const;  // "3,7"

  bool operator==(const couple&) const = default;
};

// The same pair in floats; kept for scene data, no page reads it.
struct couplef {
  float number1 = 0.0f;
  float number2 = 0.0f;

  couplef() = default;
  couplef(float a, float b) : number1(a), number2(b) {}

  void Switche();
  std::string ToString() const;
};

// Two couples are the same exercise when they hold the same numbers in either order.
struct coupleComparer {
  bool Equals(const couple& x, const couple& y) const;
  std::size_t GetHashCode(const couple& obj) const;

  bool operator()(const couple& x, const couple& y) const { return Equals(x, y); }
  std::size_t operator()(const couple& obj) const { return GetHashCode(obj); }
};

// Keeps the first couple of every group of equal couples, in list order.
void RemoveDuplicates(std::vector<couple>& couples);

}  // namespace penny
