#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/settings_store.h"

namespace engine {

// The platform of tests and offscreen runs: it records what the app asks of the device and
// launches nothing. Creating one does not make it current; its creator calls
// SetCurrentPlatform (the runtime does). One that is current when destroyed stops being current.
class HeadlessPlatform : public PlatformServices {
 public:
  // Settings in memory only.
  HeadlessPlatform();
  // Settings in the given store (e.g. a FileSettingsStore for a data folder); none means memory.
  explicit HeadlessPlatform(std::unique_ptr<SettingsStore> settings);
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // Recorded, and echoed to stderr unless quiet.
  void Log(const std::string& line) override;
  void Quit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }
  void OpenURI(const std::string& uri) override { openedURIs_.push_back(uri); }
  glm::ivec2 ScreenSize() const override { return screenSize_; }
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  int targetFrameRate() const override { return targetFrameRate_; }
  void SetVSyncCount(int count) override { vSyncCount_ = count; }
  int vSyncCount() const override { return vSyncCount_; }
  SettingsStore& settings() override { return *settings_; }
  std::string dataDir() const override { return dataDir_; }

  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }
  const std::vector<std::string>& logLines() const { return logLines_; }
  void ClearLog() { logLines_.clear(); }
  const std::vector<std::string>& openedURIs() const { return openedURIs_; }

 private:
  std::unique_ptr<SettingsStore> settings_;
  std::vector<std::string> logLines_;
  std::vector<std::string> openedURIs_;
  std::string dataDir_;
  glm::ivec2 screenSize_{1280, 720};
  // -1: no cap asked for yet.
  int targetFrameRate_ = -1;
  int vSyncCount_ = 0;
  bool quitRequested_ = false;
  bool quiet_ = false;
};

}  // namespace engine
