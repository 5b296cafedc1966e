/*
 * Checks two text scans of SVG source that run without drawing anything. SvgOwnSize takes the
 * picture's size from the root element, or gives no value and fills in a problem;
 * FindFractionGradient returns a description of the first gradient whose coordinates are written
 * as plain fractions, or nothing when there is none. Each has a table of inputs run through one
 * parameterised test, where a null expectation selects the other branch.
 */
#include "engine/assets/svg_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::string_view_literals;

// The text is a string_view because one case holds a NUL byte: a const char* would end there,
// while the sv literal keeps its full length.
struct SizeCase {
  std::string_view svg;
  glm::vec2 size;       // when `problem` is null
  const char* problem;  // part of the problem; null when a size is found
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.svg; }

class SvgOwnSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgOwnSizeTest, ReadsTheRootElementsSize) {
  const SizeCase& c = GetParam();
  std::string problem;
  const std::optional<glm::vec2> size = SvgOwnSize(c.svg, problem);
  if (c.problem) {
    EXPECT_FALSE(size.has_value());
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    return;
  }
  ASSERT_TRUE(size.has_value()) << problem;
  // The tolerance covers unit conversion: 10mm is 10 / 25.4 * 96 = 37.7953, written as 37.795 in
  // the table.
  EXPECT_NEAR(size->x, c.size.x, 1e-3f);
  EXPECT_NEAR(size->y, c.size.y, 1e-3f);
}

// Units resolve at 96 to the inch, so 12pt is 12 * 96 / 72 = 16 and 1pc is also 16. Each side
// falls back to the viewBox on its own: width 50 with a viewBox of 30 by 10 gives 50 by 10.
// Percentages count as absent, and a side that is negative, zero or in em yields no size.
INSTANTIATE_TEST_SUITE_P(
    Roots, SvgOwnSizeTest,
    ::testing::Values(
        SizeCase{"<svg width=\"40\" height=\"20\"/>", {40, 20}, nullptr},
        SizeCase{"<svg width='40px' height = '20.5px'></svg>", {40, 20.5f}, nullptr},
        SizeCase{"<svg width=\"1in\" height=\"10mm\"/>", {96, 37.795f}, nullptr},
        SizeCase{"<svg width=\"12pt\" height=\"1pc\"/>", {16, 16}, nullptr},
        SizeCase{"<svg viewBox=\"0 0 36 18\"/>", {36, 18}, nullptr},
        SizeCase{"<svg viewBox=\"-5,-5, 30,10\"/>", {30, 10}, nullptr},
        SizeCase{"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 30 10\"/>", {30, 10}, nullptr},
        SizeCase{"<svg width=\"50\" viewBox=\"0 0 30 10\"/>", {50, 10}, nullptr},
        // What comes before the root: declaration, comment (with a decoy), doctype.
        SizeCase{"<?xml version=\"1.0\"?><!-- <svg width=\"1\" height=\"1\"> --><!DOCTYPE svg>"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\"><rect/></svg>",
                 {8, 4},
                 nullptr},
        SizeCase{"<svg width=\"40\"/>", {}, "no absolute width and height"},
        SizeCase{"<svg width=\"-4\" height=\"4\"/>", {}, "no absolute width and height"},
        SizeCase{"<svg width=\"4em\" height=\"4\"/>", {}, "no absolute width and height"},
        SizeCase{"<svg viewBox=\"0 0 30\"/>", {}, "no absolute width and height"},
        SizeCase{"<svg viewBox=\"0 0 0 10\"/>", {}, "no absolute width and height"},
        SizeCase{"<svg width=\"4\" height=\"4", {}, "no <svg> element"},
        SizeCase{"<html><body/></html>", {}, "no <svg> element"}, SizeCase{"", {}, "no <svg> element"},
        // Found by the picture fuzzer: the rasteriser stops at a NUL byte, finds no size and leaks
        // what it parsed.
        SizeCase{"<svg width=\"w\0\" height=\"20\" viewBox=\"0 0 20 20\"/>"sv, {}, "NUL byte"}));

struct GradientCase {
  const char* svg;
  const char* found;  // null when nothing is to be found
};

void PrintTo(const GradientCase& c, std::ostream* out) { *out << c.svg; }

class FindFractionGradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(FindFractionGradientTest, FindsCoordinatesTheRasteriserMisreads) {
  const GradientCase& c = GetParam();
  const std::optional<std::string> found = FindFractionGradient(c.svg);
  if (!c.found) {
    // The streamed part runs only when the check fails, which is when found has a value to
    // dereference.
    EXPECT_FALSE(found.has_value()) << *found;
    return;
  }
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, c.found);
}

// Without gradientUnits="userSpaceOnUse" the coordinates are relative to the shape, and there only
// percentages pass. The result quotes just the offending attributes: the radial case names r="0.5"
// and leaves out its percentages. A stop's offset is not a coordinate, a clean first gradient does
// not end the search, and comments and longer tag names such as linearGradientX are skipped.
INSTANTIATE_TEST_SUITE_P(
    Gradients, FindFractionGradientTest,
    ::testing::Values(
        GradientCase{"<svg><linearGradient id=\"g\" x1=\"0\" x2=\"1\"/></svg>",
                     "gradient \"g\": x1=\"0\" x2=\"1\""},
        GradientCase{"<svg><linearGradient id='g' x1='0%' y1=\"0%\" x2=\" 100% \" y2='0%'/></svg>", nullptr},
        GradientCase{"<svg><linearGradient id=\"g\"><stop offset=\"1\"/></linearGradient></svg>", nullptr},
        GradientCase{"<svg><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x2=\"40\"/></svg>",
                     nullptr},
        GradientCase{"<svg><radialGradient id=\"r\" cx=\"50%\" cy=\"50%\" r=\"0.5\" fx=\"30%\"/></svg>",
                     "gradient \"r\": r=\"0.5\""},
        GradientCase{"<svg><linearGradient id=\"a\" x2=\"100%\"/><radialGradient id=\"b\" fy=\"0.2\"/></svg>",
                     "gradient \"b\": fy=\"0.2\""},
        GradientCase{"<svg><!-- <linearGradient id=\"old\" x2=\"1\"/> --><rect/></svg>", nullptr},
        GradientCase{"<svg><rect x1=\"1\"/><linearGradientX id=\"g\" x2=\"1\"/></svg>", nullptr}));

}  // namespace
}  // namespace engine
