// The browser build reads floats with its own from_chars; it must read what the standard one
// reads (this machine's library has it), to the same end and with the same errors.
#include "engine/web_compat/from_chars_real.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Runs both readers over the same characters and compares the error, the distance read and the
// value left behind, so failing input is checked as closely as good input.
template <class Real>
void ExpectSameAsStandard(const std::string& text) {
  SCOPED_TRACE("\"" + text + "\" as " + (sizeof(Real) == sizeof(float) ? "float" : "double"));
  const char* first = text.data();
  const char* last = first + text.size();
  // Both start from the same odd value because std::from_chars leaves its output alone when
  // nothing matches. For "x" both must still hold 42.5, so a reader that zeroes its output on
  // failure is caught below.
  Real ours = Real(42.5), standard = Real(42.5);
  const penny_compat::RealRead read = penny_compat::ReadReal(first, last, ours);
  const std::from_chars_result expected = std::from_chars(first, last, standard);
  EXPECT_EQ(read.error, expected.ec);
  // Compared as offsets from the start: "12abc" must stop after 2 characters, and "1.5e" after 3,
  // since an exponent without digits is not part of the number.
  EXPECT_EQ(read.end - first, expected.ptr - first);
  // NaN has many bit patterns, so only being NaN is required here; the sign of "-nan" is not
  // compared.
  if (std::isnan(standard)) {
    EXPECT_TRUE(std::isnan(ours));
  } else {
    // Bytes are compared because == takes -0 and 0 as equal, which would hide a lost sign.
    EXPECT_EQ(std::memcmp(&ours, &standard, sizeof(Real)), 0) << ours << " vs " << standard;
  }
}

TEST(ReadReal, ReadsWhatTheStandardFromCharsReads) {
  // Each is also read from a range that does not end the string: the reader must stop at `last`.
  const char* const cases[] = {"1.5",
                               "-2.25e3",
                               "0",
                               "-0",
                               ".5",
                               "5.",
                               "3.14159265358979",
                               "1e10",
                               "2E-3",
                               "7e+2",
                               "12abc",
                               "1.5e",
                               "1.5e+",
                               "1.5e-x",
                               "0x1A",
                               "-0x1",
                               "0X",
                               "inf",
                               "-INF",
                               "infinity",
                               "infinit",
                               "nan",
                               "NaN(123)",
                               "-nan",
                               "1e999",
                               "-1e999",
                               "1e-999",
                               "1e-40",
                               "4e-320",
                               "3.4028236e38",
                               "",
                               "-",
                               "+1",
                               " 1",
                               "\t2",
                               "e5",
                               ".",
                               "-.",
                               "x",
                               "1,5",
                               "00012",
                               "1.5 2"};
  for (const char* text : cases) {
    // The same text can end differently by width: 3.4028236e38 is out of range for a float but
    // ordinary for a double, and 1e-40 is subnormal only as a float.
    ExpectSameAsStandard<float>(text);
    ExpectSameAsStandard<double>(text);
  }
}

TEST(ReadReal, StopsAtTheEndOfTheRangeNotOfTheString) {
  const std::string text = "12345";
  float value = 0.0f;
  // The range holds only "12", with more digits right after it, so a reader that ran past the end
  // would give 12345 instead of 12.
  const penny_compat::RealRead read = penny_compat::ReadReal(text.data(), text.data() + 2, value);
  EXPECT_EQ(read.error, std::errc());
  EXPECT_EQ(read.end, text.data() + 2);
  EXPECT_EQ(value, 12.0f);
}

// The run report writes each float setting as its shortest decimal and reads that back as a
// double: the browser's text must give the very double the standard's text gives.
TEST(WriteShortest, ReadsBackAsTheStandardShortestDoes) {
  // Includes the largest finite float, the smallest normal one and a subnormal, besides both
  // zeros.
  const float cases[] = {0.7f,   0.1f,       1.0f,        0.0f,          -0.0f,           1.5f,
                         100.0f, 123456.7f,  1e10f,       3.4028235e38f, 1.17549435e-38f, 1e-40f,
                         -2.75f, 0.3333333f, 16777216.0f, 1.0f / 3.0f};
  for (const float value : cases) {
    SCOPED_TRACE(value);
    char ours[32], standard[32];
    const penny_compat::RealWritten written = penny_compat::WriteShortest(ours, ours + sizeof ours, value);
    // Must hold before going on, since written.end bounds the text read below; nothing here relies
    // on a terminating zero.
    ASSERT_EQ(written.error, std::errc());
    const std::to_chars_result expected = std::to_chars(standard, standard + sizeof standard, value);
    double fromOurs = 0.0, fromStandard = 0.0;
    // Reading as a double is stricter than reading as a float: 0.7f is written "0.7" and must give
    // the double 0.7, not the widened float 0.699999988.
    std::from_chars(ours, written.end, fromOurs);
    std::from_chars(standard, expected.ptr, fromStandard);
    // Values are compared, not texts, so "1e+10" and "10000000000" would both pass.
    EXPECT_EQ(fromOurs, fromStandard)
        << std::string(ours, written.end) << " vs " << std::string(standard, expected.ptr);
  }
}

TEST(WriteShortest, RefusesARangeTooSmall) {
  char text[3];
  // 0.125 takes five characters, and four even without its leading zero, so three cannot hold it.
  EXPECT_EQ(penny_compat::WriteShortest(text, text + sizeof text, 0.125f).error, std::errc::value_too_large);
}

}  // namespace
