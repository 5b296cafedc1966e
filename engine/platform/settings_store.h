#pragma once

#include <string>

namespace engine {

// Persistent typed values by string key. A read of an absent key (or of a key stored with the
// other type) gives the caller's default.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int GetInt(const std::string& key, int defaultValue) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes pending changes to lasting storage now.
  virtual void Save() = 0;
};

}  // namespace engine
