/*
 * Checks what an animator writes to its object and the objects below it: interpolated keys,
 * easing, single components, held values and blends of several clips. Each test loads a small
 * controller from JSON, steps to a known time and compares transforms, tints or sprites with
 * values worked out by hand. The first step shows time 0, so n steps show (n - 1) / 30 seconds.
 * The last test places the animator's write in the frame, after Update and sequences and before
 * LateUpdate.
 */
#include <cmath>
#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/sprite_assets.h"
#include "engine/core/sequence.h"
#include "tests/engine/animation/animation_fixture.h"

namespace engine::testing {
namespace {

// Degrees in (-180, 180], to compare angles read back from a rotation.
float Signed(float degrees) {
  // fmod keeps the sign, so the result lies between -360 and 360 and one turn either way is
  // enough: 350 becomes -10 and -190 becomes 170. Exactly -180 becomes 180.
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

TEST_F(AnimationTest, KeysInterpolateTransformAndTint) {
  Animator* animator = Animate(R"({
    "clips": {"Move": {"curves": [
      {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, -4, 1]}]},
      {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
      {"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 0.5, 1]}]},
      {"property": "color", "keys": [{"time": 0, "value": "#FFFFFFFF"}, {"time": 1, "value": [0.2, 0.4, 0.6, 0]}]}
    ]}},
    "states": [{"name": "Move", "clip": "Move"}]
  })");
  auto* renderer = animator->gameObject()->AddComponent<SpriteRenderer>();
  Transform* t = animator->transform();
  int stepped = 0;
  // Step k shows time k/30; past the end the last key holds.
  for (int k : {0, 6, 15, 24, 30, 45}) {
    // Steps only the difference from the last check: 1 for k = 0, then 6 for k = 6, then 9 for k =
    // 15.
    Step(k + 1 - stepped);
    stepped = k + 1;
    // Halfway, at k = 15, s is 0.5 and the position is (1, -2, 0.5). At k = 45 the limit keeps s
    // at 1.
    const float s = std::min(k / 30.0f, 1.0f);
    EXPECT_NEAR(glm::distance(t->localPosition, glm::vec3(2, -4, 1) * s), 0.0f, 1e-4f) << "step " << k;
    // The angle is read back from a rotation, so it may differ by a full turn and has a wider
    // tolerance than the other values.
    EXPECT_NEAR(Signed(t->localEulerAngles().z), 90.0f * s, 1e-2f) << "step " << k;
    EXPECT_NEAR(glm::distance(t->localScale, glm::mix(glm::vec3(1), glm::vec3(3, 0.5f, 1), s)), 0.0f, 1e-4f)
        << "step " << k;
    EXPECT_NEAR(glm::distance(renderer->color, glm::mix(glm::vec4(1), glm::vec4(0.2f, 0.4f, 0.6f, 0), s)),
                0.0f, 1e-4f)
        << "step " << k;
  }
}

TEST_F(AnimationTest, EachKeyShapesTheSegmentAfterIt) {
  // One clip carries five curves, each aimed at a child named after its easing, so a single run
  // compares them all at the same moment.
  std::string curves;
  for (const char* ease : {"linear", "in", "out", "inOut", "step"})
    curves += std::string(curves.empty() ? "" : ",") + R"({"path": ")" + ease +
              R"(", "property": "position.x", "keys": [{"time": 0, "value": 0, "ease": ")" + ease +
              R"("}, {"time": 1, "value": 1}]})";
  Animator* animator = Animate(R"({"clips": {"Ease": {"curves": [)" + curves +
                               R"(]}}, "states": [{"name": "Ease", "clip": "Ease"}]})");
  for (const char* ease : {"linear", "in", "out", "inOut", "step"})
    runtime().CreateGameObject(ease, animator->transform());
  Step(10);  // time 0.3
  const float t = 0.3f;
  // At 0.3 these are 0.3, 0.09, 0.51, 0.216 and 0. A step key holds its value until the next key,
  // so it has not moved yet.
  const struct {
    const char* path;
    float x;
  } expected[] = {{"linear", t},
                  {"in", t * t},
                  {"out", 1 - (1 - t) * (1 - t)},
                  {"inOut", t * t * (3 - 2 * t)},
                  {"step", 0.0f}};
  for (const auto& e : expected)
    EXPECT_NEAR(animator->transform()->Find(e.path)->localPosition.x, e.x, 1e-4f) << e.path;
}

TEST_F(AnimationTest, OneComponentLeavesTheOthersAlone) {
  Animator* animator = Animate(R"({
    "clips": {"Bob": {"curves": [
      {"property": "position.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]},
      {"property": "color.a", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
      {"property": "rotation.z", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": -40}]}
    ]}},
    "states": [{"name": "Bob", "clip": "Bob"}]
  })");
  auto* renderer = animator->gameObject()->AddComponent<SpriteRenderer>();
  renderer->color = {1.0f, 0.5f, 0.25f, 1.0f};
  Transform* t = animator->transform();
  // None of these values is a default, so a curve that wrote the whole vector would show. The y of
  // 9 must be replaced by the curve's value, not added to it.
  t->localPosition = {5.0f, 9.0f, -1.0f};
  Step(16);  // time 0.5
  // Halfway, y is 1, while x and z still hold what was set above.
  EXPECT_NEAR(glm::distance(t->localPosition, glm::vec3(5.0f, 1.0f, -1.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(renderer->color, glm::vec4(1.0f, 0.5f, 0.25f, 0.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(Signed(t->localEulerAngles().z), -20.0f, 1e-2f);
  EXPECT_NEAR(t->localEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(AnimationTest, SpriteAndActiveKeysHold) {
  Animator* animator = Animate(R"({
    "clips": {"Faces": {"curves": [
      {"path": "Face", "property": "sprite",
       "keys": [{"time": 0, "value": "art/calm.svg"}, {"time": 0.5, "value": "art/happy.svg"}, {"time": 1, "value": null}]},
      {"path": "Face/Sparkle", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]}
    ]}},
    "states": [{"name": "Faces", "clip": "Faces"}]
  })");
  GameObject* face = runtime().CreateGameObject("Face", animator->transform());
  auto* renderer = face->AddComponent<SpriteRenderer>();
  GameObject* sparkle = runtime().CreateGameObject("Sparkle", face->transform());
  SpriteAssets& sprites = runtime().Service<SpriteAssets>();
  const std::shared_ptr<Sprite> calm = sprites.Get("art/calm.svg");
  const std::shared_ptr<Sprite> happy = sprites.Get("art/happy.svg");
  // The checks below compare handles, so they would prove nothing if both paths gave the same
  // sprite.
  ASSERT_NE(calm, happy);

  // Steps 14 and 16 lie on either side of the key at 0.5 seconds, and 29 and 31 on either side of
  // the one at 1. These values switch at their key without blending. A null key clears the sprite.
  const struct {
    int step;
    std::shared_ptr<Sprite> sprite;
    bool sparkle;
  } expected[] = {
      {0, calm, false}, {14, calm, false}, {16, happy, true}, {29, happy, true}, {31, nullptr, true}};
  int stepped = 0;
  for (const auto& e : expected) {
    Step(e.step + 1 - stepped);
    stepped = e.step + 1;
    EXPECT_EQ(renderer->sprite, e.sprite) << "step " << e.step;
    EXPECT_EQ(sparkle->activeSelf(), e.sparkle) << "step " << e.step;
  }
}

TEST_F(AnimationTest, MissingTargetsAreLoggedOnceAndFoundWhenTheyAppear) {
  Animator* animator = Animate(R"({
    "clips": {"Tint": {"curves": [
      {"path": "Body/Face", "property": "position.x", "keys": [{"time": 0, "value": 3}]},
      {"path": "Body", "property": "color.g", "keys": [{"time": 0, "value": 0}]}
    ]}},
    "states": [{"name": "Tint", "clip": "Tint"}]
  })");
  // Several steps, to show that a missing target is reported once and not on every frame.
  Step(3);
  EXPECT_EQ(LogCount("animates \"Body/Face\", which is not below it"), 1);
  EXPECT_EQ(LogCount("animates \"Body\", which is not below it"), 1);

  // The targets appear while the state is playing, and the animator finds them without being
  // restarted.
  GameObject* body = runtime().CreateGameObject("Body", animator->transform());
  GameObject* face = runtime().CreateGameObject("Face", body->transform());
  face->SetActive(false);  // inactive objects are animated too
  Step(3);
  EXPECT_FLOAT_EQ(face->transform()->localPosition.x, 3.0f);
  // "Body" now exists but has nothing to tint, which is a different problem with its own message,
  // also logged once over three steps.
  EXPECT_EQ(LogCount("\"Thing/Body\" has no SpriteRenderer to animate"), 1);
  auto* renderer = body->AddComponent<SpriteRenderer>();
  Step();
  EXPECT_FLOAT_EQ(renderer->color.g, 0.0f);
  EXPECT_FLOAT_EQ(renderer->color.r, 1.0f);
}

// Lean mixes three one-pose clips; only Right moves y.
constexpr const char* kLean = R"({
  "parameters": [{"name": "Lean", "type": "Float"}],
  "clips": {
    "Left": {"curves": [{"property": "rotation.z", "keys": [{"time": 0, "value": 20}]}]},
    "Up": {"curves": [{"property": "rotation.z", "keys": [{"time": 0, "value": 0}]}]},
    "Right": {"curves": [{"property": "rotation.z", "keys": [{"time": 0, "value": -20}]},
                         {"property": "position.y", "keys": [{"time": 0, "value": 0.5}]}]}
  },
  "states": [{"name": "Lean", "loop": true, "blend": {"parameter": "Lean", "motions": [
    {"clip": "Left", "threshold": -1}, {"clip": "Up", "threshold": 0}, {"clip": "Right", "threshold": 1}]}}]
})";

TEST_F(AnimationTest, BlendMixesTheMotionsAroundTheParameter) {
  Animator* animator = Animate(kLean);
  // Only the two motions around the value take part. At 0.25, "Up" has weight 0.75 and "Right"
  // 0.25, so z is 0.25 * -20 = -5. Values beyond the outer thresholds use the outer motion alone,
  // and NaN is treated like the low end.
  const struct {
    float lean;
    float z;
    float y;
  } cases[] = {{-2.0f, 20.0f, 0.0f}, {-1.0f, 20.0f, 0.0f},
               {-0.5f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
               {0.25f, -5.0f, 0.5f}, {1.0f, -20.0f, 0.5f},
               {3.0f, -20.0f, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 20.0f, 0.0f}};
  for (const auto& c : cases) {
    // Where "Right" takes no part nothing writes y, so a 0.5 left by an earlier case would stay
    // and spoil the check. The NaN case at the end depends on this.
    animator->transform()->localPosition.y = 0.0f;
    animator->SetFloat("Lean", c.lean);
    Step();
    EXPECT_NEAR(Signed(animator->transform()->localEulerAngles().z), c.z, 1e-2f) << "lean " << c.lean;
    // A value only one motion animates comes from that motion alone, whatever its weight.
    EXPECT_FLOAT_EQ(animator->transform()->localPosition.y, c.y) << "lean " << c.lean;
  }
}

TEST_F(AnimationTest, BlendLengthIsTheWeightedMixOfItsMotions) {
  Animator* animator = Animate(R"({
    "parameters": [{"name": "Mix", "type": "Float", "default": 0.5}, {"name": "Done", "type": "Bool"}],
    "clips": {"Short": {"length": 1}, "Long": {"length": 3}, "Pose": {}},
    "states": [{"name": "Both", "blend": {"parameter": "Mix", "motions": [
                 {"clip": "Short", "threshold": 0}, {"clip": "Long", "threshold": 1}]}},
               {"name": "After", "clip": "Pose"}],
    "transitions": [{"from": "Both", "to": "After", "hasExitTime": true, "exitTime": 1}]
  })");
  // Both weights are 0.5, so the length is 0.5 * 1 + 0.5 * 3 = 2 seconds. The 60th step shows
  // 59/30, about 1.97, which is short of the exit time; the 61st shows 2.
  Step(60);  // begins, then 59 steps of a two-second state
  EXPECT_EQ(animator->currentStateName(), "Both");
  Step();
  EXPECT_EQ(animator->currentStateName(), "After");
}

// Writes the position in Update and from a sequence; records what LateUpdate sees.
class PageWriter : public Component {
 public:
  glm::vec3 seenLate{0.0f};
  std::string stateLate;
  bool popInUpdate = false;

  void Start() override { StartSequence(Nudge()); }
  void Update() override {
    // Update, the sequence and the clip each give x a different number, so the x seen in
    // LateUpdate tells which wrote last. Only Update writes y.
    transform()->localPosition = {99.0f, 7.0f, 0.0f};
    if (popInUpdate) GetComponent<Animator>()->SetTrigger("Pop");
  }
  void LateUpdate() override {
    seenLate = transform()->localPosition;
    stateLate = GetComponent<Animator>()->currentStateName();
  }

 private:
  Sequence Nudge() {
    while (true) {
      transform()->localPosition.x = 55.0f;
      co_await NextFrame();
    }
  }
};

TEST_F(AnimationTest, PoseIsWrittenAfterUpdateAndSequencesAndBeforeLateUpdate) {
  Animator* animator = Animate(R"({
    "parameters": [{"name": "Pop", "type": "Trigger"}],
    "clips": {"Hold": {"curves": [{"property": "position.x", "keys": [{"time": 0, "value": 3}]}]},
              "Popped": {"curves": [{"property": "position.x", "keys": [{"time": 0, "value": -3}]}]}},
    "states": [{"name": "Hold", "clip": "Hold"}, {"name": "Popped", "clip": "Popped"}],
    "transitions": [{"from": "Hold", "to": "Popped", "conditions": [{"parameter": "Pop", "mode": "If"}]}]
  })");
  auto* page = animator->gameObject()->AddComponent<PageWriter>();
  // Two frames, so that the second has Update, a resumed sequence and the animator all writing x.
  Step(2);
  // x is 3 from the clip, not 99 or 55, and y is still Update's 7 because the clip animates x
  // alone.
  EXPECT_EQ(page->seenLate, glm::vec3(3.0f, 7.0f, 0.0f));
  EXPECT_EQ(page->stateLate, "Hold");
  page->popInUpdate = true;
  Step();
  // The trigger set in this frame's Update shows in the same frame.
  EXPECT_EQ(page->stateLate, "Popped");
  EXPECT_EQ(page->seenLate, glm::vec3(-3.0f, 7.0f, 0.0f));
}

}  // namespace
}  // namespace engine::testing
