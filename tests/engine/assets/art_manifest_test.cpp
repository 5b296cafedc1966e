/*
 * Checks how ArtManifest turns JSON text into entries that Find looks up by file name, giving a
 * default entry for a name it does not hold. One test reads a good manifest key by key. Two
 * parameterised suites then feed in bad entries and bad files, and expect exactly one problem,
 * with a given beginning, in the vector passed to Parse. A bad entry costs only itself, while text
 * that is not a JSON object declares nothing. A file that does not exist gives an empty manifest
 * and no problem.
 */
#include "engine/assets/art_manifest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each key of star.svg has a value other than its default, so a key that was dropped would show.
// The pivot's -0.25 also shows that a pivot may lie outside the picture.
TEST(ArtManifestTest, ReadsEveryKeyAndLeavesTheRestAtTheirDefaults) {
  std::vector<std::string> problems;
  const ArtManifest manifest = ArtManifest::Parse(
      R"({"star.svg": {"size": [64, 32], "pivot": [0.5, -0.25], "pixelsPerUnit": 80,
                       "border": [1, 2, 3, 4], "rasterScale": 3},
          "photo.png": {"pivot": [0, 1]}})",
      "m.json", problems);
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(problems.empty()) << problems.front();

  const ArtEntry& star = manifest.Find("star.svg");
  // ASSERT ends the test here when there is no size; the next line would otherwise dereference an
  // empty optional.
  ASSERT_TRUE(star.size.has_value());
  EXPECT_EQ(*star.size, glm::vec2(64, 32));
  EXPECT_EQ(star.pivot, glm::vec2(0.5f, -0.25f));
  EXPECT_EQ(star.pixelsPerUnit, 80.0f);
  EXPECT_EQ(star.border, glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(star.rasterScale, 3.0f);

  // Only the pivot is given, so the other checks pin the defaults: no size, 100 pixels per unit,
  // no border, raster scale 2.
  const ArtEntry& photo = manifest.Find("photo.png");
  EXPECT_FALSE(photo.size.has_value());
  EXPECT_EQ(photo.pivot, glm::vec2(0, 1));
  EXPECT_EQ(photo.pixelsPerUnit, 100.0f);
  EXPECT_EQ(photo.border, glm::vec4(0.0f));
  EXPECT_EQ(photo.rasterScale, 2.0f);

  // A name without an entry is no error: Find still returns an entry, with no size and the pivot
  // at the centre.
  EXPECT_FALSE(manifest.Find("other.svg").size.has_value());
  EXPECT_EQ(manifest.Find("other.svg").pivot, glm::vec2(0.5f));
}

struct ProblemCase {
  // One "name": value member, spliced into an object beside a good entry.
  const char* text;
  const char* problem;  // what follows "art/m.json: "
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the
// namespace of ProblemCase. It makes a failing case show its JSON instead of raw bytes.
void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.text; }

class ArtManifestProblemTest : public ::testing::TestWithParam<ProblemCase> {};

// One line naming the file and the entry; the entry is left out, a good one beside it is kept.
TEST_P(ArtManifestProblemTest, LogsOneLineAndLeavesTheEntryOut) {
  const ProblemCase& c = GetParam();
  std::vector<std::string> problems;
  // The first case becomes {"good.svg": {"size": [8, 8]}, "a.svg": {"size": [0, 10]}}.
  const std::string text = std::string(R"({"good.svg": {"size": [8, 8]}, )") + c.text + "}";
  const ArtManifest manifest = ArtManifest::Parse(text, "art/m.json", problems);
  ASSERT_EQ(problems.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a starts-with test. A case may
  // therefore give just the beginning of the message.
  EXPECT_EQ(problems[0].rfind(std::string("art/m.json: ") + c.problem, 0), 0u) << problems[0];
  // The cases spoil either a.svg or a.png. The name a case does not use has the defaults anyway,
  // so these three checks hold for both kinds.
  EXPECT_FALSE(manifest.Find("a.svg").size.has_value());
  EXPECT_EQ(manifest.Find("a.svg").pivot, glm::vec2(0.5f));
  EXPECT_EQ(manifest.Find("a.png").pixelsPerUnit, 100.0f);
  ASSERT_TRUE(manifest.Find("good.svg").size.has_value());
}

// 1e300 is a valid JSON number but far beyond a float's range of about 3.4e38, so it is refused
// like a pair of the wrong length. In the last two cases the raw strings pass the escapes on to
// the JSON parser, which makes real control characters of them; the problem must spell them out
// again, as \n and \x01.
INSTANTIATE_TEST_SUITE_P(
    Entries, ArtManifestProblemTest,
    ::testing::Values(
        ProblemCase{R"("a.svg": {"size": [0, 10]})",
                    R"(entry "a.svg": "size": expected [w, h], two positive)"},
        ProblemCase{R"("a.svg": {"size": [10]})", R"(entry "a.svg": "size": expected [w, h])"},
        ProblemCase{R"("a.svg": {"size": [10, 1e300]})", R"(entry "a.svg": "size": expected [w, h])"},
        ProblemCase{R"("a.svg": {"pivot": [0.5, 0.5], "size": "big"})", R"(entry "a.svg": "size": expected)"},
        ProblemCase{R"("a.svg": {"pivot": "middle"})", R"(entry "a.svg": "pivot": expected [fx, fy])"},
        ProblemCase{R"("a.svg": {"pixelsPerUnit": 0})",
                    R"(entry "a.svg": "pixelsPerUnit": expected a positive)"},
        ProblemCase{R"("a.png": {"pixelsPerUnit": "100"})", R"(entry "a.png": "pixelsPerUnit": expected)"},
        ProblemCase{R"("a.svg": {"border": [1, 2, 3]})",
                    R"(entry "a.svg": "border": expected [left, bottom)"},
        ProblemCase{R"("a.svg": {"border": [-1, 0, 0, 0]})", R"(entry "a.svg": "border": expected)"},
        ProblemCase{R"("a.svg": {"rasterScale": 9})",
                    R"(entry "a.svg": "rasterScale": expected a positive number)"},
        ProblemCase{R"("a.svg": {"rasterScale": 0})", R"(entry "a.svg": "rasterScale": expected)"},
        ProblemCase{R"("a.png": {"rasterScale": 2})",
                    R"(entry "a.png": "rasterScale": applies to SVG pictures only)"},
        ProblemCase{R"("a.svg": {"pivto": [0, 0]})", R"(entry "a.svg": "pivto": unknown key)"},
        ProblemCase{R"("a.svg": [64, 64])", R"(entry "a.svg": expected an object)"},
        ProblemCase{R"("sub/a.svg": {})", R"(entry "sub/a.svg": entries are file names)"},
        // Found by the manifest fuzzer: a name with a line break broke the problem's one line.
        ProblemCase{R"("a\n\u0001.svg": [1])", R"(entry "a\n\x01.svg": expected an object)"},
        ProblemCase{R"("a.svg": {"pi\nvot": 1})", R"(entry "a.svg": "pi\nvot": unknown key)"}));

struct FileCase {
  // The whole text of the file, unlike the single member in ProblemCase.
  const char* text;
  const char* problem;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.text; }

class ArtManifestFileTest : public ::testing::TestWithParam<FileCase> {};

// Nothing is salvaged from a broken file: a.svg has no size afterwards, even where its entry
// stands complete before the error.
TEST_P(ArtManifestFileTest, ABrokenFileDeclaresNothing) {
  const FileCase& c = GetParam();
  std::vector<std::string> problems;
  const ArtManifest manifest = ArtManifest::Parse(c.text, "art/m.json", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind(std::string("art/m.json: ") + c.problem, 0), 0u) << problems[0];
  EXPECT_FALSE(manifest.Find("a.svg").size.has_value());
}

// The first text lacks its last brace. 1e999 overflows even a double, so it fails the whole file,
// where 1e300 above costs one entry only. The last text is valid JSON, but its top level is an
// array.
INSTANTIATE_TEST_SUITE_P(Files, ArtManifestFileTest,
                         ::testing::Values(FileCase{R"({"a.svg": {"size": [8, 8]})", "malformed JSON"},
                                           FileCase{"", "malformed JSON"},
                                           // The library throws a different kind for these.
                                           FileCase{R"({"a.svg": {"size": [1e999, 8]}})", "malformed JSON"},
                                           FileCase{R"([{"a.svg": {}}])", "expected a JSON object"}));

// Load keeps a missing file apart from an empty one: empty text is reported as malformed JSON, a
// missing file is not reported.
TEST(ArtManifestTest, AMissingFileIsEmptyAndSaysNothing) {
  std::vector<std::string> problems;
  const ArtManifest manifest =
      ArtManifest::Load(std::string(PENNY_TEST_FIXTURES) + "/art/none/manifest.json", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(manifest.Find("a.svg").size.has_value());
}

}  // namespace
}  // namespace engine
