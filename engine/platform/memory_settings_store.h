#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/platform/settings_store.h"

namespace engine {

// Typed values by key, kept in memory only: the store of tests and of headless runs without a
// data folder.
class MemorySettingsStore : public SettingsStore {
 public:
  using Value = std::variant<int, float>;
  using Values = std::map<std::string, Value, std::less<>>;

  MemorySettingsStore() = default;
  explicit MemorySettingsStore(Values values) : values_(std::move(values)) {}

  int GetInt(const std::string& key, int defaultValue) const override;
  float GetFloat(const std::string& key, float defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Set(const std::string& key, Value value) { values_[key] = value; }
  // Nothing lasts beyond the object.
  void Save() override {}

  // Every value with its type, ordered by key.
  const Values& values() const { return values_; }

 private:
  Values values_;
};

}  // namespace engine
