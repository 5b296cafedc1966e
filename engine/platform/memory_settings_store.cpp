/*
 * Answers typed reads from one map of int-or-float values, with no conversion between the two.
 * Both setters go through Set, so storing a key again replaces its value and its type.
 */
#include "engine/platform/memory_settings_store.h"

namespace engine {
namespace {
// T follows the default's type: a key holding int 1, read through GetFloat, gives the default and
// not 1.0.
template <class T>
T Typed(const MemorySettingsStore::Values& values, const std::string& key, T defaultValue) {
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value != nullptr ? *value : defaultValue;
}
}  // namespace

int MemorySettingsStore::GetInt(const std::string& key, int defaultValue) const {
  return Typed(values_, key, defaultValue);
}

float MemorySettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  return Typed(values_, key, defaultValue);
}

void MemorySettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }

void MemorySettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }

bool MemorySettingsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void MemorySettingsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemorySettingsStore::DeleteAll() { values_.clear(); }

}  // namespace engine
