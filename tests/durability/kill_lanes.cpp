#include "tests/durability/kill_lanes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "engine/platform/atomic_file.h"

namespace penny::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFailuresKept = 8;  // per lane: the first few say what went wrong

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return "[" + text + "]";
}

pid_t Reap(pid_t child, int& status) {
  pid_t done;
  while ((done = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  return done;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Lane {
  const KilledSave& target;
  std::string folder;
  int index;
  std::uint32_t seed;
};

// One lane's kills, in the lane's own process; its results as text lines on `out`.
void RunLane(const Lane& lane, int kills, int out) {
  KillResults results;
  auto fail = [&](int kill, double delay, const std::string& what) {
    if (results.failures.size() >= kFailuresKept) return;
    std::ostringstream line;
    line << "lane " << lane.index << ", kill " << kill << " (seed " << lane.seed << ", after "
         << delay / 1000.0 << " ms): " << what;
    results.failures.push_back(line.str());
  };
  std::mt19937 random(lane.seed);
  std::uniform_real_distribution<double> delays(lane.target.killFrom, lane.target.killTo);
  fs::create_directories(lane.folder);
  lane.target.prepare(lane.folder);
  int state = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const double delay = delays(random);
    const pid_t child = ::fork();
    if (child < 0) {
      fail(kill, delay, "cannot fork");
      break;
    }
    if (child == 0) {
      lane.target.saveByTurns(lane.folder, 1 - state);
      ::_exit(3);
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay));
    ::kill(child, SIGKILL);
    int status = 0;
    Reap(child, status);
    ++results.kills;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      fail(kill, delay, "the saving child ended by itself, status " + std::to_string(status));

    const std::vector<std::string> left = NamesIn(lane.folder);
    bool temp = false;
    for (const std::string& name : left) {
      if (engine::IsTempFileFor(name, lane.target.fileName))
        temp = true;
      else if (name != lane.target.fileName)
        fail(kill, delay, "a file no save should make: " + name);
    }
    std::string problem;
    const int read = lane.target.read(lane.folder, problem);
    if (read < 0) {
      fail(kill, delay,
           "the file holds neither state whole: " + problem + "; the folder held " + Joined(left));
      fs::remove_all(lane.folder);  // go on from a known state
      fs::create_directories(lane.folder);
      lane.target.prepare(lane.folder);
      state = 0;
      continue;
    }
    if (const auto after = NamesIn(lane.folder); after != std::vector<std::string>{lane.target.fileName})
      fail(kill, delay, "after a start the folder holds " + Joined(after));
    results.midWrite += temp;
    (read == state ? results.kept : results.changed) += 1;
    state = read;
  }
  std::ostringstream text;
  text << results.kills << ' ' << results.kept << ' ' << results.changed << ' ' << results.midWrite << '\n';
  for (const std::string& failure : results.failures) text << failure << '\n';
  const std::string bytes = text.str();
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

}  // namespace

double SpreadOfSaves(const std::function<void(const std::string& folder, int state)>& save,
                     const std::string& folder, double saves) {
  std::vector<double> times, forks;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    save(folder, 1 - i % 2);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  for (int i = 0; i < 3; ++i) {
    int ends[2];
    if (::pipe(ends) != 0) break;
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      const char ready = 'r';
      [[maybe_unused]] const auto n = ::write(ends[1], &ready, 1);
      ::_exit(0);
    }
    if (child > 0) {
      char ready = 0;
      [[maybe_unused]] const auto n = ::read(ends[0], &ready, 1);
      forks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      int status = 0;
      Reap(child, status);
    }
    ::close(ends[0]);
    ::close(ends[1]);
  }
  return (forks.empty() ? 0.0 : Median(forks)) + saves * Median(times);
}

KillResults KillWhileSaving(const KilledSave& target, const std::string& folder, int kills, int lanes,
                            std::uint32_t seed) {
  KillResults total;

  struct Running {
    pid_t pid;
    int in;
    int index;
  };
  std::vector<Running> running;
  for (int i = 0; i < lanes; ++i) {
    const int share = kills / lanes + (i < kills % lanes ? 1 : 0);
    int ends[2];
    if (::pipe(ends) != 0) {
      total.failures.push_back("cannot make a pipe for lane " + std::to_string(i));
      break;
    }
    const Lane lane{target, folder + "/lane" + std::to_string(i), i, seed + static_cast<std::uint32_t>(i)};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ends[0]);
      RunLane(lane, share, ends[1]);
      ::_exit(0);
    }
    ::close(ends[1]);
    if (pid < 0) {
      ::close(ends[0]);
      total.failures.push_back("cannot fork lane " + std::to_string(i));
      break;
    }
    running.push_back({pid, ends[0], i});
  }
  for (const Running& lane : running) {
    std::string text;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(lane.in, buffer, sizeof buffer);
      if (n > 0)
        text.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        break;
    }
    ::close(lane.in);
    int status = 0;
    Reap(lane.pid, status);
    std::istringstream lines(text);
    KillResults one;
    if (!(lines >> one.kills >> one.kept >> one.changed >> one.midWrite) || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      total.failures.push_back("lane " + std::to_string(lane.index) + " (seed " +
                               std::to_string(seed + static_cast<std::uint32_t>(lane.index)) +
                               ") did not finish, status " + std::to_string(status));
      continue;
    }
    total.kills += one.kills;
    total.kept += one.kept;
    total.changed += one.changed;
    total.midWrite += one.midWrite;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
      if (!line.empty()) total.failures.push_back(line);
  }
  return total;
}

}  // namespace penny::testing
