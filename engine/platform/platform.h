#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {

class SettingsStore;

// What the app needs of the device it runs on. The desktop app and the tests each provide one.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  virtual void Log(const std::string& line) = 0;
  virtual void Quit() = 0;
  virtual bool quitRequested() const = 0;
  virtual void OpenURI(const std::string& uri) = 0;
  // Pixels of the drawable area.
  virtual glm::ivec2 ScreenSize() const = 0;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual int targetFrameRate() const = 0;
  virtual void SetVSyncCount(int count) = 0;
  virtual int vSyncCount() const = 0;
  virtual SettingsStore& settings() = 0;
  // The folder the app keeps its files in (the settings file and what pages keep beside it);
  // empty when nothing is to outlive the process.
  virtual std::string dataDir() const { return {}; }
};

// The platform the app runs on; set by whoever creates it (the app, a test, a runtime).
PlatformServices* CurrentPlatform();
void SetCurrentPlatform(PlatformServices* platform);

// One line to the current platform's log (stderr when there is none).
void Log(const std::string& line);

}  // namespace engine
