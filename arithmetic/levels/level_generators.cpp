/*
 * Builds the exercises of the arithmetic levels from random draws. For levels that keep a list,
 * FillCouples picks one filling function, removes repeats and filters, and ExerciseOf then turns a
 * couple into display numbers, expected slot values and operands. Three comparison levels keep no
 * list, so DrawExercise makes their exercises one at a time. What the two numbers of a couple mean
 * differs by level: a filling function and its case in ExerciseOf must change together.
 */
#include "arithmetic/levels/level_generators.h"

#include <algorithm>
#include <array>

namespace penny {
namespace {

using T = NumberGameType;
using L = DisplayLayout;

// InfoOf uses the enum value as index, so the rows must follow the order of NumberGameType.
// trayEnd has to cover the largest slot value: 19 for Add_level5, where a tens column can reach 9
// + 9 + 1.
constexpr std::array<LevelInfo, kNumberGameTypeCount> kLevels = {{
    {T::Add_level1, true, true, true, 10, L::Whole, 2, 1, SlotShows::Digits, '+'},
    {T::Add_level1b, true, true, true, 10, L::Whole, 2, 1, SlotShows::Digits, '+'},
    {T::Add_level2, true, true, true, 18, L::Whole, 2, 1, SlotShows::Digits, '+'},
    {T::Add_level2b, true, false, true, 18, L::Whole, 2, 1, SlotShows::Digits, '+'},
    {T::Add_level3, true, false, true, 10, L::TwoDigit, 4, 2, SlotShows::Digits, '+'},
    {T::Add_level4, true, false, true, 18, L::TwoDigit, 4, 2, SlotShows::DigitsWithCarry, '+'},
    {T::Add_level5, true, false, true, 19, L::ThreeDigit, 6, 3, SlotShows::DigitsWithCarry, '+'},
    {T::Comp_level1, true, true, false, 0, L::Whole, 2, 1, SlotShows::TileSprite, '?'},
    {T::Comp_level2, true, false, false, 0, L::Whole, 2, 1, SlotShows::TileSprite, '?'},
    {T::Comp_level3, false, true, false, 0, L::ThreeWhole, 3, 1, SlotShows::TileSprite, '?'},
    {T::Comp_level4, false, false, false, 0, L::ThreeWhole, 3, 1, SlotShows::TileSprite, '?'},
    {T::Comp_level5, false, false, false, 0, L::Whole, 2, 1, SlotShows::TileSprite, '?'},
    {T::Sub_level1, true, false, true, 12, L::Whole, 2, 1, SlotShows::Digits, '-'},
    {T::Sub_level2, true, false, true, 18, L::Whole, 2, 1, SlotShows::Digits, '-'},
    {T::Sub_level3, true, false, true, 10, L::TwoDigit, 4, 2, SlotShows::Digits, '-'},
    {T::Sub_level4, true, false, true, 10, L::TwoDigit, 4, 2, SlotShows::Digits, '-'},
    {T::Sub_level5, true, false, true, 10, L::ThreeDigit, 6, 3, SlotShows::Digits, '-'},
    {T::Mult_Level1, true, false, true, 18, L::Whole, 2, 1, SlotShows::Digits, 'x'},
    {T::Mult_Level2, true, false, true, 99, L::Whole, 2, 1, SlotShows::Digits, 'x'},
    {T::Mult_Level3, true, false, true, 11, L::Whole, 2, 1, SlotShows::Digits, 'x'},
    {T::Div_Level1, true, false, true, 12, L::Whole, 2, 1, SlotShows::Digits, ':'},
    {T::Div_Level2, true, false, true, 12, L::Whole, 2, 1, SlotShows::Digits, ':'},
    {T::Div_Level3, true, false, true, 12, L::Whole, 2, 1, SlotShows::Digits, ':'},
}};

// A generator whose condition can keep failing must still end; no level comes near this.
constexpr int kMaxDrawsUntilFull = 100000;

void Append(std::vector<couple>& list, int a, int b) { list.emplace_back(a, b); }

void AppendLarger(std::vector<couple>& list, int a, int b) {
  list.emplace_back(std::max(a, b), std::min(a, b));
}

// Each factor first about half the time.
void AppendPair(std::vector<couple>& list, int i, int j, LevelDraws& d) {
  if (d.g(0, 100) < 51) {
    Append(list, j, i);
  } else {
    Append(list, i, j);
  }
}

// Drops equal pairs too: 5,5 goes, 6,5 stays.
void KeepLargerFirst(std::vector<couple>& list) {
  std::erase_if(list, [](const couple& c) { return c.number1 <= c.number2; });
}

// Visits all 100 ordered pairs, so 3,4 and 4,3 both come up and each may be switched.
// RemoveDuplicates later ignores order and keeps the first, which leaves one of them, either way
// round.
std::vector<couple> SmallAdditions(LevelDraws& d, bool (*keep)(int, int)) {
  std::vector<couple> list;
  for (int i = 0; i <= 9; ++i) {
    for (int j = 0; j <= 9; ++j) {
      if (!keep(i, j)) continue;
      couple c(i, j);
      if (d.g(0, 100) > 50) c.Switche();
      list.push_back(c);
    }
  }
  return list;
}

// Picks the digits of the sum first and splits each, so no column carries: U = 7, Tn = 8, u = 3, t
// = 5 gives 53 + 34 = 87.
std::vector<couple> Add3(LevelDraws& d) {
  std::vector<couple> list;
  for (int n = 0; n < 301; ++n) {
    const int U = d.r(0, 10);
    const int Tn = d.r(1, 10);
    const int u = d.r(0, U);
    const int t = d.r(1, Tn);
    AppendLarger(list, 10 * t + u, 10 * (Tn - t) + (U - u));
  }
  return list;
}

std::vector<couple> Add4(LevelDraws& d) {
  std::vector<couple> list;
  for (int n = 0; n < 301; ++n) {
    const int p = d.g(1, 100);
    const int S = p < 71 ? d.r(50, 99) : d.r(18, 99);
    const int q = d.g(1, 100);
    const int A = q < 81 ? d.r(S / 3, S) : d.r(1, S);
    const int B = S - A;
    // Sums with a units carry all stay, as 35 + 27 with 5 + 7 = 12. Of the others, such as 41 +
    // 21, about 29 in 100 do.
    if ((A % 10) + (B % 10) > 9 || d.g(0, 100) > 70) AppendLarger(list, A, B);
  }
  return list;
}

std::vector<couple> Add5(LevelDraws& d) {
  std::vector<couple> list;
  for (int n = 0; n < 301; ++n) {
    const int p = d.g(1, 100);
    const int S = p < 71 ? d.r(500, 999) : d.r(100, 999);
    const int q = d.g(1, 100);
    const int A = q < 81 ? d.r(S / 3, S) : d.r(50, S);
    const int B = S - A;
    // The tens test may ignore a carry from the units: a tens column that reaches ten only through
    // it has a units carry already, which makes the first half true.
    const bool carry = (A % 10) + (B % 10) > 9 || (A % 100) / 10 + (B % 100) / 10 > 9;
    if (carry || d.g(0, 100) > 70) AppendLarger(list, A, B);
  }
  return list;
}

// end is excluded, so 11 gives 0 to 10. Of those 201 draws at most 66 survive RemoveDuplicates,
// the number of pairs that differ when order is ignored.
std::vector<couple> Comp(LevelDraws& d, int end) {
  std::vector<couple> list;
  for (int n = 0; n < 201; ++n) {
    const int a = d.r(0, end);
    const int b = d.r(0, end);
    Append(list, a, b);
  }
  return list;
}

// Stored smaller first, as in Sub2: 7,12 stands for 12 - 7, and ExerciseOf puts the larger in
// front.
std::vector<couple> Sub1() {
  std::vector<couple> list;
  for (int i = 0; i <= 12; ++i) {
    for (int j = 0; j <= 9; ++j) {
      if (j <= i) Append(list, j, i);
    }
  }
  return list;
}

std::vector<couple> Sub2(LevelDraws& d) {
  std::vector<couple> list;
  for (int i = 10; i <= 18; ++i) {
    for (int j = 0; j <= 18; ++j) {
      // Keeps the difference within 0 to 9. For i = 16 this passes j from 7 to 16; the limit below
      // then keeps 7 to 9 each time, 10 to 14 about one time in five, and 15 and 16 not at all.
      if (!(j <= i && j > i - 10)) continue;
      const int L = d.g(0, 100) < 80 ? 9 : 14;
      if (j <= L) Append(list, j, i);
    }
  }
  return list;
}

std::vector<couple> Sub3(LevelDraws& d) {
  std::vector<couple> list;
  for (int n = 0; list.size() < 201 && n < kMaxDrawsUntilFull; ++n) {
    const int p = d.g(0, 100);
    const int M = p < 80 ? d.r(55, 100) : d.r(10, 100);
    // Neither digit of S exceeds that of M, so nothing is borrowed: M = 78 allows 35, giving 43.
    // The bounds carry + 1 because r excludes its end.
    const int u = d.r(0, M % 10 + 1);
    const int q = d.g(0, 100);
    const int t = q < 81 ? d.r(1, M / 10 + 1) : d.r(0, M / 10 + 1);
    const int S = 10 * t + u;
    if (S != 0 && M - S >= 6) Append(list, M, S);
  }
  return list;
}

std::vector<couple> Sub4(LevelDraws& d) {
  std::vector<couple> list;
  for (int n = 0; list.size() < 201 && n < kMaxDrawsUntilFull; ++n) {
    const int a = d.r(0, 10);
    const int b = d.r(0, a + 1);
    const int p = d.g(0, 100);
    const int Tn = p < 80 ? d.r(5, 10) : d.r(1, 10);
    // t is below Tn, so M exceeds S by at least 10 - 9 = 1 even when the units must borrow.
    const int t = d.r(0, Tn);
    const int q = d.g(0, 100);
    // b is at most a, so the first choice, about 91 times in 100, gives M the smaller or equal
    // units: a = 7, b = 3, Tn = 6, t = 2 makes 63 - 27, which borrows. The other choice needs no
    // borrowing.
    const int S = q < 91 ? a + 10 * t : b + 10 * t;
    const int M = q < 91 ? b + 10 * Tn : a + 10 * Tn;
    if (S != 0) Append(list, M, S);
  }
  return list;
}

std::vector<couple> Sub5(LevelDraws& d) {
  std::vector<couple> list;
  for (int n = 0; n < 201; ++n) {
    const int a = d.r(0, 10);
    const int b = d.r(0, a + 1);
    const int c = d.r(0, 10);
    const int dd = d.r(0, c + 1);
    const int p = d.g(0, 100);
    const int H = p < 70 ? d.r(5, 10) : d.r(1, 10);
    const int h = d.r(0, H);
    const int q = d.g(0, 100);
    int mu, su, mt, st;
    if (q <= 90) {
      mu = b;
      su = a;
      // The tens may need a borrow as well: H = 6, h = 2, a = 7, b = 3, c = 8, dd = 4 gives 643 -
      // 287 in this branch and 683 - 247 in the other.
      if (d.g(0, 100) < 51) {
        mt = dd;
        st = c;
      } else {
        mt = c;
        st = dd;
      }
    } else {
      mu = a;
      su = b;
      mt = c;
      st = dd;
    }
    int M = 100 * H + 10 * mt + mu;
    if (d.g(0, 100) >= 96) M = M % 10 + (M / 100) * 100;  // a zero to borrow across
    Append(list, M, 100 * h + 10 * st + su);
  }
  return list;
}

std::vector<couple> Mult1(LevelDraws& d) {
  std::vector<couple> list;
  for (int i = 2; i <= 9; ++i) {
    for (int j = 2; j <= 9; ++j) {
      if (i * j <= 17) AppendPair(list, i, j, d);
    }
  }
  for (int k = 0; k <= 8; ++k) Append(list, k, d.g(0, 100) > 50 ? 1 : 0);
  return list;
}

std::vector<couple> Mult2(LevelDraws& d) {
  std::vector<couple> list;
  for (int i = 2; i <= 9; ++i) {
    for (int j = 2; j <= 11; ++j) {
      if (i * j >= 11 && i * j <= 99) AppendPair(list, i, j, d);
    }
  }
  for (int k = 0; k <= 8; ++k) {
    const int e = d.g(0, 100);
    const int z = d.g(0, 100) > 50 ? 1 : 0;
    if (e < 51) {
      Append(list, z, k);
    } else {
      Append(list, k, z);
    }
  }
  return list;
}

std::vector<couple> Mult3(LevelDraws& d) {
  std::vector<couple> list;
  for (int i = 2; i <= 9; ++i) {
    for (int j = 2; j <= 11; ++j) AppendPair(list, i, j, d);
  }
  // k starts at 1 because this level hides the second factor: 0 x ? = 0 would fit any answer.
  for (int k = 1; k <= 8; ++k) Append(list, k, d.g(0, 100) > 50 ? 1 : 0);
  return list;
}

std::vector<couple> Div(LevelDraws& d, T type) {
  std::vector<couple> list;
  for (int n = 0; n < 400; ++n) {
    const int p = d.r(0, 100);
    if (type == T::Div_Level1) {
      const int q = p < 31 ? d.r(0, 7) : d.r(4, 7);
      const int dv = d.r(1, 5);
      Append(list, q * dv, dv);
    } else if (type == T::Div_Level2) {
      const int q = p < 31 ? d.r(0, 10) : d.r(4, 12);
      const int dv = d.r(1, 10);
      if (q * dv <= 99) Append(list, q * dv, dv);
    } else {
      const int q = p < 31 ? d.r(1, 6) : d.r(6, 12);
      const int dv = d.r(1, 12);
      // Here the couple holds quotient and divisor, not dividend and divisor: 7,8 becomes 56 : 8
      // in ExerciseOf. As RemoveDuplicates ignores order, 7,8 and 8,7 count as one and the first
      // drawn stays.
      if (q * dv <= 99) Append(list, q, dv);
    }
  }
  return list;
}

// Digits go units first. A missing tens digit of y is -1, which draws nothing: 47 and 8 give 7, 4,
// 8, -1.
LevelExercise TwoDigit(int x, int y) { return {{x % 10, x / 10, y % 10, y >= 10 ? y / 10 : -1}, {}, {x, y}}; }

// Blanks leading places of y only: 312 and 45 give 2, 1, 3, 5, 4, -1, while a y of 205 keeps its
// 0.
LevelExercise ThreeDigit(int x, int y) {
  return {{x % 10, (x % 100) / 10, x / 100, y % 10, y >= 10 ? (y % 100) / 10 : -1, y >= 100 ? y / 100 : -1},
          {},
          {x, y}};
}

LevelExercise ThreeToCompare(int a, int b, int c) {
  std::array<int, 3> n = {a, b, c};
  std::sort(n.begin(), n.end());
  // Said as the page lays it out: the largest, then the two to add.
  return {{n[0], n[1], n[2]}, {ComparisonCode(n[2], n[0] + n[1])}, {n[2], n[0], n[1]}};
}

}  // namespace

// A value outside the enum gets the first row rather than an index past the table.
const LevelInfo& InfoOf(NumberGameType type) {
  const int value = static_cast<int>(type);
  return kLevels[IsNumberGameType(value) ? value : 0];
}

int ComparisonCode(int reference, int other) {
  if (reference == other) return 0;
  return reference < other ? 1 : 2;
}

std::vector<couple> FillCouples(NumberGameType type, LevelDraws& d) {
  std::vector<couple> list;
  bool dedupe = true;
  bool largerFirst = false;
  switch (type) {
    case T::Add_level1:
    case T::Add_level1b:
      list = SmallAdditions(d, [](int i, int j) { return i + j <= 10; });
      break;
    case T::Add_level2:
      list = SmallAdditions(d, [](int i, int j) { return i + j >= 10; });
      break;
    case T::Add_level2b:
      list = SmallAdditions(d, [](int, int) { return true; });
      break;
    case T::Add_level3:
      list = Add3(d);
      break;
    case T::Add_level4:
      list = Add4(d);
      break;
    case T::Add_level5:
      list = Add5(d);
      break;
    case T::Comp_level1:
      list = Comp(d, 11);
      break;
    case T::Comp_level2:
      list = Comp(d, 21);
      break;
    case T::Sub_level1:
      list = Sub1();
      dedupe = false;
      break;
    case T::Sub_level2:
      list = Sub2(d);
      dedupe = false;
      break;
    case T::Sub_level3:
      list = Sub3(d);
      dedupe = false;
      break;
    case T::Sub_level4:
      list = Sub4(d);
      largerFirst = true;
      break;
    case T::Sub_level5:
      list = Sub5(d);
      largerFirst = true;
      break;
    case T::Mult_Level1:
      list = Mult1(d);
      break;
    case T::Mult_Level2:
      list = Mult2(d);
      break;
    case T::Mult_Level3:
      list = Mult3(d);
      break;
    case T::Div_Level1:
    case T::Div_Level2:
    case T::Div_Level3:
      list = Div(d, type);
      break;
    case T::Comp_level3:
    case T::Comp_level4:
    case T::Comp_level5:
      return list;
  }
  if (dedupe) RemoveDuplicates(list);
  if (largerFirst) KeepLargerFirst(list);
  return list;
}

LevelExercise ExerciseOf(NumberGameType type, const couple& c) {
  const int x = c.number1;
  const int y = c.number2;
  LevelExercise e;
  switch (type) {
    case T::Add_level1:
    case T::Add_level2:
      return {{x, y}, {x + y}, {x, y}};
    case T::Add_level1b:
    case T::Add_level2b:
      return {{x, x + y}, {y}, {x, x + y}};
    case T::Add_level3:
      e = TwoDigit(x, y);
      // RealOf makes a blank -1 count as 0; added as it is, it would lower the column by one.
      e.values = {RealOf(e.numbers[0]) + RealOf(e.numbers[2]), RealOf(e.numbers[1]) + RealOf(e.numbers[3])};
      return e;
    case T::Add_level4:
      e = TwoDigit(x, y);
      // The units slot expects the whole column sum, the tens slot its own sum with the carry: 35
      // + 27 gives 12 and 6.
      e.values = {RealOf(e.numbers[0]) + RealOf(e.numbers[2]), (x + y) / 10};
      return e;
    case T::Add_level5: {
      e = ThreeDigit(x, y);
      // Each column keeps its full sum and passes its tens on: 385 + 247 gives 12, then 8 + 1 + 4
      // = 13, then 3 + 1 + 2 = 6, for 632.
      const int units = RealOf(e.numbers[0]) + RealOf(e.numbers[3]);
      const int tens = RealOf(e.numbers[1]) + units / 10 + RealOf(e.numbers[4]);
      const int hundreds = RealOf(e.numbers[2]) + tens / 10 + RealOf(e.numbers[5]);
      e.values = {units, tens, hundreds};
      return e;
    }
    case T::Comp_level1:
    case T::Comp_level2:
    case T::Comp_level5:
      return {{x, y}, {ComparisonCode(x, y)}, {x, y}};
    case T::Comp_level3:
    case T::Comp_level4:
      break;  // three numbers, drawn afresh by DrawExercise
    case T::Sub_level1:
    case T::Sub_level2:
      return {{std::max(x, y), std::min(x, y)},
              {std::max(x, y) - std::min(x, y)},
              {std::max(x, y), std::min(x, y)}};
    case T::Sub_level3:
    case T::Sub_level4:
      e = TwoDigit(x, y);
      // Needs x >= y, as the filling functions deliver; 63 - 27 = 36 gives 6 and 3.
      e.values = {(x - y) % 10, (x - y) / 10};
      return e;
    case T::Sub_level5:
      e = ThreeDigit(x, y);
      e.values = {(x - y) % 10, ((x - y) % 100) / 10, (x - y) / 100};
      return e;
    case T::Mult_Level1:
    case T::Mult_Level2:
      return {{x, y}, {x * y}, {x, y}};
    case T::Mult_Level3:
      return {{x, x * y}, {y}, {x, x * y}};
    case T::Div_Level1:
    case T::Div_Level2:
      // Div draws no divisor of 0, but a couple from elsewhere may hold one; the slot then expects
      // 0.
      return {{x, y}, {y != 0 ? x / y : 0}, {x, y}};
    case T::Div_Level3:
      return {{x * y, y}, {x}, {x * y, y}};
  }
  return e;
}

LevelExercise DrawExercise(NumberGameType type, LevelDraws& d) {
  switch (type) {
    // Draws go into named values first: the order in which function arguments are evaluated is
    // unspecified, so drawing inside the call could change the exercise for a given seed.
    case T::Comp_level3: {
      const int a = d.r(0, 11);
      const int b = d.r(0, 8);
      const int c = d.r(0, 11);
      return ThreeToCompare(a, b, c);
    }
    case T::Comp_level4: {
      const int a = d.r(0, 12);
      const int b = d.r(0, 8);
      const int c = d.r(0, 21);
      return ThreeToCompare(a, b, c);
    }
    case T::Comp_level5: {
      const int x = d.r(0, 100);
      const int y = d.r(0, 100);
      return ExerciseOf(type, couple(x, y));
    }
    default:
      return {};
  }
}

}  // namespace penny
