/*
 * Plays a controller on a game object: each step turns elapsed time into a position in the current
 * state, looks for a transition, mixes the playing clips per channel, writes the result to
 * transforms and sprite renderers, and then sends the clips' events. Bind must run before bound_,
 * values_ or the playing states are read, because it rebuilds them when the controller changed or
 * a disable asked for a reset. Parameter setters only store values; the next Step reads them
 * through Ready and StateClips. States, clips, channels and parameters are referred to by index
 * into the bound controller.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/animation/controller_codec.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "engine/scene/send_message.h"

namespace engine {
namespace {

// Normalized times add up step by step; a little slack lets a clip reach its end (and its last
// event) on the frame that should reach it, despite rounding. Every window is shifted alike, so
// they still meet without gaps or overlaps.
constexpr float kSlack = 1e-5f;
// Events fire for at most this many loops of one step; only absurd speeds come near it.
constexpr int kMaxPassesPerStep = 16;

const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return "Trigger";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Float:
      return "Float";
  }
  return "?";
}

void CollectEvents(const AnimationClip& clip, float from, float to, bool loop,
                   std::vector<const AnimationEvent*>& out) {
  from += kSlack;
  to += kSlack;
  if (!loop) {
    // Cut at the end, so a state holding its last pose adds nothing: a step from 0.95 to 1.05
    // takes an event at 1, and the next starts at 1.05 with an empty window.
    to = std::min(to, 1.0f + kSlack);
    for (const AnimationEvent& event : clip.events)
      if (const float at = clip.NormalizedTime(event); at > from && at <= to) out.push_back(&event);
    return;
  }
  // Beyond the limit the oldest passes are dropped: a step from 0 to 40.5 covers passes 25 to 40.
  const float last = std::floor(to);
  for (float pass = std::max(std::floor(from), last - (kMaxPassesPerStep - 1)); pass <= last; pass += 1.0f)
    for (const AnimationEvent& event : clip.events)
      if (const float at = pass + clip.NormalizedTime(event); at > from && at <= to) out.push_back(&event);
}

// Flags (Bool, Trigger) by If/IfNot, numbers by comparison; the file was checked to pair them so.
template <class T>
bool Holds(ConditionMode mode, bool flag, T value, T limit) {
  switch (mode) {
    case ConditionMode::If:
      return flag;
    case ConditionMode::IfNot:
      return !flag;
    case ConditionMode::Greater:
      return value > limit;
    case ConditionMode::Less:
      return value < limit;
    case ConditionMode::Equals:
      return value == limit;
    case ConditionMode::NotEqual:
      return value != limit;
  }
  return false;
}

}  // namespace

void Animator::Fields(Schema& schema) {
  schema.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

void Animator::OnEnable() {
  system_ = &gameObject()->runtime()->Service<AnimationSystem>();
  system_->Add(this);
}

void Animator::OnDisable() {
  if (system_) system_->Remove(this);
  // Not at once: this may run in the middle of this animator's own pose write.
  reset_ = true;
}

// Runs first in the parameter calls as well as in Step, so a value set right after the controller
// was swapped lands in the new controller's parameters and is not wiped by the next step.
bool Animator::Bind() {
  if (controller == bound_ && !reset_) return bound_ != nullptr;
  bound_ = controller;
  reset_ = false;
  ++generation_;
  values_.clear();
  bindings_.clear();
  mixes_.clear();
  current_ = Playing{};
  previous_ = Playing{};
  if (!bound_) return false;
  for (const AnimatorParameter& parameter : bound_->parameters) values_.push_back(parameter.initial);
  bindings_.resize(bound_->channels.size());
  mixes_.resize(bound_->channels.size());
  current_.state = bound_->defaultState;
  return true;
}

std::string Animator::Owner() const { return "Animator on '" + gameObject()->Path() + "'"; }

void Animator::Report(const std::string& line) {
  if (reported_.insert(line).second) Log(line);
}

// The pointer leads into values_ and holds only until a Bind rebuilds them, so callers use it at
// once.
AnimatorValue* Animator::Parameter(const std::string& name, AnimatorParameterType type) {
  // Without a controller the load already said why; a line per call would bury it.
  if (!Bind()) return nullptr;
  const int index = bound_->FindParameter(name);
  if (index < 0) {
    Report(Owner() + ": " + bound_->name + " has no parameter \"" + name + "\"");
    return nullptr;
  }
  const AnimatorParameterType actual = bound_->parameters[index].type;
  if (actual != type) {
    Report(Owner() + ": parameter \"" + name + "\" of " + bound_->name + " has type " +
           ParameterTypeName(actual) + ", not " + ParameterTypeName(type));
    return nullptr;
  }
  return &values_[index];
}

// The flag stays set across steps until Take uses it up, ResetTrigger clears it or a rebind
// restores the default; setting it twice before that counts once.
void Animator::SetTrigger(const std::string& name) {
  if (AnimatorValue* v = Parameter(name, AnimatorParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (AnimatorValue* v = Parameter(name, AnimatorParameterType::Trigger)) v->b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (AnimatorValue* v = Parameter(name, AnimatorParameterType::Bool)) v->b = value;
}
bool Animator::GetBool(const std::string& name) {
  const AnimatorValue* v = Parameter(name, AnimatorParameterType::Bool);
  return v && v->b;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (AnimatorValue* v = Parameter(name, AnimatorParameterType::Int)) v->i = value;
}
int Animator::GetInteger(const std::string& name) {
  const AnimatorValue* v = Parameter(name, AnimatorParameterType::Int);
  return v ? v->i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (AnimatorValue* v = Parameter(name, AnimatorParameterType::Float)) v->f = value;
}
float Animator::GetFloat(const std::string& name) {
  const AnimatorValue* v = Parameter(name, AnimatorParameterType::Float);
  return v ? v->f : 0.0f;
}

// Binding comes first, because a rebind in the next step would throw the chosen state away. The
// state is only set up here; the next Step begins it at time 0 and may already take a transition
// out of it.
void Animator::Play(const std::string& stateName) {
  if (!Bind()) return;
  const int state = bound_->FindState(stateName);
  if (state < 0) {
    Report(Owner() + ": " + bound_->name + " has no state \"" + stateName + "\"");
    return;
  }
  previous_ = Playing{};
  current_ = Playing{};
  current_.state = state;
}

bool Animator::HasState(const std::string& stateName) const {
  return controller && controller->FindState(stateName) >= 0;
}

const std::string& Animator::currentStateName() {
  static const std::string none;
  return Bind() ? bound_->states[current_.state].name : none;
}

float Animator::normalizedTime() { return Bind() ? current_.normalized : 0.0f; }

bool Animator::isInTransition() { return Bind() && previous_.state >= 0; }

// Lists the clips a state plays, with weights that add up to `weight`. Both motions of a blend
// share the state's normalized time, so clips of different lengths stay in phase.
void Animator::StateClips(const Playing& playing, float weight, std::vector<WeightedClip>& out) const {
  const AnimatorState& state = bound_->states[playing.state];
  auto add = [&](int clip, float w) {
    out.push_back({&bound_->clips[clip], playing.normalized, playing.loop, w});
  };
  if (state.clip >= 0) {
    add(state.clip, weight);
    return;
  }
  const std::vector<BlendMotion>& motions = state.motions;
  const float value = values_[state.blendParameter].f;
  // Written so that a NaN from a page's arithmetic plays the first motion rather than poison the pose.
  if (!(value > motions.front().threshold)) {
    add(motions.front().clip, weight);
  } else if (value >= motions.back().threshold) {
    add(motions.back().clip, weight);
  } else {
    // The value lies between the first and last thresholds here, so the search stops before the
    // last motion. With thresholds 0, 2 and 6 and a value of 3, i is 1 and t is 0.25: the second
    // motion gets three quarters of the weight, the third one quarter.
    std::size_t i = 0;
    while (value >= motions[i + 1].threshold) ++i;
    const float t = (value - motions[i].threshold) / (motions[i + 1].threshold - motions[i].threshold);
    add(motions[i].clip, weight * (1.0f - t));
    add(motions[i + 1].clip, weight * t);
  }
}

// Moves a state on by one step and collects the events it passes; a null `events` moves it
// silently. The first call only begins the state and ignores deltaTime. It fires the events at
// time 0 itself, since the window of CollectEvents leaves them out.
void Animator::Advance(Playing& playing, float deltaTime, std::vector<const AnimationEvent*>* events) {
  clips_.clear();  // scratch until the pose is written
  StateClips(playing, 1.0f, clips_);
  const WeightedClip& heaviest = *std::max_element(
      clips_.begin(), clips_.end(), [](const auto& a, const auto& b) { return a.weight < b.weight; });
  float length = 0.0f;
  // The weighted mean of the lengths: a 1 s clip at 0.75 and a 2 s clip at 0.25 give 1.25 s, so
  // 0.125 s moves the state on by 0.1.
  for (const WeightedClip& part : clips_) length += part.weight * part.clip->length;
  // A single pose has no loop to repeat.
  playing.loop = bound_->states[playing.state].loop && length > 0.0f;
  if (!playing.begun) {
    playing.begun = true;
    playing.normalized = playing.previous = 0.0f;
    if (events)
      for (const AnimationEvent& event : heaviest.clip->events)
        if (event.time <= 0.0f) events->push_back(&event);
    return;
  }
  const float advance = deltaTime * bound_->states[playing.state].speed;
  playing.previous = playing.normalized;
  if (length > 0.0f)
    playing.normalized += advance / length;
  else if (advance > 0.0f)
    playing.normalized = std::max(playing.normalized, 1.0f);  // a single pose is over at once
  if (events) CollectEvents(*heaviest.clip, playing.previous, playing.normalized, playing.loop, *events);
}

bool Animator::Ready(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& c : transition.conditions) {
    const AnimatorValue& v = values_[c.parameter];
    const bool holds = bound_->parameters[c.parameter].type == AnimatorParameterType::Int
                           ? Holds(c.mode, v.b, v.i, c.value.i)
                           : Holds(c.mode, v.b, v.f, c.value.f);
    if (!holds) return false;
  }
  if (!transition.hasExitTime) return true;
  const float exit = transition.exitTime;
  const float from = current_.previous + kSlack;
  const float to = current_.normalized + kSlack;
  // Without a loop the exit time stays passed, so a condition that comes true later still lets the
  // transition go.
  if (!current_.loop) return to >= exit;
  if (to < exit) return false;
  // Passed within this step: exit + k for a whole k >= 0, so 1 is the end of every loop; an exit
  // time beyond 1 counts loops and comes once.
  const float k = exit > 1.0f ? 0.0f : std::floor(to - exit);
  // With an exit time of 0.75, a step from 1.7 to 1.8 gives k = 1, and 1.75 lies in the window.
  // The next step finds 1.75 behind it, so a condition met only then waits for 2.75.
  return k + exit > from && k + exit <= to;
}

// The first ready transition wins, those from any state before the state's own. Without the self
// check, a Bool held true could restart the same state again and again.
const AnimatorTransition* Animator::NextTransition() const {
  for (const AnimatorTransition& t : bound_->anyStateTransitions)
    if ((t.to != current_.state || t.canTransitionToSelf) && Ready(t)) return &t;
  for (const AnimatorTransition& t : bound_->states[current_.state].transitions)
    if (Ready(t)) return &t;
  return nullptr;
}

// Only triggers named by this transition are used up; others stay set. With a duration the old
// state moves to previous_ with its position and keeps advancing during the fade, so the copy has
// to come before current_ is cleared. A duration of 0 is a cut.
void Animator::Take(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.conditions)
    if (bound_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
      values_[c.parameter].b = false;
  previous_ = Playing{};
  if (transition.duration > 0.0f) {
    previous_ = current_;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = transition.duration;
  }
  current_ = Playing{};
  current_.state = transition.to;
}

void Animator::Step(float deltaTime) {
  if (!Bind()) return;
  // Held here: an event may swap the controller while its events are still being sent.
  const std::shared_ptr<AnimatorController> keep = bound_;
  const float dt = deltaTime * std::max(0.0f, speed);
  std::vector<const AnimationEvent*> events;
  Advance(current_, dt, &events);
  if (previous_.state >= 0) {
    Advance(previous_, dt, nullptr);
    fadeElapsed_ += dt;
    // The slack ends a 0.3 s fade on the third step of 0.1 s even if the sum falls just short.
    // Transitions are looked at again from the following step.
    if (fadeElapsed_ >= fadeDuration_ * (1.0f - kSlack)) previous_ = Playing{};
  } else if (const AnimatorTransition* next = NextTransition()) {
    Take(*next);
    // Begins the new state at once, so its events at time 0 follow the old state's events of this
    // step. If a fade starts, it stands at 0 and the pose written now is still the old state's.
    Advance(current_, 0.0f, &events);
  }
  WritePose();
  for (const AnimationEvent* event : events) {
    if (!IsAlive()) return;
    SendMessage(gameObject(), event->method);
  }
}

void Animator::WritePose() {
  clips_.clear();
  const bool fading = previous_.state >= 0;
  const float f = fading ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
  StateClips(current_, f, clips_);
  if (fading) StateClips(previous_, 1.0f - f, clips_);

  std::fill(mixes_.begin(), mixes_.end(), Mix{});
  for (const WeightedClip& part : clips_) {
    if (part.weight <= 0.0f) continue;
    const AnimationClip& clip = *part.clip;
    // At 2.25 a looping clip of 2 s is read at 0.5 s, a non-looping one at its end.
    const float fraction =
        part.loop ? part.normalized - std::floor(part.normalized) : std::min(part.normalized, 1.0f);
    const float time = fraction * clip.length;
    for (const AnimationCurve& curve : clip.curves) {
      Mix& mix = mixes_[curve.channel];
      if (bound_->channels[curve.channel].stepped()) {
        // The strict comparison keeps the earlier clip on a tie. current_ was listed first, so
        // halfway through a fade between two single clips the new state's key already shows.
        if (part.weight > mix.heaviest) {
          mix.heaviest = part.weight;
          mix.held = &curve.KeyAt(time);
        }
      } else {
        mix.sum += curve.Sample(time) * part.weight;
        mix.weight += part.weight;
      }
    }
  }

  // Writing may wake or put to sleep components (active keys); if one of them rebinds or
  // destroys this animator, the rest of this pose is dropped.
  const unsigned generation = generation_;
  for (std::size_t i = 0; i < mixes_.size(); ++i) {
    if (generation != generation_ || !IsAlive()) return;
    // A copy, because Apply may cause a rebind that clears mixes_. The key it points to lives on
    // through the controller that Step holds.
    const Mix mix = mixes_[i];
    if (mix.weight > 0.0f || mix.held) Apply(static_cast<int>(i), mix);
  }
}

// A found object stays bound as long as its Ref resolves, even if it is renamed. With no path
// parts the result is the animator's own object.
GameObject* Animator::Target(int channel) {
  Binding& binding = bindings_[channel];
  if (GameObject* found = binding.object.get()) return found;
  // Looked up again each step while missing: a page may add the child later.
  const AnimatedChannel& c = bound_->channels[channel];
  GameObject* object = gameObject();
  for (const std::string& part : c.pathParts) {
    Transform* child = object->transform()->Find(part);
    if (!child) {
      if (!binding.reported)
        Log(Owner() + ": " + bound_->name + " animates \"" + c.path + "\", which is not below it");
      binding.reported = true;
      return nullptr;
    }
    object = child->gameObject();
  }
  binding.object = object;
  binding.reported = false;  // a missing renderer is a new problem, worth its own line
  return object;
}

void Animator::Apply(int channel, const Mix& mix) {
  GameObject* target = Target(channel);
  if (!target) return;
  const AnimatedChannel& c = bound_->channels[channel];
  // Divided by the weight that reached this channel, so a channel only one of the blended clips
  // animates gets that clip's full value: 4 at weight 0.25 sums to 1 and comes back as 4.
  const glm::vec4 value = mix.weight > 0.0f ? mix.sum / mix.weight : glm::vec4(0.0f);
  Transform* t = target->transform();
  SpriteRenderer* renderer = nullptr;
  if (c.property == AnimatedProperty::Color || c.property == AnimatedProperty::Sprite) {
    Binding& binding = bindings_[channel];
    renderer = binding.renderer.get();
    if (!renderer) renderer = target->GetComponent<SpriteRenderer>();
    if (!renderer) {
      if (!binding.reported) Log(Owner() + ": \"" + target->Path() + "\" has no SpriteRenderer to animate");
      binding.reported = true;
      return;
    }
    binding.renderer = renderer;
  }
  switch (c.property) {
    case AnimatedProperty::Position:
      if (c.component < 0)
        t->localPosition = glm::vec3(value);
      else
        t->localPosition[c.component] = value.x;
      break;
    case AnimatedProperty::Rotation: {
      glm::vec3 euler = c.component < 0 ? glm::vec3(value) : t->localEulerAngles();
      if (c.component >= 0) euler[c.component] = value.x;
      t->SetLocalEulerAngles(euler);
      break;
    }
    case AnimatedProperty::Scale:
      if (c.component < 0)
        t->localScale = glm::vec3(value);
      else
        t->localScale[c.component] = value.x;
      break;
    case AnimatedProperty::Color:
      if (c.component < 0)
        renderer->color = value;
      else
        renderer->color[c.component] = value.x;
      break;
    case AnimatedProperty::Sprite:
      renderer->sprite = mix.held->sprite;
      break;
    case AnimatedProperty::Active:
      // The parser stores 1 for on and 0 for off. Other components may run during this call, so
      // Apply reads nothing of the animator after it.
      target->SetActive(mix.held->value.x > 0.5f);
      break;
  }
}

}  // namespace engine
