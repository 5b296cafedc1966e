#include <iostream>
#include <string>
#include <vector>

#include "app/app_loop.h"
#include "app/command_line.h"
#include "app/process_stats.h"

int main(int argc, char** argv) {
  // First thing: where the kernel's start time cannot be read, this is the start.
  app::MillisecondsSinceProcessStart();
  const app::ParsedCommandLine parsed =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "pennypen: " << parsed.error << '\n';
    return 2;
  }
  const app::Options& options = *parsed.options;
  if (options.help) {
    std::cout << app::kUsage;
    return 0;
  }
  const app::RunResult result = options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
  if (!result.error.empty()) std::cerr << "pennypen: " << result.error << '\n';
  return result.exitCode;
}
