#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace engine {

class PlatformServices;
class Physics2D;
class SceneManager;
class ComponentRegistry;

// The running engine: owns every scene object, runs the frame, and holds the per-app systems.
// The most recently constructed runtime is the current one, used by the free helpers below,
// and its platform becomes the current platform; both are restored when it is destroyed.
class Runtime {
 public:
  explicit Runtime(PlatformServices& platform, std::string contentDir = PENNY_CONTENT_DIR);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // A new live object, active, at the end of the roots or of `parent`'s children.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // A new inert object outside the loaded scenes (staged scenes, templates).
  GameObject* CreateDetached(std::string name);
  // Makes detached trees live as the last roots. All of them are in place before any component
  // wakes, so an Awake can find objects of a later root of the same scene.
  void AttachRoots(const std::vector<GameObject*>& detachedRoots);
  void AttachRoot(GameObject* detachedRoot) { AttachRoots({detachedRoot}); }

  // Destroys at the end of this frame (a GameObject with its subtree, or one component).
  void Destroy(Object* target);
  // Destroys at once: callbacks run now and searches no longer see it.
  void DestroyImmediate(Object* target);
  // Every live root that does not keep across loads, at once.
  void DestroyLoadedScenes();

  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every object the runtime owns, live or detached (templates, staged scenes), and their
  // components: what a leak across scene loads makes grow.
  std::size_t objectCount() const { return allObjects_.size(); }
  std::size_t componentCount() const;

  // First component of a type in the loaded scenes: roots in load order, depth first,
  // components in attach order; only active objects unless asked otherwise.
  template <class T> T* FindFirstObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : roots_)
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* root : roots_) {
      auto part = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  // Object by path from a root ("Canvas/Panel/Button"), or the first active object of that
  // name when there is no slash.
  GameObject* Find(const std::string& pathOrName) const;

  // One whole frame: pending scene load, input, fixed steps, Start, Update, sequences,
  // after-update steps, LateUpdate, end-of-frame destruction.
  void Frame(float deltaTime);

  // An engine system's work after every Update and sequence step and before LateUpdate: the
  // animators write their poses there, so a page's Update does not fight them and its LateUpdate
  // sees the result. Run every frame in the order added, for the runtime's life.
  void AddAfterUpdateStep(std::function<void()> step) { afterUpdateSteps_.push_back(std::move(step)); }
  // An asset cache's sweep, run at the end of every frame that loaded a scene, once the objects
  // of the scene left are freed: what nothing holds any more may go. The heap's freed memory is
  // handed back to the system a frame later.
  void AddAfterLoadStep(std::function<void()> step) { afterLoadSteps_.push_back(std::move(step)); }
  static void ReturnFreedMemory();

  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  SequenceScheduler& sequences() { return sequences_; }
  Physics2D& physics() { return *physics_; }
  SceneManager& scenes() { return *scenes_; }
  ComponentRegistry& registry() { return *registry_; }
  PlatformServices& platform() { return platform_; }
  const std::string& contentDir() const;

  // A per-runtime system of the engine (asset caches, the audio mixer link), made on first use
  // with `T(Runtime&)` and destroyed with the runtime, after every scene object, latest first.
  template <class T> T& Service() {
    for (auto& [type, service] : services_)
      if (type == std::type_index(typeid(T))) return static_cast<ServiceHolder<T>&>(*service).value;
    auto holder = std::make_unique<ServiceHolder<T>>(*this);
    T& value = holder->value;
    services_.emplace_back(std::type_index(typeid(T)), std::move(holder));
    return value;
  }

  // Lifecycle plumbing used by GameObject and Component.
  void OnComponentAdded(Component* component);
  void OnActiveChanged(GameObject* object, bool wasActiveInHierarchy);
  void OnEnabledChanged(Component* component);
  void Reparent(GameObject* object, GameObject* newParent, bool worldPositionStays);
  void SetSiblingIndex(GameObject* object, int index);

 private:
  enum class Stage { FixedUpdate, Update, LateUpdate };

  struct ServiceBase {
    virtual ~ServiceBase() = default;
  };
  template <class T> struct ServiceHolder : ServiceBase {
    explicit ServiceHolder(Runtime& runtime) : value(runtime) {}
    T value;
  };

  void SetLive(GameObject* object, bool live);
  void Activate(GameObject* object);
  void Deactivate(GameObject* object);
  void WakeComponent(Component* component);
  void RunStarts();
  void RunStage(Stage stage);
  void CollectActive(GameObject* object, std::vector<Component*>& out) const;
  void DestroyTree(GameObject* object);
  void DestroyComponent(Component* component);
  void Unlink(GameObject* object);
  void FlushMarked();
  void FreeGraveyard();

  PlatformServices& platform_;
  Runtime* previous_;
  PlatformServices* previousPlatform_;
  Clock clock_;
  Input input_;
  SequenceScheduler sequences_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::pair<std::type_index, std::unique_ptr<ServiceBase>>> services_;
  std::vector<std::function<void()>> afterUpdateSteps_;
  std::vector<std::function<void()>> afterLoadSteps_;
  bool trimPending_ = false;

  std::vector<GameObject*> roots_;
  std::unordered_set<GameObject*> allObjects_;  // owned, live or detached
  std::vector<Ref<Object>> markedForDestroy_;
  std::vector<GameObject*> deadObjects_;
  std::vector<Component*> deadComponents_;
  float fixedAccumulator_ = 0.0f;
};

// Shorthands on the current runtime for component code.
inline void Destroy(Object* target) { Runtime::Current().Destroy(target); }
inline void DestroyImmediate(Object* target) { Runtime::Current().DestroyImmediate(target); }
template <class T> T* FindFirstObjectOfType(bool includeInactive = false) {
  return Runtime::Current().FindFirstObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
