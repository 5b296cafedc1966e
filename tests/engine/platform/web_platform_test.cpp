/*
 * Covers the logic behind the web page that needs no browser: turning a page's query into
 * command-line arguments, scheduling copies to storage, sizing the canvas, and the hook that
 * reports files written. The tests drive StorageSync by hand, with Request for a save and Finished
 * for the end of a copy. In the app's terms, a written file triggers the hook, and a copy to
 * storage can follow. The current platform and the hook are global, so the tests that set them
 * also clear them.
 */
#include "engine/platform/web_platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/atomic_file.h"
#include "engine/platform/headless_platform.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

using Args = std::vector<std::string>;

TEST(ArgumentsFromQuery, TurnsTheAddressIntoCommandLineArguments) {
  struct Case {
    const char* query;
    Args args;
    Args ignored;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"?", {}, {}},
      {"?scene=TraceLetters&autoplay=1&seed=7", {"--scene=TraceLetters", "--autoplay", "--seed=7"}, {}},
      {"scene=MenuScene", {"--scene=MenuScene"}, {}},
      {"?autoplay", {"--autoplay"}, {}},
      {"?autoplay=true", {"--autoplay"}, {}},
      {"?autoplay=0", {}, {}},
      {"?autoplay=no", {}, {}},
      // Left for the command line to refuse, with its own message.
      {"?autoplay=maybe", {"--autoplay=maybe"}, {}},
      {"?seed=-3", {"--seed=-3"}, {}},
      {"?scene=", {"--scene="}, {}},
      // Percent-encoding and '+' as a space; a broken escape stays as it is.
      {"?scene=Trace%4Cetters", {"--scene=TraceLetters"}, {}},
      {"?scene=a+b%2", {"--scene=a b%2"}, {}},
      {"?sc%65ne=X", {"--scene=X"}, {}},
      // An encoded '&' or '=' is part of the value, not a separator.
      {"?scene=A%26autoplay%3D1", {"--scene=A&autoplay=1"}, {}},
      {"?utm_source=mail&&scene=X&frames=3", {"--scene=X"}, {"utm_source", "frames"}},
  };
  for (const Case& c : cases) {
    // Fresh for each query, so names ignored in one row cannot leak into the next.
    Args ignored;
    EXPECT_EQ(ArgumentsFromQuery(c.query, &ignored), c.args) << c.query;
    EXPECT_EQ(ignored, c.ignored) << c.query;
  }
}

TEST(StorageSync, FoldsRequestsWhileACopyRunsIntoOneMoreCopy) {
  int started = 0;
  // The callback only counts. Nothing finishes a copy until the test calls Finished, so the states
  // in between can be checked.
  StorageSync sync([&] { ++started; });
  sync.Request();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(sync.running());
  // Three saves while the first copy runs: the last of them must still reach storage.
  sync.Request();
  sync.Request();
  sync.Request();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(sync.pending());
  sync.Finished("");
  // The first copy may have missed the later saves, so its end starts one more. Three requests
  // need only that one, since it takes in whatever is there by then.
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(sync.running());
  EXPECT_FALSE(sync.pending());
  sync.Finished("");
  EXPECT_EQ(started, 2);
  EXPECT_FALSE(sync.running());
}

TEST(StorageSync, AFailureIsLoggedOnceAndTheNextSaveTriesAgain) {
  HeadlessPlatform platform;
  platform.SetQuiet(true);
  SetCurrentPlatform(&platform);
  int started = 0;
  StorageSync sync([&] { ++started; });
  sync.Request();
  sync.Finished("quota exceeded");
  sync.Request();
  sync.Finished("quota exceeded");
  EXPECT_TRUE(sync.failing());
  ASSERT_EQ(platform.logLines().size(), 1u);
  EXPECT_NE(platform.logLines()[0].find("quota exceeded"), std::string::npos);
  sync.Request();
  // Three requests gave three copies, so a failed copy started none by itself.
  EXPECT_EQ(started, 3);
  sync.Finished("");
  EXPECT_FALSE(sync.failing());
  SetCurrentPlatform(nullptr);
}

TEST(CanvasPixels, ScalesByThePixelRatioAndNeverGivesAnEmptyCanvas) {
  struct Case {
    glm::vec2 css;
    double ratio;
    glm::ivec2 pixels;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 412 x 2.625 is 1081.5, rounded to 1082, and 915 x 2.625 is 2401.875, rounded to 2402. A ratio
  // of 0 or NaN counts as 1, an empty size gives 1 x 1, and each side is capped by itself: 1e9 x 3
  // becomes 16384 while 600 x 3 stays 1800.
  const Case cases[] = {
      {{1280.0f, 800.0f}, 1.0, {1280, 800}},   {{1280.0f, 800.0f}, 2.0, {2560, 1600}},
      {{412.0f, 915.0f}, 2.625, {1082, 2402}}, {{0.0f, 0.0f}, 2.0, {1, 1}},
      {{800.0f, 600.0f}, 0.0, {800, 600}},     {{800.0f, 600.0f}, nan, {800, 600}},
      {{1e9f, 600.0f}, 3.0, {16384, 1800}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanvasPixels(c.css, c.ratio), c.pixels) << c.css.x << "x" << c.css.y << " at " << c.ratio;
}

TEST(FileWrittenHook, HearsOfEachFilePutInPlaceAndNotOfFailedWrites) {
  testing::TempFolder folder;
  std::vector<std::string> written;
  SetFileWrittenHook([&](const std::string& path) { written.push_back(path); });
  EXPECT_EQ(WriteFileAtomically(folder / "a/settings.json", "{}"), "");
  // A folder in the way of the file: nothing was put in place, so there is nothing to store.
  EXPECT_NE(WriteFileAtomically(folder.path(), "{}"), "");
  // The hook holds a reference to the local `written`, so it has to be cleared before the test
  // returns.
  SetFileWrittenHook({});
  EXPECT_EQ(WriteFileAtomically(folder / "b.json", "{}"), "");
  EXPECT_EQ(written, std::vector<std::string>{folder / "a/settings.json"});
}

}  // namespace
}  // namespace engine
