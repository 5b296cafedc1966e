#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/sprite.h"

namespace engine {

// What a curve drives on its target object. Position, rotation (Euler degrees) and scale are
// local to the parent; colour is the SpriteRenderer's tint, sprite its picture.
enum class AnimatedProperty { Position, Rotation, Scale, Color, Sprite, Active };

// Shapes the segment from a key to the next one.
enum class Ease { Linear, In, Out, InOut, Step };

// One animated value of the animator's object or of an object below it. Clips of one controller
// share channels, so a blend or cross-fade can mix what they say about the same value.
struct AnimatedChannel {
  std::string path;                    // "" for the animator's own object, "Body/Face" below it
  std::vector<std::string> pathParts;  // the path split at '/'
  AnimatedProperty property = AnimatedProperty::Position;
  int component = -1;  // x/y/z (r/g/b/a) alone, or -1 for the whole value

  // Sprite and active flags jump from key to key; the rest interpolate.
  bool stepped() const {
    return property == AnimatedProperty::Sprite || property == AnimatedProperty::Active;
  }
};

struct Keyframe {
  float time = 0.0f;
  glm::vec4 value{0.0f};           // a single component in x; active flags as 0/1
  std::shared_ptr<Sprite> sprite;  // sprite keys only
  Ease ease = Ease::Linear;
};

struct AnimationCurve {
  int channel = 0;
  std::vector<Keyframe> keys;  // at least one, times increasing

  // Held at the first key before it and at the last key after it.
  glm::vec4 Sample(float time) const;
  // The last key at or before `time` (the first before any).
  const Keyframe& KeyAt(float time) const;
};

// A method called by name on the components of the animator's object when playback passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string method;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds; 0 for a single pose
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // by time

  // Where an event sits in the clip's normalized time (0 to 1).
  float NormalizedTime(const AnimationEvent& event) const {
    return length > 0.0f ? event.time / length : 0.0f;
  }
};

}  // namespace engine
