/*
 * Tests the stroke font in four steps: the shapes of the shipped font, the checker on deliberately
 * damaged fonts, the loader on good and bad text, and the evaluation of strokes into points. The
 * shape tests turn strokes into sampled centrelines, and from those derive extents and signed
 * areas, which are held against the writing lines and a table of stroke-order entries. The shipped
 * font is loaded once and shared as const, so a test that needs a changed glyph copies it first.
 * The checker tests start from a minimal font that passes and break one thing at a time, so that
 * each report can be tied to its cause.
 */
#include "tracing/glyphs/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "tests/engine/platform/temp_folder.h"
#include "tracing/glyphs/stroke_font_check.h"

namespace penny {
namespace {

// The static is filled on first call and lives to the end of the program, so the returned
// reference stays valid in every test.
const std::string& ShippedPath() {
  static const std::string path = DefaultStrokeFontPath();
  return path;
}

// Only the font is handed out, so a load error is not visible to callers. LoadsAndPassesTheCheck
// loads the file again for itself and prints the error.
const StrokeFont& ShippedStrokes() {
  static const StrokeFontLoad load = LoadStrokeFont(ShippedPath());
  return load.font;
}

// Each problem goes on its own indented line beginning with a newline, so the list can be appended
// directly to a gtest message. No problems give an empty string.
std::string Describe(const std::vector<FontProblem>& problems) {
  std::string all;
  for (const FontProblem& p : problems) all += "\n  " + p.text;
  return all;
}

// ---------------------------------------------------------------------------------------------
// The shipped font

TEST(ShippedStrokeFont, LoadsAndPassesTheCheck) {
  const StrokeFontLoad load = LoadStrokeFont(ShippedPath());
  ASSERT_TRUE(load) << load.error;
  const std::vector<FontProblem> problems = CheckStrokeFont(load.font);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// Centreline samples of a glyph, dense enough to find its extremes to a unit.
std::vector<glm::vec2> Samples(const GlyphStroke& stroke) { return StrokePolyline(stroke, 48); }

// Both corners start inside out, so the first point replaces both. The upper corner needs
// lowest(), because min() of a float is the smallest positive value and would hide negative
// coordinates. Without any points, low stays above high.
struct Extent {
  glm::vec2 low{std::numeric_limits<float>::max()};
  glm::vec2 high{std::numeric_limits<float>::lowest()};
};

Extent ExtentOf(const Glyph& glyph) {
  Extent e;
  // The sampled curve is measured and not the control points, since a bow can reach its extreme
  // between two of them. A dot adds its centre. The width of the painted line is not part of the
  // result.
  for (const GlyphStroke& stroke : glyph.strokes)
    for (const glm::vec2& p : Samples(stroke)) {
      // glm compares each component separately, so the corners may combine x from one point with y
      // from another.
      e.low = glm::min(e.low, p);
      e.high = glm::max(e.high, p);
    }
  return e;
}

// Positive when the stroke turns counter-clockwise (y up), closing it with a chord.
float SignedArea(const GlyphStroke& stroke) {
  const std::vector<glm::vec2> p = Samples(stroke);
  double twice = 0.0;
  // This is the shoelace sum: each edge adds the cross product of its two ends. The modulo joins
  // the last sample back to the first, which is the closing chord. For (0,0), (2,0), (0,2) the
  // terms are 0, 4 and 0, so the area is +2 and the turn is counter-clockwise.
  for (std::size_t i = 0; i < p.size(); ++i) {
    const glm::vec2& a = p[i];
    const glm::vec2& b = p[(i + 1) % p.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice * 0.5);
}

// A dot starts and ends at its position. For any other stroke front() and back() need at least one
// control point, so these helpers are for fonts that have passed the check.
glm::vec2 Start(const GlyphStroke& s) { return s.isDot ? s.position : s.ControlPoints.front().position; }
glm::vec2 End(const GlyphStroke& s) { return s.isDot ? s.position : s.ControlPoints.back().position; }

// Letters sit on the baseline: each class of glyph has its top and bottom where a child's writing
// lines expect them. Rounding in the file keeps within a unit.
TEST(ShippedStrokeFont, GlyphsSitOnTheWritingLines) {
  const StrokeFontMetrics& m = ShippedStrokes().metrics;
  struct HeightClass {
    const char* glyphs;
    float top;
    float bottom;
  };
  // Q, i, j and t are in no row, because a tail, a dot or an in-between height does not fit one
  // pair of lines. Q, j and t get one-sided bounds after the loop.
  const HeightClass classes[] = {
      {"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789", m.capHeight, 0.0f},
      {"acemnorsuvwxz", m.xHeight, 0.0f},
      {"bdfhkl", m.ascender, 0.0f},
      {"gpqy", m.xHeight, m.descender},
  };
  for (const HeightClass& c : classes)
    for (const char* g = c.glyphs; *g != '\0'; ++g) {
      // A missing glyph ends the whole test here, because the lines below dereference the pointer.
      const Glyph* glyph = ShippedStrokes().Find(*g);
      ASSERT_NE(glyph, nullptr) << *g;
      const Extent e = ExtentOf(*glyph);
      EXPECT_NEAR(e.high.y, c.top, 1.0f) << "top of " << *g;
      EXPECT_NEAR(e.low.y, c.bottom, 1.0f) << "bottom of " << *g;
    }
  // The ones with something of their own below or above.
  EXPECT_LT(ExtentOf(*ShippedStrokes().Find('j')).low.y, m.descender + 1.0f);
  EXPECT_LT(ExtentOf(*ShippedStrokes().Find('Q')).low.y, 0.0f) << "the tail crosses the baseline";
  EXPECT_GT(ExtentOf(*ShippedStrokes().Find('t')).high.y, m.xHeight + 100.0f);
}

// Words are set by abutting boxes, so every glyph needs the same bearing on both sides.
TEST(ShippedStrokeFont, SideBearingsAreEven) {
  const float bearing = ShippedStrokes().metrics.sideBearing;
  for (const Glyph& glyph : ShippedStrokes().glyphs) {
    const Extent e = ExtentOf(glyph);
    // The left bearing is the lowest x itself, and the right one is what remains of the advance
    // after the highest x. With a bearing of 90, a centreline from 90 to 410 needs an advance of
    // 500. Both are measured to the centreline, as ExtentOf gives it.
    EXPECT_NEAR(e.low.x, bearing, 1.0f) << glyph.character;
    EXPECT_NEAR(glyph.advance - e.high.x, bearing, 1.0f) << glyph.character;
  }
}

// Stars sit at the control points: too far apart and a child's finger travels without feedback,
// too close and two stars crowd one spot.
TEST(ShippedStrokeFont, ControlPointsAreSpacedForStars) {
  for (const Glyph& glyph : ShippedStrokes().glyphs)
    for (const GlyphStroke& stroke : glyph.strokes)
      for (std::size_t s = 0; s + 1 < stroke.ControlPoints.size(); ++s) {
        // The length of a section is summed from 32 short chords, since a curve is longer than the
        // straight distance between its control points. A dot has no control points, so the
        // section loop does not run for it.
        float length = 0.0f;
        glm::vec2 previous = stroke.ControlPoints[s].position;
        for (int k = 1; k <= 32; ++k) {
          // Dividing by 32.0f keeps the parameter fractional; with an integer divisor each step
          // but the last would evaluate the start of the section.
          const glm::vec2 p =
              StrokeSectionPoint(stroke.ControlPoints[s], stroke.ControlPoints[s + 1], k / 32.0f);
          length += glm::distance(previous, p);
          previous = p;
        }
        EXPECT_GE(length, 100.0f) << glyph.character << " stroke " << stroke.Index << " section " << s;
        EXPECT_LE(length, 300.0f) << glyph.character << " stroke " << stroke.Index << " section " << s;
      }
}

// Every join is either a clear corner or smooth: a slight kink where a curve runs on would show in
// the painted letter and jolt the tracer.
TEST(ShippedStrokeFont, JoinsAreCornersOrSmooth) {
  for (const Glyph& glyph : ShippedStrokes().glyphs)
    for (const GlyphStroke& stroke : glyph.strokes)
      for (std::size_t p = 1; p + 1 < stroke.ControlPoints.size(); ++p) {
        // The loop visits inner points only, because a join needs a section on both sides. The end
        // points also have a handle with no section to steer, and it may lie on the point itself.
        const StrokeControlPoint& cp = stroke.ControlPoints[p];
        // Direction of travel into the point runs from its left handle to it, and out of the point
        // towards its right handle. If a handle coincides with its point, normalising gives NaN,
        // both comparisons below are false and the join is reported.
        const glm::vec2 in = glm::normalize(cp.position - cp.handleLeft);
        const glm::vec2 out = glm::normalize(cp.handleRight - cp.position);
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN. Without the clamp a perfectly smooth join could then fail.
        const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
        // A join between straight lines at right angles measures 90 degrees and passes as a
        // corner, and one of 0.2 passes as smooth. A turn of 5 degrees falls between the limits
        // and fails.
        EXPECT_TRUE(degrees < 0.6f || degrees > 20.0f)
            << glyph.character << " stroke " << stroke.Index << " point " << p << " turns " << degrees
            << " degrees";
      }
}

// The half unit allows for rounded coordinates, so the ends need not be bit-for-bit equal.
bool Closed(const GlyphStroke& s) { return glm::distance(Start(s), End(s)) < 0.5f; }

// The stroke-order guide, glyph by glyph: one entry per stroke or dot, in order, "start>end",
// then "cw" or "ccw" where the guide says "circle forward" or "circle back" (or names a hump,
// which is forward), or "<" where only the first heading tells a closed stroke's direction.
// A dot is ".region". A region is a height then a side:
//   T top (cap height or ascender), U above the middle (capitals, digits) or above x (small
//   letters), X x-height, N near x (the stick's shoulder), M the middle (half the cap height, or
//   half x), L below the middle and not under the base, B the baseline, D under the base;
//   l, c, r the left, centre and right third of the glyph's ink; * any side.
struct GuideEntry {
  // The character to look up in the font. The text beside it lists the strokes in writing order,
  // and entry i is compared with strokes[i].
  char glyph;
  const char* strokes;
};
// The entry for b, "Tl>Bl; Xl>Ll cw", asks for two strokes. The first runs from the top left to
// the baseline left. The second starts at x-height on the left, ends below the middle on the left
// and turns clockwise. A change to the font that alters stroke count, order or direction needs a
// matching change here.
constexpr GuideEntry kGuide[] = {
    {'A', "Tc>Bl; Tc>Br; Ml>Mr"},
    {'B', "Tl>Bl; Tl>Bl cw"},
    {'C', "Ur>Lr ccw"},
    {'D', "Tl>Bl; Tl>Bl cw"},
    {'E', "Tl>Bl; Tl>Tr; Ml>Mr; Bl>Br"},
    {'F', "Tl>Bl; Tl>Tr; Ml>Mr"},
    {'G', "Ur>Mc ccw"},
    {'H', "Tl>Bl; Tr>Br; Ml>Mr"},
    {'I', "Tc>Bc; Tl>Tr; Bl>Br"},
    {'J', "Tr>Ll"},
    {'K', "Tl>Bl; Tr>Ml; Ml>Br"},
    {'L', "Tl>Bl; Bl>Br"},
    {'M', "Tl>Bl; Tl>Tr; Tr>Br"},
    {'N', "Tl>Bl; Tl>Br; Br>Tr"},
    {'O', "Tc>Tc ccw"},
    {'P', "Tl>Bl; Tl>Ml cw"},
    {'Q', "Tc>Tc ccw; L*>Lr"},
    {'R', "Tl>Bl; Tl>Ml cw; M*>Br"},
    {'S', "Ur>Ll"},
    {'T', "Tc>Bc; Tl>Tr"},
    {'U', "Tl>Tr ccw"},
    {'V', "Tl>Tr"},
    {'W', "Tl>Tr"},
    {'X', "Tl>Br; Tr>Bl"},
    {'Y', "Tl>Mc; Tr>Bc"},
    {'Z', "Tl>Br"},
    {'a', "Xr>Xr ccw; Xr>Br"},
    {'b', "Tl>Bl; Xl>Ll cw"},
    {'c', "Xr>Lr ccw"},
    {'d', "Xr>Xr ccw; Tr>Br"},
    {'e', "Ml>Lr ccw"},
    {'f', "Ur>B* ccw; Xl>Xr"},
    {'g', "Xr>Xr ccw; Xr>Dl"},
    {'h', "Tl>Bl; Nl>Br cw"},
    {'i', "X*>B*; .U*"},
    {'j', "Xr>Dl; .U*"},
    {'k', "Tl>Bl; Xr>Ml; Ml>Br"},
    {'l', "T*>B*"},
    {'m', "Xl>Bl; Xl>Bc cw; Nc>Br cw"},
    {'n', "Xl>Bl; Nl>Br cw"},
    {'o', "Xc>Xc ccw"},
    {'p', "Xl>Dl; Xl>Ll cw"},
    {'q', "Xr>Xr ccw; Xr>Dr"},
    {'r', "Xl>Bl; Nl>Xr cw"},
    {'s', "Xr>Ll"},
    {'t', "Uc>Bc; Xl>Xr"},
    {'u', "Xl>Xr ccw; Xr>Br"},
    {'v', "Xl>Xr"},
    {'w', "Xl>Xr"},
    {'x', "Xl>Br; Xr>Bl"},
    {'y', "Xl>Bc; Xr>Dl"},
    {'z', "Xl>Br"},
    {'0', "Tc>Tc ccw"},
    {'1', "T*>B*"},
    {'2', "Ul>Br"},
    {'3', "Ul>Ll cw"},
    {'4', "Tl>Mr; Tr>Br"},
    {'5', "Tl>Ll cw; Tl>Tr"},
    {'6', "Tr>Ll ccw"},
    {'7', "Tl>Bl"},
    {'8', "Tr>Tr <"},
    {'9', "Ur>Ur ccw; Tr>Br"},
};

// How far from a writing line a point still counts as on it, in font units (a ninth of the cap
// height): the bar of A, the arm of 4. "Near x" reaches further, to the shoulder of h and n.
constexpr float kOnLine = 75.0f;
// With an x-height of 470 this accepts heights from 330 to 610, while X, using kOnLine, accepts
// 395 to 545.
constexpr float kNearX = 140.0f;

// Tests the height letter and the side letter separately, and both must hold. An unknown height
// letter matches nothing, because height starts false and no case sets it. An unknown side letter,
// '*' included, falls to the default and accepts any side.
bool InRegion(const Glyph& g, const StrokeFontMetrics& m, glm::vec2 p, const std::string& region) {
  // The cast matters because islower is undefined for negative char values. Digits are not lower
  // case, so they are measured against the capital lines.
  const bool small = std::islower(static_cast<unsigned char>(g.character)) != 0;
  const float top = small ? m.ascender : m.capHeight;
  const float mid = small ? m.xHeight / 2 : m.capHeight / 2;
  // Distance is taken both ways, so a point may lie above or below the line by the tolerance, the
  // limit included.
  const auto on = [&p](float line, float within = kOnLine) { return std::fabs(p.y - line) <= within; };
  bool height = false;
  switch (region[0]) {
    case 'T':
      height = on(top);
      break;
    case 'U':
      // With a cap height of 700 a capital must be above 425, which is 350 plus 75. With an
      // x-height of 470 a small letter must be above 545.
      height = p.y > (small ? m.xHeight : mid) + kOnLine;
      break;
    case 'X':
      // Capitals and digits have no x-height, so X and N can never match them.
      height = small && on(m.xHeight);
      break;
    case 'N':
      height = small && on(m.xHeight, kNearX);
      break;
    case 'M':
      height = on(mid);
      break;
    case 'L':
      // The height regions overlap on purpose of the tolerances: for a capital of height 700, L
      // runs from -40 up to 275, and B from -75 to 75. A point at 20 therefore counts as either
      // one.
      height = p.y >= -40.0f && p.y < mid - kOnLine;
      break;
    case 'B':
      height = on(0.0f);
      break;
    case 'D':
      height = p.y < -40.0f;
      break;
  }
  const Extent e = ExtentOf(g);
  // Maps x to 0 at the left edge of the centreline and 1 at the right. The lower limit of 1 avoids
  // dividing by zero for a glyph that is a single upright line. Such a line yields 0 and would
  // count as left, and the table gives l and 1 the side '*'.
  const float across = (p.x - e.low.x) / std::max(e.high.x - e.low.x, 1.0f);
  switch (region[1]) {
    case 'l':
      return height && across < 1.0f / 3;
    case 'c':
      // The centre third includes both of its borders while l and r exclude them, so each point
      // belongs to exactly one third.
      return height && across >= 1.0f / 3 && across <= 2.0f / 3;
    case 'r':
      return height && across > 2.0f / 3;
    default:
      return height;
  }
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, by);) {
    // For a part of nothing but spaces the search returns npos and erase clears the whole string.
    // The next search then also returns npos, and adding 1 wraps it to 0, which is a valid
    // position in an empty string. The part is dropped as empty.
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// What in `g` goes against its guide entry, one line each; none when it follows the guide.
std::vector<std::string> GuideFaults(const Glyph& g, const StrokeFontMetrics& m, const std::string& guide) {
  std::vector<std::string> faults;
  const std::vector<std::string> wanted = Split(guide, ';');
  // Unequal counts stop the comparison at once, since the loop below indexes both lists with i and
  // one of them would run out.
  if (wanted.size() != g.strokes.size()) {
    faults.push_back(std::to_string(g.strokes.size()) + " strokes and dots, the guide has " +
                     std::to_string(wanted.size()));
    return faults;
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const GlyphStroke& s = g.strokes[i];
    const std::string at = "stroke " + std::to_string(i + 1) + " (" + wanted[i] + "): ";
    // A leading '.' asks for a dot. The rest of the word, "U*" out of ".U*", is an ordinary region
    // tested against the dot's centre.
    if (wanted[i][0] == '.') {
      if (!s.isDot)
        faults.push_back(at + "is not a dot");
      else if (!InRegion(g, m, s.position, wanted[i].substr(1)))
        faults.push_back(at + "the dot is elsewhere");
      continue;
    }
    if (s.isDot) {
      faults.push_back(at + "is a dot");
      continue;
    }
    // "Tl>Bl cw" splits at the space into "Tl>Bl" and "cw", and the first of these splits at '>'
    // into "Tl" and "Bl". Every stroke entry must therefore have both ends, because ends[1] is
    // read unchecked.
    const std::vector<std::string> words = Split(wanted[i], ' ');
    const std::vector<std::string> ends = Split(words[0], '>');
    if (!InRegion(g, m, Start(s), ends[0])) faults.push_back(at + "starts elsewhere");
    if (!InRegion(g, m, End(s), ends[1])) faults.push_back(at + "ends elsewhere");
    const std::string turn = words.size() > 1 ? words[1] : "";
    // A tenth of the glyph's box keeps a straight line or a wiggle from passing as a circle.
    const float enough = 0.1f * g.advance * m.capHeight * 0.1f;
    // With an advance of 500 and a cap height of 700 the area must pass 3500 square units. The
    // comparison is negated so that a NaN area counts as a fault too.
    if (turn == "ccw" && !(SignedArea(s) > enough)) faults.push_back(at + "does not circle back");
    if (turn == "cw" && !(SignedArea(s) < -enough)) faults.push_back(at + "does not circle forward");
    // The two loops of a figure eight turn opposite ways and their areas largely cancel, so the
    // sign says little about its direction. The first sample after the start shows which way the
    // stroke sets off instead.
    if (turn == "<" && !(Samples(s)[1].x < Start(s).x)) faults.push_back(at + "does not set off to the left");
  }
  return faults;
}

// Runs through the whole table and gathers every fault, so one failed run shows all glyphs that
// need attention. It walks the table and not the font, so a glyph without an entry goes unnoticed
// here.
std::vector<std::string> GuideFaults(const StrokeFont& font) {
  std::vector<std::string> faults;
  for (const GuideEntry& entry : kGuide) {
    const Glyph* g = font.Find(entry.glyph);
    if (g == nullptr) {
      faults.push_back(std::string(1, entry.glyph) + ": missing");
      continue;
    }
    for (const std::string& fault : GuideFaults(*g, font.metrics, entry.strokes))
      faults.push_back(std::string(1, entry.glyph) + " " + fault);
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

TEST(ShippedStrokeFont, EveryGlyphFollowsTheStrokeOrderGuide) {
  // The arithmetic signs are drawn, never traced, so the guide leaves them out.
  std::size_t traceable = 0;
  for (const Glyph& glyph : ShippedStrokes().glyphs)
    traceable += std::isalnum(static_cast<unsigned char>(glyph.character)) != 0;
  // GuideFaults reports an entry without a glyph, and this count catches the opposite case, a
  // letter or digit added to the font without an entry.
  EXPECT_EQ(std::size(kGuide), traceable) << "the guide names every letter and digit of the font";
  const std::vector<std::string> faults = GuideFaults(ShippedStrokes());
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// Works on its own copy and gives the same line drawn backwards, with the ink unchanged.
GlyphStroke Reversed(GlyphStroke s) {
  std::reverse(s.ControlPoints.begin(), s.ControlPoints.end());
  // Turning the order round is not enough: the handle that faced the previous point now faces the
  // next one. Left unswapped, each section would be shaped by the wrong handles and the curve
  // would change as well as its direction.
  for (StrokeControlPoint& cp : s.ControlPoints) std::swap(cp.handleLeft, cp.handleRight);
  return s;
}

// The guard itself: a generator edit that reverses any stroke, or swaps two strokes in a row,
// is caught in that glyph.
TEST(ShippedStrokeFont, GuideCatchesAnyReversedOrSwappedStroke) {
  for (const GuideEntry& entry : kGuide) {
    const Glyph* shipped = ShippedStrokes().Find(entry.glyph);
    ASSERT_NE(shipped, nullptr) << entry.glyph;
    for (std::size_t i = 0; i < shipped->strokes.size(); ++i) {
      // A copy is changed, because the shipped font is shared by the other tests.
      Glyph changed = *shipped;
      if (!changed.strokes[i].isDot) {
        changed.strokes[i] = Reversed(changed.strokes[i]);
        EXPECT_FALSE(GuideFaults(changed, ShippedStrokes().metrics, entry.strokes).empty())
            << entry.glyph << " stroke " << i + 1 << " reversed";
      }
      // The last stroke has no follower to swap with.
      if (i + 1 == shipped->strokes.size()) continue;
      // Starting again from the shipped glyph undoes the reversal, so a fault found next can only
      // come from the swap.
      changed = *shipped;
      std::swap(changed.strokes[i], changed.strokes[i + 1]);
      // Index moves with its stroke in the first swap, so this second swap puts the numbers back
      // in rising order. The result is a well-numbered glyph with its strokes in the wrong order,
      // as a generator would write it.
      std::swap(changed.strokes[i].Index, changed.strokes[i + 1].Index);
      EXPECT_FALSE(GuideFaults(changed, ShippedStrokes().metrics, entry.strokes).empty())
          << entry.glyph << " strokes " << i + 1 << " and " << i + 2 << " swapped";
    }
  }
}

// "From the stick at x" and "from the top of stroke 1": the bowls of b and p and the first hump of
// m leave the stick at its top, not partway down it.
TEST(ShippedStrokeFont, BowlsAndTheFirstHumpLeaveTheTopOfTheStick) {
  const StrokeFontMetrics& m = ShippedStrokes().metrics;
  for (char c : std::string("bpm")) {
    const Glyph& g = *ShippedStrokes().Find(c);
    ASSERT_GE(g.strokes.size(), 2u) << c;
    // This is tighter than the guide table, where region X would allow the second stroke to begin
    // 75 units from the x-height. With an x-height of 470 the start must lie between 440 and 470,
    // and at the same x as the stick.
    const glm::vec2 stick = Start(g.strokes[0]), from = Start(g.strokes[1]);
    EXPECT_NEAR(from.x, stick.x, 0.5f) << c << ": on the stick";
    EXPECT_LE(m.xHeight - from.y, 30.0f) << c << ": within 30 units of x";
    EXPECT_LE(from.y, m.xHeight) << c;
  }
}

// O, 0 and o begin at the top centre and circle back all the way round.
TEST(ShippedStrokeFont, RoundGlyphsStartAtTheTopCentreAndCircleBack) {
  for (char c : std::string("O0o")) {
    const Glyph& g = *ShippedStrokes().Find(c);
    ASSERT_EQ(g.strokes.size(), 1u) << c;
    const GlyphStroke& s = g.strokes[0];
    // Half the advance is the middle of the ink only because the side bearings are equal, which
    // SideBearingsAreEven checks.
    EXPECT_NEAR(Start(s).x, g.advance / 2, 1.0f) << c;
    EXPECT_NEAR(Start(s).y, ExtentOf(g).high.y, 1.0f) << c;
    EXPECT_TRUE(Closed(s)) << c;
    EXPECT_GT(SignedArea(s), 0.0f) << c << " turns clockwise";
    // Leaving the top towards the left: counter-clockwise from the first step.
    EXPECT_LT(s.ControlPoints[1].position.x, Start(s).x) << c;
  }
}

TEST(ShippedStrokeFont, CapitalsAndDigitsStartInTheUpperHalf) {
  const StrokeFontMetrics& m = ShippedStrokes().metrics;
  for (const Glyph& g : ShippedStrokes().glyphs) {
    // Small letters and signs are skipped, since the rule is about the cap height. In the guide e,
    // for one, starts at half the x-height.
    if (!std::isupper(static_cast<unsigned char>(g.character)) &&
        !std::isdigit(static_cast<unsigned char>(g.character)))
      continue;
    // Only the first stroke counts, as later ones such as the bar of A may start at the middle or
    // below.
    EXPECT_GT(Start(g.strokes.front()).y, m.capHeight / 2) << g.character;
  }
}

TEST(ShippedStrokeFont, OnlyIAndJHaveDots) {
  for (const Glyph& g : ShippedStrokes().glyphs) {
    const bool hasDot =
        std::any_of(g.strokes.begin(), g.strokes.end(), [](const GlyphStroke& s) { return s.isDot; });
    // The division sign is the one sign with dots.
    EXPECT_EQ(hasDot, g.character == 'i' || g.character == 'j' || g.character == '/') << g.character;
  }
}

TEST(ShippedStrokeFont, SignsSitOnTheDigitsMiddleLine) {
  const StrokeFontMetrics& m = ShippedStrokes().metrics;
  for (char c : std::string("+-=<>*/")) {
    const Glyph* g = ShippedStrokes().Find(c);
    ASSERT_NE(g, nullptr) << c;
    std::vector<float> heights;
    for (const GlyphStroke& s : g->strokes) {
      // Dots give their centre and strokes their control points. Handles are left out because they
      // need not lie on the drawn line.
      if (s.isDot) heights.push_back(s.position.y);
      for (const StrokeControlPoint& point : s.ControlPoints) heights.push_back(point.position.y);
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // Only the midpoint between the highest and lowest point is fixed, not the size of the sign.
    // With a cap height of 700, a sign from 250 to 450 passes with 350.
    EXPECT_FLOAT_EQ((*low + *high) / 2, m.capHeight / 2) << c;
  }
}

// ---------------------------------------------------------------------------------------------
// The check, on small fonts built here

GlyphStroke Line(glm::vec2 from, glm::vec2 to, std::int32_t index = 0) {
  // The inner handles stand at one third and two thirds of the way, which makes the cubic curve a
  // straight line run at even speed. From (0,0) to (300,0) they are at 100 and 200. The outer
  // handles lie on their own points, as no section uses them.
  GlyphStroke s;
  s.Index = index;
  const glm::vec2 third = (to - from) / 3.0f;
  s.ControlPoints = {{from, from, from + third}, {to, to - third, to}};
  return s;
}

// ControlPoints stays empty, which the checker demands of a dot; handles on one are a problem of
// their own kind.
GlyphStroke Dot(glm::vec2 at, std::int32_t index) {
  GlyphStroke s;
  s.Index = index;
  s.isDot = true;
  s.position = at;
  return s;
}

// Every glyph a stick, i and j with their dots: the least font that passes.
StrokeFont StickFont() {
  // The metrics keep their default values, and the damage cases depend on them: 760 and 800 have
  // to be above the box and -260 below it. Changing the defaults can therefore upset those cases.
  StrokeFont font;
  std::string all;
  for (char c = 'A'; c <= 'Z'; ++c) all += c;
  for (char c = 'a'; c <= 'z'; ++c) all += c;
  for (char c = '0'; c <= '9'; ++c) all += c;
  for (char c : all) {
    Glyph g;
    g.character = c;
    // The box runs from 0 to 200 with the stick in the middle, so -1 and 201 are each just outside
    // it.
    g.advance = 200.0f;
    g.strokes.push_back(Line({100, 700}, {100, 0}));
    // The dot takes index 1 because the stick already holds 0, and indices must count up from 0 in
    // list order.
    if (c == 'i' || c == 'j') g.strokes.push_back(Dot({100, 640}, 1));
    font.glyphs.push_back(g);
  }
  return font;
}

// The result refers into font.glyphs, so it must not be kept across a change to that list. Pushing
// a glyph back into its own list in a single call is allowed, as std::vector copes with an
// argument that is one of its elements. A character that is not there throws, so a mistyped case
// fails loudly.
Glyph& In(StrokeFont& font, char c) {
  for (Glyph& g : font.glyphs)
    if (g.character == c) return g;
  throw std::logic_error("no such glyph in the test font");
}

// This is the ground for the damage cases: if the undamaged font had a problem, each of them would
// find a report it did not cause.
TEST(StrokeFontCheck, PassesTheSmallestGoodFont) {
  const std::vector<FontProblem> problems = CheckStrokeFont(StickFont());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(StrokeFontCheck, ReportsEachKindOfProblem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // One way to break the font and the single kind of problem it must produce. A glyph of '\0'
  // stands for a problem of the whole font, as with bad metrics.
  struct Case {
    const char* name;
    std::function<void(StrokeFont&)> damage;
    FontProblemKind kind;
    char glyph;
  };
  const Case cases[] = {
      {"a glyph missing",
       [](StrokeFont& f) { std::erase_if(f.glyphs, [](const Glyph& g) { return g.character == 'Q'; }); },
       FontProblemKind::MissingGlyph, 'Q'},
      {"a digit missing",
       [](StrokeFont& f) { std::erase_if(f.glyphs, [](const Glyph& g) { return g.character == '7'; }); },
       FontProblemKind::MissingGlyph, '7'},
      {"a glyph twice", [](StrokeFont& f) { f.glyphs.push_back(In(f, 'k')); },
       FontProblemKind::DuplicateGlyph, 'k'},
      {"no strokes", [](StrokeFont& f) { In(f, 'a').strokes.clear(); }, FontProblemKind::NoStrokes, 'a'},
      {"a point above the box",
       [](StrokeFont& f) { In(f, 'B').strokes[0].ControlPoints[0].position.y = 760; },
       FontProblemKind::OutsideBox, 'B'},
      {"a point below the box",
       [](StrokeFont& f) { In(f, 'g').strokes[0].ControlPoints[1].position.y = -260; },
       FontProblemKind::OutsideBox, 'g'},
      {"a point left of the box",
       [](StrokeFont& f) { In(f, 'C').strokes[0].ControlPoints[1].position.x = -1; },
       FontProblemKind::OutsideBox, 'C'},
      {"a handle right of the box",
       [](StrokeFont& f) { In(f, 'D').strokes[0].ControlPoints[0].handleRight.x = 201; },
       FontProblemKind::OutsideBox, 'D'},
      {"a dot outside the box", [](StrokeFont& f) { In(f, 'i').strokes[1].position.y = 800; },
       FontProblemKind::OutsideBox, 'i'},
      {"indices not from 0", [](StrokeFont& f) { In(f, 'E').strokes[0].Index = 1; },
       FontProblemKind::BadIndex, 'E'},
      {"an index skipped", [](StrokeFont& f) { In(f, 'j').strokes[1].Index = 2; }, FontProblemKind::BadIndex,
       'j'},
      {"indices swapped",
       [](StrokeFont& f) {
         // Both numbers are present but in the wrong order, so a check that merely looked for 0
         // and 1 somewhere would let this through.
         In(f, 'i').strokes[0].Index = 1;
         In(f, 'i').strokes[1].Index = 0;
       },
       FontProblemKind::BadIndex, 'i'},
      {"a stroke of one point", [](StrokeFont& f) { In(f, 'F').strokes[0].ControlPoints.pop_back(); },
       FontProblemKind::TooFewPoints, 'F'},
      {"a stroke of no points", [](StrokeFont& f) { In(f, 'G').strokes[0].ControlPoints.clear(); },
       FontProblemKind::TooFewPoints, 'G'},
      {"NaN in a position", [nan](StrokeFont& f) { In(f, 'H').strokes[0].ControlPoints[1].position.x = nan; },
       FontProblemKind::NotFinite, 'H'},
      {"NaN in a handle",
       [nan](StrokeFont& f) { In(f, 'h').strokes[0].ControlPoints[0].handleRight.y = nan; },
       FontProblemKind::NotFinite, 'h'},
      {"infinity in a dot", [inf](StrokeFont& f) { In(f, 'j').strokes[1].position.x = inf; },
       FontProblemKind::NotFinite, 'j'},
      {"a dot with handles",
       [](StrokeFont& f) {
         In(f, 'i').strokes[1].ControlPoints = {{{100, 640}, {90, 640}, {110, 640}}};
       },
       FontProblemKind::DotWithHandles, 'i'},
      {"a point repeated",
       [](StrokeFont& f) {
         // The reference is needed so that the insertion reaches the font and not a copy.
         // Afterwards points 0 and 1 are equal, which leaves a section of no length.
         auto& cps = In(f, 'M').strokes[0].ControlPoints;
         cps.insert(cps.begin() + 1, cps[0]);
       },
       FontProblemKind::RepeatedPoint, 'M'},
      {"zero advance", [](StrokeFont& f) { In(f, 'W').advance = 0; }, FontProblemKind::BadAdvance, 'W'},
      {"negative advance", [](StrokeFont& f) { In(f, 'w').advance = -200; }, FontProblemKind::BadAdvance,
       'w'},
      {"NaN advance", [nan](StrokeFont& f) { In(f, '3').advance = nan; }, FontProblemKind::BadAdvance, '3'},
      {"x-height above the capitals", [](StrokeFont& f) { f.metrics.xHeight = 720; },
       FontProblemKind::BadMetrics, '\0'},
      {"descenders below the box", [](StrokeFont& f) { f.metrics.descender = -300; },
       FontProblemKind::BadMetrics, '\0'},
      {"no em", [](StrokeFont& f) { f.metrics.unitsPerEm = 0; }, FontProblemKind::BadMetrics, '\0'},
  };
  for (const Case& c : cases) {
    // Each case gets a new font, so damage from one does not carry over to the next.
    StrokeFont font = StickFont();
    c.damage(font);
    const std::vector<FontProblem> problems = CheckStrokeFont(font);
    // Kind and glyph have to match in the same problem; the right kind reported for another glyph
    // is not enough.
    const bool found = std::any_of(problems.begin(), problems.end(), [&c](const FontProblem& p) {
      return p.kind == c.kind && p.glyph == c.glyph;
    });
    EXPECT_TRUE(found) << c.name << ": not reported; got:" << Describe(problems);
    // More than one report is allowed, but not of another kind. A NaN position must thus come out
    // as not finite and not also as outside the box, and a stroke without points must not also
    // count as a glyph without strokes.
    for (const FontProblem& p : problems) {
      EXPECT_EQ(p.kind, c.kind) << c.name << ": also reported " << p.text;
      if (c.glyph != '\0') {
        // The text has to show the glyph in double quotes, as in "Q". Problems of the whole font
        // have no glyph to name and are exempt.
        EXPECT_NE(p.text.find(std::string("\"") + c.glyph + "\""), std::string::npos) << p.text;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Loading

const char* kMetrics =
    R"("metrics": {"unitsPerEm": 1000, "emBottom": -250, "descender": -210, "xHeight": 470, "capHeight": 700,
                   "ascender": 700, "strokeWidth": 80, "sideBearing": 90})";

// The metrics are always valid and the same, so an error in a text built here comes from the glyph
// part.
std::string FontText(const std::string& glyphs) {
  return std::string("{") + kMetrics + ", \"glyphs\": {" + glyphs + "}}";
}

TEST(StrokeFontLoad, ReadsEveryField) {
  // Nearly every number of the first stroke's handles is different, so a loader that mixed up left
  // and right, or two points, would be caught by the values below.
  const std::string text = FontText(R"(
    "i": {"advance": 180, "strokes": [
      {"Index": 0, "isDot": false, "ControlPoints": [
        {"position": [90, 470], "handleLeft": [91, 471], "handleRight": [92, 300]},
        {"position": [90, 0], "handleLeft": [93, 150], "handleRight": [94, -1]}]},
      {"Index": 1, "isDot": true, "position": [90, 640]}]},
    "l": {"advance": 181, "strokes": [
      {"Index": 0, "isDot": false, "ControlPoints": [
        {"position": [90, 700], "handleLeft": [90, 700], "handleRight": [90, 466]},
        {"position": [90, 0], "handleLeft": [90, 233], "handleRight": [90, 0]}]}]})");
  const StrokeFontLoad load = ParseStrokeFont(text, "test.json");
  ASSERT_TRUE(load) << load.error;
  const StrokeFont& font = load.font;
  EXPECT_EQ(font.metrics.descender, -210.0f);
  EXPECT_EQ(font.metrics.sideBearing, 90.0f);
  // The top is derived and not stored: 1000 units per em above a bottom of -250 gives 750.
  EXPECT_EQ(font.metrics.emTop(), 750.0f);
  ASSERT_EQ(font.glyphs.size(), 2u);
  EXPECT_EQ(font.glyphs[0].character, 'i') << "file order is kept";
  const Glyph& i = *font.Find('i');
  EXPECT_EQ(i.advance, 180.0f);
  ASSERT_EQ(i.strokes.size(), 2u);
  const StrokeControlPoint& first = i.strokes[0].ControlPoints[0];
  const StrokeControlPoint& second = i.strokes[0].ControlPoints[1];
  EXPECT_EQ(first.position, glm::vec2(90, 470));
  EXPECT_EQ(first.handleLeft, glm::vec2(91, 471));
  EXPECT_EQ(first.handleRight, glm::vec2(92, 300));
  EXPECT_EQ(second.handleLeft, glm::vec2(93, 150));
  EXPECT_EQ(second.handleRight, glm::vec2(94, -1));
  EXPECT_FALSE(i.strokes[0].isDot);
  EXPECT_TRUE(i.strokes[1].isDot);
  EXPECT_EQ(i.strokes[1].Index, 1);
  EXPECT_EQ(i.strokes[1].position, glm::vec2(90, 640));
  EXPECT_TRUE(i.strokes[1].ControlPoints.empty());
  EXPECT_EQ(font.Find('l')->advance, 181.0f);
  EXPECT_EQ(font.Find('x'), nullptr);
}

// A damaged font is an error value naming the file, the glyph and the field, never a throw.
TEST(StrokeFontLoad, NamesTheFileGlyphAndFieldOfAProblem) {
  // A complete and valid stroke, so a case that uses it can fail only for the fault written around
  // it.
  const std::string stick = R"({"Index": 0, "isDot": false, "ControlPoints": [
      {"position": [90, 700], "handleLeft": [90, 700], "handleRight": [90, 466]},
      {"position": [90, 0], "handleLeft": [90, 233], "handleRight": [90, 0]}]})";
  struct Case {
    const char* name;
    std::string text;
    // Each of these must appear somewhere in the error. The exact wording is left free, but file,
    // glyph and field have to be findable.
    std::vector<std::string> mentions;
  };
  // Two numbers are picked to sit just past a type's range. The Index 4294967296 is 2 to the power
  // 32 and would turn into a plausible 0 if cut to 32 bits. The position 1e39 fits a double but
  // exceeds the largest float, about 3.4e38, and would become infinity. Both must be refused as
  // out of range and not converted.
  const Case cases[] = {
      {"not JSON", "{\"metrics\": {", {"bad.json", "malformed JSON"}},
      {"empty file", "", {"bad.json", "malformed JSON"}},
      {"not an object", "[1, 2]", {"bad.json", "object"}},
      {"no glyphs", std::string("{") + kMetrics + "}", {"bad.json", "glyphs"}},
      {"an unknown top key",
       std::string("{") + kMetrics + R"(, "glyphs": {}, "kerning": {}})",
       {"bad.json: unknown key \"kerning\""}},
      {"a glyph given twice",
       FontText(R"("n": {"advance": 100, "strokes": [)" + stick +
                R"(]}, "n": {"advance": 100, "strokes": [)" + stick + "]}"),
       {"bad.json", "\"n\" given twice"}},
      {"a metric missing",
       R"({"metrics": {"unitsPerEm": 1000, "emBottom": -250, "descender": -210, "capHeight": 700, "ascender": 700,
           "strokeWidth": 80, "sideBearing": 90}, "glyphs": {}})",
       {"bad.json", "metrics.xHeight", "missing"}},
      {"a metric as text",
       R"({"metrics": {"unitsPerEm": "1000", "emBottom": -250, "descender": -210, "xHeight": 470, "capHeight": 700,
           "ascender": 700, "strokeWidth": 80, "sideBearing": 90}, "glyphs": {}})",
       {"bad.json", "metrics.unitsPerEm"}},
      {"advance as text",
       FontText(R"("a": {"advance": "wide", "strokes": [)" + stick + "]}"),
       {"bad.json", "glyph \"a\"", "advance"}},
      {"a glyph named by two letters",
       FontText(R"("ab": {"advance": 100, "strokes": []})"),
       {"bad.json", "glyph \"ab\""}},
      {"an unknown glyph key",
       FontText(R"("a": {"advance": 100, "colour": 1, "strokes": []})"),
       {"bad.json", "glyph \"a\"", "unknown key \"colour\""}},
      {"strokes not a list", FontText(R"("b": {"advance": 100, "strokes": {}})"), {"glyph \"b\"", "strokes"}},
      {"Index not whole",
       FontText(R"("c": {"advance": 100, "strokes": [{"Index": 0.5, "isDot": true, "position": [1, 1]}]})"),
       {"glyph \"c\"", "strokes[0].Index"}},
      {"Index out of range",
       FontText(
           R"("c": {"advance": 100, "strokes": [{"Index": 4294967296, "isDot": true, "position": [1, 1]}]})"),
       {"glyph \"c\"", "strokes[0].Index", "out of range"}},
      {"isDot missing",
       FontText(R"("d": {"advance": 100, "strokes": [{"Index": 0, "position": [1, 1]}]})"),
       {"glyph \"d\"", "strokes[0]", "isDot"}},
      {"a dot without its position",
       FontText(R"("e": {"advance": 100, "strokes": [{"Index": 0, "isDot": true}]})"),
       {"glyph \"e\"", "strokes[0].position", "missing"}},
      {"a stroke with a position",
       FontText(R"("f": {"advance": 100, "strokes": [{"Index": 0, "isDot": false, "position": [1, 1],
                 "ControlPoints": []}]})"),
       {"glyph \"f\"", "strokes[0].position"}},
      {"a stroke without points",
       FontText(R"("g": {"advance": 100, "strokes": [{"Index": 0, "isDot": false}]})"),
       {"glyph \"g\"", "strokes[0]", "ControlPoints"}},
      {"a handle of one number",
       FontText(R"("h": {"advance": 100, "strokes": [{"Index": 0, "isDot": false, "ControlPoints": [
           {"position": [1, 1], "handleLeft": [1, 1], "handleRight": [1, 1]},
           {"position": [1, 2], "handleLeft": [1], "handleRight": [1, 2]}]}]})"),
       {"glyph \"h\"", "strokes[0].ControlPoints[1].handleLeft", "[x, y]"}},
      {"a handle left out",
       FontText(R"("k": {"advance": 100, "strokes": [{"Index": 0, "isDot": false, "ControlPoints": [
           {"position": [1, 1], "handleLeft": [1, 1]}]}]})"),
       {"glyph \"k\"", "strokes[0].ControlPoints[0].handleRight", "missing"}},
      {"a number beyond float",
       FontText(R"("m": {"advance": 100, "strokes": [{"Index": 0, "isDot": true, "position": [1e39, 1]}]})"),
       {"glyph \"m\"", "strokes[0].position", "out of range"}},
  };
  for (const Case& c : cases) {
    const StrokeFontLoad load = ParseStrokeFont(c.text, "bad.json");
    EXPECT_FALSE(load) << c.name;
    // Callers that ignore the error must not find a half-read font, even when the fault comes
    // after glyphs that were already parsed.
    EXPECT_TRUE(load.font.glyphs.empty()) << c.name << ": a failed load hands back no glyphs";
    for (const std::string& m : c.mentions)
      EXPECT_NE(load.error.find(m), std::string::npos)
          << c.name << ": \"" << load.error << "\" should name " << m;
  }
}

TEST(StrokeFontLoad, MissingFileIsAnErrorNamingIt) {
  const StrokeFontLoad load = LoadStrokeFont("/nonexistent/folder/stroke_font.json");
  EXPECT_FALSE(load);
  // The path must appear as it was passed in, so that the message tells which file was looked for.
  EXPECT_NE(load.error.find("/nonexistent/folder/stroke_font.json"), std::string::npos) << load.error;
}

// The shipped file cut short anywhere, as a failed copy or a full disk leaves it.
TEST(StrokeFontLoad, TruncatedFileIsAnErrorNamingIt) {
  std::ifstream in(ShippedPath());
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  // Guards the cuts below: an absent or tiny file would make them coincide, and subtracting 3 from
  // a size under 3 would wrap to a huge value.
  ASSERT_GT(text.size(), 1000u);
  engine::testing::TempFolder folder;
  const std::string path = folder / "stroke_font.json";
  // The cuts range from an empty file and a single character to a file just three characters
  // short. That last one loses closing brackets even if the file ends in a newline.
  for (std::size_t cut :
       {std::size_t{0}, std::size_t{1}, text.size() / 7, text.size() / 2, text.size() - 3}) {
    // The stream is a temporary and is closed at the end of this statement, so the text is on disk
    // before LoadStrokeFont opens the file.
    std::ofstream(path, std::ios::trunc) << text.substr(0, cut);
    const StrokeFontLoad load = LoadStrokeFont(path);
    EXPECT_FALSE(load) << "cut at " << cut;
    EXPECT_NE(load.error.find(path), std::string::npos) << load.error;
  }
}

// ---------------------------------------------------------------------------------------------
// Evaluating strokes

TEST(StrokePolyline, HasResolutionPointsPerSectionAndLandsOnEveryControlPoint) {
  // The stroke is an L of two sections, along the bottom and then up, so a join lies in the
  // middle.
  GlyphStroke s = Line({0, 0}, {300, 0});
  s.ControlPoints.push_back({{300, 300}, {300, 100}, {300, 300}});
  s.ControlPoints[1].handleRight = {300, 0};  // the corner's outgoing handle, on the new line
  for (int resolution : {1, 4, 10}) {
    const std::vector<glm::vec2> points = StrokePolyline(s, resolution);
    // Neighbouring sections share their join, which is counted once. A resolution of 4 gives 2 * 4
    // + 1 = 9 points, with the control points at 0, 4 and 8. They are compared exactly, so section
    // ends must not pick up rounding errors.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(2 * resolution + 1)) << resolution;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(points[static_cast<std::size_t>(k * resolution)],
                s.ControlPoints[static_cast<std::size_t>(k)].position)
          << "resolution " << resolution << ", control point " << k;
  }
  EXPECT_EQ(StrokePolyline(s, 0).size(), 3u) << "a resolution below 1 counts as 1";
  EXPECT_EQ(StrokePolyline(Dot({5, 6}, 0), 10), std::vector<glm::vec2>{glm::vec2(5, 6)});
}

// A quarter circle as the font draws it: leaving by the right handle, arriving by the left one.
TEST(StrokePolyline, FollowsTheHandlesOfEachSection) {
  // The factor 0.5523 is the usual handle length for drawing a quarter circle with one cubic
  // curve, here 55.23 units for a radius of 100.
  const float r = 100.0f, k = 0.5523f * r;
  const StrokeControlPoint from{{r, 0}, {r, -k}, {r, k}};
  const StrokeControlPoint to{{0, r}, {k, r}, {-k, r}};
  const glm::vec2 middle = StrokeSectionPoint(from, to, 0.5f);
  // Halfway, the end points weigh 1/8 and the inner handles 3/8. That gives x = (100 + 300 +
  // 165.69 + 0) / 8 = 70.71, and y is the same by symmetry, so the distance from the centre is
  // 100.
  EXPECT_NEAR(glm::length(middle), r, 0.05f);
  EXPECT_NEAR(middle.x, middle.y, 1e-3f);
  // Swapping the handles would bulge the other way, inside the circle.
  const StrokeControlPoint wrongFrom{{r, 0}, {r, k}, {r, -k}};
  // With the start's handle pointing down, y falls to (-165.69 + 300 + 100) / 8 = 29.29 while x
  // stays at 70.71. The distance is then about 76.5, well under the limit of 90.
  EXPECT_LT(glm::length(StrokeSectionPoint(wrongFrom, to, 0.5f)), r - 10.0f);
}

}  // namespace
}  // namespace penny
