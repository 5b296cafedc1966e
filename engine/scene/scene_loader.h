#pragma once

// Scene files: content/scenes/<Name>.json
//
//   {
//     "extends": "Base_a",            optional: start from that scene's objects
//     "overrides": { "Path/To/Object": PATCH, ... },   applied to the base's objects
//     "objects": [ OBJECT, ... ]      roots, appended after the base's
//   }
//
// OBJECT:
//   {
//     "name": "Canvas",               required unless "prefab" is given
//     "prefab": "Balloon",            optional: a copy of content/prefabs/Balloon.json, with the
//                                     keys below applied on top
//     "id": "menu",                   optional: references may say "#menu"
//     "active": true, "keepAcrossLoads": false (roots only),
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ {"type": "Camera", "enabled": true, "orthographicSize": 6, ...}, ... ],
//     "children": [ OBJECT, ... ],
//     "overrides": { "Child/Grandchild": PATCH, ... }   paths below this object (prefab copies)
//   }
//
// The k-th entry of a type in "components" sets the fields of the object's k-th component of that
// type when it already has one (a prefab copy), and adds a component otherwise.
//
// PATCH: the keys of OBJECT but "prefab" ("children" are added), plus component keys:
// "Camera": {fields}, or "BoxCollider2D#2": {fields} for the second of a type.
//
// Field values: numbers, true/false, strings, arrays for vectors and lists, Euler degrees for
// rotations, [r, g, b, a] or "#RRGGBB"/"#RRGGBBAA" for colours, enum values by name.
// References: "Path/From/Root" or "#id" for an object (a component field takes the first
// component of its type there), "Path:Type" or {"object": "...", "type": "Type"} for a
// component, {"prefab": "Name"} for a prefab's template, null for none. They resolve once the
// whole file is built, so they may point forward. Anything unknown, mistyped or dangling is an
// error: nothing is guessed.
//
// Prefab files, content/prefabs/<Name>.json, hold one OBJECT (its name defaults to the prefab's);
// their paths and ids are their own.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/field_reader.h"
#include "engine/scene/scene_manager.h"

namespace engine {

class ComponentRegistry;
struct ComponentType;
class Component;
class GameObject;
class Runtime;

// Builds one scene (with its bases) or one prefab as detached objects. Nothing is half built: on
// the first error everything staged is destroyed and the error comes back, naming the file, the
// object path and the field.
class SceneLoader {
 public:
  // Templates of the prefabs a file names.
  using PrefabSource = std::function<LoadResult(const std::string& name, GameObject*& templateRoot)>;

  SceneLoader(Runtime& runtime, std::string contentDir, PrefabSource prefabs);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // On success `roots` are the scene's detached roots, in order, and the caller owns them.
  LoadResult BuildScene(const std::string& sceneName, std::vector<GameObject*>& roots);
  LoadResult BuildPrefab(const std::string& prefabName, GameObject*& root);

 private:
  bool ReadFile(const std::string& path, nlohmann::json& out);
  bool BuildSceneFile(const std::string& sceneName, std::vector<std::string>& chain);
  bool ApplyOverrides(GameObject* base, const nlohmann::json& overrides);
  bool BuildObject(const nlohmann::json& entry, GameObject* parent, const std::string& defaultName);
  bool ApplyPatch(GameObject* object, const nlohmann::json& patch, bool isOverride);
  bool ApplyComponents(GameObject* object, const nlohmann::json& list);
  bool ApplyComponentFields(GameObject* object, Component* component, const ComponentType& type,
                            const std::string& label, const nlohmann::json& values, bool skipType);
  // "Type" or "Type#n" on an object; null with the problem set.
  Component* FindComponent(GameObject* object, const std::string& key, std::string& problem) const;
  GameObject* FindPath(GameObject* base, const std::string& path) const;
  std::string Resolve(const ReferenceSpec& spec, GameObject*& object, Component*& component);
  LoadResult Finish(bool ok);

  bool Fail(const std::string& problem);
  std::string Where(const GameObject* object) const;

  Runtime& runtime_;
  const ComponentRegistry& registry_;
  std::string contentDir_;
  PrefabSource prefabs_;
  FieldReader reader_;
  std::string file_;  // the file being read, for messages
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::string error_;
};

}  // namespace engine
