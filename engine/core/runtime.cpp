/*
 * Drives a tree of game objects through its lifecycle, with Frame as the fixed order of loading,
 * physics, component callbacks, sequences and cleanup. Callbacks may change the tree while it is
 * being walked, so the activation and stage walks use copied lists and check flags again before
 * each call. Destruction has two phases: the teardown callbacks and unlinking come first, and
 * FreeGraveyard deletes the memory later, so pointers left in those copies stay readable until
 * then. Trees under roots_ take part in frames and searches; detached ones are merely owned,
 * through allObjects_, until AttachRoots or a move under a live parent.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/physics/physics2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {
Runtime* current = nullptr;
}  // namespace

// Changes flags only, inactive children included. Callers run Activate or Deactivate themselves.
void Runtime::SetLive(GameObject* object, bool live) {
  object->live_ = live;
  for (GameObject* child : object->children_) SetLive(child, live);
}

Runtime::Runtime(PlatformServices& platform, std::string contentDir)
    : platform_(platform),
      previous_(current),
      previousPlatform_(CurrentPlatform()),
      registry_(std::make_unique<ComponentRegistry>()),
      physics_(std::make_unique<Physics2D>(*this)) {
  // The initializer list has already saved the old runtime and platform, so replacing them here
  // loses nothing. The scene manager is built after the switch and can already reach this runtime
  // through Current().
  current = this;
  SetCurrentPlatform(&platform);
  scenes_ = std::make_unique<SceneManager>(*this, std::move(contentDir));
}

Runtime::~Runtime() {
  sequences_.StopEverything();
  // Every callback runs while all memory still exists; only then is anything freed.
  const std::vector<GameObject*> roots = roots_;
  // Walks a copy because DestroyTree removes each root from roots_. A root already destroyed by an
  // earlier root's callback is still allocated and is skipped through destroyed_.
  for (GameObject* root : roots) DestroyTree(root);
  sequences_.StopEverything();
  FreeGraveyard();
  for (GameObject* object : allObjects_) delete object;  // detached: templates, staged scenes
  allObjects_.clear();
  scenes_.reset();
  // Services go after the objects and physics. One that requests another in its constructor is
  // stored behind it, so popping from the back destroys the user before what it uses.
  physics_.reset();
  while (!services_.empty()) services_.pop_back();
  // If a later runtime is still current, it keeps its place.
  if (current == this) current = previous_;
  if (CurrentPlatform() == &platform_) SetCurrentPlatform(previousPlatform_);
}

Runtime& Runtime::Current() { return *current; }
const std::string& Runtime::contentDir() const { return scenes_->contentDir(); }
bool Runtime::HasCurrent() { return current != nullptr; }

GameObject* Runtime::CreateGameObject(std::string name, Transform* parent) {
  auto* object = new GameObject(this, std::move(name));
  allObjects_.insert(object);
  if (parent) {
    object->transform()->SetParent(parent, false);
  } else {
    // Only a root is marked live here; a child's live state depends on its parent, which may
    // itself be detached.
    object->live_ = true;
    roots_.push_back(object);
  }
  return object;
}

// Destroyed objects have already left allObjects_, so components waiting to be freed with them are
// not counted.
std::size_t Runtime::componentCount() const {
  std::size_t count = 0;
  for (const GameObject* object : allObjects_) count += object->components().size();
  return count;
}

GameObject* Runtime::CreateDetached(std::string name) {
  auto* object = new GameObject(this, std::move(name));
  allObjects_.insert(object);
  return object;
}

void Runtime::AttachRoots(const std::vector<GameObject*>& detachedRoots) {
  std::vector<GameObject*> attached;
  for (GameObject* root : detachedRoots) {
    // A root listed twice is attached once: the second time it is already live.
    if (!root || root->live_ || root->parent_ || root->destroyed_) continue;
    roots_.push_back(root);
    SetLive(root, true);
    attached.push_back(root);
  }
  for (GameObject* root : attached)
    if (root->parent_ == nullptr && root->activeInHierarchy()) Activate(root);
}

void Runtime::Reparent(GameObject* object, GameObject* newParent, bool worldPositionStays) {
  if (object->destroyed_ || object->parent_ == newParent) return;
  // The walk starts at newParent itself, so it also refuses making an object its own parent. A
  // cycle would make the recursive walks endless.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == object) {
      Log("cannot move '" + object->Path() + "' under its own descendant '" + newParent->Path() + "'");
      return;
    }
  Transform* t = object->transform();
  // The world pose has to be read before the links change, since afterwards it would be worked out
  // through the new parent.
  const glm::vec3 worldPosition = t->position();
  const glm::quat worldRotation = t->rotation();
  const glm::vec3 worldScale = t->lossyScale();

  const bool wasLive = object->live_;
  const bool wasActive = wasLive && object->activeInHierarchy();
  // Moving to the top level keeps the present state, so a detached object without a parent stays
  // out of roots_.
  const bool willBeLive = newParent ? newParent->live_ : wasLive;
  // Leaving the live scenes: the subtree goes quiet before it is moved.
  if (wasActive && !willBeLive) Deactivate(object);

  // Must come before parent_ is overwritten, because Unlink uses it to find the list to remove
  // from.
  Unlink(object);
  object->parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(object);
  else if (willBeLive)
    roots_.push_back(object);
  // DestroyLoadedScenes looks at this flag on roots alone; a child shares the fate of its root.
  if (newParent && object->keepAcrossLoads_) object->keepAcrossLoads_ = false;

  if (worldPositionStays) {
    t->SetPosition(worldPosition);
    t->SetRotation(worldRotation);
    // Scale is divided per axis: a world scale of 2 under a parent scale of 4 gives a local scale
    // of 0.5. Where the parent's scale is zero, the old local value stays.
    const glm::vec3 parentScale = newParent ? newParent->transform()->lossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i)
      if (parentScale[i] != 0.0f) t->localScale[i] = worldScale[i] / parentScale[i];
  }

  if (willBeLive != wasLive) SetLive(object, willBeLive);
  if (willBeLive) {
    // Only a change of state fires callbacks, so a move between two active parents fires none.
    const bool nowActive = object->activeInHierarchy();
    if (nowActive && !wasActive) Activate(object);
    if (!nowActive && wasActive) Deactivate(object);
  }
}

void Runtime::SetSiblingIndex(GameObject* object, int index) {
  std::vector<GameObject*>* siblings = object->parent_ ? &object->parent_->children_ : &roots_;
  auto it = std::find(siblings->begin(), siblings->end(), object);
  if (it == siblings->end()) return;
  siblings->erase(it);
  // The size no longer counts the object itself: with three siblings, index 9 becomes 2, the last
  // place.
  index = std::clamp(index, 0, static_cast<int>(siblings->size()));
  siblings->insert(siblings->begin() + index, object);
}

// Leaves parent_ untouched. For a detached root nothing matches in roots_ and nothing happens.
void Runtime::Unlink(GameObject* object) {
  std::vector<GameObject*>& siblings = object->parent_ ? object->parent_->children_ : roots_;
  std::erase(siblings, object);
}

void Runtime::WakeComponent(Component* c) {
  if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  // Awake runs even when the component is disabled. The flag is set before the call so that waking
  // again from inside Awake does not repeat it.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Everything is checked again because Awake may have disabled, destroyed or deactivated its own
  // component.
  if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

// Wakes an object's components before its children. A child that a callback moved elsewhere is
// skipped by the parent check.
void Runtime::Activate(GameObject* object) {
  if (object->destroyed_ || !object->activeInHierarchy()) return;
  // Snapshots: a callback may add components or children; those wake on their own.
  const std::vector<Component*> components = object->components_;
  for (Component* c : components) WakeComponent(c);
  const std::vector<GameObject*> children = object->children_;
  for (GameObject* child : children)
    if (child->parent_ == object) Activate(child);
}

void Runtime::Deactivate(GameObject* object) {
  // A child whose own flag is off was already quiet, so its subtree is left alone.
  if (object->destroyed_ || !object->activeSelf_) return;
  const std::vector<Component*> components = object->components_;
  for (Component* c : components) {
    if (c->destroyed_) continue;
    // Leaving the active hierarchy ends the object's sequences, even those of disabled components.
    sequences_.StopAll(c);
    if (c->enableCalled_) {
      // Cleared before the call, so each OnEnable is paired with at most one OnDisable even if the
      // callback toggles the component.
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  const std::vector<GameObject*> children = object->children_;
  for (GameObject* child : children)
    if (child->parent_ == object) Deactivate(child);
}

void Runtime::OnComponentAdded(Component* component) { WakeComponent(component); }

void Runtime::OnActiveChanged(GameObject* object, bool wasActiveInHierarchy) {
  // Switching an object under an inactive parent leaves this value unchanged, so no callbacks run.
  const bool now = object->activeInHierarchy();
  if (now && !wasActiveInHierarchy) Activate(object);
  if (!now && wasActiveInHierarchy) {
    // Deactivate skips objects whose own flag is off; this one just turned it off.
    object->activeSelf_ = true;
    Deactivate(object);
    object->activeSelf_ = false;
  }
}

void Runtime::OnEnabledChanged(Component* c) {
  // In an inactive hierarchy only the stored flag matters; Activate applies it when the object
  // becomes active.
  if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  if (c->enabled_) {
    WakeComponent(c);
  } else if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Runtime::CollectActive(GameObject* object, std::vector<Component*>& out) const {
  if (!object->activeSelf_) return;
  // Index 0 is passed over, so the component there gets neither Start nor the per-frame callbacks.
  for (std::size_t i = 1; i < object->components_.size(); ++i) out.push_back(object->components_[i]);
  for (GameObject* child : object->children_) CollectActive(child, out);
}

void Runtime::RunStarts() {
  // The list is complete before the first Start runs. A component added by a Start therefore waits
  // for the next frame, and RunStage skips it until then because started_ is false.
  std::vector<Component*> components;
  for (GameObject* root : roots_) CollectActive(root, components);
  for (Component* c : components)
    if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
}

void Runtime::RunStage(Stage stage) {
  std::vector<Component*> components;
  for (GameObject* root : roots_) CollectActive(root, components);
  for (Component* c : components) {
    // Earlier calls may have destroyed, disabled or deactivated this one.
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    switch (stage) {
      case Stage::FixedUpdate: c->FixedUpdate(); break;
      case Stage::Update: c->Update(); break;
      case Stage::LateUpdate: c->LateUpdate(); break;
    }
  }
}

void Runtime::Destroy(Object* target) {
  // Stored as a Ref, so a target destroyed by other means before the flush reads as null there.
  if (target) markedForDestroy_.emplace_back(target);
}

void Runtime::DestroyImmediate(Object* target) {
  // Reads the target's token, so the pointer must still refer to allocated memory.
  if (!target || !target->IsAlive()) return;
  if (auto* object = dynamic_cast<GameObject*>(target))
    DestroyTree(object);
  else if (auto* component = dynamic_cast<Component*>(target))
    DestroyComponent(component);
}

void Runtime::DestroyComponent(Component* c) {
  if (c->destroyed_) return;
  if (c == c->gameObject_->transform_) {
    Log("a Transform cannot be destroyed on its own ('" + c->gameObject_->Path() + "')");
    return;
  }
  sequences_.StopAll(c);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  // A component that never woke gets no OnDestroy.
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  sequences_.StopAll(c);  // anything OnDestroy started
  c->MarkDead();
  std::erase(c->gameObject_->components_, c);
  // Out of its object's list, the component is kept here because a running stage may still hold
  // the pointer in its copied list.
  deadComponents_.push_back(c);
}

void Runtime::DestroyTree(GameObject* object) {
  if (object->destroyed_) return;
  std::vector<GameObject*> subtree;
  auto collect = [&subtree](auto&& self, GameObject* o) -> void {
    subtree.push_back(o);
    for (GameObject* child : o->children_) self(self, child);
  };
  collect(collect, object);
  // The whole subtree is marked before the first callback, so a callback that destroys or moves
  // one of these objects again has no effect.
  for (GameObject* o : subtree) o->destroyed_ = true;

  for (GameObject* o : subtree) {
    const bool wasActive = o->live_ && o->activeInHierarchy();
    for (Component* c : o->components_) {
      sequences_.StopAll(c);
      if (c->enableCalled_ && wasActive) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Gone for every search from here on; the memory goes at the end of the frame.
  Unlink(object);
  // Tokens die in a second pass, after the callbacks of the whole subtree, so references between
  // its objects still resolve during OnDisable and OnDestroy.
  for (GameObject* o : subtree) {
    for (Component* c : o->components_) {
      c->destroyed_ = true;
      sequences_.StopAll(c);  // anything a teardown callback started
      c->MarkDead();
    }
    o->MarkDead();
    o->live_ = false;
    // Ownership moves from allObjects_ to deadObjects_, so the object is deleted once.
    allObjects_.erase(o);
    deadObjects_.push_back(o);
  }
}

void Runtime::DestroyLoadedScenes() {
  const std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots)
    if (!root->keepAcrossLoads_) DestroyTree(root);
}

GameObject* Runtime::Find(const std::string& pathOrName) const {
  if (pathOrName.find('/') == std::string::npos) {
    for (GameObject* root : roots_) {
      std::vector<GameObject*> stack{root};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_) continue;
        if (o->name == pathOrName) return o;
        // Pushed in reverse so that the first child is popped first, which gives depth-first order
        // with parents ahead of children.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
      }
    }
    return nullptr;
  }
  // A path also finds inactive objects. It takes the first match at each level and does not go
  // back to try a later sibling of the same name.
  const std::vector<GameObject*>* level = &roots_;
  GameObject* found = nullptr;
  std::size_t start = 0;
  while (start <= pathOrName.size()) {
    // For "A/B" the first part ends at 1 and the next starts at 2; the second ends at the string's
    // end, 3, and start becomes 4, ending the loop.
    const std::size_t slash = std::min(pathOrName.find('/', start), pathOrName.size());
    const std::string part = pathOrName.substr(start, slash - start);
    auto it = std::find_if(level->begin(), level->end(), [&part](GameObject* o) { return o->name == part; });
    if (it == level->end()) return nullptr;
    found = *it;
    level = &found->children_;
    start = slash + 1;
  }
  return found;
}

void Runtime::FlushMarked() {
  // Destroy() calls made by OnDestroy handlers are taken in the same pass.
  while (!markedForDestroy_.empty()) {
    // Taken into a local list so that Destroy() calls from callbacks fill a fresh one instead of
    // changing the list being walked.
    std::vector<Ref<Object>> marked = std::move(markedForDestroy_);
    markedForDestroy_.clear();
    for (const Ref<Object>& target : marked)
      if (Object* o = target.get()) DestroyImmediate(o);
  }
}

// Must not run while a callback walk is in progress, since its copied list may hold these
// pointers.
void Runtime::FreeGraveyard() {
  for (Component* c : deadComponents_) delete c;
  deadComponents_.clear();
  for (GameObject* o : deadObjects_) delete o;
  deadObjects_.clear();
}

void Runtime::Frame(float deltaTime) {
  const int loadsBefore = scenes_->loadsDone();
  scenes_->ProcessPending();

  // Capping the frame time keeps a long stall from piling up an unbounded number of fixed steps.
  clock_.unscaledDeltaTime = std::clamp(deltaTime, 0.0f, clock_.maximumDeltaTime);
  const float scaled = clock_.unscaledDeltaTime * clock_.timeScale;
  clock_.unscaledTime += clock_.unscaledDeltaTime;
  clock_.time += scaled;
  ++clock_.frameCount;
  sequences_.BeginFrame(clock_.frameCount);

  input_.BeginFrame();

  // What is left over carries to the next frame: with a step of 0.02 and an empty accumulator, a
  // frame of 0.05 makes two steps and keeps 0.01.
  fixedAccumulator_ += scaled;
  // Allow for rounding so that a 1/50 s frame makes exactly one step.
  while (fixedAccumulator_ >= clock_.fixedDeltaTime - 1e-6f) {
    clock_.deltaTime = clock_.fixedDeltaTime;
    RunStage(Stage::FixedUpdate);
    physics_->Step(clock_.fixedDeltaTime);
    fixedAccumulator_ -= clock_.fixedDeltaTime;
  }
  // The fixed steps saw their own step length in deltaTime; the rest of the frame sees the scaled
  // frame time.
  clock_.deltaTime = scaled;

  // Runs after the fixed steps, so a new component gets no FixedUpdate before its Start.
  RunStarts();
  RunStage(Stage::Update);
  // Gets scaled time: at timeScale 0, waits in seconds stand still while NextFrame waits go on.
  sequences_.ResumeAll(scaled);
  // By index on a copy: a step may add another, which runs from this frame on.
  for (std::size_t i = 0; i < afterUpdateSteps_.size(); ++i) {
    // The function is copied because adding a step may reallocate the vector while this one runs.
    const std::function<void()> step = afterUpdateSteps_[i];
    step();
  }
  RunStage(Stage::LateUpdate);
  FlushMarked();
  FreeGraveyard();
  // The renderers free their copies of what went after the frame is drawn: the heap is handed
  // back a frame later.
  if (trimPending_) {
    trimPending_ = false;
    ReturnFreedMemory();
  }
  // Comparing counts also catches a load completed later in the frame than ProcessPending.
  if (scenes_->loadsDone() != loadsBefore) {
    for (std::size_t i = 0; i < afterLoadSteps_.size(); ++i) {
      const std::function<void()> step = afterLoadSteps_[i];
      step();
    }
    trimPending_ = true;
  }
}

void Runtime::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // glibc keeps freed pages of its heaps mapped; a page's pictures are many megabytes.
  malloc_trim(0);
#endif
}

}  // namespace engine
