/*
 * Checks how animator controllers get from JSON text to a running Animator, and how each kind of
 * bad input is turned down. The tests enter at three depths: JSON handed straight to
 * ParseAnimatorController, a file fetched by path through the ControllerAssets service, and a
 * scene whose Animator field names such a path. A parse fault comes back as a null controller with
 * an error text, while a file fault comes back as null with one log line. The last fixture leaves
 * these written inputs aside and runs the controllers of the real content folder.
 */
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_manager.h"
#include "tests/engine/animation/animation_fixture.h"

namespace engine::testing {
namespace {

// Shared by the parser test and the scene test, which rely on its numbers. A holds position.x at 1
// with a single key, so an object it drives shows x = 1 after one step. B has no curves but lasts
// one second, which makes its normalized time equal to the seconds played. No "defaultState" is
// given, so the first state is the default.
constexpr const char* kValid = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Lean", "type": "Float"}],
  "clips": {"Pose": {"curves": [{"property": "position.x", "keys": [{"time": 0, "value": 1}]}]},
            "Other": {"length": 1}},
  "states": [{"name": "A", "clip": "Pose"}, {"name": "B", "clip": "Other"}],
  "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]
})";

// One refused controller and the text its error must contain. Both are string literals, so the
// pointers stay valid for the whole run.
struct ParseCase {
  const char* json;
  const char* error;  // part of the message
};

// Joins the runtime of AnimationTest with a parameter per row. The fixture is built anew for each
// row, so no row sees what an earlier one left behind.
class ControllerParseTest : public AnimationTest, public ::testing::WithParamInterface<ParseCase> {};

// Many rows carry "states": [], which is refused by itself with "no states". They pass only
// because the error names the fault in the parameters or clips instead, so those messages must not
// give way to the one about states. Limits are tested at the edge where it matters: two keys both
// at time 0.5 are refused, so key times must strictly increase, and the same holds for two blend
// thresholds of 1.
TEST_P(ControllerParseTest, RefusesWhatDoesNotFit) {
  const ParseCase& c = GetParam();
  // json::parse throws on malformed text, so each row must be well-formed JSON with a fault in its
  // meaning only. Malformed text is covered further down, through files.
  const ControllerParse parsed =
      ParseAnimatorController(nlohmann::json::parse(c.json), "anims/X.json", runtime());
  EXPECT_EQ(parsed.controller, nullptr);
  // Only a part is compared, so the words around it may change. Names and indices inside the part
  // are fixed, such as "curve 0: key 1", which counts from zero and points at the second key.
  EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
}

// Each file is the smallest that shows its fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, ControllerParseTest,
    ::testing::Values(
        ParseCase{"[]", "expected an object"},
        ParseCase{R"({"states": [], "stats": 1})", "unknown key \"stats\""},
        ParseCase{R"({"clips": {}})", "no \"states\""}, ParseCase{R"({"states": []})", "no states"},
        ParseCase{R"({"parameters": [{"name": "P", "type": "Boolean"}], "states": []})",
                  "parameter 0: \"type\" is \"Boolean\", expected one of Trigger, Bool, Int, Float"},
        ParseCase{R"({"parameters": [{"name": "P", "type": "Int", "default": 1.5}], "states": []})",
                  "parameter \"P\": field \"default\": expected an integer"},
        ParseCase{
            R"({"parameters": [{"name": "P", "type": "Bool"}, {"name": "P", "type": "Int"}], "states": []})",
            "a second parameter \"P\""},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "D"}]})",
                  "state \"A\": no clip called \"D\""},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A"}]})",
                  "needs either a \"clip\" or a \"blend\""},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "Any", "clip": "C"}]})",
                  "may not be called \"Any\""},
        ParseCase{
            R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}, {"name": "A", "clip": "C"}]})",
            "two states are called \"A\""},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C", "speed": -1}]})",
                  "state \"A\": the speed is negative"},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}], "defaultState": "B"})",
                  "the default state \"B\" does not exist"},
        ParseCase{
            R"({"clips": {"C": {"curves": [{"property": "positon", "keys": [{"time": 0, "value": 1}]}]}},
                      "states": []})",
            "clip \"C\": curve 0: unknown property \"positon\""},
        ParseCase{
            R"({"clips": {"C": {"curves": [{"property": "sprite.x", "keys": [{"time": 0, "value": null}]}]}},
                      "states": []})",
            "unknown property \"sprite.x\""},
        ParseCase{
            R"({"clips": {"C": {"curves": [{"property": "color.w", "keys": [{"time": 0, "value": 1}]}]}},
                      "states": []})",
            "unknown property \"color.w\""},
        ParseCase{
            R"({"clips": {"C": {"curves": [{"path": "A//B", "property": "scale", "keys": []}]}}, "states": []})",
            "the path \"A//B\" has an empty part"},
        ParseCase{R"({"clips": {"C": {"curves": [{"property": "scale", "keys": []}]}}, "states": []})",
                  "no keys"},
        ParseCase{R"({"clips": {"C": {"curves": [{"property": "position.x", "keys": [
                      {"time": 0.5, "value": 1}, {"time": 0.5, "value": 2}]}]}}, "states": []})",
                  "curve 0: key 1: key times must increase"},
        ParseCase{
            R"({"clips": {"C": {"curves": [{"property": "position", "keys": [{"time": 0, "value": [1, 2]}]}]}},
                      "states": []})",
            "key 0: field \"value\": expected an array of 3 numbers"},
        ParseCase{
            R"({"clips": {"C": {"curves": [{"property": "color", "keys": [{"time": 0, "value": "#12345"}]}]}},
                      "states": []})",
            "#RRGGBB"},
        ParseCase{R"({"clips": {"C": {"curves": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]}},
                      "states": []})",
                  "expected true or false"},
        ParseCase{R"({"clips": {"C": {"curves": [{"property": "scale.x", "keys": [
                      {"time": 0, "value": 1, "ease": "bounce"}]}]}}, "states": []})",
                  "\"ease\" is \"bounce\", expected one of linear, in, out, inOut, step"},
        ParseCase{R"({"clips": {"C": {"curves": [{"property": "scale.x", "keys": [{"time": 0, "value": 1}]},
                                                {"property": "scale.x", "keys": [{"time": 0, "value": 2}]}]}},
                      "states": []})",
                  "a second curve for \"scale.x\""},
        ParseCase{
            R"({"clips": {"C": {"length": 0.5, "events": [{"time": 0.6, "method": "End"}]}}, "states": []})",
            "past the length"},
        ParseCase{R"({"clips": {"C": {"events": [{"time": 0.6, "method": ""}]}}, "states": []})",
                  "the method name is empty"},
        ParseCase{R"({"parameters": [{"name": "P", "type": "Int"}], "clips": {"C": {}},
                      "states": [{"name": "A", "blend": {"parameter": "P", "motions": [{"clip": "C", "threshold": 0}]}}]})",
                  "the parameter \"P\" is not a Float"},
        ParseCase{R"({"parameters": [{"name": "P", "type": "Float"}], "clips": {"C": {}},
                      "states": [{"name": "A", "blend": {"parameter": "P", "motions": [
                        {"clip": "C", "threshold": 1}, {"clip": "C", "threshold": 1}]}}]})",
                  "motion 1: thresholds must increase"},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]})",
                  "transition \"A\" -> \"Z\": no state called \"Z\""},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "A", "to": "Any", "hasExitTime": true}]})",
                  "no state called \"Any\""},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "A", "to": "A"}]})",
                  "has neither conditions nor an exit time"},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "A", "to": "A", "hasExitTime": true, "canTransitionToSelf": true}]})",
                  "\"canTransitionToSelf\" is for transitions from \"Any\""},
        ParseCase{
            R"({"parameters": [{"name": "P", "type": "Float"}], "clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "P", "mode": "If"}]}]})",
            "mode If does not fit the parameter \"P\""},
        ParseCase{
            R"({"parameters": [{"name": "P", "type": "Bool"}], "clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "P", "mode": "Greater", "value": 1}]}]})",
            "mode Greater does not fit the parameter \"P\""},
        ParseCase{
            R"({"parameters": [{"name": "P", "type": "Int"}], "clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "P", "mode": "Less", "value": 0.5}]}]})",
            "condition 0: field \"value\": expected an integer"},
        ParseCase{
            R"({"parameters": [{"name": "P", "type": "Int"}], "clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "P", "mode": "Less"}]}]})",
            "condition 0: no \"value\""},
        ParseCase{R"({"clips": {"C": {}}, "states": [{"name": "A", "clip": "C"}],
                      "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "Q", "mode": "If"}]}]})",
                  "no parameter called \"Q\""}));

TEST_F(AnimationTest, ValidControllerParses) {
  const ControllerParse parsed =
      ParseAnimatorController(nlohmann::json::parse(kValid), "anims/X.json", runtime());
  ASSERT_NE(parsed.controller, nullptr) << parsed.error;
  EXPECT_EQ(parsed.error, "");
  // FindState gives the index in the order of the "states" array: A is 0 and B is 1. The default
  // state is kept as such an index too.
  EXPECT_EQ(parsed.controller->FindState("B"), 1);
  EXPECT_EQ(parsed.controller->defaultState, 0);
}

// A controller file that cannot be used, with the problem that follows the path in the log line.
// Null and "" are different cases: null leaves the file out, while "" writes an empty file that is
// found but is not JSON.
struct BrokenFileCase {
  const char* text;  // null: no file at all
  const char* problem;
};

class BrokenControllerTest : public AnimationTest, public ::testing::WithParamInterface<BrokenFileCase> {};

// Follows one bad file from the service to an Animator that is left with a null controller. Such
// an Animator must accept calls without logging and must leave the transform alone.
TEST_P(BrokenControllerTest, LogsOnceAndTheAnimatorDoesNothing) {
  const BrokenFileCase& c = GetParam();
  if (c.text) Write("anims/Broken.json", c.text);
  ControllerAssets& controllers = runtime().Service<ControllerAssets>();
  EXPECT_EQ(controllers.Get("anims/Broken.json"), nullptr);
  // The second request must fail as quietly as the first failed loudly: the count below stays at
  // 1, so a scene with many users of one broken file does not flood the log.
  EXPECT_EQ(controllers.Get("anims/Broken.json"), nullptr);
  ASSERT_EQ(LogCount("anims/Broken.json"), 1) << LogText();
  EXPECT_EQ(LogCount(std::string("anims/Broken.json: ") + c.problem), 1) << LogText();

  GameObject* object = runtime().CreateGameObject("Balloon");
  object->transform()->localPosition = {5.0f, 0.0f, 0.0f};
  auto* animator = object->AddComponent<Animator>();
  // A third request for the same path, which is covered by the total at the end of the test. It
  // yields null, so the trigger, float and state named next have no controller to be looked up in.
  animator->controller = controllers.Get("anims/Broken.json");
  animator->SetTrigger("Go");
  animator->SetFloat("Lean", 1.0f);
  animator->Play("B");
  Step(5);
  // The position was set to 5 before the Animator was added. Five steps later it must still be 5,
  // not 0 or a pose value.
  EXPECT_EQ(object->transform()->localPosition, glm::vec3(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(animator->currentStateName(), "");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  EXPECT_FALSE(animator->HasState("A"));
  // Counts all log lines, not just those with the path. This is what proves that SetTrigger,
  // SetFloat and Play stay silent without a controller, unlike unknown names on a loaded one.
  EXPECT_EQ(runner.platform().logLines().size(), 1u) << LogText();
}

// The rows go one stage further each time: no file, an empty file, JSON cut off in the middle,
// then well-formed JSON that the controller parser refuses. The last shows that the parser's own
// message reaches the log behind the path.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenControllerTest,
    ::testing::Values(BrokenFileCase{nullptr, "animator controller not found"},
                      BrokenFileCase{"", "animator controller is not valid JSON"},
                      BrokenFileCase{R"({"states": [)", "animator controller is not valid JSON"},
                      BrokenFileCase{R"({"clips": {}, "states": [{"name": "A", "clip": "Gone"}]})",
                                     "state \"A\": no clip called \"Gone\""}));

TEST_F(AnimationTest, PathsOutsideTheContentAreRefused) {
  // The message must be the refusal and not "controller not found", so the log tells a path that
  // leaves the content folder from one that merely names no file.
  EXPECT_EQ(runtime().Service<ControllerAssets>().Get("../anims/Test.json"), nullptr);
  EXPECT_EQ(LogCount("../anims/Test.json: animator controller path refused"), 1) << LogText();
}

// Three Animators cover a path that loads, a path without a file and an explicit null. The scene
// must load in spite of the missing file, since that costs one log line and leaves only its own
// Animator without a controller.
TEST_F(AnimationTest, SceneFieldsNameTheControllerByPath) {
  Write("anims/Slide.json", kValid);
  Write("scenes/Anim_a.json", R"({"objects": [
    {"name": "Good", "components": [{"type": "Animator", "controller": "anims/Slide.json", "speed": 2}]},
    {"name": "Missing", "position": [7, 0, 0], "components": [{"type": "Animator", "controller": "anims/Gone.json"}]},
    {"name": "None", "components": [{"type": "Animator", "controller": null}]}
  ]})");
  ASSERT_TRUE(runner.LoadScene("Anim_a")) << LogText();
  auto* good = runner.Get<Animator>("Good");
  ASSERT_NE(good, nullptr);
  // Compares pointers, not contents: the scene field and a later request by path must end at the
  // same controller object.
  EXPECT_EQ(good->controller, runtime().Service<ControllerAssets>().Get("anims/Slide.json"));
  EXPECT_FLOAT_EQ(good->speed, 2.0f);
  EXPECT_EQ(runner.Get<Animator>("Missing")->controller, nullptr);
  EXPECT_EQ(LogCount("anims/Gone.json: animator controller not found"), 1);

  // The first step starts state A on "Good" and applies its pose, x = 1. "Missing" has nothing to
  // play and keeps the 7 from the scene file.
  Step();
  EXPECT_FLOAT_EQ(runner.Find("Good")->transform()->localPosition.x, 1.0f);
  EXPECT_FLOAT_EQ(runner.Find("Missing")->transform()->localPosition.x, 7.0f);
  good->SetTrigger("Go");
  // The first of the four steps enters B at time 0. The other three add 3 * 2 * 1/30 = 6/30 of a
  // second, and B lasts one second, so the normalized time is 0.2.
  Step(4);  // B begins, then three steps at twice the speed
  EXPECT_NEAR(good->normalizedTime(), 6.0f / 30.0f, 1e-4f);
}

// A number where a path belongs fails the whole load, unlike a path with no file behind it, which
// the scene above survives. The error must name the field.
TEST_F(AnimationTest, ControllerFieldOfTheWrongTypeFailsTheLoad) {
  Write("scenes/Anim_a.json",
        R"({"objects": [{"name": "Bad", "components": [{"type": "Animator", "controller": 5}]}]})");
  const LoadResult result = runner.LoadScene("Anim_a");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("field \"controller\": expected a controller path"), std::string::npos)
      << result.error;
}

// The example controllers of the content folder, as a gallery will use them.
class ContentControllerTest : public ::testing::Test {
 protected:
  ContentControllerTest() { runner.platform().SetQuiet(true); }
  HeadlessRunner runner;
};

TEST_F(ContentControllerTest, EveryExampleLoadsCleanly) {
  int count = 0;
  // The iterator lists only the folder itself, without going into subfolders, and throws if the
  // folder does not exist, which fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(runner.runtime().contentDir() + "/anims")) {
    // The service takes paths relative to the content folder, so the name is joined to "anims/"
    // again instead of passing the full path of the entry.
    const std::string path = "anims/" + entry.path().filename().string();
    EXPECT_NE(runner.runtime().Service<ControllerAssets>().Get(path), nullptr) << path;
    ++count;
  }
  // Without this, an empty folder would pass, as the loop would have nothing to check.
  EXPECT_GE(count, 2);
  // The stream after the check is evaluated only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(runner.platform().logLines().empty()) << runner.platform().logLines().front();
}

// Plays the real balloon file on an object with a renderer and a probe, so that state, color,
// scale and event are checked together.
TEST_F(ContentControllerTest, BalloonPopsAndFadesThenCallsEndAnimation) {
  runner.runtime().registry().Register<EventProbe>("EventProbe");
  GameObject* balloon = runner.runtime().CreateGameObject("Balloon");
  auto* renderer = balloon->AddComponent<SpriteRenderer>();
  auto* animator = balloon->AddComponent<Animator>();
  auto* probe = balloon->AddComponent<EventProbe>();
  animator->controller = runner.runtime().Service<ControllerAssets>().Get("anims/Balloon.json");
  runner.Step(20);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
  animator->SetTrigger("Pop");
  // Long enough to play Pop to its end and well past it. The state must stay Pop, the event must
  // have come once and not again on each step spent at the end, and the balloon must have faded to
  // alpha 0.
  runner.Step(60);
  EXPECT_EQ(animator->currentStateName(), "Pop");
  EXPECT_EQ(probe->endFrames.size(), 1u);
  EXPECT_NEAR(probe->scaleAtEnd[0], 1.4f, 1e-4f);
  EXPECT_NEAR(renderer->color.a, 0.0f, 1e-4f);
}

TEST_F(ContentControllerTest, PulseFinishesItsBreathBeforeResting) {
  GameObject* star = runner.runtime().CreateGameObject("Star");
  auto* animator = star->AddComponent<Animator>();
  animator->controller = runner.runtime().Service<ControllerAssets>().Get("anims/Pulse.json");
  // The star must have grown without any parameter being set, so the file starts out pulsing by
  // itself.
  runner.Step(10);
  EXPECT_GT(star->transform()->localScale.x, 1.0f);
  // Clearing the bool does not cut the pulse short. Ten steps later Pulse still plays, and only
  // within the next thirty does Still take over, with the scale back at exactly 1 and not frozen
  // partway.
  animator->SetBool("Pulsing", false);
  runner.Step(10);
  EXPECT_EQ(animator->currentStateName(), "Pulse");
  runner.Step(30);
  EXPECT_EQ(animator->currentStateName(), "Still");
  EXPECT_FLOAT_EQ(star->transform()->localScale.x, 1.0f);
}

}  // namespace
}  // namespace engine::testing
