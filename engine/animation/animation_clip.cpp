/*
 * Evaluates a curve at a given time by binary search over its keys, which must be sorted by time
 * and not empty.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {
namespace {

// At t = 0.25 In gives 0.0625, Out 0.4375 and InOut about 0.156. Step stays at 0, which holds the
// earlier key's value until the next key.
float Shape(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOut:
      return t * t * (3.0f - 2.0f * t);
    case Ease::Step:
      return 0.0f;
  }
  return t;
}

}  // namespace

const Keyframe& AnimationCurve::KeyAt(float time) const {
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& key) { return t < key.time; });
  // A time equal to a key's own counts as reached: with keys at 0 and 1, time 1 gives the second.
  return after == keys.begin() ? keys.front() : *(after - 1);
}

glm::vec4 AnimationCurve::Sample(float time) const {
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& key) { return t < key.time; });
  if (after == keys.begin()) return keys.front().value;
  if (after == keys.end()) return keys.back().value;
  const Keyframe& from = *(after - 1);
  const Keyframe& to = *after;
  // The search leaves from.time <= time < to.time, so the divisor is above zero.
  const float t = (time - from.time) / (to.time - from.time);
  const float shaped = Shape(from.ease, std::clamp(t, 0.0f, 1.0f));
  return from.value + (to.value - from.value) * shaped;
}

}  // namespace engine
