/*
 * Loads small scenes written on the spot and checks how a component's sprite fields turn JSON into
 * shared sprites. LoadPicture wraps a fragment of fields in a scene with one object, writes it to
 * the content folder and loads it; picture() then looks the component up on "Holder". The
 * parameterised test takes one value at a time through that path, and the last test covers lists,
 * clones and an error inside a list.
 */
#include "engine/assets/sprite_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/schema.h"
#include "tests/engine/assets/assets_fixture.h"

namespace engine::testing {
namespace {

class Picture : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  std::vector<std::shared_ptr<Sprite>> frames;

  static void Fields(Schema& schema) {
    schema.Field("sprite", &Picture::sprite).Field("frames", &Picture::frames);
  }
};

// Scenes written by the test into a content folder that also holds the art fixtures.
class SpriteFieldTest : public TempContentTest {
 protected:
  SpriteFieldTest() { runner.runtime().registry().Register<Picture>("Picture"); }

  // The fragment is pasted in after the component's type, so it must be complete "name": value
  // pairs with no trailing comma. Each call overwrites the same scene file.
  LoadResult LoadPicture(const std::string& fields) {
    content.Write(
        "scenes/Pictures_a.json",
        R"({"objects": [{"name": "Holder", "components": [{"type": "Picture", )" + fields + "}]}]}");
    return runner.LoadScene("Pictures_a");
  }
  Picture* picture() { return runner.Get<Picture>("Holder"); }
};

struct FieldCase {
  const char* value;   // JSON of the "sprite" field
  const char* error;   // part of the load error; null when it loads
  const char* loaded;  // the path of the sprite it gets; null for none
  bool drawn;          // the sprite has a texture
  const char* logged;  // part of the one line logged; null: nothing is
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase.
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.value; }

class SpriteFieldCaseTest : public SpriteFieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(SpriteFieldCaseTest, ReadsAPathOrNull) {
  const FieldCase& c = GetParam();
  const LoadResult result = LoadPicture(std::string("\"sprite\": ") + c.value);
  if (c.error) {
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(R"(Pictures_a.json: object "Holder": component "Picture": field "sprite": )"),
              std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    // A failed load must not leave a half-read component behind.
    EXPECT_EQ(picture(), nullptr);
    return;
  }
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_NE(picture(), nullptr);
  if (!c.loaded) {
    EXPECT_EQ(picture()->sprite, nullptr);
  } else {
    ASSERT_NE(picture()->sprite, nullptr);
    // Pointer equality: the field holds the very sprite the assets hand out for that path, not a
    // second one.
    EXPECT_EQ(picture()->sprite, assets().Get(c.loaded));
    EXPECT_EQ(picture()->sprite->texture != nullptr, c.drawn);
  }
  // Counts the common prefix first, so a second complaint with another reason would fail too.
  EXPECT_EQ(Logged("sprite \""), c.logged ? 1 : 0);
  if (c.logged) {
    EXPECT_EQ(Logged(c.logged), 1);
  }
}

// A path that is missing or refused still loads, giving a sprite without a texture and one logged
// line. A value of the wrong type, or an empty string, fails the whole load.
INSTANTIATE_TEST_SUITE_P(
    Values, SpriteFieldCaseTest,
    ::testing::Values(
        FieldCase{R"("art/quads.svg")", nullptr, "art/quads.svg", true, nullptr},
        FieldCase{"null", nullptr, nullptr, false, nullptr},
        FieldCase{R"("art/missing.svg")", nullptr, "art/missing.svg", false,
                  R"(sprite "art/missing.svg": no such file)"},
        FieldCase{R"("../scenes/Pictures_a.json")", nullptr, "../scenes/Pictures_a.json", false,
                  "refused: a path that climbs out"},
        FieldCase{"5", "expected a sprite's asset path (a string) or null", nullptr, false, nullptr},
        FieldCase{R"({"path": "art/quads.svg"})", "expected a sprite's asset path", nullptr, false, nullptr},
        FieldCase{R"("")", "an empty sprite path; write null for no sprite", nullptr, false, nullptr}));

TEST_F(SpriteFieldTest, ListsAndClonesShareOneSpritePerPath) {
  ASSERT_TRUE(LoadPicture(R"("frames": ["art/quads.svg", "art/plain.svg", "art/quads.svg"])"));
  const std::vector<std::shared_ptr<Sprite>>& frames = picture()->frames;
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], frames[2]);
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_EQ(frames[1], assets().Get("art/plain.svg"));

  GameObject* copy = Instantiate(runner.Find("Holder"));
  // Comparing the vectors compares pointers, so the clone must share the sprites.
  EXPECT_EQ(copy->GetComponent<Picture>()->frames, frames);

  // Elements count from zero: the 7 stands second and is reported as element 1.
  const LoadResult bad = LoadPicture(R"("frames": ["art/quads.svg", 7])");
  EXPECT_NE(bad.error.find(R"(field "frames": element 1: expected a sprite's asset path)"), std::string::npos)
      << bad.error;
}

}  // namespace
}  // namespace engine::testing
