#pragma once

#include <string>

namespace penny {

// Every scene file carries the "_a" suffix; all loads of the app go through here.
class AspectRatioSceneName {
 public:
  AspectRatioSceneName() = delete;

  static std::string GetSceneName(const std::string& name);
};

}  // namespace penny
