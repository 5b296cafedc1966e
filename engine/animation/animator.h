#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class AnimationSystem;
class Schema;
class SpriteRenderer;

// Plays an AnimatorController (animator_controller.h) on its object and the objects below it.
// It steps once a frame after every Update and sequence step and before LateUpdate, by the
// frame's delta times `speed`, so what a page's Update writes to an animated value is
// overwritten and its LateUpdate sees the pose. Only the values the playing clips animate are
// written. A state is shown at its time 0 on the step it begins, and advances from the next one.
//
// Clip events call the named method on the components of the animator's object (SendMessage)
// after the pose is written, exactly once per pass: also when a frame steps over their time, on
// the last frame of a non-looping state, and once per loop in a looping one. A blend state fires
// the events of its heaviest motion; during a cross-fade only the destination's events fire,
// and no other transition is taken until the fade ends.
//
// Without a controller, or with one that failed to load (logged when it was loaded), the
// animator does nothing and its parameter calls are ignored. Disabling it resets it: enabled
// again, it starts over from the default state with the parameters' defaults.
class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1.0f;  // negative counts as 0

  static void Fields(Schema& schema);

  void OnEnable() override;
  void OnDisable() override;

  // Parameters by name. A name the controller lacks, or one of another type, is logged once per
  // name and ignored; a getter then gives false or 0.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);

  // Starts a state from its beginning, the one playing now included, and ends any cross-fade.
  // An unknown state is logged once per name and ignored.
  void Play(const std::string& stateName);
  bool HasState(const std::string& stateName) const;
  // The state playing (the destination during a cross-fade); "" without a controller.
  const std::string& currentStateName();
  // 0 when the current state begins, 1 at the end of its first pass, 2.5 halfway through the
  // third loop; a non-looping state keeps counting past 1 while it holds its last pose.
  float normalizedTime();
  bool isInTransition();

 private:
  friend class AnimationSystem;

  struct Playing {
    int state = -1;
    float normalized = 0.0f;
    float previous = 0.0f;  // before this step's advance
    bool begun = false;     // its first step, with the events at time 0, is done
    bool loop = false;      // the state loops and has a length to loop over
  };
  struct Binding {
    Ref<GameObject> object;
    Ref<SpriteRenderer> renderer;
    bool reported = false;  // its missing target was logged
  };
  // What the clips playing this step say about one channel.
  struct Mix {
    glm::vec4 sum{0.0f};
    float weight = 0.0f;
    float heaviest = 0.0f;
    const Keyframe* held = nullptr;  // stepped channels: the key of the heaviest clip
  };
  struct WeightedClip {
    const AnimationClip* clip;
    float normalized;
    bool loop;
    float weight;
  };

  void Step(float deltaTime);
  // Takes up `controller` when it changed or after a reset; false when there is none.
  bool Bind();
  AnimatorValue* Parameter(const std::string& name, AnimatorParameterType type);
  void Report(const std::string& line);
  void StateClips(const Playing& playing, float weight, std::vector<WeightedClip>& out) const;
  void Advance(Playing& playing, float deltaTime, std::vector<const AnimationEvent*>* events);
  const AnimatorTransition* NextTransition() const;
  bool Ready(const AnimatorTransition& transition) const;
  void Take(const AnimatorTransition& transition);
  void WritePose();
  void Apply(int channel, const Mix& mix);
  GameObject* Target(int channel);
  std::string Owner() const;

  std::shared_ptr<AnimatorController> bound_;
  bool reset_ = false;
  unsigned generation_ = 0;  // counts binds, so a pose write notices one made under it
  std::vector<AnimatorValue> values_;
  Playing current_;
  Playing previous_;  // the source of a cross-fade, state -1 when none
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  std::vector<Binding> bindings_;  // by channel
  std::vector<Mix> mixes_;         // by channel
  std::vector<WeightedClip> clips_;
  std::unordered_set<std::string> reported_;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
