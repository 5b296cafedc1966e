/*
 * Swaps scenes and caches prefab templates. LoadScene and LoadSceneAsync only queue a request;
 * ProcessPending runs the queue in order through LoadNow, which replaces the running scene only
 * after the new one has been built. LoadPrefab is also the prefab source of the loaders created
 * here, so nested prefabs come back into it and share its cache.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_loader.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime, std::string contentDir)
    : runtime_(runtime), contentDir_(std::move(contentDir)) {}

SceneManager::~SceneManager() = default;

LoadResult SceneManager::LoadNow(const std::string& sceneName) {
  std::vector<GameObject*> roots;
  SceneLoader loader(runtime_, contentDir_,
                     [this](const std::string& name, GameObject*& root) { return LoadPrefab(name, root); });
  LoadResult result = loader.BuildScene(sceneName, roots);
  if (!result) {
    Log("scene \"" + sceneName + "\" not loaded, the current scene stays: " + result.error);
    return result;
  }
  // The new roots are complete but still detached here, so the old scenes can go before the new
  // objects wake.
  runtime_.DestroyLoadedScenes();
  runtime_.AttachRoots(roots);
  activeSceneName_ = sceneName;
  ++loadsDone_;
  return result;
}

void SceneManager::LoadScene(const std::string& sceneName) { pending_.push_back({sceneName, nullptr}); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& sceneName) {
  auto operation = std::make_shared<AsyncOperation>();
  pending_.push_back({sceneName, operation});
  return operation;
}

void SceneManager::ProcessPending() {
  // Loads asked for by the new scene's Awake or OnEnable wait for the next frame.
  const std::vector<Request> requests = std::exchange(pending_, {});
  for (const Request& request : requests) {
    const LoadResult result = LoadNow(request.sceneName);
    // A failed load is marked done as well, so the caller has to look at `result`.
    if (request.operation) {
      request.operation->result = result;
      request.operation->progress = 1.0f;
      request.operation->isDone = true;
    }
  }
}

GameObject* SceneManager::LoadPrefab(const std::string& name) {
  GameObject* root = nullptr;
  const LoadResult result = LoadPrefab(name, root);
  if (!result) Log("prefab \"" + name + "\" not loaded: " + result.error);
  return root;
}

LoadResult SceneManager::LoadPrefab(const std::string& name, GameObject*& templateRoot) {
  templateRoot = nullptr;
  const auto cached = prefabs_.find(name);
  // An entry whose get() gives null counts as a miss; the template is built again and the entry
  // overwritten below.
  if (cached != prefabs_.end() && cached->second.get()) {
    templateRoot = cached->second.get();
    return {};
  }
  // When A holds B and B holds A, the inner request for A finds A in the list and fails instead of
  // recursing without end.
  if (std::find(prefabsLoading_.begin(), prefabsLoading_.end(), name) != prefabsLoading_.end())
    return {false, contentDir_ + "/prefabs/" + name + ".json: the prefab contains itself"};
  prefabsLoading_.push_back(name);
  SceneLoader loader(runtime_, contentDir_,
                     [this](const std::string& inner, GameObject*& root) { return LoadPrefab(inner, root); });
  GameObject* root = nullptr;
  LoadResult result = loader.BuildPrefab(name, root);
  prefabsLoading_.pop_back();
  // Failures are not cached, so the next request reads the file again.
  if (result) {
    prefabs_[name] = root;
    templateRoot = root;
  }
  return result;
}

}  // namespace engine
