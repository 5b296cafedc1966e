/*
 * Runs a tree of processes two levels deep: the caller forks the lanes, and each lane forks one
 * saving child at a time, kills it, reaps it and then reads the folder. A lane carries the state
 * it last read from kill to kill, so it can tell a file that was kept from one that changed. Lanes
 * share no memory once forked. Their counts and failures come back as text through a pipe, which
 * the caller drains before it waits for the lane, then adds up.
 */
#include "tests/durability/kill_lanes.h"

#include <fcntl.h>
#include <poll.h>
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

// Sorted because directory order is unspecified and the lists are compared and printed. An error
// ends the walk with the names found so far, so a missing folder gives an empty list.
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

// A signal can interrupt waitpid before the child ends, hence the retry. On another error `status`
// keeps the caller's value.
pid_t Reap(pid_t child, int& status) {
  pid_t done;
  while ((done = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  return done;
}

// `target` stays a reference: fork copies the caller's memory, so it is valid in the lane process
// too.
struct Lane {
  const KilledSave& target;
  std::string folder;
  int index;
  std::uint32_t seed;
};

// One lane's kills, in the lane's own process; its results as text lines on `out`.
// Waits for the child's next finished save: false when it ended first or took over a minute.
bool AwaitSave(int in) {
  pollfd ready{in, POLLIN, 0};
  int n;
  while ((n = ::poll(&ready, 1, 60000)) < 0 && errno == EINTR) {
  }
  char byte = 0;
  // A child that ended closes its write end, which also wakes poll; read then returns 0, not 1.
  return n == 1 && ::read(in, &byte, 1) == 1;
}

void RunLane(const Lane& lane, int kills, int out) {
  KillResults results;
  std::string when;  // of the kill under way
  auto fail = [&](int kill, const std::string& what) {
    // Past the limit failures are dropped, but the kills still count.
    if (results.failures.size() >= kFailuresKept) return;
    std::ostringstream line;
    line << "lane " << lane.index << ", kill " << kill << " (seed " << lane.seed << ", " << when
         << "): " << what;
    results.failures.push_back(line.str());
  };
  std::mt19937 random(lane.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const bool paced = lane.target.killTo <= 0.0;
  double saveMicros = 0.0;  // how long the child's first save takes, from its fork
  fs::create_directories(lane.folder);
  lane.target.prepare(lane.folder);
  int state = 0;
  for (int kill = 0; kill < kills; ++kill) {
    // Paced: mostly right after the fork, now and then after one finished save, then at a point
    // of the next save or a little past it. The first child runs one save through, to see how
    // long a save takes.
    const int savesFirst = !paced ? 0 : saveMicros == 0.0 ? 1 : unit(random) < 0.25 ? 1 : 0;
    // A fixed window from 1000 to 5000 with a draw of 0.5 gives 3000 microseconds. Paced, with a
    // save taking 1000, the delay falls between 0 and 1200, so about one in six comes after the
    // expected end. While `saveMicros` is still 0 the delay is 0.
    const double delay =
        !paced ? lane.target.killFrom + unit(random) * (lane.target.killTo - lane.target.killFrom)
               : unit(random) * 1.2 * saveMicros;
    when = "killed " + std::to_string(delay / 1000.0) + " ms after " +
           (savesFirst ? "its first save" : "the fork");
    int saved[2] = {-1, -1};
    if (paced && ::pipe2(saved, O_CLOEXEC) != 0) {
      fail(kill, "cannot make a pipe");
      break;
    }
    const auto forked = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
      fail(kill, "cannot fork");
      break;
    }
    if (child == 0) {
      if (paced) ::close(saved[0]);
      // Starting with the other state makes the first finished save visible as a change. Unpaced,
      // `saved[1]` is still -1, which tells the child not to report.
      lane.target.saveByTurns(lane.folder, 1 - state, saved[1]);
      ::_exit(3);
    }
    // With this copy open, AwaitSave would not see the pipe end when the child dies, and would
    // wait out its minute.
    if (paced) ::close(saved[1]);
    bool awaited = true;
    for (int i = 0; i < savesFirst && awaited; ++i) awaited = AwaitSave(saved[0]);
    if (!awaited) fail(kill, "the child finished no save");
    if (savesFirst == 1 && awaited) {
      const double took = std::chrono::duration<double, std::micro>(Clock::now() - forked).count();
      // A running average that leans on the past: 1000 followed by 2000 gives 1200.
      saveMicros = saveMicros == 0.0 ? took : 0.8 * saveMicros + 0.2 * took;
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay));
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaped before the folder is looked at, so the child can no longer change it.
    Reap(child, status);
    // Closed only after the child is gone: a report into a pipe without a reader would end it
    // before the kill.
    if (paced) ::close(saved[0]);
    ++results.kills;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      fail(kill, "the saving child ended by itself, status " + std::to_string(status));

    // Listed before the reader runs, since a start may remove the temporary file that shows a kill
    // during a write.
    const std::vector<std::string> left = NamesIn(lane.folder);
    bool temp = false;
    for (const std::string& name : left) {
      if (engine::IsTempFileFor(name, lane.target.fileName))
        temp = true;
      else if (name != lane.target.fileName)
        fail(kill, "a file no save should make: " + name);
    }
    std::string problem;
    const int read = lane.target.read(lane.folder, problem);
    if (read < 0) {
      fail(kill, "the file holds neither state whole: " + problem + "; the folder held " + Joined(left));
      fs::remove_all(lane.folder);  // go on from a known state
      fs::create_directories(lane.folder);
      lane.target.prepare(lane.folder);
      state = 0;
      continue;
    }
    if (const auto after = NamesIn(lane.folder); after != std::vector<std::string>{lane.target.fileName})
      fail(kill, "after a start the folder holds " + Joined(after));
    results.midWrite += temp;
    (read == state ? results.kept : results.changed) += 1;
    // The next child begins from what is really on disk, whichever state that is.
    state = read;
  }
  std::ostringstream text;
  text << results.kills << ' ' << results.kept << ' ' << results.changed << ' ' << results.midWrite << '\n';
  for (const std::string& failure : results.failures) text << failure << '\n';
  const std::string bytes = text.str();
  // A pipe may take only part of the text at a time, so go on from `done`.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

}  // namespace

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
    // The remainder goes to the first lanes: 1000 kills in 7 lanes make six shares of 143 and one
    // of 142.
    const int share = kills / lanes + (i < kills % lanes ? 1 : 0);
    int ends[2];
    if (::pipe(ends) != 0) {
      total.failures.push_back("cannot make a pipe for lane " + std::to_string(i));
      break;
    }
    // Failures name the lane's own seed: with seed 20261226, lane 2 reports 20261228.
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
      // Lanes already started are still collected below; the total of kills then falls short of
      // `kills`.
      break;
    }
    running.push_back({pid, ends[0], i});
  }
  for (const Running& lane : running) {
    std::string text;
    char buffer[4096];
    // Read to the end before reaping: a lane with more text than the pipe holds would block in
    // write while this process waited for it.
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
    // Counts are taken only from a lane that sent all four and exited with 0; otherwise one
    // failure stands for the whole lane.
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
    // Takes the line end left after the four counts, so the loop starts at the first failure.
    std::getline(lines, line);
    while (std::getline(lines, line))
      if (!line.empty()) total.failures.push_back(line);
  }
  return total;
}

}  // namespace penny::testing
