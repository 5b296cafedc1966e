// Scene and prefab files from arbitrary bytes. The loader answers each with objects or one error
// naming the file; it never crashes, leaks or leaves an object behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/register_components.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Prefabs a fuzzed file may name: small ones that cover copies with components, children and
// references. Any other name is refused like a missing file.
const char* const kPrefabs[] = {"PageChrome", "Penny",      "SkyBackdrop", "MenuBalloon",
                                "AnswerSlot", "NumberTile", "TracerStar"};

struct World {
  // The shipped content for pictures, clips and the prefab templates.
  engine::HeadlessRunner runner;
  // Scenes and prefabs the loader reads: the shipped scenes (so "extends" finds real bases) and
  // the input as scenes/Fuzz_a.json and prefabs/Fuzz.json.
  fs::path dir = fuzz::ScratchDir();

  World() {
    runner.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner.runtime().registry());
    app::AddPictureSources(runner.runtime());
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    for (const auto& entry : fs::directory_iterator(fs::path(PENNY_CONTENT_DIR) / "scenes"))
      fs::copy_file(entry.path(), dir / "scenes" / entry.path().filename());
    for (const char* name : kPrefabs) {
      engine::GameObject* root = nullptr;
      if (!runner.runtime().scenes().LoadPrefab(name, root)) {
        std::fprintf(stderr, "prefab %s does not load\n", name);
        std::abort();
      }
    }
  }

  engine::LoadResult Prefab(const std::string& name, engine::GameObject*& root) {
    for (const char* known : kPrefabs)
      if (name == known) return runner.runtime().scenes().LoadPrefab(name, root);
    return {false, "prefabs/" + name + ".json: no such file"};
  }
};

World& TheWorld() {
  static World* world = new World();  // never destroyed: the process ends with the fuzzer
  return *world;
}

// A failed load must say which file it read.
void CheckError(const engine::LoadResult& result, const char* file) {
  if (result || result.error.find(file) != std::string::npos) return;
  std::fprintf(stderr, "error does not name %s: %s\n", file, result.error.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = TheWorld();
  engine::Runtime& runtime = world.runner.runtime();
  fuzz::WriteBytes(world.dir / "scenes/Fuzz_a.json", data, size);
  fuzz::WriteBytes(world.dir / "prefabs/Fuzz.json", data, size);

  const auto prefabs = [&world](const std::string& name, engine::GameObject*& root) {
    return world.Prefab(name, root);
  };
  // One loader a build, as the scene manager makes them.
  engine::SceneLoader sceneLoader(runtime, world.dir.string(), prefabs);
  std::vector<engine::GameObject*> roots;
  const engine::LoadResult scene = sceneLoader.BuildScene("Fuzz_a", roots);
  CheckError(scene, "Fuzz_a.json");
  // A loaded tree is copied as a prefab instance would be, references remapped.
  for (engine::GameObject* root : roots) {
    runtime.DestroyImmediate(engine::CloneDetached(root));
    runtime.DestroyImmediate(root);
  }

  engine::GameObject* prefab = nullptr;
  engine::SceneLoader prefabLoader(runtime, world.dir.string(), prefabs);
  const engine::LoadResult built = prefabLoader.BuildPrefab("Fuzz", prefab);
  CheckError(built, "Fuzz.json");
  if (built) {
    runtime.DestroyImmediate(engine::CloneDetached(prefab));
    runtime.DestroyImmediate(prefab);
  }
  if (!runtime.roots().empty()) {
    std::fprintf(stderr, "a detached load left a live root\n");
    std::abort();
  }
  world.runner.platform().ClearLog();
  return 0;
}
