// pennypen-soak: random fingers on every scene, under the sanitizers in `make soak`.
#include <charconv>
#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/soak/soak_scenes.h"
#include "app/soak/soak_tour.h"

namespace {

constexpr std::string_view kUsage =
    "usage: pennypen-soak [--seed N] [--events N] [--visits N] [--shard K/N] [--scene NAME]...\n"
    "                     [--size WxH] [--hang-seconds S] [--replay-dir DIR] [--list]\n";

// Succeeds only if the whole text is a number of T's type and range; empty text, a leading space
// or a plus sign fails. "12x" may leave 12 in out and still return false, so callers must test the
// result.
template <class T>
bool Number(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  app::SoakOptions options;
  bool list = false;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    // Accepts both --seed=7 and --seed 7. The split is at the first '=', so a value may itself
    // contain one.
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (name != "--list" && name != "--help" && i + 1 < args.size()) {
      // An option that ends the command line without its value keeps an empty one, which every
      // check below refuses, so no separate test is needed.
      value = args[++i];
    }
    bool ok = true;
    if (name == "--list") {
      // Listing waits until the loop ends, so a bad argument after --list is still reported;
      // --help answers at once.
      list = true;
    } else if (name == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (name == "--seed") {
      ok = Number(value, options.seed);
    } else if (name == "--events") {
      ok = Number(value, options.events) && options.events > 0;
    } else if (name == "--visits") {
      ok = Number(value, options.visits) && options.visits > 0;
    } else if (name == "--shard") {
      const auto slash = value.find('/');
      // Shards count from zero: 0/8 to 7/8 are accepted and 8/8 is refused. The slash is tested
      // first because the substr calls depend on it.
      ok = slash != std::string::npos && Number(std::string_view(value).substr(0, slash), options.shard) &&
           Number(std::string_view(value).substr(slash + 1), options.shards) && options.shards > 0 &&
           options.shard >= 0 && options.shard < options.shards;
    } else if (name == "--scene") {
      ok = !value.empty();
      // Repeating the option adds scenes rather than replacing the last one. An empty name is
      // pushed too, but the check after the chain ends the run before it is used.
      options.scenes.push_back(value);
    } else if (name == "--size") {
      const auto x = value.find('x');
      // Both sides must be whole positive numbers, as in 1280x720; the x is looked for first for
      // the same reason as the slash above.
      ok = x != std::string::npos && Number(std::string_view(value).substr(0, x), options.size.x) &&
           Number(std::string_view(value).substr(x + 1), options.size.y) && options.size.x > 0 &&
           options.size.y > 0;
    } else if (name == "--hang-seconds") {
      ok = Number(value, options.hangSeconds) && options.hangSeconds > 0.0;
    } else if (name == "--replay-dir") {
      ok = !value.empty();
      options.replayDir = value;
    } else {
      std::cerr << "pennypen-soak: unknown option '" << name << "'\n" << kUsage;
      return 2;
    }
    if (!ok) {
      std::cerr << "pennypen-soak: bad value '" << value << "' for " << name << '\n' << kUsage;
      return 2;
    }
  }
  if (list) {
    for (const std::string& scene : app::SoakScenes(options.contentDir)) std::cout << scene << '\n';
    return 0;
  }

  // A steady clock, so that setting the system time during a long run cannot distort the duration.
  const auto start = std::chrono::steady_clock::now();
  const app::SoakResult result = app::RunSoak(options, std::cout);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Printed whether or not the run passed, with the seed and shard, so a failing log shows what it
  // was run with.
  std::cout << "soak: seed " << options.seed << " shard " << options.shard << "/" << options.shards << ": "
            << result.events << " events, " << result.frames << " frames, " << result.visits.size()
            << " scenes x " << options.visits << " visits in " << wall << " s; slowest frame "
            << result.slowestFrameNs / 1000000 << " ms (" << result.slowestFrameScene
            << "), most processor time in a frame " << result.mostCpuFrameNs / 1000000 << " ms; exit pressed "
            << result.quitsAsked << " times\n";
  for (const std::string& finding : result.findings) std::cout << "soak: FAILED: " << finding << '\n';
  // Findings give 1, which keeps a failed soak apart from the 2 of a bad command line.
  if (!result.findings.empty()) return 1;
  std::cout << "soak: passed\n";
  return 0;
}
