#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/field_codec.h"

namespace engine {

// A setting that may be off. A scene file writes the value to turn it on, null to turn it off.
template <class T>
struct OptionalField {
  T value{};
  bool set = false;

  void Set(const T& newValue) {
    value = newValue;
    set = true;
  }
  void Reset() { set = false; }
};

template <class T>
requires HasFieldCodec<T>
struct FieldCodec<OptionalField<T>> : CopyByValue {
  static bool Read(const nlohmann::json& json, OptionalField<T>& out, FieldReader& reader) {
    if (json.is_null()) {
      out.set = false;
      return true;
    }
    if (!FieldCodec<T>::Read(json, out.value, reader)) return false;
    out.set = true;
    return true;
  }
};

}  // namespace engine
