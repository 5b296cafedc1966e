/*
 * Loads particle scenes from JSON text and checks what reaches the components. The fixture writes
 * the text into a temporary content folder, then has a headless runner load it by name, so values
 * pass through the real scene loader. One shared scene serves both the field check and the clone
 * check, while a table of small broken scenes covers the error messages. The log of the quiet
 * platform is kept and searched for the missing picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/soft_dot_texture.h"
#include "engine/scene/instantiate.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine::testing {
namespace {

// Scene files written into a fresh content folder.
class ParticleSceneTest : public ::testing::Test {
 protected:
  ParticleSceneTest() {
    // An output file stream does not create directories, so the scenes folder has to exist before
    // Load writes into it.
    std::filesystem::create_directories(folder / "scenes");
    runner = std::make_unique<HeadlessRunner>(glm::ivec2(640, 480), folder.path());
    runner->platform().SetQuiet(true);
  }
  // The temporary stream is flushed and closed at the end of its statement, so the whole file is
  // on disk before the runner reads it. Loading under a name used before overwrites the earlier
  // file.
  LoadResult Load(const std::string& name, const std::string& text) {
    std::ofstream(folder / ("scenes/" + name + ".json")) << text;
    return runner->LoadScene(name);
  }
  // Searches the lines logged so far for a substring. It tells whether a message came, not how
  // often.
  bool Logged(const std::string& text) const {
    for (const std::string& line : runner->platform().logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before the runner so that it is destroyed after it: the content folder outlives the
  // runner that reads from it.
  TempFolder folder;
  std::unique_ptr<HeadlessRunner> runner;
};

// Mixes the accepted spellings on purpose: colours as hex text and as number arrays, ranges as
// pairs, an explicit null, and a reference by object path. The child leaves most fields out so
// that its defaults can be checked.
constexpr const char* kSparkles = R"({
  "objects": [
    {"name": "Sparkles", "position": [1, 2, 0], "components": [{
      "type": "ParticleSystem", "sortingOrder": 3,
      "duration": 2, "looping": false, "playOnAwake": true, "startDelay": 0.25,
      "startLifetime": 1.5, "startLifetimeRange": [1, 2],
      "startSpeed": 3, "startSpeedRange": [2, 4],
      "startSize": 0.5, "startSizeRange": [0.2, 0.4], "startRotation": 45,
      "startColor": "#FF0000", "startColor2": [0, 0, 1, 0.5],
      "gravityModifier": 0.5, "maxParticles": 50, "simulationSpace": "World", "rateOverTime": 12,
      "bursts": [{"time": 0, "count": 5}, {"time": 1.5, "count": 2}],
      "shapeType": "Circle", "shapeRadius": 0.75, "shapeAngle": 10,
      "colorOverLifetimeEnd": null, "sizeOverLifetimeEnd": 0.5,
      "sprite": "art/no_such_star.svg",
      "subEmitterDeath": "Sparkles/Sparks", "subEmitterDeathCount": 4, "subEmitterInheritColor": true
    }],
    "children": [
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false,
                                          "colorOverLifetimeEnd": "#FFFFFF80"}]}
    ]}
  ]
})";

TEST_F(ParticleSceneTest, ASceneFileSetsEveryField) {
  ASSERT_TRUE(Load("Sparkles_a", kSparkles)) << runner->platform().logLines().back();
  ParticleSystem* s = runner->Get<ParticleSystem>("Sparkles");
  ParticleSystem* sparks = runner->Get<ParticleSystem>("Sparkles/Sparks");
  ASSERT_TRUE(s && sparks);

  EXPECT_EQ(s->sortingOrder, 3);
  EXPECT_EQ(s->duration, 2.0f);
  EXPECT_FALSE(s->looping);
  EXPECT_TRUE(s->playOnAwake);
  EXPECT_EQ(s->startDelay, 0.25f);
  EXPECT_EQ(s->startLifetime, 1.5f);
  EXPECT_TRUE(s->startLifetimeRange.set);
  EXPECT_EQ(s->startLifetimeRange.value, glm::vec2(1, 2));
  EXPECT_EQ(s->startSpeed, 3.0f);
  EXPECT_EQ(s->startSpeedRange.value, glm::vec2(2, 4));
  EXPECT_EQ(s->startSize, 0.5f);
  // 0.2 and 0.4 have no exact binary form, so exact equality needs the loader to arrive at the
  // same floats as these literals.
  EXPECT_EQ(s->startSizeRange.value, glm::vec2(0.2f, 0.4f));
  EXPECT_EQ(s->startRotation, 45.0f);
  // Six hex digits carry no alpha, and the colour comes out opaque.
  EXPECT_EQ(s->startColor, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(s->startColor2.set);
  EXPECT_EQ(s->startColor2.value, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(s->gravityModifier, 0.5f);
  EXPECT_EQ(s->maxParticles, 50);
  EXPECT_EQ(s->simulationSpace, ParticleSimulationSpace::World);
  EXPECT_EQ(s->rateOverTime, 12.0f);
  // An assertion rather than an expectation, because the next lines index the second burst.
  ASSERT_EQ(s->bursts.size(), 2u);
  EXPECT_EQ(s->bursts[1].time, 1.5f);
  EXPECT_EQ(s->bursts[1].count, 2);
  EXPECT_EQ(s->shapeType, ParticleShapeType::Circle);
  EXPECT_EQ(s->shapeRadius, 0.75f);
  EXPECT_EQ(s->shapeAngle, 10.0f);
  // A null in the file leaves the optional value unset, the same state as a field left out.
  EXPECT_FALSE(s->colorOverLifetimeEnd.set);
  EXPECT_EQ(s->sizeOverLifetimeEnd, 0.5f);
  // The path leads to a child that stands later in the file than the component referring to it.
  EXPECT_EQ(s->subEmitterDeath.get(), sparks);
  EXPECT_EQ(s->subEmitterDeathCount, 4);
  EXPECT_TRUE(s->subEmitterInheritColor);

  // Left out: the defaults; written: the value.
  EXPECT_FALSE(sparks->playOnAwake);
  EXPECT_EQ(sparks->rateOverTime, 10.0f);
  EXPECT_EQ(sparks->shapeType, ParticleShapeType::Cone);
  EXPECT_TRUE(sparks->colorOverLifetimeEnd.set);
  // The last two hex digits, 80, are 128 of 255, about 0.502, hence the tolerance instead of 0.5.
  EXPECT_NEAR(sparks->colorOverLifetimeEnd.value.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_FALSE(sparks->startLifetimeRange.set);
  EXPECT_EQ(sparks->subEmitterDeath.get(), nullptr);

  // Played on load; the missing picture is logged once and the dot stands in.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(sparks->isStopped());
  EXPECT_TRUE(Logged("no_such_star.svg"));
  runner->Step(10);  // past the start delay: the first burst
  // The burst at time 0 gives 5 particles and the steady rate may add more, so this is a lower
  // bound. Lifetimes come from the range of 1 to 2 seconds.
  ASSERT_GE(s->particleCount(), 5);
  RecordingContext context;
  s->Draw(context);
  // All particles of the system go out in a single draw call.
  ASSERT_EQ(context.calls.size(), 1u);
  EXPECT_EQ(context.calls[0].texture, &SoftDotTexture());
}

TEST_F(ParticleSceneTest, WrongValuesAreLoadErrorsNamingTheField) {
  struct Case {
    const char* fields;
    const char* field;
    const char* hint;
  };
  const Case cases[] = {
      {R"("shapeType": "Square")", "shapeType", "Point, Circle, Cone"},
      {R"("simulationSpace": "Screen")", "simulationSpace", "Local, World"},
      {R"("bursts": [{"time": 0}])", "bursts", "count"},
      {R"("bursts": [{"time": 0, "count": 1.5}])", "bursts", "count"},
      {R"("bursts": [{"time": 0, "count": -2}])", "bursts", "count"},
      {R"("bursts": [{"time": "soon", "count": 2}])", "bursts", "time"},
      {R"("bursts": [{"count": 2, "cycles": 3}])", "bursts", "cycles"},
      {R"("bursts": {"time": 0, "count": 2})", "bursts", "array"},
      {R"("startLifetimeRange": [1])", "startLifetimeRange", "2 numbers"},
      {R"("startColor2": "red")", "startColor2", "colour"},
      {R"("maxParticles": 10.5)", "maxParticles", "integer"},
      {R"("subEmitterDeath": "Nowhere")", "subEmitterDeath", "Nowhere"},
  };
  for (const Case& c : cases) {
    // Splices the fragment into a scene with one object, so the field under test is the sole
    // difference between the cases.
    const std::string text =
        std::string(R"({"objects": [{"name": "E", "components": [{"type": "ParticleSystem", )") + c.fields +
        "}]}]}";
    const LoadResult result = Load("Broken_a", text);
    EXPECT_FALSE(result.ok) << c.fields;
    EXPECT_NE(result.error.find("Broken_a"), std::string::npos) << result.error;
    // The field must appear in quotes, so a longer name that merely contains it does not count.
    EXPECT_NE(result.error.find(std::string("\"") + c.field + "\""), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.hint), std::string::npos) << result.error;
  }
  // None of the failed loads may leave a half-built object behind.
  EXPECT_TRUE(runner->runtime().roots().empty());
}

TEST_F(ParticleSceneTest, ACloneCopiesSettingsAndPointsItsSubEmitterAtItsOwnCopy) {
  ASSERT_TRUE(Load("Sparkles_a", kSparkles)) << runner->platform().logLines().back();
  GameObject* original = runner->Find("Sparkles");
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  ParticleSystem* s = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(s->bursts.size(), 2u);
  // Both states of an optional value have to survive the copy: a set range here, an unset colour
  // below.
  EXPECT_TRUE(s->startSpeedRange.set);
  EXPECT_FALSE(s->colorOverLifetimeEnd.set);
  // The reference is remapped to the child inside the copy. Had it been copied as it stands, it
  // would still point at the original's child.
  EXPECT_EQ(s->subEmitterDeath.get(),
            copy->transform()->Find("Sparks")->gameObject()->GetComponent<ParticleSystem>());
}

}  // namespace
}  // namespace engine::testing
