/*
 * Holds the process's one current platform pointer, without owning it, and routes log lines there
 * or to stderr.
 */
#include "engine/platform/platform.h"

#include <iostream>

namespace engine {
namespace {
PlatformServices* current = nullptr;
}  // namespace

PlatformServices* CurrentPlatform() { return current; }

void SetCurrentPlatform(PlatformServices* platform) { current = platform; }

void Log(const std::string& line) {
  if (current != nullptr)
    current->Log(line);
  else
    std::cerr << line << '\n';
}

}  // namespace engine
