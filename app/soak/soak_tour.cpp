#include "app/soak/soak_tour.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <pthread.h>
#include <time.h>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/register_robots.h"
#include "app/register_components.h"
#include "app/soak/monkey.h"
#include "app/soak/soak_scenes.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/scene_manager.h"
#include "shell/game_settings.h"
#include "shell/menu/ballons_page.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define PENNY_SOAK_SANITIZED 1
#endif

namespace app {

bool IsHang(std::int64_t cpuNs, std::int64_t stuckNs, std::int64_t limitNs) {
  return cpuNs > limitNs || stuckNs > kHangWaitFactor * limitNs;
}

std::string GrowthFinding(const SceneVisits& visits) {
  if (visits.afterVisit.size() < 2) return "";
  const LiveCounts& first = visits.afterVisit.front();
  const LiveCounts& last = visits.afterVisit.back();
  const auto grew = [](std::size_t from, std::size_t to) {
    const auto allowance =
        std::max(kGrowthAllowance, static_cast<std::size_t>(static_cast<double>(from) * kGrowthShare));
    return to > from + allowance;
  };
  std::string what;
  const auto add = [&](const char* name, std::size_t from, std::size_t to) {
    if (!grew(from, to)) return;
    if (!what.empty()) what += ", ";
    what += std::string(name) + " " + std::to_string(from) + " -> " + std::to_string(to);
  };
  add("objects", first.objects, last.objects);
  add("components", first.components, last.components);
  add("running sequences", first.sequences, last.sequences);
  if (what.empty()) return "";
  return "growth in " + visits.scene + " from visit 1 to visit " + std::to_string(visits.afterVisit.size()) +
         ": " + what;
}

std::string FormatTouchScript(const std::vector<ScriptedTouch>& events, int firstFrame) {
  std::string text;
  char line[96];
  for (const ScriptedTouch& e : events) {
    const char* phase = e.event.kind == engine::TouchEvent::Kind::Down   ? "down"
                        : e.event.kind == engine::TouchEvent::Kind::Move ? "move"
                                                                         : "up";
    std::snprintf(line, sizeof line, "%d %d %s %.1f %.1f\n", e.frame - firstFrame,
                  static_cast<int>(e.event.fingerId), phase, static_cast<double>(e.event.position.x),
                  static_cast<double>(e.event.position.y));
    text += line;
  }
  return text;
}

namespace {

constexpr float kStep = 1.0f / 30.0f;
constexpr std::size_t kRecentEvents = 50;
// The random fingers alone, then the robot child playing (far enough for celebrations and
// adverts) with a few random fingers on top.
constexpr int kWildFrames = 240;
constexpr int kRobotFrames = 360;
// Within a visit the scene is loaded afresh now and then, with fingers still down.
constexpr int kReloadFrames = 900;
// The child left the scene (home, a balloon, an advert's invitation): back after a while.
constexpr int kAwayFrames = 150;
constexpr int kRobotFingers[] = {2, 3};
constexpr int kWarmUpFrames = 3;

// Keeps the log short (a long soak logs a lot) and the run going when the exit button is hit.
class SoakPlatform : public engine::HeadlessPlatform {
 public:
  static constexpr std::size_t kLines = 12;

  void Log(const std::string& line) override {
    std::lock_guard lock(mutex_);
    recent_[count_++ % kLines] = line;
  }
  void Quit() override { ++quits_; }
  bool quitRequested() const override { return false; }

  int quits() const { return quits_; }
  std::vector<std::string> RecentLog() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (std::size_t i = count_ > kLines ? count_ - kLines : 0; i < count_; ++i)
      lines.push_back(recent_[i % kLines]);
    return lines;
  }

 private:
  std::mutex mutex_;
  std::string recent_[kLines];
  std::size_t count_ = 0;
  int quits_ = 0;
};

// What a failure report needs, kept current by the tour. The watchdog and the crash handlers
// read it while the main thread is inside a frame, so it is written only between frames.
struct Flight {
  std::mutex mutex;
  std::uint32_t seed = 0;
  std::string scene;
  int visit = 0;
  int visits = 0;
  std::uint32_t stretchSeed = 0;
  int stretchStart = 0;  // the frame whose start loaded the scene
  int frame = 0;         // the frame running or about to run
  long long events = 0;
  std::vector<ScriptedTouch> stretch;  // every event since the scene was loaded, from its held fingers on
  std::string replayDir;
  SoakPlatform* platform = nullptr;
  std::atomic<std::int64_t> frameStartedNs{0};     // wall clock; 0 between frames
  std::atomic<std::int64_t> frameStartedCpuNs{0};  // the main thread's own time
  clockid_t mainCpuClock{};
  std::atomic<bool> reported{false};
};

Flight* gFlight = nullptr;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t CpuNs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string HangText(std::int64_t wallNs, std::int64_t cpuNs) {
  return "hang: a frame ran " + std::to_string(wallNs / 1000000) + " ms (" + std::to_string(cpuNs / 1000000) +
         " ms of it on the processor)";
}

// Prints the seed, the scene and the last events, and writes the stretch as a touch script that
// the app replays. Once per process, from whichever thread sees the failure first.
void ReportFailure(const std::string& what) {
  Flight* flight = gFlight;
  if (!flight || flight->reported.exchange(true)) return;
  const std::string file = flight->replayDir + "/soak-" + std::to_string(flight->seed) + "-" + flight->scene +
                           "-frame" + std::to_string(flight->frame) + ".touches";
  const int frames = flight->frame - flight->stretchStart + 1;
  std::string header = "# soak seed " + std::to_string(flight->seed) + ", scene " + flight->scene +
                       " (visit " + std::to_string(flight->visit) + " of " + std::to_string(flight->visits) +
                       "): " + what + "\n# replay: build/pennypen --headless --scene " + flight->scene +
                       " --seed " + std::to_string(flight->stretchSeed) + " --frames " +
                       std::to_string(frames) + " --touch-script " + file + "\n";
  {
    std::ofstream replay(file);
    replay << header << FormatTouchScript(flight->stretch, flight->stretchStart);
  }
  const std::size_t from =
      flight->stretch.size() > kRecentEvents ? flight->stretch.size() - kRecentEvents : 0;
  const std::vector<ScriptedTouch> recent(flight->stretch.begin() + static_cast<std::ptrdiff_t>(from),
                                          flight->stretch.end());
  std::string text = "soak: FAILED: " + what + "\nsoak: seed " + std::to_string(flight->seed) + ", scene " +
                     flight->scene + ", visit " + std::to_string(flight->visit) + " of " +
                     std::to_string(flight->visits) + ", frame " + std::to_string(frames - 1) +
                     " since the scene loaded, " + std::to_string(flight->events) + " events sent in all\n";
  if (flight->platform)
    for (const std::string& line : flight->platform->RecentLog()) text += "soak: log: " + line + "\n";
  text += "soak: the last " + std::to_string(recent.size()) +
          " events (frame finger phase x y, frames since the scene loaded):\n" +
          FormatTouchScript(recent, flight->stretchStart) + "soak: every event since the load is in " + file +
          "\nsoak: replay: build/pennypen --headless --scene " + flight->scene + " --seed " +
          std::to_string(flight->stretchSeed) + " --frames " + std::to_string(frames) + " --touch-script " +
          file + "\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

extern "C" void OnFatalSignal(int signal) {
  ReportFailure(std::string("crash: ") + strsignal(signal));
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallCrashReports() {
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, OnFatalSignal);
#ifdef PENNY_SOAK_SANITIZED
  __sanitizer_set_death_callback(+[] { ReportFailure("a sanitizer report (above)"); });
#endif
}

// A frame that never returns cannot be caught after it: this thread watches the clock.
class Watchdog {
 public:
  Watchdog(Flight& flight, double limitSeconds)
      : flight_(flight),
        limitNs_(static_cast<std::int64_t>(limitSeconds * 1e9)),
        thread_([this] { Watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Watch() {
    std::int64_t frame = 0;      // the frame being watched, by its start
    std::int64_t lastCpu = 0;    // the main thread's time when last seen to move
    std::int64_t lastMoved = 0;  // and when that was
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::int64_t started = flight_.frameStartedNs.load();
      if (started == 0) continue;
      const std::int64_t now = NowNs();
      const std::int64_t cpuNow = CpuNs(flight_.mainCpuClock);
      if (started != frame || cpuNow != lastCpu) {
        frame = started;
        lastCpu = cpuNow;
        lastMoved = now;
      }
      const std::int64_t cpu = cpuNow - flight_.frameStartedCpuNs.load();
      // The frame may have ended since the first read.
      if (!IsHang(cpu, now - lastMoved, limitNs_) || flight_.frameStartedNs.load() != started) continue;
      ReportFailure(HangText(now - started, cpu) + ", and it is still running");
      std::_Exit(3);
    }
  }

  Flight& flight_;
  std::int64_t limitNs_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::uint32_t Mix(std::uint32_t seed, std::uint32_t n) {
  std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^ (n * 0x9E3779B97F4A7C15ull);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<std::uint32_t>(x) | 1u;
}

class Tour {
 public:
  Tour(const SoakOptions& options, SoakResult& result)
      : options_(options),
        result_(result),
        runtime_(platform_, options.contentDir),
        wild_(Mix(options.seed, 1), {1, 4, 5, 6, 7, 8}, 0.8f),
        noise_(Mix(options.seed, 2), {9, 10, 11}, 0.2f) {
    platform_.SetScreenSize(options.size);
    RegisterAllComponents(runtime_.registry());
    AddPictureSources(runtime_);
    flight_.seed = options.seed;
    flight_.visits = options.visits;
    flight_.replayDir = options.replayDir;
    flight_.platform = &platform_;
    pthread_getcpuclockid(pthread_self(), &flight_.mainCpuClock);
  }

  Flight& flight() { return flight_; }

  void Visit(const std::string& scene, int visit, long long events) {
    flight_.scene = scene;
    flight_.visit = visit;
    autoplay_.reset();
    LoadStretch(scene);
    long long sent = 0;
    const long long frameCap = events * 4 + 60;  // fingers that send nothing must not loop for ever
    int sinceLoad = 0;
    int away = 0;
    bool robotPhase = false;
    for (long long f = 0; sent < events && f < frameCap; ++f) {
      std::vector<ScriptedTouch> batch;
      const bool robotNow = f % (kWildFrames + kRobotFrames) >= kWildFrames;
      if (robotNow != robotPhase) {
        if (robotNow) {
          wild_.LiftAll(runtime_, frame_, batch);
        } else {
          noise_.LiftAll(runtime_, frame_, batch);
          LiftRobotFingers(batch);
          autoplay_.reset();
        }
      }
      robotPhase = robotNow;
      if (robotPhase) {
        if (!autoplay_) {
          autoplay_.emplace(AllRobots(), RobotSetup{flight_.stretchSeed});
          robotSeen_ = 0;
        }
        autoplay_->BeforeFrame(runtime_, robotFrame_++);
        const auto& played = autoplay_->touches();
        for (; robotSeen_ < played.size(); ++robotSeen_) batch.push_back({frame_, played[robotSeen_].event});
        noise_.BeforeFrame(runtime_, frame_, batch);
      } else {
        wild_.BeforeFrame(runtime_, frame_, batch);
      }
      sent += static_cast<long long>(batch.size());
      RunFrame(batch);
      ++sinceLoad;
      away = runtime_.scenes().activeSceneName() == scene + "_a" ? 0 : away + 1;
      if (away > kAwayFrames || sinceLoad > kReloadFrames) {
        LoadStretch(scene);
        sinceLoad = 0;
        away = 0;
      }
    }
    // Lift every finger and let the page see it, then count on a fresh load with nothing held.
    std::vector<ScriptedTouch> batch;
    wild_.LiftAll(runtime_, frame_, batch);
    noise_.LiftAll(runtime_, frame_, batch);
    LiftRobotFingers(batch);
    RunFrame(batch);
    RunFrame({});
    runtime_.input().Clear();
    autoplay_.reset();
    fingers_.clear();
    FreshSettings();
    StartClock();
    runtime_.scenes().LoadNow(scene + "_a");
    StopClock(scene);
    counts_ = {runtime_.objectCount(), runtime_.componentCount(), runtime_.sequences().runningCount()};
  }

  // Loads every scene once and runs it a few frames, untouched: the prefab templates they use
  // are cached from then on, so the first visit's count has them as the last one's does.
  void WarmUp(const std::vector<std::string>& scenes) {
    for (const std::string& scene : scenes) {
      flight_.scene = scene;
      FreshSettings();
      LoadStretch(scene);
      for (int i = 0; i < kWarmUpFrames; ++i) RunFrame({});
    }
  }

  const LiveCounts& counts() const { return counts_; }
  int quits() const { return platform_.quits(); }

 private:
  // The scene is loaded at the start of the next frame, with whatever fingers are down staying
  // down: a press during a load. From here the events are kept for a replay.
  void LoadStretch(const std::string& scene) {
    std::vector<ScriptedTouch> lifts;
    LiftRobotFingers(lifts);
    autoplay_.reset();
    robotSeen_ = 0;
    std::lock_guard lock(flight_.mutex);
    flight_.stretchSeed = Mix(options_.seed, ++stretches_);
    engine::Random::InitState(flight_.stretchSeed);
    FreshSettings();
    runtime_.scenes().LoadScene(scene + "_a");
    flight_.stretchStart = frame_;
    flight_.stretch.clear();
    for (const auto& [finger, at] : fingers_)
      flight_.stretch.push_back({frame_, engine::TouchEvent{engine::TouchEvent::Kind::Down, finger, at}});
  }

  // The settings of a fresh start, as `pennypen --headless` has them, with adverts on: a load
  // then builds what it builds for every child (not the menu page the last one left open), and
  // a replay of the touches since starts where the soak did.
  void FreshSettings() {
    platform_.settings().DeleteAll();
    platform_.settings().SetInt("ServeAds", 1);
    penny::GameSettings::ReadSettings();
    penny::GameSettings::WordsPage = penny::GameSettings::MathPage = penny::GameSettings::LastPageName =
        penny::BallonsPage::kMainPageName;
    penny::GameSettings::settingVal1 = 0;
    penny::GameSettings::settingVal2 = 0;
  }

  // The robot's hand is dropped with its robot; a finger it left down is lifted here.
  void LiftRobotFingers(std::vector<ScriptedTouch>& batch) {
    for (int finger : kRobotFingers)
      if (const auto it = fingers_.find(finger); it != fingers_.end()) {
        const engine::TouchEvent lift{engine::TouchEvent::Kind::Up, finger, it->second};
        runtime_.input().Enqueue(lift);
        batch.push_back({frame_, lift});
        fingers_.erase(it);
      }
  }

  void RunFrame(const std::vector<ScriptedTouch>& batch) {
    {
      std::lock_guard lock(flight_.mutex);
      flight_.frame = frame_;
      for (const ScriptedTouch& e : batch) {
        flight_.stretch.push_back(e);
        if (e.event.kind == engine::TouchEvent::Kind::Up)
          fingers_.erase(e.event.fingerId);
        else
          fingers_[e.event.fingerId] = e.event.position;
      }
      flight_.events += static_cast<long long>(batch.size());
    }
    StartClock();
    runtime_.Frame(kStep);
    StopClock(runtime_.scenes().activeSceneName());
    ++frame_;
    ++result_.frames;
    result_.events += static_cast<long long>(batch.size());
  }

  void StartClock() {
    flight_.frameStartedCpuNs = CpuNs(CLOCK_THREAD_CPUTIME_ID);
    flight_.frameStartedNs = NowNs();
  }

  void StopClock(const std::string& scene) {
    const std::int64_t wall = NowNs() - flight_.frameStartedNs.exchange(0);
    const std::int64_t cpu = CpuNs(CLOCK_THREAD_CPUTIME_ID) - flight_.frameStartedCpuNs;
    if (wall > result_.slowestFrameNs) {
      result_.slowestFrameNs = wall;
      result_.slowestFrameScene = scene;
    }
    result_.mostCpuFrameNs = std::max(result_.mostCpuFrameNs, cpu);
    if (IsHang(cpu, 0, static_cast<std::int64_t>(options_.hangSeconds * 1e9))) {
      ReportFailure(HangText(wall, cpu));
      std::_Exit(3);
    }
  }

  const SoakOptions& options_;
  SoakResult& result_;
  Flight flight_;
  SoakPlatform platform_;
  engine::Runtime runtime_;
  Monkey wild_;
  Monkey noise_;
  std::optional<Autoplay> autoplay_;
  std::size_t robotSeen_ = 0;
  int robotFrame_ = 0;
  std::map<int, glm::vec2> fingers_;  // down now, by id, from the events sent
  int frame_ = 0;
  std::uint32_t stretches_ = 0;
  LiveCounts counts_;
};

}  // namespace

SoakResult RunSoak(const SoakOptions& options, std::ostream& out) {
  SoakResult result;
  const std::vector<std::string> all =
      options.scenes.empty() ? SoakScenes(options.contentDir) : options.scenes;
  std::vector<std::string> scenes;
  const int shards = std::max(1, options.shards);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (static_cast<int>(i % static_cast<std::size_t>(shards)) == options.shard) scenes.push_back(all[i]);
  if (scenes.empty()) {
    result.findings.push_back("no scenes to tour in " + options.contentDir + "/scenes (shard " +
                              std::to_string(options.shard) + " of " + std::to_string(shards) + ")");
    return result;
  }
  const int visits = std::max(1, options.visits);
  const long long perVisit = (options.events + static_cast<long long>(scenes.size()) * visits - 1) /
                             (static_cast<long long>(scenes.size()) * visits);

  {
    Tour tour(options, result);
    gFlight = &tour.flight();
    InstallCrashReports();
    Watchdog watchdog(tour.flight(), options.hangSeconds);
    // Every scene, not only the ones toured: a child reaches the others from the menu.
    std::vector<std::string> warm = SoakScenes(options.contentDir);
    for (const std::string& scene : all)
      if (std::find(warm.begin(), warm.end(), scene) == warm.end()) warm.push_back(scene);
    tour.WarmUp(warm);
    for (const std::string& scene : scenes) {
      SceneVisits record{scene, {}};
      for (int visit = 1; visit <= visits; ++visit) {
        tour.Visit(scene, visit, perVisit);
        record.afterVisit.push_back(tour.counts());
      }
      out << "soak: " << scene << ": objects";
      for (const LiveCounts& c : record.afterVisit) out << ' ' << c.objects;
      out << ", components";
      for (const LiveCounts& c : record.afterVisit) out << ' ' << c.components;
      out << ", sequences";
      for (const LiveCounts& c : record.afterVisit) out << ' ' << c.sequences;
      out << '\n' << std::flush;
      if (std::string finding = GrowthFinding(record); !finding.empty()) result.findings.push_back(finding);
      result.visits.push_back(std::move(record));
    }
    result.quitsAsked = tour.quits();
    gFlight = nullptr;
  }
  return result;
}

}  // namespace app
