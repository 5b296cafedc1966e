/*
 * Turns the JSON of a controller file into an AnimatorController, or into one error line that
 * names the place. Parser fills the controller in place and goes from parameters to clips, states
 * and transitions, because states name clips and parameters, transitions name states and
 * parameters, and the names become indices on the spot. The first problem ends the parse: Fail
 * stores it and returns false, and the callers hand that false upward. The Animator relies on what
 * passes here and uses the indices, the key and motion lists and the parameter types without
 * testing them again.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/sprite_assets.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_codec.h"

namespace engine {

// Linear search by exact name; -1 when there is none. The index is what conditions and blend
// states store, and the Animator uses it for its own value list too, so the order of parameters
// must not change once a controller is in use.
int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Also serves the parser's check for duplicates: a state is looked up before it is added, so
// finding it means an earlier one has the name.
int AnimatorController::FindState(const std::string& stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

namespace {

using Json = nlohmann::json;

// One spelling of an enum value in the file. The value is an int so that a single ReadName can
// serve tables of different enums; callers cast it back.
struct NamedValue {
  const char* name;
  int value;
};

constexpr NamedValue kParameterTypes[] = {{"Trigger", static_cast<int>(AnimatorParameterType::Trigger)},
                                          {"Bool", static_cast<int>(AnimatorParameterType::Bool)},
                                          {"Int", static_cast<int>(AnimatorParameterType::Int)},
                                          {"Float", static_cast<int>(AnimatorParameterType::Float)}};
constexpr NamedValue kModes[] = {{"If", static_cast<int>(ConditionMode::If)},
                                 {"IfNot", static_cast<int>(ConditionMode::IfNot)},
                                 {"Greater", static_cast<int>(ConditionMode::Greater)},
                                 {"Less", static_cast<int>(ConditionMode::Less)},
                                 {"Equals", static_cast<int>(ConditionMode::Equals)},
                                 {"NotEqual", static_cast<int>(ConditionMode::NotEqual)}};
constexpr NamedValue kEases[] = {{"linear", static_cast<int>(Ease::Linear)},
                                 {"in", static_cast<int>(Ease::In)},
                                 {"out", static_cast<int>(Ease::Out)},
                                 {"inOut", static_cast<int>(Ease::InOut)},
                                 {"step", static_cast<int>(Ease::Step)}};
constexpr NamedValue kProperties[] = {{"position", static_cast<int>(AnimatedProperty::Position)},
                                      {"rotation", static_cast<int>(AnimatedProperty::Rotation)},
                                      {"scale", static_cast<int>(AnimatedProperty::Scale)},
                                      {"color", static_cast<int>(AnimatedProperty::Color)},
                                      {"sprite", static_cast<int>(AnimatedProperty::Sprite)},
                                      {"active", static_cast<int>(AnimatedProperty::Active)}};

// Takes the table by reference, so its size is deduced, and joins the spellings for error
// messages, as in "Trigger, Bool, Int, Float".
template <std::size_t N>
std::string Names(const NamedValue (&table)[N]) {
  std::string names;
  for (const NamedValue& entry : table) names += std::string(names.empty() ? "" : ", ") + entry.name;
  return names;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Reads one file into a controller, keeping the first problem with the place it was found.
class Parser {
 public:
  // Both references are kept, so the runtime and the controller must outlive the parser. The
  // controller may be left half filled when Parse returns false.
  Parser(Runtime& runtime, AnimatorController& out)
      : runtime_(runtime), out_(out), reader_(runtime.registry()) {}

  bool Parse(const Json& file);
  const std::string& error() const { return error_; }

 private:
  // Returns false so that callers can report and leave in one statement. Only the first problem is
  // kept; an empty `where` leaves out the prefix.
  bool Fail(const std::string& where, const std::string& problem) {
    if (error_.empty()) error_ = where.empty() ? problem : where + ": " + problem;
    return false;
  }
  bool CheckObject(const Json& value, std::initializer_list<std::string_view> keys, const std::string& where);
  bool CheckArray(const Json& object, const char* key, const std::string& where);
  // A value through the scene files' own codecs, so both read numbers and colours alike.
  template <class T>
  bool Read(const Json& value, const std::string& where, const std::string& field, T& out) {
    // The place goes to the reader here, which is why its error is passed to Fail without one.
    reader_.BeginField(where, this, field);
    if (FieldCodec<T>::Read(value, out, reader_)) return true;
    return Fail("", reader_.error());
  }
  template <class T>
  bool ReadOptional(const Json& object, const char* key, const std::string& where, T& out) {
    // A missing key succeeds and leaves `out` at its default; a key set to null is present and
    // still goes through the codec.
    return !object.contains(key) || Read(object[key], where, key, out);
  }
  template <std::size_t N>
  bool ReadName(const Json& object, const char* key, const NamedValue (&table)[N], const std::string& where,
                int& out);

  bool ParseParameters(const Json& list);
  bool ParseClip(const std::string& clipName, const Json& entry, AnimationClip& clip);
  bool ParseCurve(const Json& entry, const std::string& where, AnimationClip& clip);
  bool ParseKeyValue(const Json& value, const AnimatedChannel& channel, const std::string& where,
                     Keyframe& key);
  bool ParseState(const Json& entry, const std::string& where, AnimatorState& state);
  bool ParseTransition(const Json& entry, const std::string& where);
  bool ParseCondition(const Json& entry, const std::string& where, AnimatorCondition& condition);
  int ChannelIndex(AnimatedChannel channel);

  Runtime& runtime_;
  AnimatorController& out_;
  FieldReader reader_;
  std::map<std::string, int> clipIndex_;
  std::string error_;
};

bool Parser::CheckObject(const Json& value, std::initializer_list<std::string_view> keys,
                         const std::string& where) {
  // Refusing unknown keys means a misspelt optional key, such as "lenght", is reported instead of
  // silently giving the default.
  if (!value.is_object()) return Fail(where, "expected an object");
  for (const auto& [key, _] : value.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      return Fail(where, "unknown key " + Quote(key));
  return true;
}

bool Parser::CheckArray(const Json& object, const char* key, const std::string& where) {
  // The key must be present: indexing a const Json with a missing key is undefined, so callers
  // test contains first. The same goes for ReadName.
  if (!object[key].is_array()) return Fail(where, std::string("\"") + key + "\" must be an array");
  return true;
}

// The match is exact, case included, and `out` is written only on a match.
template <std::size_t N>
bool Parser::ReadName(const Json& object, const char* key, const NamedValue (&table)[N],
                      const std::string& where, int& out) {
  std::string text;
  if (!Read(object[key], where, key, text)) return false;
  for (const NamedValue& entry : table)
    if (text == entry.name) {
      out = entry.value;
      return true;
    }
  return Fail(where, std::string("\"") + key + "\" is " + Quote(text) + ", expected one of " + Names(table));
}

bool Parser::Parse(const Json& file) {
  if (!CheckObject(file, {"parameters", "clips", "states", "defaultState", "transitions"}, "")) return false;
  if (file.contains("parameters") &&
      !(CheckArray(file, "parameters", "") && ParseParameters(file["parameters"])))
    return false;

  if (file.contains("clips")) {
    if (!file["clips"].is_object()) return Fail("", "\"clips\" must be an object of clips by name");
    for (const auto& [clipName, entry] : file["clips"].items()) {
      // Taken before the clip is added, so the size is the clip's own index. States find their
      // clips through this map.
      clipIndex_[clipName] = static_cast<int>(out_.clips.size());
      out_.clips.emplace_back();
      // The reference to the last clip stays valid during the call because ParseClip adds
      // channels, not clips.
      if (!ParseClip(clipName, entry, out_.clips.back())) return false;
    }
  }

  if (!file.contains("states")) return Fail("", "no \"states\"");
  if (!CheckArray(file, "states", "")) return false;
  // The Animator reads the current state without a range check, so a controller needs at least
  // one.
  if (file["states"].empty()) return Fail("", "no states");
  for (std::size_t i = 0; i < file["states"].size(); ++i) {
    AnimatorState state;
    if (!ParseState(file["states"][i], "state " + std::to_string(i), state)) return false;
    if (out_.FindState(state.name) >= 0) return Fail("", "two states are called " + Quote(state.name));
    out_.states.push_back(std::move(state));
  }

  if (file.contains("defaultState")) {
    std::string name;
    if (!Read(file["defaultState"], "", "defaultState", name)) return false;
    out_.defaultState = out_.FindState(name);
    if (out_.defaultState < 0) return Fail("", "the default state " + Quote(name) + " does not exist");
  }

  // Transitions come last so that they can lead to any state, wherever it stands in the list.
  if (file.contains("transitions")) {
    if (!CheckArray(file, "transitions", "")) return false;
    for (std::size_t i = 0; i < file["transitions"].size(); ++i)
      if (!ParseTransition(file["transitions"][i], "transition " + std::to_string(i))) return false;
  }
  return true;
}

// Reads the list in order, so the position in the file becomes the parameter's index. The type is
// read before the default because it decides which member of the value is filled and which codec
// checks it.
bool Parser::ParseParameters(const Json& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    const std::string where = "parameter " + std::to_string(i);
    if (!CheckObject(entry, {"name", "type", "default"}, where)) return false;
    AnimatorParameter parameter;
    int type = 0;
    if (!entry.contains("name") || !entry.contains("type"))
      return Fail(where, "needs a \"name\" and a \"type\"");
    if (!Read(entry["name"], where, "name", parameter.name) ||
        !ReadName(entry, "type", kParameterTypes, where, type))
      return false;
    if (parameter.name.empty()) return Fail(where, "the name is empty");
    if (out_.FindParameter(parameter.name) >= 0)
      return Fail(where, "a second parameter " + Quote(parameter.name));
    parameter.type = static_cast<AnimatorParameterType>(type);
    // From here on errors name the parameter instead of its number.
    const std::string named = "parameter " + Quote(parameter.name);
    switch (parameter.type) {
      case AnimatorParameterType::Trigger:
      case AnimatorParameterType::Bool:
        // A Trigger may start out set, and then the first transition that asks for it can go at
        // once.
        if (!ReadOptional(entry, "default", named, parameter.initial.b)) return false;
        break;
      case AnimatorParameterType::Int:
        if (!ReadOptional(entry, "default", named, parameter.initial.i)) return false;
        break;
      case AnimatorParameterType::Float:
        if (!ReadOptional(entry, "default", named, parameter.initial.f)) return false;
        break;
    }
    out_.parameters.push_back(std::move(parameter));
  }
  return true;
}

bool Parser::ParseClip(const std::string& clipName, const Json& entry, AnimationClip& clip) {
  const std::string where = "clip " + Quote(clipName);
  clip.name = clipName;
  if (!CheckObject(entry, {"length", "curves", "events"}, where)) return false;
  if (entry.contains("curves")) {
    if (!CheckArray(entry, "curves", where)) return false;
    for (std::size_t i = 0; i < entry["curves"].size(); ++i)
      if (!ParseCurve(entry["curves"][i], where + ": curve " + std::to_string(i), clip)) return false;
  }
  if (entry.contains("events")) {
    if (!CheckArray(entry, "events", where)) return false;
    for (std::size_t i = 0; i < entry["events"].size(); ++i) {
      const Json& e = entry["events"][i];
      const std::string at = where + ": event " + std::to_string(i);
      if (!CheckObject(e, {"time", "method"}, at)) return false;
      if (!e.contains("time") || !e.contains("method")) return Fail(at, "needs a \"time\" and a \"method\"");
      AnimationEvent event;
      if (!Read(e["time"], at, "time", event.time) || !Read(e["method"], at, "method", event.method))
        return false;
      if (event.time < 0.0f) return Fail(at, "the time is negative");
      if (event.method.empty()) return Fail(at, "the method name is empty");
      clip.events.push_back(std::move(event));
    }
    // Events of one pass are sent in the order they stand here, so the stable sort puts them by
    // time and keeps file order among those with equal times.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }

  float last = 0.0f;
  // keys.back() exists and is the latest key, since ParseCurve refuses empty key lists and times
  // that do not increase.
  for (const AnimationCurve& curve : clip.curves) last = std::max(last, curve.keys.back().time);
  for (const AnimationEvent& event : clip.events) last = std::max(last, event.time);
  // With keys up to 1 s and an event at 1.5 s the length is 1.5 s. A written length of 2 s adds
  // half a second after the event, and one of 1.2 s is refused. With everything at time 0 the
  // length is 0, a single pose that Advance treats as over at once.
  clip.length = last;
  if (entry.contains("length")) {
    if (!Read(entry["length"], where, "length", clip.length)) return false;
    if (clip.length < 0.0f) return Fail(where, "the length is negative");
    if (last > clip.length)
      return Fail(where, "a key or event at " + std::to_string(last) + " s is past the length " +
                             std::to_string(clip.length) + " s");
  }
  return true;
}

// Builds the whole curve before adding it to the clip. Two clips that animate the same thing share
// one channel through ChannelIndex, which lets the Animator mix them.
bool Parser::ParseCurve(const Json& entry, const std::string& where, AnimationClip& clip) {
  if (!CheckObject(entry, {"path", "property", "keys"}, where)) return false;
  AnimatedChannel channel;
  if (!ReadOptional(entry, "path", where, channel.path)) return false;
  // An empty path leaves pathParts empty, which the Animator takes as its own object.
  if (!channel.path.empty()) {
    std::size_t start = 0;
    while (true) {
      // find gives npos after the last slash, and min turns that into the end of the text.
      // "body/arm" gives "body" from 0 to 4 and "arm" from 5 to 8. "body/" starts its second part
      // at the end, which is empty and refused, as are a leading and a double slash.
      const std::size_t slash = std::min(channel.path.find('/', start), channel.path.size());
      channel.pathParts.push_back(channel.path.substr(start, slash - start));
      if (channel.pathParts.back().empty())
        return Fail(where, "the path " + Quote(channel.path) + " has an empty part");
      if (slash == channel.path.size()) break;
      start = slash + 1;
    }
  }

  if (!entry.contains("property")) return Fail(where, "no \"property\"");
  std::string text;
  if (!Read(entry["property"], where, "property", text)) return false;
  const std::size_t dot = text.find('.');
  const std::string base = text.substr(0, dot);
  const auto* found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                   [&base](const NamedValue& p) { return base == p.name; });
  if (found == std::end(kProperties))
    return Fail(where, "unknown property " + Quote(text) + ", expected one of " + Names(kProperties));
  channel.property = static_cast<AnimatedProperty>(found->value);
  if (dot != std::string::npos) {
    const std::string part = text.substr(dot + 1);
    // The letter's place is the component: "position.y" gives 1 and "color.a" gives 3. A negative
    // component means the whole value. Stepped properties cannot be split into parts.
    const std::string_view parts = channel.property == AnimatedProperty::Color ? "rgba" : "xyz";
    if (channel.stepped() || part.size() != 1 || parts.find(part[0]) == std::string_view::npos)
      return Fail(where, "unknown property " + Quote(text));
    channel.component = static_cast<int>(parts.find(part[0]));
  }

  AnimationCurve curve;
  curve.channel = ChannelIndex(channel);
  // The channel index stands for path, property and component together, so "position" and
  // "position.x" on one path are different channels and may both be present.
  for (const AnimationCurve& other : clip.curves)
    if (other.channel == curve.channel)
      return Fail(where, "a second curve for " + Quote(text) + " on the same path");
  if (!entry.contains("keys")) return Fail(where, "no \"keys\"");
  if (!CheckArray(entry, "keys", where)) return false;
  if (entry["keys"].empty()) return Fail(where, "no keys");
  for (std::size_t i = 0; i < entry["keys"].size(); ++i) {
    const Json& k = entry["keys"][i];
    const std::string at = where + ": key " + std::to_string(i);
    if (!CheckObject(k, {"time", "value", "ease"}, at)) return false;
    if (!k.contains("time") || !k.contains("value")) return Fail(at, "needs a \"time\" and a \"value\"");
    Keyframe key;
    if (!Read(k["time"], at, "time", key.time)) return false;
    if (key.time < 0.0f) return Fail(at, "the time is negative");
    // Strictly increasing, so two keys never share a time and the last key is the latest.
    if (!curve.keys.empty() && key.time <= curve.keys.back().time) return Fail(at, "key times must increase");
    if (!ParseKeyValue(k["value"], out_.channels[curve.channel], at, key)) return false;
    if (k.contains("ease")) {
      int ease = 0;
      if (!ReadName(k, "ease", kEases, at, ease)) return false;
      key.ease = static_cast<Ease>(ease);
    }
    curve.keys.push_back(std::move(key));
  }
  clip.curves.push_back(std::move(curve));
  return true;
}

bool Parser::ParseKeyValue(const Json& value, const AnimatedChannel& channel, const std::string& where,
                           Keyframe& key) {
  // A single component is kept in x, whichever axis it is for; Apply reads it from there.
  if (channel.component >= 0) return Read(value, where, "value", key.value.x);
  switch (channel.property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Rotation:
    case AnimatedProperty::Scale: {
      glm::vec3 v{0.0f};
      if (!Read(value, where, "value", v)) return false;
      key.value = glm::vec4(v, 0.0f);
      return true;
    }
    case AnimatedProperty::Color:
      return Read(value, where, "value", key.value);
    case AnimatedProperty::Sprite: {
      // A null value is accepted and leaves the key without a sprite.
      if (value.is_null()) return true;
      std::string path;
      if (!Read(value, where, "value", path)) return false;
      key.sprite = runtime_.Service<SpriteAssets>().Get(path);
      return true;
    }
    case AnimatedProperty::Active: {
      bool on = false;
      if (!Read(value, where, "value", on)) return false;
      // Stored as a number in the same member as the other values; Apply switches the object on
      // above 0.5.
      key.value.x = on ? 1.0f : 0.0f;
      return true;
    }
  }
  return false;
}

// Finds or adds the channel in the list shared by all clips of the controller. It is taken by
// value so that a new one can be moved in. The returned index stays right as the list grows, while
// a reference into the list may not.
int Parser::ChannelIndex(AnimatedChannel channel) {
  for (std::size_t i = 0; i < out_.channels.size(); ++i) {
    const AnimatedChannel& c = out_.channels[i];
    if (c.path == channel.path && c.property == channel.property && c.component == channel.component)
      return static_cast<int>(i);
  }
  out_.channels.push_back(std::move(channel));
  return static_cast<int>(out_.channels.size() - 1);
}

bool Parser::ParseState(const Json& entry, const std::string& where, AnimatorState& state) {
  if (!CheckObject(entry, {"name", "clip", "blend", "speed", "loop"}, where)) return false;
  if (!entry.contains("name")) return Fail(where, "no \"name\"");
  if (!Read(entry["name"], where, "name", state.name)) return false;
  const std::string named = "state " + Quote(state.name);
  // "Any" is what a transition writes in "from" to mean every state, so a state of that name could
  // not be told apart.
  if (state.name.empty() || state.name == "Any")
    return Fail(where, "a state may not be called " + Quote(state.name));
  if (!ReadOptional(entry, "speed", named, state.speed) || !ReadOptional(entry, "loop", named, state.loop))
    return false;
  if (state.speed < 0.0f) return Fail(named, "the speed is negative");

  // The two flags are equal when both keys are there or both are missing; either case is refused.
  if (entry.contains("clip") == entry.contains("blend"))
    return Fail(named, "needs either a \"clip\" or a \"blend\"");
  // Serves the state's own clip and each motion of a blend; `at` keeps the error at the right
  // place.
  auto clipNamed = [this](const Json& object, const std::string& at, int& out) {
    std::string clipName;
    if (!object.contains("clip")) return Fail(at, "no \"clip\"");
    if (!Read(object["clip"], at, "clip", clipName)) return false;
    auto it = clipIndex_.find(clipName);
    if (it == clipIndex_.end()) return Fail(at, "no clip called " + Quote(clipName));
    out = it->second;
    return true;
  };
  if (entry.contains("clip")) return clipNamed(entry, named, state.clip);

  const Json& blend = entry["blend"];
  const std::string at = named + ": blend";
  if (!CheckObject(blend, {"parameter", "motions"}, at)) return false;
  if (!blend.contains("parameter") || !blend.contains("motions"))
    return Fail(at, "needs a \"parameter\" and \"motions\"");
  std::string parameter;
  if (!Read(blend["parameter"], at, "parameter", parameter)) return false;
  state.blendParameter = out_.FindParameter(parameter);
  if (state.blendParameter < 0) return Fail(at, "no parameter called " + Quote(parameter));
  // StateClips reads the blend value from the float member, so another type would give a number
  // nobody set.
  if (out_.parameters[state.blendParameter].type != AnimatorParameterType::Float)
    return Fail(at, "the parameter " + Quote(parameter) + " is not a Float");
  if (!CheckArray(blend, "motions", at)) return false;
  if (blend["motions"].empty()) return Fail(at, "no motions");
  for (std::size_t i = 0; i < blend["motions"].size(); ++i) {
    const Json& m = blend["motions"][i];
    const std::string motionAt = at + ": motion " + std::to_string(i);
    if (!CheckObject(m, {"clip", "threshold"}, motionAt)) return false;
    BlendMotion motion;
    if (!clipNamed(m, motionAt, motion.clip)) return false;
    if (!m.contains("threshold")) return Fail(motionAt, "no \"threshold\"");
    if (!Read(m["threshold"], motionAt, "threshold", motion.threshold)) return false;
    // StateClips walks the thresholds upward and divides by the distance between neighbours, so
    // they must increase strictly. One motion alone is fine, as it then plays for every value.
    if (!state.motions.empty() && motion.threshold <= state.motions.back().threshold)
      return Fail(motionAt, "thresholds must increase");
    state.motions.push_back(motion);
  }
  return true;
}

bool Parser::ParseTransition(const Json& entry, const std::string& where) {
  if (!CheckObject(entry,
                   {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"},
                   where))
    return false;
  if (!entry.contains("from") || !entry.contains("to")) return Fail(where, "needs a \"from\" and a \"to\"");
  std::string from, to;
  if (!Read(entry["from"], where, "from", from) || !Read(entry["to"], where, "to", to)) return false;
  const std::string named = "transition " + Quote(from) + " -> " + Quote(to);
  // -1 marks a transition from any state. As a destination "Any" is refused below, because no
  // state can have that name.
  const int fromState = from == "Any" ? -1 : out_.FindState(from);
  if (from != "Any" && fromState < 0) return Fail(named, "no state called " + Quote(from));
  AnimatorTransition transition;
  transition.to = out_.FindState(to);
  if (transition.to < 0) return Fail(named, "no state called " + Quote(to));

  if (!ReadOptional(entry, "hasExitTime", named, transition.hasExitTime) ||
      !ReadOptional(entry, "exitTime", named, transition.exitTime) ||
      !ReadOptional(entry, "duration", named, transition.duration) ||
      !ReadOptional(entry, "canTransitionToSelf", named, transition.canTransitionToSelf))
    return false;
  if (transition.exitTime < 0.0f) return Fail(named, "the exit time is negative");
  if (transition.duration < 0.0f) return Fail(named, "the duration is negative");
  // Only transitions from any state look at this flag. One from a named state back to itself needs
  // no permission, so the key there would have no effect.
  if (transition.canTransitionToSelf && fromState >= 0)
    return Fail(named, "\"canTransitionToSelf\" is for transitions from \"Any\"");

  if (entry.contains("conditions")) {
    if (!CheckArray(entry, "conditions", named)) return false;
    for (std::size_t i = 0; i < entry["conditions"].size(); ++i) {
      AnimatorCondition condition;
      if (!ParseCondition(entry["conditions"][i], named + ": condition " + std::to_string(i), condition))
        return false;
      transition.conditions.push_back(condition);
    }
  }
  // It would be taken on every frame.
  if (transition.conditions.empty() && !transition.hasExitTime)
    return Fail(named, "has neither conditions nor an exit time");

  // Appending keeps file order, which is the order of preference when several transitions of one
  // list are ready in the same step.
  if (fromState < 0)
    out_.anyStateTransitions.push_back(std::move(transition));
  else
    out_.states[fromState].transitions.push_back(std::move(transition));
  return true;
}

// Resolves the parameter, then checks that the mode suits its type, because Holds tests flags only
// with If and IfNot and numbers only by comparison.
bool Parser::ParseCondition(const Json& entry, const std::string& where, AnimatorCondition& condition) {
  if (!CheckObject(entry, {"parameter", "mode", "value"}, where)) return false;
  if (!entry.contains("parameter") || !entry.contains("mode"))
    return Fail(where, "needs a \"parameter\" and a \"mode\"");
  std::string parameter;
  int mode = 0;
  if (!Read(entry["parameter"], where, "parameter", parameter) ||
      !ReadName(entry, "mode", kModes, where, mode))
    return false;
  condition.parameter = out_.FindParameter(parameter);
  if (condition.parameter < 0) return Fail(where, "no parameter called " + Quote(parameter));
  condition.mode = static_cast<ConditionMode>(mode);
  const AnimatorParameterType type = out_.parameters[condition.parameter].type;
  const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  const bool flagMode = condition.mode == ConditionMode::If || condition.mode == ConditionMode::IfNot;
  if (flag != flagMode)
    return Fail(
        where,
        "mode " + entry["mode"].get<std::string>() + " does not fit the parameter " + Quote(parameter) +
            (flag ? " (a Bool or Trigger: If or IfNot)" : " (a number: Greater, Less, Equals, NotEqual)"));
  if (flag) {
    if (entry.contains("value")) return Fail(where, "If and IfNot take no \"value\"");
    return true;
  }
  if (!entry.contains("value")) return Fail(where, "no \"value\"");
  // The value is read as the parameter's own type. Ready compares Int with Int, so for "Greater"
  // and 2 the condition holds from 3 on.
  return type == AnimatorParameterType::Int ? Read(entry["value"], where, "value", condition.value.i)
                                            : Read(entry["value"], where, "value", condition.value.f);
}

}  // namespace

// The result holds either a controller and an empty error, or null and the reason. The controller
// is built here and handed out only when the whole file passed, so a half filled one is dropped
// when this function returns.
ControllerParse ParseAnimatorController(const nlohmann::json& file, const std::string& name,
                                        Runtime& runtime) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = name;
  Parser parser(runtime, *controller);
  if (!parser.Parse(file)) return {nullptr, parser.error()};
  return {std::move(controller), ""};
}

}  // namespace engine
