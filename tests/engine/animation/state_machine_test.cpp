/*
 * Drives single Animators step by step to pin down when a state changes and what is shown in that
 * step. Nearly every test passes controller JSON to Animate, sets parameters or calls Play, steps,
 * and reads the state name, normalized time or position. Two timing rules run through the expected
 * numbers: a step lasts 1/30 s, and the step in which a state begins shows it at time 0, so n
 * steps after a start give n - 1 steps of progress. Parameters set between steps take effect in
 * the next one, where transitions are checked.
 */
#include <string>

#include "tests/engine/animation/animation_fixture.h"

namespace engine::testing {
namespace {

// Idle holds x = 0; Pop slides x from 0 to 1 in one second and goes back to Idle at its end.
constexpr const char* kPopper = R"({
  "parameters": [{"name": "Pop", "type": "Trigger"}],
  "clips": {
    "Still": {"curves": [{"property": "position.x", "keys": [{"time": 0, "value": 0}]}]},
    "Slide": {"curves": [{"property": "position.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}
  },
  "states": [{"name": "Idle", "clip": "Still", "loop": true}, {"name": "Pop", "clip": "Slide"}],
  "transitions": [
    {"from": "Idle", "to": "Pop", "conditions": [{"parameter": "Pop", "mode": "If"}]},
    {"from": "Pop", "to": "Idle", "hasExitTime": true, "exitTime": 1}
  ]
})";

TEST_F(AnimationTest, TriggerStartsItsStateOnceAndIsConsumed) {
  Animator* animator = Animate(kPopper);
  Transform* t = animator->transform();
  Step();
  EXPECT_EQ(animator->currentStateName(), "Idle");

  animator->SetTrigger("Pop");
  Step();
  EXPECT_EQ(animator->currentStateName(), "Pop");
  EXPECT_FLOAT_EQ(t->localPosition.x, 0.0f);  // shown at its start on the step it begins
  // Pop is already at time 0, so 15 more steps reach 15/30 = 0.5 of its one-second slide, and x
  // equals that fraction.
  Step(15);
  EXPECT_NEAR(t->localPosition.x, 0.5f, 1e-4f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  // Brings Pop to 29/30, one step short of its exit time of 1. The next step reaches 30/30 and
  // leaves in that same step.
  Step(14);
  EXPECT_EQ(animator->currentStateName(), "Pop");
  Step();
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // Had the trigger stayed set, Idle would go straight back to Pop.
  Step(5);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(t->localPosition.x, 0.0f);
}

TEST_F(AnimationTest, ResetTriggerCancelsAPendingTrigger) {
  Animator* animator = Animate(kPopper);
  Step();
  animator->SetTrigger("Pop");
  // Both calls fall between two steps, so no transition check ever sees the trigger set.
  animator->ResetTrigger("Pop");
  Step(3);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

struct ConditionCase {
  const char* parameter;  // B (Bool), I (Int) or F (Float)
  const char* mode;
  const char* value;  // JSON, or "" for none
  double set;
  bool moves;
};

class ConditionTest : public AnimationTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TransitionFollowsItsCondition) {
  const ConditionCase& c = GetParam();
  // Builds the optional tail of the condition. With I, Greater and "2" the text becomes "mode":
  // "Greater", "value": 2, while an empty value adds nothing and the condition ends after its
  // mode.
  const std::string value = *c.value ? std::string(R"(, "value": )") + c.value : "";
  // The defaults of -7 show whether the setter took effect. I NotEqual -7 with 5 set must move,
  // which it could not do if the default were still in place.
  Animator* animator = Animate(std::string(R"({
    "parameters": [{"name": "B", "type": "Bool"}, {"name": "I", "type": "Int", "default": -7},
                   {"name": "F", "type": "Float", "default": -7}],
    "clips": {"Pose": {}},
    "states": [{"name": "A", "clip": "Pose"}, {"name": "Next", "clip": "Pose"}],
    "transitions": [{"from": "A", "to": "Next", "conditions": [{"parameter": ")") +
                               c.parameter + R"(", "mode": ")" + c.mode + "\"" + value + "}]}]}");
  // The setter must fit the declared type, since a mismatched one is refused and would leave the
  // default standing.
  switch (c.parameter[0]) {
    case 'B':
      animator->SetBool("B", c.set != 0.0);
      break;
    case 'I':
      animator->SetInteger("I", static_cast<int>(c.set));
      break;
    default:
      animator->SetFloat("F", static_cast<float>(c.set));
      break;
  }
  // One step is enough: the first step starts the default state and already checks the transitions
  // out of it.
  Step();
  EXPECT_EQ(animator->currentStateName(), c.moves ? "Next" : "A");
}

// The comparisons are strict, so Greater 2 fails at 2 and Less 2 fails at 2. The float rows that
// sit exactly on the limit use 0.5 and 0.25, which binary floats hold exactly, so rounding cannot
// decide them.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(
        ConditionCase{"B", "If", "", 1, true}, ConditionCase{"B", "If", "", 0, false},
        ConditionCase{"B", "IfNot", "", 0, true}, ConditionCase{"B", "IfNot", "", 1, false},
        ConditionCase{"I", "Greater", "2", 3, true}, ConditionCase{"I", "Greater", "2", 2, false},
        ConditionCase{"I", "Less", "2", 1, true}, ConditionCase{"I", "Less", "2", 2, false},
        ConditionCase{"I", "Equals", "2", 2, true}, ConditionCase{"I", "Equals", "2", 3, false},
        ConditionCase{"I", "NotEqual", "-7", 5, true}, ConditionCase{"I", "NotEqual", "2", 2, false},
        ConditionCase{"F", "Greater", "0.5", 0.6, true}, ConditionCase{"F", "Greater", "0.5", 0.5, false},
        ConditionCase{"F", "Less", "-0.5", -0.6, true}, ConditionCase{"F", "Less", "-0.5", -0.4, false},
        ConditionCase{"F", "Equals", "0.25", 0.25, true}, ConditionCase{"F", "Equals", "0.25", 0.3, false},
        ConditionCase{"F", "NotEqual", "0.25", 0.25, false}));

// Each of the two conditions is first left as the only one that fails: Stars is 2 while Ready is
// false, then Ready is true while Stars is 1, which is not greater than 1. The state changes only
// once both hold.
TEST_F(AnimationTest, EveryConditionMustHold) {
  Animator* animator = Animate(R"({
    "parameters": [{"name": "Ready", "type": "Bool"}, {"name": "Stars", "type": "Int"}],
    "clips": {"Pose": {}},
    "states": [{"name": "A", "clip": "Pose"}, {"name": "Next", "clip": "Pose"}],
    "transitions": [{"from": "A", "to": "Next", "conditions": [
      {"parameter": "Ready", "mode": "If"}, {"parameter": "Stars", "mode": "Greater", "value": 1}]}]
  })");
  animator->SetInteger("Stars", 2);
  Step(2);
  EXPECT_EQ(animator->currentStateName(), "A");
  animator->SetBool("Ready", true);
  animator->SetInteger("Stars", 1);
  Step(2);
  EXPECT_EQ(animator->currentStateName(), "A");
  animator->SetInteger("Stars", 2);
  Step();
  EXPECT_EQ(animator->currentStateName(), "Next");
  EXPECT_TRUE(animator->GetBool("Ready"));  // bools stay; only triggers are consumed
  EXPECT_EQ(animator->GetInteger("Stars"), 2);
}

// One exit-time transition and the step in which it must be taken. Steps count from 0, the step in
// which A begins, so step k is also k/30 of A's length.
struct ExitCase {
  bool loop;
  float exitTime;
  int setAt;   // the step before which "Go" is set; -1: the transition has no condition
  int leaves;  // the step at which the state changes; -1: not within 150 steps
};

class ExitTimeTest : public AnimationTest, public ::testing::WithParamInterface<ExitCase> {};

// The source state lasts one second: at 1/30 s a step its normalized time after step k is k/30.
TEST_P(ExitTimeTest, LeavesAtItsExitTime) {
  const ExitCase& c = GetParam();
  // Starts with a comma because it is appended right after the exit time inside the transition
  // object. "Go" is a Bool, so once set it keeps holding until the exit time comes.
  const std::string conditions = c.setAt >= 0 ? R"(, "conditions": [{"parameter": "Go", "mode": "If"}])" : "";
  Animator* animator = Animate(std::string(R"({
    "parameters": [{"name": "Go", "type": "Bool"}],
    "clips": {"Second": {"length": 1}, "Pose": {}},
    "states": [{"name": "A", "clip": "Second", "loop": )") +
                               (c.loop ? "true" : "false") + R"(}, {"name": "Next", "clip": "Pose"}],
    "transitions": [{"from": "A", "to": "Next", "hasExitTime": true, "exitTime": )" +
                               std::to_string(c.exitTime) + conditions + "}]}");
  int left = -1;
  // Go is set before step k runs, so that step can already use it. With setAt at -1 the comparison
  // never matches, and left stays -1 if no step changes the state.
  for (int k = 0; k <= 150 && left < 0; ++k) {  // A begins at step 0
    if (k == c.setAt) animator->SetBool("Go", true);
    Step();
    if (animator->currentStateName() == "Next") left = k;
  }
  EXPECT_EQ(left, c.leaves);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitTimeTest,
                         ::testing::Values(
                             // Not looping: from the exit time on, as soon as the conditions hold.
                             ExitCase{false, 0.5f, -1, 15}, ExitCase{false, 0.5f, 24, 24},
                             ExitCase{false, 1.0f, 5, 30}, ExitCase{false, 0.0f, -1, 0},
                             // Looping: only in the step that passes the exit time within a loop.
                             ExitCase{true, 0.5f, -1, 15}, ExitCase{true, 0.5f, 6, 15},
                             ExitCase{true, 0.5f, 21, 45}, ExitCase{true, 1.0f, 33, 60},
                             ExitCase{true, 2.5f, 3, 75}, ExitCase{true, 2.5f, 80, -1}));

// A and B are idle poses; Hit lasts one second.
constexpr const char* kAnyState = R"({
  "parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "ToB", "type": "Bool"},
                 {"name": "Hold", "type": "Bool"}],
  "clips": {"Pose": {}, "Second": {"length": 1}},
  "states": [{"name": "A", "clip": "Pose"}, {"name": "B", "clip": "Pose"}, {"name": "Hit", "clip": "Second"},
             {"name": "Held", "clip": "Second"}],
  "transitions": [
    {"from": "A", "to": "B", "conditions": [{"parameter": "ToB", "mode": "If"}]},
    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
    {"from": "Any", "to": "Held", "conditions": [{"parameter": "Hold", "mode": "If"}]}
  ]
})";

// The A to B transition is listed first in the JSON, so winning here is due to being from "Any"
// and not to order.
TEST_F(AnimationTest, AnyStateTransitionsLeaveEveryStateFirst) {
  Animator* animator = Animate(kAnyState);
  Step();
  // Both ready at once: the Any-state transition comes first.
  animator->SetBool("ToB", true);
  animator->SetTrigger("Hit");
  Step();
  EXPECT_EQ(animator->currentStateName(), "Hit");

  // Play puts B in place with no transition involved. B survives the next step only because the
  // trigger was used up on entering Hit, and setting it again shows that "Any" covers B as well as
  // A.
  animator->Play("B");
  Step();
  EXPECT_EQ(animator->currentStateName(), "B");
  animator->SetTrigger("Hit");
  Step();
  EXPECT_EQ(animator->currentStateName(), "Hit");
}

TEST_F(AnimationTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  Animator* animator = Animate(kAnyState);
  animator->SetBool("Hold", true);
  Step();
  ASSERT_EQ(animator->currentStateName(), "Held");
  // Held began in the step before, so nine steps give 9/30. A restart in each step would keep the
  // time at 0.
  Step(9);
  // The condition still holds, yet the state runs on instead of starting over every step.
  EXPECT_EQ(animator->currentStateName(), "Held");
  EXPECT_NEAR(animator->normalizedTime(), 9.0f / 30.0f, 1e-4f);
}

// The same situation with "canTransitionToSelf" set, and with a Trigger instead of a Bool. A Bool
// left on would restart the state in every step, while the trigger allows one restart.
TEST_F(AnimationTest, AnyStateTransitionMayRestartItsTargetWhenAllowed) {
  Animator* animator = Animate(R"({
    "parameters": [{"name": "Hit", "type": "Trigger"}],
    "clips": {"Second": {"length": 1}},
    "states": [{"name": "Hit", "clip": "Second"}],
    "transitions": [{"from": "Any", "to": "Hit", "canTransitionToSelf": true,
                     "conditions": [{"parameter": "Hit", "mode": "If"}]}]
  })");
  Step(10);
  EXPECT_NEAR(animator->normalizedTime(), 9.0f / 30.0f, 1e-4f);
  animator->SetTrigger("Hit");
  Step();
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  Step(3);  // the trigger was used up by the restart
  EXPECT_NEAR(animator->normalizedTime(), 3.0f / 30.0f, 1e-4f);
}

TEST_F(AnimationTest, PlayStartsAStateFromItsBeginning) {
  Animator* animator = Animate(kAnyState);
  EXPECT_TRUE(animator->HasState("Held"));
  // "Any" works as a source in transitions but is not a state, and names are matched by case.
  EXPECT_FALSE(animator->HasState("Any"));
  EXPECT_FALSE(animator->HasState("held"));
  EXPECT_EQ(animator->currentStateName(), "A");  // the default state, before any step

  animator->Play("Held");
  Step(6);
  EXPECT_NEAR(animator->normalizedTime(), 5.0f / 30.0f, 1e-4f);
  // Play rewinds at once, before any step. The next step then shows the start of the state instead
  // of moving on, so the time is 0 both before and after it.
  animator->Play("Held");  // the state playing starts over too
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  Step();
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);

  // An unknown name leaves the current state playing, and the repeated call adds no second log
  // line.
  animator->Play("Nowhere");
  animator->Play("Nowhere");
  EXPECT_EQ(animator->currentStateName(), "Held");
  EXPECT_EQ(LogCount("has no state \"Nowhere\""), 1);
}

TEST_F(AnimationTest, UnknownOrMistypedParameterLogsOncePerName) {
  Animator* animator = Animate(kAnyState);
  animator->SetBool("Nope", true);
  animator->SetBool("Nope", true);
  // A read counts as the same mistake as the two writes before it, so all three share one log
  // line. It returns 0 instead of failing.
  EXPECT_FLOAT_EQ(animator->GetFloat("Nope"), 0.0f);
  EXPECT_EQ(LogCount("\"Nope\""), 1);
  EXPECT_EQ(LogCount("Animator on 'Thing'"), 1);  // names the object
  animator->SetTrigger("Other");
  EXPECT_EQ(LogCount("\"Other\""), 1);

  // A Trigger set as a Bool is refused, so nothing happens.
  animator->SetBool("Hit", true);
  animator->SetBool("Hit", true);
  EXPECT_EQ(LogCount("\"Hit\" of anims/Thing.json has type Trigger, not Bool"), 1);
  EXPECT_FALSE(animator->GetBool("Hit"));
  Step(2);
  EXPECT_EQ(animator->currentStateName(), "A");
  // Reading a Bool as an Int also gives 0, as for an unknown name.
  EXPECT_EQ(animator->GetInteger("ToB"), 0);
}

TEST_F(AnimationTest, DisablingResetsToTheDefaults) {
  Animator* animator = Animate(kAnyState);
  animator->SetBool("ToB", true);
  Step(2);
  ASSERT_EQ(animator->currentStateName(), "B");
  // The reset must be visible as soon as the object is active again: the checks below run before
  // another step. Since the value set while disabled later survives being enabled, the reset
  // belongs to disabling and not to enabling.
  animator->gameObject()->SetActive(false);
  Step();
  animator->gameObject()->SetActive(true);
  EXPECT_EQ(animator->currentStateName(), "A");
  EXPECT_FALSE(animator->GetBool("ToB"));
  // Set while disabled, a value is kept for when it is enabled.
  animator->SetEnabled(false);
  animator->SetBool("Hold", true);
  animator->SetEnabled(true);
  Step();
  EXPECT_EQ(animator->currentStateName(), "Held");
}

// L holds x = 0 and R holds x = 10, so during the fade x is ten times the weight of R. The fade of
// 0.5 s takes 15 steps.
TEST_F(AnimationTest, CrossFadeMixesTheTwoStates) {
  Animator* animator = Animate(R"({
    "parameters": [{"name": "Go", "type": "Trigger"}],
    "clips": {"Left": {"curves": [{"property": "position.x", "keys": [{"time": 0, "value": 0}]}]},
              "Right": {"curves": [{"property": "position.x", "keys": [{"time": 0, "value": 10}]}]}},
    "states": [{"name": "L", "clip": "Left"}, {"name": "R", "clip": "Right"}],
    "transitions": [
      {"from": "L", "to": "R", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "If"}]},
      {"from": "R", "to": "L", "conditions": [{"parameter": "Go", "mode": "If"}]}
    ]
  })");
  Transform* t = animator->transform();
  Step();
  animator->SetTrigger("Go");
  Step();
  // The target is the current state from the first step of the fade, although its weight is still
  // 0 and x shows only L.
  EXPECT_EQ(animator->currentStateName(), "R");
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_FLOAT_EQ(t->localPosition.x, 0.0f);
  // A trigger set during the fade waits for it to end.
  animator->SetTrigger("Go");
  for (int k = 1; k < 15; ++k) {
    Step();
    EXPECT_NEAR(t->localPosition.x, 10.0f * k / 15.0f, 1e-3f) << "step " << k;
    EXPECT_TRUE(animator->isInTransition());
  }
  // The fifteenth step completes the fade with x at 10 but does not take the waiting trigger yet.
  // That happens in the step after it, and as the way back has no duration, x jumps straight to 0.
  Step();
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(t->localPosition.x, 10.0f, 1e-4f);
  Step();
  EXPECT_EQ(animator->currentStateName(), "L");
  EXPECT_FLOAT_EQ(t->localPosition.x, 0.0f);
}

}  // namespace
}  // namespace engine::testing
