/*
 * Turns a tap on a balloon into a page swap or a scene change. Update polls the collider and picks
 * the path: SwitchPage sets two BallonsPage objects sliding, while HasScene must first find the
 * scene file before Open runs as a sequence over many frames. Open locks the balloons through
 * their shared AllowClick, passes its two values on through GameSettings, plays the swell and the
 * pop, and only then asks for the scene.
 */
#include "shell/menu/ballon_menu.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/common.hpp>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/sorting_group.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"
#include "shell/menu/ballons_page.h"
#include "shell/navigation/aspect_ratio_scene_name.h"
#include "shell/navigation/button_actions.h"
#include "shell/utils.h"

namespace penny {

void BallonMenu::Fields(engine::Schema& schema) {
  // Registers AllowClick and the bobbing methods of the base class, which the list below leaves
  // out.
  Ballon::Fields(schema);
  schema.Field("InflateSound", &BallonMenu::InflateSound)
      .Field("PopSound", &BallonMenu::PopSound)
      .Field("audioSource", &BallonMenu::audioSource)
      .Field("_collider2D", &BallonMenu::_collider2D)
      .Field("SceneName", &BallonMenu::SceneName)
      .Field("PopPage", &BallonMenu::PopPage)
      .Field("Baloon", &BallonMenu::Baloon)
      .Field("sceneLoader", &BallonMenu::sceneLoader)
      .Field("Title", &BallonMenu::Title)
      .Field("floater", &BallonMenu::floater)
      .Field("UseSceneLoader", &BallonMenu::UseSceneLoader)
      .Field("settingVal1", &BallonMenu::settingVal1)
      .Field("settingVal2", &BallonMenu::settingVal2)
      .Field("mousePos", &BallonMenu::mousePos)
      .Field("mouseCollission", &BallonMenu::mouseCollission)
      .Field("isPopped", &BallonMenu::isPopped);
}

void BallonMenu::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!_collider2D) _collider2D = GetComponent<engine::Collider2D>();
  if (!sceneLoader) sceneLoader = engine::FindFirstObjectOfType<SceneLoader>();
  if (!floater) floater = GetComponent<Floater>();
  const std::string where = "BallonMenu on \"" + gameObject()->Path() + "\": ";
  // A missing part is only logged: the code below tests each reference before using it, so the
  // balloon runs on without that effect.
  if (!_collider2D) engine::Log(where + "no Collider2D, so it cannot be tapped");
  if (!PopPage && !Baloon) engine::Log(where + "no Baloon picture to swell and pop");
  if (!audioSource && (InflateSound || PopSound))
    engine::Log(where + "no AudioSource, so its sounds stay silent");
}

void BallonMenu::Update() {
  // InputDown comes first in the test, so it also runs in frames where AllowClick is off.
  if (!Utils::InputDown(_collider2D, touch_) || !AllowClick) return;
  if (PopPage) {
    SwitchPage();
    return;
  }
  if (!HasScene()) return;
  // Locked here, before the sequence starts, so that a further tap cannot start a second Open.
  AllowClick = false;
  StartSequence(Open());
}

void BallonMenu::FixFloating() {
  if (floater) floater->FixFloating();
}

void BallonMenu::RestartFloating() {
  if (floater) floater->RestartFloating();
}

void BallonMenu::SwitchPage() {
  BallonsPage* current = GetComponentInParent<BallonsPage>();
  // On this path SceneName is the name of a page's object, looked up as it stands, without the
  // scene file suffix.
  engine::GameObject* targetObject = gameObject()->runtime()->Find(SceneName);
  BallonsPage* target = targetObject ? targetObject->GetComponent<BallonsPage>() : nullptr;
  // Fading and popping one page at once would send it away for good.
  if (!current || !target || current == target) {
    engine::Log("BallonMenu on \"" + gameObject()->Path() + "\": no other page \"" + SceneName +
                "\" to show" + (current ? "" : " (the balloon is on no page)"));
    return;
  }
  // Each call starts a sequence on its own page, so the old page leaves while the new one arrives.
  current->Fade();
  target->Pop();
}

// Runs before anything is locked or popped, so a balloon without a scene stays as it was. The name
// "Main" needs the file "scenes/Main_a.json" under the content directory.
bool BallonMenu::HasScene() {
  const std::string file = AspectRatioSceneName::GetSceneName(SceneName);
  const std::string path = gameObject()->runtime()->scenes().contentDir() + "/scenes/" + file + ".json";
  // With an error code, a failed file query gives false instead of throwing.
  std::error_code error;
  // The empty name needs its own test, because the suffix would turn it into the file name "_a".
  if (!SceneName.empty() && std::filesystem::is_regular_file(path, error)) return true;
  if (!reportedMissingScene_)
    engine::Log("BallonMenu on \"" + gameObject()->Path() + "\": no scene \"" + file + "\" to open (" + path +
                " is missing)");
  // Keeps repeated taps on the same balloon from filling the log.
  reportedMissingScene_ = true;
  return false;
}

engine::Sequence BallonMenu::Open() {
  // Handed over before the load, because this balloon goes away with its scene and the static
  // fields do not.
  GameSettings::settingVal1 = settingVal1;
  GameSettings::settingVal2 = settingVal2;
  // The others are locked now; they get their taps back only if the scene fails to load.
  std::vector<engine::Ref<BallonMenu>> unlocked;
  // Update has already locked this balloon, so it does not get into the list. Neither do balloons
  // that were locked for another reason, and a failed load leaves those locked.
  for (BallonMenu* other : engine::FindObjectsOfType<BallonMenu>(true)) {
    if (other->AllowClick) unlocked.emplace_back(other);
    other->AllowClick = false;
  }
  isPopped = true;
  if (audioSource) {
    audioSource->SetVolume(GameSettings::EffectsVolume);
    audioSource->loop = false;
    audioSource->clip = InflateSound;
    audioSource->Play();
  }
  // Lifts the swelling balloon over neighbours that share its sorting order.
  if (auto* group = GetComponent<engine::SortingGroup>()) group->sortingOrder += 1;

  // Only the x scale is read and then applied to all three axes. The start sizes are kept so that
  // each frame blends from them and growth does not compound.
  const float balloonScale = Baloon ? Baloon->localScale.x : 1.0f;
  const float titleScale = Title ? Title->localScale.x : 1.0f;
  for (float t = 0.0f; t < kSwellPeriod;) {
    const float dt = engine::Time::deltaTime();
    t += dt;
    // Capped so that a long last frame cannot overshoot: with 0.2 s frames k runs 0.4, 0.8, 1, and
    // the picture ends at exactly 1.2 times its size.
    const float k = std::min(t / kSwellPeriod, 1.0f);
    if (Baloon) {
      Baloon->localScale = glm::vec3(glm::mix(balloonScale, 1.2f * balloonScale, k));
      Baloon->SetPosition(Baloon->position() + glm::vec3(0.0f, 0.25f, 0.0f) * dt +
                          glm::vec3(0.004f, 0.0f, 0.0f) * std::sin(10.0f * t));
    }
    // The wobble multiplies the growth, so at t = 0.5 the title is 1.5 * (1 + 0.2 * sin 2.5),
    // about 1.68 times its start size.
    if (Title)
      Title->localScale =
          glm::vec3(glm::mix(titleScale, 1.5f * titleScale, k) * (1.0f + 0.2f * std::sin(5.0f * t)));
    co_await engine::NextFrame();
  }

  if (Baloon)
    if (auto* animator = Baloon->GetComponent<engine::Animator>()) animator->SetTrigger("Pop");
  if (audioSource) audioSource->PlayOneShot(PopSound);
  co_await engine::Seconds(kPopPause);
  if (Baloon) Utils::ClearChilds(Baloon);
  // With the swell and the pause before it, the load is requested about 0.9 s after the tap.
  co_await engine::Seconds(kGonePause);

  if (sceneLoader && UseSceneLoader) {
    sceneLoader->LoadSceneAsync(SceneName);
    co_await engine::NextFrame();
    co_return;
  }
  ButtonActions::LoadSceneByName(SceneName);
  // The load takes effect at the start of the next frame, so one frame must pass before the code
  // below can tell that it failed.
  co_await engine::NextFrame();
  // Still here: the scene file was there but would not load (the engine said why). Give the
  // other balloons back so the child is not left with a dead menu.
  for (BallonMenu* other : unlocked)
    if (other && other != this) other->AllowClick = true;
}

}  // namespace penny
