#include "engine/platform/headless_platform.h"

#include <iostream>
#include <utility>

#include "engine/platform/memory_settings_store.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(nullptr) {}

HeadlessPlatform::HeadlessPlatform(std::unique_ptr<SettingsStore> settings)
    : settings_(settings ? std::move(settings) : std::make_unique<MemorySettingsStore>()) {}

HeadlessPlatform::~HeadlessPlatform() {
  // A test that forgets to reset the current platform must not leave it dangling.
  if (CurrentPlatform() == this) SetCurrentPlatform(nullptr);
}

void HeadlessPlatform::Log(const std::string& line) {
  logLines_.push_back(line);
  if (!quiet_) std::cerr << line << '\n';
}

}  // namespace engine
