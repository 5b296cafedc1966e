#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"
#include "shell/menu/ballon.h"
#include "shell/menu/floater.h"
#include "shell/navigation/scene_loader.h"

namespace engine {
class Schema;
}

namespace penny {

// A tappable menu balloon. With `PopPage` a tap slides the page named `SceneName` into view;
// otherwise the balloon hands `settingVal1` and `settingVal2` to GameSettings, swells, pops and
// opens the scene `SceneName` (behind the cloud curtain with `UseSceneLoader`). Once one balloon
// starts opening a scene, no balloon takes taps any more. A balloon whose scene does not exist
// logs it and ignores the tap, so the menu stays usable.
class BallonMenu : public Ballon {
 public:
  static constexpr float kSwellPeriod = 0.5f;
  static constexpr float kPopPause = 0.1f;   // after the pop sound, before the balloon vanishes
  static constexpr float kGonePause = 0.3f;  // after it vanished, before the scene loads

  std::shared_ptr<engine::AudioClip> InflateSound;
  std::shared_ptr<engine::AudioClip> PopSound;
  engine::Ref<engine::AudioSource> audioSource;  // its own unless the scene names one
  engine::Ref<engine::Collider2D> _collider2D;   // its own unless the scene names one
  std::string SceneName;
  bool PopPage = false;
  engine::Ref<engine::Transform> Baloon;  // the picture that swells and pops
  engine::Ref<SceneLoader> sceneLoader;   // the scene's curtain, found at start
  engine::Ref<engine::Transform> Title;   // optional caption
  engine::Ref<Floater> floater;           // its own unless the scene names one
  bool UseSceneLoader = false;
  int settingVal1 = 0;
  int settingVal2 = 0;
  glm::vec3 mousePos{0.0f};                         // scene data only
  engine::Ref<engine::Collider2D> mouseCollission;  // scene data only
  bool isPopped = false;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

  void FixFloating() override;
  void RestartFloating() override;

 private:
  void SwitchPage();
  bool HasScene();
  engine::Sequence Open();

  engine::Touch touch_;
  bool reportedMissingScene_ = false;
};

}  // namespace penny
