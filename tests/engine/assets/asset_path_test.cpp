/*
 * Covers the two steps from an asset path to a file. RefusedAssetPathReason judges the text of the
 * path alone, and ResolveAssetPath looks the path up under a runtime's content folder and gives
 * the full path or nullopt.
 */
#include "engine/assets/asset_path.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"

namespace engine {
namespace {

struct PathCase {
  const char* path;
  const char* refused;  // the reason; "" when the path may be looked up
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class AssetPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(AssetPathTest, RefusesPathsThatLeaveTheAssetFolders) {
  const PathCase& c = GetParam();
  EXPECT_EQ(RefusedAssetPathReason(c.path), c.refused);
}

// Two dots count only as a whole path segment, so star..svg and ..art pass. A ".." segment is
// refused even where the path would end up inside the folder again, as in art/.. here.
INSTANTIATE_TEST_SUITE_P(Paths, AssetPathTest,
                         ::testing::Values(PathCase{"art/star.svg", ""}, PathCase{"art/./star.svg", ""},
                                           PathCase{"art/star..svg", ""}, PathCase{"..art/x.svg", ""},
                                           PathCase{"", "an empty path"},
                                           PathCase{"/etc/passwd", "an absolute path"},
                                           PathCase{"../x.svg", "a path that climbs out with \"..\""},
                                           PathCase{"art/../../x.svg", "a path that climbs out with \"..\""},
                                           PathCase{"art/..", "a path that climbs out with \"..\""}));

TEST(ResolveAssetPathTest, FindsFilesUnderTheContentFolderOnly) {
  HeadlessPlatform platform;
  Runtime runtime(platform, PENNY_TEST_FIXTURES);
  EXPECT_EQ(ResolveAssetPath(runtime, "art/quads.svg"), std::string(PENNY_TEST_FIXTURES) + "/art/quads.svg");
  // A missing file, a folder and a refused path all give nullopt; the reason has to be asked for
  // separately.
  EXPECT_EQ(ResolveAssetPath(runtime, "art/missing.svg"), std::nullopt);
  EXPECT_EQ(ResolveAssetPath(runtime, "art"), std::nullopt);  // a folder is no asset
  // This would lead to the existing quads.svg once simplified, and is still refused.
  EXPECT_EQ(ResolveAssetPath(runtime, "art/../art/quads.svg"), std::nullopt);
}

}  // namespace
}  // namespace engine
