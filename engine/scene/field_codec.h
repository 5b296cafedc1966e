#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/field_reader.h"

namespace engine {

// How a field type is read from a scene file and copied into a clone. A layer with its own
// field types (sprites, clips) specialises it:
//   static bool Read(const nlohmann::json& value, T& out, FieldReader& reader);
//     false after reader.Fail(...) when the value does not fit the type exactly
//   static void Copy(const T& from, T& to, const CloneMap& map);
template <class T>
struct FieldCodec;

template <class T>
concept HasFieldCodec = requires(const nlohmann::json& value, T& field, const T& from, FieldReader& reader,
                                 const CloneMap& map) {
  { FieldCodec<T>::Read(value, field, reader) } -> std::same_as<bool>;
  FieldCodec<T>::Copy(from, field, map);
};

// Plain values copy as they are.
struct CopyByValue {
  template <class T>
  static void Copy(const T& from, T& to, const CloneMap&) {
    to = from;
  }
};

template <>
struct FieldCodec<bool> : CopyByValue {
  static bool Read(const nlohmann::json& value, bool& out, FieldReader& reader);
};
// Only whole numbers in range: 1.5, 2.0 and "2" are errors.
template <>
struct FieldCodec<int> : CopyByValue {
  static bool Read(const nlohmann::json& value, int& out, FieldReader& reader);
};
// Any number, whole ones included.
template <>
struct FieldCodec<float> : CopyByValue {
  static bool Read(const nlohmann::json& value, float& out, FieldReader& reader);
};
// One character, written as a string of exactly one (ASCII) character: "a".
template <>
struct FieldCodec<char> : CopyByValue {
  static bool Read(const nlohmann::json& value, char& out, FieldReader& reader);
};
template <>
struct FieldCodec<std::string> : CopyByValue {
  static bool Read(const nlohmann::json& value, std::string& out, FieldReader& reader);
};
template <>
struct FieldCodec<glm::vec2> : CopyByValue {
  static bool Read(const nlohmann::json& value, glm::vec2& out, FieldReader& reader);
};
template <>
struct FieldCodec<glm::vec3> : CopyByValue {
  static bool Read(const nlohmann::json& value, glm::vec3& out, FieldReader& reader);
};
// Four numbers, or a colour written "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> : CopyByValue {
  static bool Read(const nlohmann::json& value, glm::vec4& out, FieldReader& reader);
};
// Euler angles in degrees, [x, y, z], applied as Transform applies them.
template <>
struct FieldCodec<glm::quat> : CopyByValue {
  static bool Read(const nlohmann::json& value, glm::quat& out, FieldReader& reader);
};

// By name, through the enum's EnumNames.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> : CopyByValue {
  static bool Read(const nlohmann::json& value, E& out, FieldReader& reader) {
    static_assert(
        requires { EnumNames<E>::values; }, "specialise EnumNames for this enum next to it");
    if (value.is_string())
      for (const EnumName<E>& entry : EnumNames<E>::values)
        if (value.get_ref<const std::string&>() == entry.name) {
          out = entry.value;
          return true;
        }
    std::string names;
    for (const EnumName<E>& entry : EnumNames<E>::values)
      names += std::string(names.empty() ? "" : ", ") + entry.name;
    return reader.Fail("expected one of " + names);
  }
};

template <class T>
requires HasFieldCodec<T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const nlohmann::json& value, std::vector<T>& out, FieldReader& reader) {
    if (!value.is_array()) return reader.Fail("expected an array");
    out.clear();
    // Elements are read in place: a reference inside one is assigned through its address later.
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      reader.EnterElement(i);
      bool ok;
      if constexpr (std::is_same_v<T, bool>) {
        bool element = false;
        ok = FieldCodec<bool>::Read(value[i], element, reader);
        out[i] = element;
      } else {
        ok = FieldCodec<T>::Read(value[i], out[i], reader);
      }
      reader.LeaveElement();
      if (!ok) return false;
    }
    return true;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
    if constexpr (std::is_same_v<T, bool>) {
      to = from;
    } else {
      to.resize(from.size());
      for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], map);
    }
  }
};

// A reference to an object, its Transform or one of its components (T may be a base class such as
// an interface of several components). Written as a path, "#id", "path:Type", {"object", "type"},
// or {"prefab": "Name"} for a prefab's template; null is an empty reference. Given only an object,
// a component reference takes the first T on it. A clone's references into the cloned subtree are
// moved to their counterparts; those to outside stay.
template <class T>
requires std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static bool Read(const nlohmann::json& value, Ref<T>& out, FieldReader& reader) {
    out = nullptr;
    if (value.is_null()) return true;
    ReferenceSpec spec;
    if (!ParseReference(value, spec, reader)) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
      if (!spec.component.empty()) return reader.Fail("an object reference names no component");
    }
    const std::string typeName = reader.TypeName(typeid(T));
    reader.Defer(std::move(spec), [&out, typeName](GameObject* object, Component* component) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) {
        (void)component;
        out = object;
      } else {
        T* target = component ? dynamic_cast<T*>(component) : object->GetComponent<T>();
        if (!target)
          return component ? "the component named is not a " + typeName
                           : "object \"" + object->Path() + "\" has no " + typeName;
        out = target;
      }
      return "";
    });
    return true;
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
    T* target = from.get();
    if (Object* counterpart = map.Find(target)) target = dynamic_cast<T*>(counterpart);
    to = target;
  }
};

}  // namespace engine
