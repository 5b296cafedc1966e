#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Runtime;
class GameObject;

// The outcome of loading a scene or prefab; on failure, one message naming the file, the
// object path and the field.
struct LoadResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

// Set once an asynchronous load has replaced the scenes (or failed).
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  LoadResult result;
};

// Loads scene files (content/scenes/<sceneName>.json) and prefabs (content/prefabs/<name>.json).
// Every load replaces all loaded scenes; objects that keep across loads survive. A failed load
// logs its error and leaves the current scene as it was.
class SceneManager {
 public:
  SceneManager(Runtime& runtime, std::string contentDir);
  ~SceneManager();

  // At once. Only between frames (the app's loop and tests call it).
  LoadResult LoadNow(const std::string& sceneName);
  // Requested from component code: takes effect at the start of the next frame. Requests made in
  // one frame run in the order made.
  void LoadScene(const std::string& sceneName);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& sceneName);
  // Runs the requested loads; the runtime calls it at the start of each frame.
  void ProcessPending();

  // Name of the scene that was last loaded successfully, "" before the first.
  const std::string& activeSceneName() const { return activeSceneName_; }
  // Scenes loaded successfully so far, a reload of the same one included.
  int loadsDone() const { return loadsDone_; }
  const std::string& contentDir() const { return contentDir_; }

  // The template object of a prefab, loaded once and kept detached; null (with a log line)
  // when the prefab is missing or broken.
  GameObject* LoadPrefab(const std::string& name);
  // The same, with the error as a value.
  LoadResult LoadPrefab(const std::string& name, GameObject*& templateRoot);

 private:
  struct Request {
    std::string sceneName;
    std::shared_ptr<AsyncOperation> operation;  // null for LoadScene
  };

  Runtime& runtime_;
  std::string contentDir_;
  std::string activeSceneName_;
  int loadsDone_ = 0;
  std::vector<Request> pending_;
  std::unordered_map<std::string, Ref<GameObject>> prefabs_;
  std::vector<std::string> prefabsLoading_;  // a prefab that contains itself would never end
};

}  // namespace engine
