/*
 * Checks how illustrations made of other pictures are composed and served as sprites. One test
 * hands SVG text straight to ComposeIllustration; others ask the sprite assets for paths such as
 * puzzle/space/3x2/0 or sharp/ plus a picture, which the sources added by the fixture answer.
 * Problems come back as a string from the direct call and as platform log lines from the asset
 * route, so the tests compare one or the other with exactly what they expect, including nothing at
 * all.
 */
#include "play/puzzle/composed_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/sprite_assets.h"
#include "engine/headless/headless_runner.h"

namespace penny {
namespace {

// A file that cannot be opened gives an empty string and no error here. The callers notice:
// parsing an empty manifest throws, and an empty illustration fails the count of images.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ComposedPictures : public ::testing::Test {
 protected:
  ComposedPictures() {
    runner.platform().SetQuiet(true);
    AddComposedPictureSources(runner.runtime());
  }
  engine::SpriteAssets& assets() { return runner.runtime().Service<engine::SpriteAssets>(); }

  engine::HeadlessRunner runner;
};

TEST_F(ComposedPictures, ImagesAreDrawnInAndAMissingOneIsNamedAndLeftOut) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
      "<rect width=\"100\" height=\"100\" fill=\"#8FD3FF\"/>"
      "<image href=\"art/star.svg\" x=\"10\" y=\"20\" width=\"30\" height=\"30\"/>"
      "<image xlink:href=\"pictures/nothing.svg\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></svg>";
  std::string problems;
  const std::string out = ComposeIllustration(runner.runtime(), svg, "art/puzzles/test.svg", problems);
  // Neither image element survives. The star becomes a group moved to its x and y, (10 20), and
  // scaled to its box, while the missing picture leaves only its line in the problem text, under
  // the name passed as the third argument.
  EXPECT_EQ(out.find("<image"), std::string::npos);
  EXPECT_NE(out.find("<g transform=\"translate(10 20) scale("), std::string::npos) << out;
  EXPECT_NE(out.find("<rect width=\"100\""), std::string::npos) << "its own drawing stays";
  EXPECT_EQ(problems,
            "sprite \"art/puzzles/test.svg\": \"pictures/nothing.svg\" is not there; drawn without it");
}

// Each illustration shows only pictures the build brings (those of the letters, the words and
// pictures.json) and composes without a problem.
TEST_F(ComposedPictures, ShippedIllustrationsNameOnlyPicturesTheBuildBrings) {
  std::set<std::string> brought;
  const std::string content = PENNY_CONTENT_DIR;
  // Turns each record's picture name into the form the illustrations refer to, so "star" would
  // become "pictures/star.svg". A renamed array or field makes at() throw, which fails the test
  // instead of quietly shrinking the set.
  const auto list = [&](const char* file, const char* array, const char* field) {
    const nlohmann::json doc = nlohmann::json::parse(Read(content + "/" + file));
    for (const auto& e : doc.at(array)) brought.insert("pictures/" + e.at(field).get<std::string>() + ".svg");
  };
  list("alphabet.json", "Letters", "Image");
  list("words.json", "Words1", "image");
  list("pictures.json", "Pictures", "Image");
  int illustrations = 0;
  for (const auto& entry : std::filesystem::directory_iterator(content + "/art/puzzles")) {
    // The tile frame lies in the same folder but is not held to the rules for a scene, such as the
    // four images asked for below.
    if (entry.path().extension() != ".svg" || entry.path().stem() == "tile_frame") continue;
    ++illustrations;
    const std::string text = Read(entry.path().string());
    // The pattern is not tied to the image element, so it matches xlink:href too, and any other
    // reference in the drawing must also name a picture in the set.
    static const std::regex kHref("href=\"([^\"]+)\"");
    int images = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kHref); it != std::sregex_iterator();
         ++it, ++images)
      EXPECT_TRUE(brought.count((*it)[1].str())) << entry.path().filename() << ": " << (*it)[1].str();
    EXPECT_GE(images, 4) << entry.path().filename() << ": a scene, not one picture";
    std::string problems;
    ComposeIllustration(runner.runtime(), text, entry.path().filename().string(), problems);
    EXPECT_EQ(problems, "") << entry.path().filename();
  }
  // Without a lower bound an empty folder would pass, because the loop would check nothing.
  EXPECT_GE(illustrations, 6);
}

TEST_F(ComposedPictures, TilesCutTheIllustrationIntoItsGridFromTheTopLeft) {
  const auto whole = assets().Get("puzzle/space");
  ASSERT_TRUE(whole->texture);
  EXPECT_EQ(whole->rect, glm::vec4(0, 0, 600, 400));
  const auto first = assets().Get("puzzle/space/3x2/0");
  const auto last = assets().Get("puzzle/space/3x2/5");
  EXPECT_EQ(first->texture, whole->texture) << "one texture for the picture and its tiles";
  // Rects count y from the bottom. A 3x2 grid on 600 by 400 gives cells of 200 by 200, so tile 0
  // in the top row starts at y 200. Tile 5 is column 2 of the lower row, hence x 400 and y 0.
  EXPECT_EQ(first->rect, glm::vec4(0, 200, 200, 200)) << "top-left";
  EXPECT_EQ(last->rect, glm::vec4(400, 0, 200, 200)) << "bottom-right";
  EXPECT_EQ(first->pivot, glm::vec2(100, 100));
  // Painted when first read, at the manifest's raster scale.
  EXPECT_EQ(whole->texture->width(), 1200);
  // The rect stays 600 wide while the texture has 1200 texels across, two for each unit, so x 600
  // is the middle of the painted picture and not its edge.
  EXPECT_GT(whole->texture->GetPixel(600, 400).a, 0);
  EXPECT_EQ(runner.platform().logLines(), std::vector<std::string>{});
}

TEST_F(ComposedPictures, ABadTileOrAMissingIllustrationIsLoggedAndDrawsNothing) {
  // In turn: an index past the last tile (3x2 ends at 5), a grid of no columns, a grid without an
  // index, an illustration that does not exist, and a sharp form of a missing picture. Get still
  // returns a sprite for each, with an empty texture, and the five paths make five log lines.
  for (const char* path : {"puzzle/space/3x2/6", "puzzle/space/0x2/0", "puzzle/space/3x2", "puzzle/nowhere",
                           "sharp/pictures/nothing.svg"}) {
    EXPECT_FALSE(assets().Get(path)->texture) << path;
  }
  EXPECT_EQ(runner.platform().logLines().size(), 5u);
}

TEST_F(ComposedPictures, ASharpPictureKeepsItsSizeWithMoreTexels) {
  // A manifest that sets the size and pivot. (The emoji pictures' own manifest already asks for
  // the most texels the engine allows.)
  for (const char* path : {"art/scenery/flower_pink.svg"}) {
    const auto plain = assets().Get(path);
    const auto sharp = assets().Get(std::string("sharp/") + path);
    ASSERT_TRUE(sharp->texture) << path;
    // Equal world size with a wider texture means that the added texels went into density, so a
    // sharp picture can replace the plain one without moving or growing.
    EXPECT_EQ(sharp->worldSize(), plain->worldSize()) << path;
    EXPECT_EQ(sharp->pivot, plain->pivot) << path;
    EXPECT_GT(sharp->texture->width(), plain->texture->width()) << path;
  }
}

}  // namespace
}  // namespace penny
