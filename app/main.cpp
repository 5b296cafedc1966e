#include <iostream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app_loop.h"
#include "app/command_line.h"
#include "app/process_stats.h"

int main(int argc, char** argv) {
  // First thing: where the kernel's start time cannot be read, this is the start.
  app::MillisecondsSinceProcessStart();
#if defined(__GLIBC__)
  // Pictures are megabytes each and come and go with pages. glibc would raise its mmap threshold
  // after the first such free and then keep later ones in its heaps; held fixed, a freed picture
  // goes back to the system.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
