#pragma once

#include <string>

#include "engine/platform/memory_settings_store.h"
#include "engine/platform/settings_store.h"

namespace engine {

// The user's data folder: $XDG_DATA_HOME/pennypen, else $HOME/.local/share/pennypen.
std::string DefaultDataDir();
// The settings file within a data folder.
std::string SettingsFileIn(const std::string& dataDir);

// Settings in one JSON file, {"ints": {"ServeAds": 1}, "floats": {"EffectsVolume": 0.7}}.
// The file is read once, by the constructor, and rewritten after every change (WriteFileAtomically),
// so the app may be killed at any moment and the file still holds the last complete state; the
// constructor removes the temporary files a killed save left. A damaged or wrong-shaped file reads as empty,
// with one log line. The folder is created by the first write; a failed write is logged and the values stay
// in memory.
class FileSettingsStore : public SettingsStore {
 public:
  explicit FileSettingsStore(std::string path);

  int GetInt(const std::string& key, int defaultValue) const override;
  float GetFloat(const std::string& key, float defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  // JSON has no NaN or infinity: such a value is logged and not stored, as it would make the
  // whole file unreadable on the next start.
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  // Every change is written at once; this only retries after a failed write.
  void Save() override;

  const std::string& path() const { return path_; }
  const MemorySettingsStore::Values& values() const { return memory_.values(); }

 private:
  void Load();
  void Put(const std::string& key, MemorySettingsStore::Value value);
  void Write();

  std::string path_;
  MemorySettingsStore memory_;
  // The last write failed, so the file is behind memory. Only the first failure of a run of them
  // is logged: a volume slider saves on every move.
  bool unsaved_ = false;
};

}  // namespace engine
