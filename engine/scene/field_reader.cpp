/*
 * Holds the error and reference state shared by one file's field reads, and parses the written
 * forms of a reference. BeginField sets the place that later Fail and Defer calls are charged to,
 * so it must come before a value is read. References are only queued at that point;
 * ResolveDeferred later runs the queue through the caller's resolver and then through the assign
 * function stored with each reference.
 */
#include "engine/scene/field_reader.h"

#include <nlohmann/json.hpp>

#include "engine/scene/component_registry.h"

namespace engine {

void FieldReader::BeginField(std::string where, const void* owner, const std::string& field) {
  where_ = std::move(where);
  owner_ = owner;
  field_ = field;
  elements_.clear();
  // Without this, a replaced reference would still be resolved, and a base value naming a missing
  // object would fail the load although an override had already changed it.
  std::erase_if(pending_, [&](const Pending& p) { return p.owner == owner && p.field == field; });
}

std::string FieldReader::Location() const {
  std::string location = where_ + ": field \"" + field_ + "\"";
  for (std::size_t index : elements_) location += ": element " + std::to_string(index);
  return location;
}

bool FieldReader::Fail(const std::string& problem) {
  if (error_.empty()) error_ = Location() + ": " + problem;
  return false;
}

void FieldReader::Defer(ReferenceSpec spec, Assign assign) {
  // The location is stored as text because BeginField will have moved on to other fields by the
  // time the reference is resolved.
  pending_.push_back({owner_, field_, Location(), std::move(spec), std::move(assign)});
}

bool FieldReader::ResolveDeferred(const Resolver& resolve) {
  for (const Pending& p : pending_) {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string problem = resolve(p.spec, object, component);
    if (problem.empty()) problem = p.assign(object, component);
    if (!problem.empty()) {
      if (error_.empty()) error_ = p.location + ": reference \"" + p.spec.text + "\": " + problem;
      return false;
    }
  }
  pending_.clear();
  return true;
}

std::string FieldReader::TypeName(std::type_index type) const { return registry_.DisplayName(type); }

namespace {

constexpr const char* kReferenceForms =
    "expected a reference: \"path\", \"#id\", \"path:Type\", {\"object\": ..., \"type\": ...}, "
    "{\"prefab\": ...} or null";

}  // namespace

bool ParseReference(const nlohmann::json& value, ReferenceSpec& spec, FieldReader& reader) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    spec.text = text;
    const std::size_t colon = text.rfind(':');
    // "Canvas/Panel:Camera#2" splits into object "Canvas/Panel" and component "Camera#2"; with no
    // colon, substr(0, npos) takes the whole text.
    spec.object = text.substr(0, colon);
    if (colon != std::string::npos) spec.component = text.substr(colon + 1);
    if (spec.object.empty() || (colon != std::string::npos && spec.component.empty()))
      return reader.Fail(kReferenceForms);
    return true;
  }
  if (!value.is_object()) return reader.Fail(kReferenceForms);
  for (const auto& [key, part] : value.items()) {
    std::string* target = key == "object"   ? &spec.object
                          : key == "prefab" ? &spec.prefab
                          : key == "type"   ? &spec.component
                                            : nullptr;
    if (!target) return reader.Fail(kReferenceForms + std::string("; unknown key \"") + key + "\"");
    if (!part.is_string() || part.get_ref<const std::string&>().empty())
      return reader.Fail("reference key \"" + key + "\": expected a non-empty string");
    *target = part.get<std::string>();
  }
  // Equal emptiness means that both were given or neither was.
  if (spec.object.empty() == spec.prefab.empty())
    return reader.Fail("a reference names either an \"object\" or a \"prefab\"");
  spec.text = value.dump();
  return true;
}

}  // namespace engine
