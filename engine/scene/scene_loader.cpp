/*
 * Turns scene and prefab JSON into detached object trees. BuildScene and BuildPrefab parse a file,
 * create its objects through BuildObject and fill them through ApplyPatch, which recurses for
 * children and overrides. Both end in Finish, which resolves the references that reader_ put aside
 * or destroys the staged roots. Failure travels up as false while error_ holds the message. Until
 * a build succeeds roots_ owns the objects, and ids_ is not cleared afterwards, so each build
 * needs a fresh loader.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"

namespace engine {
namespace {

using nlohmann::json;

// The keys ApplyPatch handles itself. In an override any other key is taken as a component name;
// in an object entry it is an error. A new object key therefore has to be listed here as well as
// read in ApplyPatch.
const char* const kEntryKeys[] = {"name",     "prefab",   "id",    "active",     "keepAcrossLoads",
                                  "position", "rotation", "scale", "components", "children",
                                  "overrides"};

bool IsEntryKey(const std::string& key) {
  return std::find(std::begin(kEntryKeys), std::end(kEntryKeys), key) != std::end(kEntryKeys);
}

// "Type#2" → ("Type", 2); a plain "Type" is the first. Zero on a malformed count.
std::pair<std::string, int> SplitComponentKey(const std::string& key) {
  const std::size_t hash = key.find('#');
  if (hash == std::string::npos) return {key, 1};
  const std::string count = key.substr(hash + 1);
  // Takes an unsigned char because std::isdigit is undefined for negative values, which a plain
  // char may hold.
  const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
  // At most four digits keep std::stoi within range: "Type#0012" gives 12, while "Type#" and
  // "Type#12345" give 0, which FindComponent rejects.
  if (count.empty() || count.size() > 4 || !std::all_of(count.begin(), count.end(), isDigit))
    return {key.substr(0, hash), 0};
  return {key.substr(0, hash), std::stoi(count)};
}

}  // namespace

SceneLoader::SceneLoader(Runtime& runtime, std::string contentDir, PrefabSource prefabs)
    : runtime_(runtime),
      registry_(runtime.registry()),
      contentDir_(std::move(contentDir)),
      prefabs_(std::move(prefabs)),
      reader_(runtime.registry()) {}

// Both builds leave roots_ empty when they return, so this has work only when one was left by an
// exception.
SceneLoader::~SceneLoader() {
  for (GameObject* root : roots_) runtime_.DestroyImmediate(root);
}

// The first message stays, so a caller further up can report again without hiding the cause.
bool SceneLoader::Fail(const std::string& problem) {
  if (error_.empty()) error_ = problem;
  return false;
}

std::string SceneLoader::Where(const GameObject* object) const {
  return file_ + ": object \"" + object->Path() + "\"";
}

bool SceneLoader::ReadFile(const std::string& path, json& out) {
  file_ = path;
  std::ifstream in(path);
  if (!in) return Fail(path + ": no such file");
  // The library reports a malformed file only by exception (a number beyond a double is an
  // out_of_range, not a parse_error); it stops here as an error value.
  try {
    out = json::parse(in);
  } catch (const json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where.
    const std::string what = e.what();
    const std::size_t tag = what.find("] ");
    return Fail(path + ": malformed JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
  }
  if (!out.is_object()) return Fail(path + ": expected a JSON object at the top");
  return true;
}

// Skips the references when building has already failed, since their targets may not exist. A
// reference that fails to resolve counts as a failed build and destroys the staged roots too.
LoadResult SceneLoader::Finish(bool ok) {
  if (ok &&
      !reader_.ResolveDeferred([this](const ReferenceSpec& spec, GameObject*& object, Component*& component) {
        return Resolve(spec, object, component);
      }))
    ok = Fail(reader_.error());
  if (ok) return {};
  for (GameObject* root : roots_) runtime_.DestroyImmediate(root);
  roots_.clear();
  return {false, error_};
}

LoadResult SceneLoader::BuildScene(const std::string& sceneName, std::vector<GameObject*>& roots) {
  std::vector<std::string> chain;
  LoadResult result = Finish(BuildSceneFile(sceneName, chain));
  // Emptying roots_ hands over ownership; otherwise the destructor would destroy the objects just
  // returned.
  if (result) roots = std::exchange(roots_, {});
  return result;
}

LoadResult SceneLoader::BuildPrefab(const std::string& prefabName, GameObject*& root) {
  const std::string path = contentDir_ + "/prefabs/" + prefabName + ".json";
  json entry;
  bool ok = ReadFile(path, entry) && BuildObject(entry, nullptr, prefabName);
  LoadResult result = Finish(ok);
  if (result) {
    // A successful BuildObject without a parent has pushed exactly one root, so front() is valid.
    root = roots_.front();
    roots_.clear();
  }
  return result;
}

// Builds the base scene first, by recursion, then applies this file's overrides and appends its
// own objects. `chain` holds the names from the requested scene down to this one: if A extends B
// and B extends A, the third call finds A and reports "A -> B -> A".
bool SceneLoader::BuildSceneFile(const std::string& sceneName, std::vector<std::string>& chain) {
  const std::string path = contentDir_ + "/scenes/" + sceneName + ".json";
  if (std::find(chain.begin(), chain.end(), sceneName) != chain.end()) {
    std::string cycle;
    for (const std::string& name : chain) cycle += name + " -> ";
    return Fail(path + ": \"extends\" makes a cycle: " + cycle + sceneName);
  }
  chain.push_back(sceneName);
  json scene;
  if (!ReadFile(path, scene)) return false;
  for (const auto& [key, value] : scene.items())
    if (key != "extends" && key != "overrides" && key != "objects")
      return Fail(path + ": unknown key \"" + key + "\"");

  if (scene.contains("extends")) {
    const json& base = scene["extends"];
    if (!base.is_string()) return Fail(path + ": \"extends\": expected a scene name");
    if (!BuildSceneFile(base.get<std::string>(), chain)) {
      // Written directly because Fail would keep the base's message and drop this prefix. Each
      // level adds its own, so the text reads from the requested scene down to the cause.
      error_ = path + ": extends \"" + base.get<std::string>() + "\": " + error_;
      return false;
    }
    // Reading the base changed file_, and the messages below belong to this file.
    file_ = path;
  }
  // Runs before this file's objects are built, so the paths can reach only what the base scenes
  // supplied.
  if (scene.contains("overrides") && !ApplyOverrides(nullptr, scene["overrides"])) return false;
  if (scene.contains("objects")) {
    const json& objects = scene["objects"];
    if (!objects.is_array()) return Fail(path + ": \"objects\": expected an array");
    for (const json& entry : objects)
      if (!BuildObject(entry, nullptr, "")) return false;
  }
  return true;
}

bool SceneLoader::ApplyOverrides(GameObject* base, const json& overrides) {
  const std::string where = base ? Where(base) + ": \"overrides\"" : file_ + ": \"overrides\"";
  if (!overrides.is_object()) return Fail(where + ": expected an object of paths");
  // The library's default object type is a sorted map, so paths are applied in key order, not in
  // file order: "Canvas" comes before "Canvas/Panel". If the patch for "Canvas" renames it, later
  // paths must use the new name.
  for (const auto& [path, patch] : overrides.items()) {
    GameObject* target = FindPath(base, path);
    if (!target) return Fail(where + ": \"" + path + "\" names no object");
    if (!ApplyPatch(target, patch, true)) return false;
  }
  return true;
}

bool SceneLoader::BuildObject(const json& entry, GameObject* parent, const std::string& defaultName) {
  const std::string where = parent ? Where(parent) + ": child" : file_ + ": object";
  if (!entry.is_object()) return Fail(where + ": expected an object");
  GameObject* object = nullptr;
  if (entry.contains("prefab")) {
    const json& prefab = entry["prefab"];
    if (!prefab.is_string()) return Fail(where + ": \"prefab\": expected a prefab name");
    GameObject* original = nullptr;
    // `original` is the template itself and may serve other entries, so only the clone made from
    // it is patched.
    const LoadResult loaded = prefabs_(prefab.get<std::string>(), original);
    if (!loaded) return Fail(where + ": prefab \"" + prefab.get<std::string>() + "\": " + loaded.error);
    object = CloneDetached(original);
  } else {
    const bool named = entry.contains("name");
    // Only the top entry of a prefab file comes with a default name; scene objects and children
    // pass "" and must name themselves.
    if (named ? !entry["name"].is_string() : defaultName.empty())
      return Fail(where + ": \"name\": expected a string");
    object = runtime_.CreateDetached(named ? entry["name"].get<std::string>() : defaultName);
  }
  // In the tree at once, so that a failure below destroys it with its root.
  if (parent)
    object->transform()->SetParent(parent->transform(), false);
  else
    roots_.push_back(object);
  return ApplyPatch(object, entry, false);
}

// Applies one set of keys to an object, either its own entry or an override of an existing object.
// Keys that are absent leave the current value, so a prefab copy or base object keeps what the
// patch does not mention. The order matters: components are added before component keys look them
// up, and children before nested overrides, whose paths may name them.
bool SceneLoader::ApplyPatch(GameObject* object, const json& patch, bool isOverride) {
  if (!patch.is_object()) return Fail(Where(object) + ": expected an object");
  if (patch.contains("name")) {
    if (!patch["name"].is_string()) return Fail(Where(object) + ": \"name\": expected a string");
    object->name = patch["name"].get<std::string>();
  }
  // Taken after the name is set, so that messages show the path with the new name.
  const std::string where = Where(object);
  for (const auto& [key, value] : patch.items()) {
    if (key == "prefab" && isOverride) return Fail(where + ": \"prefab\" cannot be overridden");
    if (!isOverride && !IsEntryKey(key)) return Fail(where + ": unknown key \"" + key + "\"");
  }

  if (patch.contains("id")) {
    const json& id = patch["id"];
    if (!id.is_string() || id.get_ref<const std::string&>().empty())
      return Fail(where + ": \"id\": expected a non-empty string");
    // emplace does not replace an existing entry, so a duplicate is caught here. The map spans a
    // scene and its bases; an override that gives an object a second id leaves the first one
    // working.
    if (!ids_.emplace(id.get<std::string>(), object).second)
      return Fail(where + ": id \"" + id.get<std::string>() + "\" is already taken");
  }
  if (patch.contains("active")) {
    if (!patch["active"].is_boolean()) return Fail(where + ": \"active\": expected true or false");
    object->SetActive(patch["active"].get<bool>());
  }
  if (patch.contains("keepAcrossLoads")) {
    if (!patch["keepAcrossLoads"].is_boolean())
      return Fail(where + ": \"keepAcrossLoads\": expected true or false");
    // This test relies on BuildObject having set the parent before it calls ApplyPatch.
    if (object->parent()) return Fail(where + ": \"keepAcrossLoads\": only a root object keeps across loads");
    object->SetKeepAcrossLoads(patch["keepAcrossLoads"].get<bool>());
  }
  Transform* t = object->transform();
  // The member's type picks the codec. A problem lands in reader_ first and is copied to error_ by
  // Fail.
  const auto readTransform = [&](const char* key, auto& member) {
    if (!patch.contains(key)) return true;
    reader_.BeginField(where, object, key);
    using Member = std::remove_reference_t<decltype(member)>;
    return FieldCodec<Member>::Read(patch[key], member, reader_) || Fail(reader_.error());
  };
  if (!readTransform("position", t->localPosition) || !readTransform("rotation", t->localRotation) ||
      !readTransform("scale", t->localScale))
    return false;

  if (patch.contains("components") && !ApplyComponents(object, patch["components"])) return false;
  if (isOverride)
    for (const auto& [key, values] : patch.items()) {
      if (IsEntryKey(key)) continue;
      std::string problem;
      Component* component = FindComponent(object, key, problem);
      if (!component) return Fail(where + ": " + problem);
      // FindComponent returns only components of a registered type, so the lookup has a result to
      // dereference.
      const ComponentType& type = *registry_.Find(typeid(*component));
      if (!ApplyComponentFields(object, component, type, key, values, false)) return false;
    }
  if (patch.contains("children")) {
    const json& children = patch["children"];
    if (!children.is_array()) return Fail(where + ": \"children\": expected an array");
    // Children are appended, not merged by name. One named like an existing sibling becomes a
    // second object, and paths still lead to the first.
    for (const json& child : children)
      if (!BuildObject(child, object, "")) return false;
  }
  return !patch.contains("overrides") || ApplyOverrides(object, patch["overrides"]);
}

bool SceneLoader::ApplyComponents(GameObject* object, const json& list) {
  const std::string where = Where(object);
  if (!list.is_array()) return Fail(where + ": \"components\": expected an array");
  // What the object already has (a prefab copy's components), by type, to be set rather than added.
  std::map<std::string, std::vector<Component*>> existing;
  for (Component* component : object->components())
    if (const ComponentType* type = registry_.Find(typeid(*component)))
      existing[type->name].push_back(component);
  std::map<std::string, std::size_t> seen;
  for (const json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      return Fail(where + ": \"components\": expected entries {\"type\": \"Name\", ...}");
    const std::string& typeName = entry["type"].get_ref<const std::string&>();
    const ComponentType* type = registry_.Find(typeName);
    if (!type) return Fail(where + ": unknown component \"" + typeName + "\"");
    // Counts the entries of each type separately. With two colliders of one type on a prefab copy
    // and three entries for it, k = 0 and 1 set the existing ones and k = 2 adds a third.
    const std::size_t k = seen[typeName]++;
    const std::vector<Component*>& same = existing[typeName];
    Component* component = k < same.size() ? same[k] : object->AddComponent(type->create());
    if (!ApplyComponentFields(object, component, *type, typeName, entry, true)) return false;
  }
  return true;
}

// Sets only the fields that are named. "enabled" is taken before the schema is searched, and so is
// "type" for list entries; an override passes skipType as false because its key already gives the
// type, so "type" there is looked up as a field.
bool SceneLoader::ApplyComponentFields(GameObject* object, Component* component, const ComponentType& type,
                                       const std::string& label, const json& values, bool skipType) {
  const std::string where = Where(object) + ": component \"" + label + "\"";
  if (!values.is_object()) return Fail(where + ": expected an object of fields");
  for (const auto& [key, value] : values.items()) {
    if (skipType && key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) return Fail(where + ": \"enabled\": expected true or false");
      component->SetEnabled(value.get<bool>());
      continue;
    }
    const FieldInfo* field = type.FindField(key);
    if (!field) return Fail(where + ": unknown field \"" + key + "\"");
    reader_.BeginField(where, component, key);
    if (!field->read(*component, value, reader_)) return Fail(reader_.error());
  }
  return true;
}

Component* SceneLoader::FindComponent(GameObject* object, const std::string& key,
                                      std::string& problem) const {
  const auto [typeName, index] = SplitComponentKey(key);
  const ComponentType* type = registry_.Find(typeName);
  if (!type) {
    problem = "unknown component \"" + typeName + "\"";
    return nullptr;
  }
  if (index < 1) {
    problem = "\"" + key + "\": expected \"Type\" or \"Type#n\"";
    return nullptr;
  }
  int seen = 0;
  // Compares the exact dynamic type, so a derived class does not count. `seen` rises only on a
  // match: for "Camera#2" it is 1 at the first camera and 2 at the second, which is returned.
  for (Component* component : object->components())
    if (std::type_index(typeid(*component)) == type->type && ++seen == index) return component;
  problem = "no component \"" + key + "\"";
  return nullptr;
}

// Walks one level per path part, from the roots when `base` is null, otherwise from its children.
// For "Canvas/Panel" the slash is at 6, then start is 7 and the end of the text, 12, closes
// "Panel"; start becomes 13 and the loop ends. Among siblings of the same name the first wins. A
// trailing slash adds an empty part, which matches only an object with an empty name.
GameObject* SceneLoader::FindPath(GameObject* base, const std::string& path) const {
  const std::vector<GameObject*>* level = base ? &base->children() : &roots_;
  GameObject* found = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    const auto it =
        std::find_if(level->begin(), level->end(), [&part](GameObject* o) { return o->name == part; });
    if (it == level->end()) return nullptr;
    found = *it;
    level = &found->children();
    start = slash + 1;
  }
  return found;
}

// Runs from Finish, so paths are matched against the names left after all overrides, and always
// from the roots. A prefab reference gives the template, not a copy. Without a component name
// `component` stays as passed in, null from ResolveDeferred, and the field's assign function
// decides what to take from the object.
std::string SceneLoader::Resolve(const ReferenceSpec& spec, GameObject*& object, Component*& component) {
  if (!spec.prefab.empty()) {
    const LoadResult loaded = prefabs_(spec.prefab, object);
    if (!loaded) return "prefab \"" + spec.prefab + "\": " + loaded.error;
  } else if (spec.object[0] == '#') {
    const auto it = ids_.find(spec.object.substr(1));
    if (it == ids_.end()) return "no object has this id";
    object = it->second;
  } else {
    object = FindPath(nullptr, spec.object);
    if (!object) return "no such object";
  }
  if (spec.component.empty()) return "";
  std::string problem;
  component = FindComponent(object, spec.component, problem);
  return problem;
}

}  // namespace engine
