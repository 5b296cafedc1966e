#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

struct ComponentType;

struct FieldInfo {
  std::string name;
  // Reads a scene-file value into the field; false after reporting an error to the reader.
  std::function<bool(Component&, const nlohmann::json&, FieldReader&)> read;
  // Copies the field from an original to its clone, remapping references inside the clone.
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

// The list a component type fills in its `static void Fields(Schema&)`: the fields a scene
// file may set and cloning copies, and the methods that may be called by name.
// A derived component calls its base's Fields first; a name declared again replaces the base's.
class Schema {
 public:
  explicit Schema(ComponentType& type) : type_(type) {}

  template <class C, class F>
  Schema& Field(const std::string& name, F C::*member);
  template <class C>
  Schema& Method(const std::string& name, void (C::*method)());

 private:
  void Add(FieldInfo field);
  void Add(MethodInfo method);

  ComponentType& type_;
};

template <class C, class F>
Schema& Schema::Field(const std::string& name, F C::*member) {
  static_assert(std::is_base_of_v<Component, C>);
  static_assert(HasFieldCodec<F>, "no FieldCodec for this field's type (see field_codec.h)");
  FieldInfo field;
  field.name = name;
  field.read = [member](Component& component, const nlohmann::json& value, FieldReader& reader) {
    return FieldCodec<F>::Read(value, static_cast<C&>(component).*member, reader);
  };
  field.copy = [member](const Component& from, Component& to, const CloneMap& map) {
    FieldCodec<F>::Copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, map);
  };
  Add(std::move(field));
  return *this;
}

template <class C>
Schema& Schema::Method(const std::string& name, void (C::*method)()) {
  static_assert(std::is_base_of_v<Component, C>);
  Add(MethodInfo{name, [method](Component& component) { (static_cast<C&>(component).*method)(); }});
  return *this;
}

}  // namespace engine
