#pragma once

// Animator controller files: content/anims/<Name>.json, named in scenes by their asset path
// ("anims/Balloon.json"). Unknown keys, wrong types and dangling names are errors: nothing is
// guessed. Times are seconds unless said otherwise.
//
//   {
//     "parameters": [
//       {"name": "Pop", "type": "Trigger"},
//       {"name": "Happy", "type": "Bool", "default": false},
//       {"name": "Stars", "type": "Int", "default": 0},
//       {"name": "Lean", "type": "Float", "default": 0}
//     ],
//     "clips": { "Idle": CLIP, "Pop": CLIP, ... },     clips live inline, by name
//     "states": [ STATE, ... ],                        at least one
//     "defaultState": "Idle",                          optional: the first state
//     "transitions": [ TRANSITION, ... ]               optional
//   }
//
// CLIP:
//   {
//     "length": 0.4,                optional: the last key or event time
//     "curves": [
//       {"path": "Body/Face",       optional: "" (the animator's object) or a path below it
//        "property": "scale",       position, rotation (Euler degrees), scale, color (the
//                                   SpriteRenderer's tint), sprite, active; one component alone
//                                   as "position.y", "rotation.z", "scale.x", "color.a", ...
//        "keys": [{"time": 0, "value": [1, 1, 1], "ease": "out"}, ...]}
//     ],
//     "events": [{"time": 0.4, "method": "EndAnimation"}]
//   }
//   Values: 3 numbers for position/rotation/scale, 4 numbers or "#RRGGBB[AA]" for color, one
//   number for a single component, an asset path (or null) for sprite, true/false for active.
//   Key times increase strictly. "ease" shapes the segment from that key to the next: linear
//   (default), in, out, inOut, step (hold). Sprite and active keys always hold.
//
// STATE:
//   {"name": "Idle", "clip": "Idle", "speed": 1, "loop": true}
//   or a 1D blend by a Float parameter, instead of "clip":
//   {"name": "Lean", "blend": {"parameter": "Lean",
//                              "motions": [{"clip": "Left", "threshold": -1}, ...]}, "loop": true}
//   Thresholds increase strictly. The two motions around the parameter's value are mixed by
//   distance; beyond the ends the end motion plays alone. All motions share the state's
//   normalized time; a value only some motions animate comes from those alone.
//   "speed" (default 1, not negative) scales the state's playback; "loop" defaults to false.
//   No state may be called "Any".
//
// TRANSITION:
//   {"from": "Idle",                a state, or "Any" for every state
//    "to": "Pop",
//    "conditions": [{"parameter": "Pop", "mode": "If"},
//                   {"parameter": "Stars", "mode": "Greater", "value": 2}],
//    "hasExitTime": false,          optional, default false
//    "exitTime": 1,                 normalized time of the source state (default 1)
//    "duration": 0,                 optional cross-fade, seconds (no other transition meanwhile)
//    "canTransitionToSelf": false}  "Any" transitions only: whether one may restart its target
//   Modes: If / IfNot for Bool and Trigger parameters; Greater, Less, Equals, NotEqual for Int
//   (whole-number values) and Float. All conditions must hold. The triggers a transition names
//   are reset when it is taken. A transition needs conditions, an exit time, or both.
//
// Exit time: a non-looping state may leave once its normalized time has reached exitTime (and
// waits there for the conditions). A looping state may leave only in the step that passes
// exitTime within a loop: 0.5 is the middle of every loop, 1 the end of every loop; beyond 1 it
// counts loops and comes once (2.5: halfway through the third loop).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/animation_clip.h"

namespace engine {

class Runtime;

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorValue {
  bool b = false;  // Bool and Trigger
  int i = 0;
  float f = 0.0f;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  AnimatorValue initial;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;
  ConditionMode mode = ConditionMode::If;
  AnimatorValue value;  // i for Int parameters, f for Float ones
};

struct AnimatorTransition {
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  bool canTransitionToSelf = false;
};

struct BlendMotion {
  int clip = 0;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // a single clip, or -1 for a blend
  int blendParameter = -1;
  std::vector<BlendMotion> motions;  // by threshold
  float speed = 1.0f;
  bool loop = false;
  std::vector<AnimatorTransition> transitions;
};

// A parsed controller file, shared read-only by every animator that names it.
class AnimatorController {
 public:
  std::string name;  // the asset path, for log lines
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatedChannel> channels;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  int defaultState = 0;

  // Index or -1.
  int FindParameter(const std::string& parameterName) const;
  int FindState(const std::string& stateName) const;
};

struct ControllerParse {
  std::shared_ptr<AnimatorController> controller;  // null on failure
  std::string error;                               // the first problem, with where it is
};

// Builds a controller from a parsed file. Sprite keys are looked up through the runtime's
// SpriteAssets (a missing picture logs there and animates as an empty sprite).
ControllerParse ParseAnimatorController(const nlohmann::json& file, const std::string& name,
                                        Runtime& runtime);

}  // namespace engine
