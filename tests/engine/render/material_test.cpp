/*
 * Checks materials from three sides: the pixels they produce, the JSON files they are read from,
 * and the scene fields that point at them. The drawing tests build sprites in code, render, and
 * read single pixels back. The asset tests write small files into a temporary folder, ask the
 * runtime's MaterialAssets for them by path, and compare floats, pointer identity and the
 * platform's log. The scene tests extend that fixture: a component snippet is wrapped into a scene
 * file and loaded, so a material path travels from scene text through the loader to a shared
 * Material.
 */
#include <fstream>

#include "engine/render/material_assets.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

TEST_F(RenderTest, SaturationMixesTowardsGrey) {
  // At 0.5 each channel lies halfway between the sprite and its grey: red (255 + 76) / 2 is about
  // 166, green and blue (0 + 76) / 2 = 38. Alpha stays 255 throughout.
  const struct {
    float saturation;
    Color32 expected;
  } cases[] = {
      // Red's grey is 0.299 x 255 = 76.
      {0.0f, {76, 76, 76, 255}},
      {0.5f, {166, 38, 38, 255}},
      {1.0f, kRed},
  };
  auto material = std::make_shared<Material>();
  SpriteRenderer* left = AddSprite("Left", SpriteOf(SolidTexture(20, 20, kRed)), {-2, 0, 0});
  SpriteRenderer* right = AddSprite("Right", SpriteOf(SolidTexture(20, 20, kRed)), {2, 0, 0});
  left->material = material;
  right->material = material;
  for (const auto& c : cases) {
    // One shared material: setting it shows on both renderers.
    material->SetFloat("_Saturation", c.saturation);
    Render();
    EXPECT_TRUE(Near(At({-2.0f, 0.0f}), c.expected)) << c.saturation;
    EXPECT_TRUE(Near(At({2.0f, 0.0f}), c.expected)) << c.saturation;
  }
}

TEST_F(RenderTest, FullSaturationOrNoMaterialDrawsTheSpriteItself) {
  SpriteRenderer* plain = AddSprite("Plain", SpriteOf(SolidTexture(20, 20, kRed)), {-2, 0, 0});
  SpriteRenderer* unset = AddSprite("Unset", SpriteOf(SolidTexture(20, 20, kRed)), {2, 0, 0});
  // The material is present but empty, which takes another route than the null material of the
  // plain sprite; both must end in the same red.
  unset->material = std::make_shared<Material>();  // _Saturation unset counts as 1
  Render();
  EXPECT_TRUE(Near(At({-2.0f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({2.0f, 0.0f}), kRed));
  // Matching pixels would not show whether a composed copy was made on the way, so the counters
  // must still be zero after the draw.
  EXPECT_EQ(plain->composer().compositions(), 0u);
  EXPECT_EQ(unset->composer().compositions(), 0u);
}

TEST_F(RenderTest, DesaturatedAndMaskedTogether) {
  // The sprite is 40 texels wide and reaches from -2 to 2 at the scale noted for the mask, so the
  // sample at x = 1 is on the sprite but outside the mask.
  SpriteRenderer* renderer = AddSprite("Both", SpriteOf(SolidTexture(40, 40, kRed)));
  renderer->material = std::make_shared<Material>();
  renderer->material->SetFloat("_Saturation", 0.0f);
  renderer->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  AddMask("Mask", SpriteOf(SolidTexture(10, 10, kWhite)));  // -0.5..0.5
  Render();
  // Under the mask the background shows, not grey: the cut has to survive the desaturation, and
  // the grey has to survive the cut.
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kBackground));
  EXPECT_TRUE(Near(At({1.0f, 0.0f}), {76, 76, 76, 255}));
}

class MaterialAssetsTest : public ::testing::Test {
 protected:
  MaterialAssetsTest() { platform.SetQuiet(true); }
  // Creates the parent folders first, because opening an ofstream does not. An existing file is
  // replaced. The stream is a temporary, so the text is flushed and closed when the statement ends
  // and can be read straight after the call.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
    std::ofstream(folder / path) << text;
  }
  // Looks for the text anywhere within a single line; an empty log gives false.
  bool Logged(const std::string& text) const {
    for (const std::string& line : platform.logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Declaration order matters: runtime is built from platform and folder, so both must come before
  // it, and they are destroyed after it.
  TempFolder folder;
  HeadlessPlatform platform;
  Runtime runtime{platform, folder.path()};
};

TEST_F(MaterialAssetsTest, SamePathGivesTheSameMaterialWithItsFloats) {
  Write("materials/Grey.json", R"({"floats": {"_Saturation": 0.25, "_Glow": 2}})");
  MaterialAssets& assets = runtime.Service<MaterialAssets>();
  std::shared_ptr<Material> grey = assets.Get("materials/Grey.json");
  // Compares pointers, not contents: a second load with equal floats would fail here.
  EXPECT_EQ(grey, assets.Get("materials/Grey.json"));
  // The fallback of 1 differs from the stored 0.25, so a float that was lost in reading cannot
  // pass.
  EXPECT_FLOAT_EQ(grey->GetFloat("_Saturation", 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(grey->GetFloat("_Glow"), 2.0f);
  EXPECT_EQ(grey->name, "materials/Grey.json");
  EXPECT_TRUE(platform.logLines().empty());
}

TEST_F(MaterialAssetsTest, BrokenFilesAreLoggedOnceAndGiveADefaultMaterial) {
  const struct {
    const char* file;
    const char* text;  // null: no file at all
    const char* problem;
  } cases[] = {
      {"materials/Missing.json", nullptr, "no such material file"},
      {"materials/Truncated.json", R"({"floats": {"_Saturation": )", "not valid JSON"},
      {"materials/List.json", "[1, 2]", "expected an object"},
      {"materials/Typo.json", R"({"float": {"_Saturation": 0}})", "unknown key \"float\""},
      {"materials/Flat.json", R"({"floats": 0})", "\"floats\" must be an object"},
      {"materials/Word.json", R"({"floats": {"_Saturation": "none"}})", "\"_Saturation\" is not a number"},
      {"../outside.json", nullptr, "no such material file"},
  };
  MaterialAssets& assets = runtime.Service<MaterialAssets>();
  for (const auto& c : cases) {
    if (c.text) Write(c.file, c.text);
    // The log is emptied for each case, so the count of one below belongs to this file alone.
    platform.ClearLog();
    std::shared_ptr<Material> material = assets.Get(c.file);
    ASSERT_NE(material, nullptr) << c.file;
    EXPECT_TRUE(material->floats().empty()) << c.file;
    // This second Get comes before the log is counted. A failed path must therefore be remembered:
    // trying the file again would log a second line and could return another material.
    EXPECT_EQ(material, assets.Get(c.file)) << c.file;
    // An assertion that stops the test, because the following lines index logLines()[0].
    ASSERT_EQ(platform.logLines().size(), 1u) << c.file;
    EXPECT_NE(platform.logLines()[0].find(c.file), std::string::npos) << platform.logLines()[0];
    EXPECT_TRUE(Logged(c.problem)) << platform.logLines()[0];
  }
}

TEST(MaterialContent, ShippedMaterialsLoad) {
  HeadlessPlatform platform;
  Runtime runtime(platform);
  MaterialAssets& assets = runtime.Service<MaterialAssets>();
  // The fallback of -1 tells a value written in the file from a missing one. With 1 as the
  // fallback, a Default.json without _Saturation would pass.
  EXPECT_FLOAT_EQ(assets.Get("materials/Default.json")->GetFloat("_Saturation", -1.0f), 1.0f);
  EXPECT_FLOAT_EQ(assets.Get("materials/Desaturate.json")->GetFloat("_Saturation", -1.0f), 0.0f);
  EXPECT_TRUE(platform.logLines().empty());
}

class RenderFieldsTest : public MaterialAssetsTest {
 protected:
  // The base fixture has already built the runtime here. Component types are registered before a
  // test loads a scene that names them.
  RenderFieldsTest() { RegisterEngineComponents(runtime.registry()); }
  // Pastes the text into the components array of one object called Thing. Several components can
  // be passed when separated by commas. Each call overwrites the same scene file, then loads it by
  // name.
  LoadResult LoadWith(const std::string& components) {
    Write("scenes/Fields_a.json", R"({"objects": [{"name": "Thing", "components": [)" + components + "]}]}");
    return runtime.scenes().LoadNow("Fields_a");
  }
};

TEST_F(RenderFieldsTest, SceneFilesSetEveryField) {
  Write("materials/Grey.json", R"({"floats": {"_Saturation": 0}})");
  ASSERT_TRUE(LoadWith(R"({"type": "SpriteRenderer", "sprite": null, "color": "#FF000080",
      "material": "materials/Grey.json", "sortingOrder": 4, "drawMode": "Sliced", "size": [2, 3],
      "flipX": true, "flipY": true, "maskInteraction": "VisibleOutsideMask"},
      {"type": "SpriteRenderer", "material": "materials/Grey.json", "maskInteraction": "VisibleInsideMask"},
      {"type": "SpriteMask", "sprite": null, "alphaCutoff": 0.5})"));
  GameObject* thing = runtime.Find("Thing");
  ASSERT_NE(thing, nullptr);
  // The checks below rely on the renderers coming back in the order of the scene file: the first
  // has all fields set, the second two of them.
  const std::vector<SpriteRenderer*> renderers = thing->GetComponents<SpriteRenderer>();
  ASSERT_EQ(renderers.size(), 2u);
  const SpriteRenderer& r = *renderers[0];
  EXPECT_EQ(r.sprite, nullptr);
  // The last colour byte is alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(r.color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(r.color.r, 1.0f);
  ASSERT_NE(r.material, nullptr);
  EXPECT_EQ(r.material->GetFloat("_Saturation", 1.0f), 0.0f);
  EXPECT_EQ(r.material, renderers[1]->material);  // one shared instance per path
  EXPECT_EQ(r.sortingOrder, 4);
  EXPECT_EQ(r.drawMode, SpriteDrawMode::Sliced);
  EXPECT_EQ(r.size, glm::vec2(2.0f, 3.0f));
  EXPECT_TRUE(r.flipX);
  EXPECT_TRUE(r.flipY);
  EXPECT_EQ(r.maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(renderers[1]->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_FLOAT_EQ(thing->GetComponent<SpriteMask>()->alphaCutoff, 0.5f);
}

TEST_F(RenderFieldsTest, WrongValuesAreLoadErrorsNamingTheField) {
  const struct {
    const char* component;
    const char* field;
    const char* problem;
  } cases[] = {
      {R"({"type": "SpriteRenderer", "drawMode": "Tiled"})", "drawMode", "Simple, Sliced"},
      {R"({"type": "SpriteRenderer", "maskInteraction": 1})", "maskInteraction", "VisibleInsideMask"},
      {R"({"type": "SpriteRenderer", "material": 3})", "material", "asset path"},
      {R"({"type": "SpriteRenderer", "material": ""})", "material", "empty material path"},
      {R"({"type": "SpriteMask", "alphaCutoff": "high"})", "alphaCutoff", ""},
  };
  for (const auto& c : cases) {
    const LoadResult result = LoadWith(c.component);
    EXPECT_FALSE(result.ok) << c.component;
    // The message must name the field as well as the problem, so that the author of a scene can
    // find the entry.
    EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
  }
}

TEST_F(RenderFieldsTest, MissingMaterialFileStillLoadsTheScene) {
  ASSERT_TRUE(LoadWith(R"({"type": "SpriteRenderer", "material": "materials/Gone.json"})"));
  const SpriteRenderer* renderer = runtime.Find("Thing")->GetComponent<SpriteRenderer>();
  // A missing file ends in a default material, not in null or a load error, and the log names the
  // path.
  ASSERT_NE(renderer->material, nullptr);
  EXPECT_EQ(renderer->material->GetFloat("_Saturation", 1.0f), 1.0f);
  EXPECT_TRUE(Logged("materials/Gone.json"));
}

}  // namespace
}  // namespace engine::testing
