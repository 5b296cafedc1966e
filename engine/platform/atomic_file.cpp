#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::function<void(const std::string&)>& FileWrittenHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Names of the temporary files this process has open for writing, so that a clean-up on another
// thread does not take one from under its write. The pid and the count in a name make it unique
// within the process, whatever the folder is called.
std::mutex& OpenTempsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& OpenTemps() {
  static std::set<std::string> temps;
  return temps;
}

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

void Forget(const std::string& temp) {
  const std::lock_guard lock(OpenTempsMutex());
  OpenTemps().erase(NameOf(temp));
}

// A fresh temporary file beside `path`, open for writing: its descriptor, or -1 with `error`.
int CreateTemp(const std::string& path, std::string& temp, std::string& error) {
  static std::atomic<unsigned long> next{0};
  const std::string prefix = path + ".tmp-" + std::to_string(::getpid()) + "-";
  // A name is taken only by a file a process of the same pid left behind, in an earlier run.
  for (int attempt = 0; attempt < 64; ++attempt) {
    temp = prefix + std::to_string(next++);
    {
      const std::lock_guard lock(OpenTempsMutex());
      OpenTemps().insert(NameOf(temp));
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    const int failure = errno;
    Forget(temp);
    if (failure != EEXIST && failure != EINTR) {
      error = "cannot create " + temp + ": " + ErrnoText(failure);
      return -1;
    }
  }
  error = "cannot create a temporary file beside " + path + ": every name tried is taken";
  return -1;
}

std::string WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoText(errno);
    }
    if (n == 0) return "the disk took no more bytes";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::string SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoText(errno);
  std::string error;
  // EINVAL: a file system that has nothing to sync for a folder.
  if (::fsync(fd) != 0 && errno != EINVAL) error = ErrnoText(errno);
  ::close(fd);
  return error;
}

// The pid in a temporary file name's "-PID-N" part; 0 for the older plain ".tmp".
std::optional<long> PidOf(std::string_view rest) {
  if (rest.empty()) return 0;
  if (rest.front() != '-') return std::nullopt;
  rest.remove_prefix(1);
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  long pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (ec != std::errc() || end != rest.data() + dash || pid < 1 || pid > INT_MAX) return std::nullopt;
  for (const char c : rest.substr(dash + 1))
    if (c < '0' || c > '9') return std::nullopt;
  return pid;
}

bool Running(long pid) {
  if (pid == 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool IsTempFileFor(const std::string& name, const std::string& fileName) {
  const std::string stem = fileName + ".tmp";
  return name.size() >= stem.size() && name.compare(0, stem.size(), stem) == 0 &&
         PidOf(std::string_view(name).substr(stem.size())).has_value();
}

std::string RemoveStaleTempFiles(const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string fileName = target.filename().string();
  const std::string stem = fileName + ".tmp";
  std::string removed, failed;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTempFileFor(name, fileName)) continue;
    const long pid = *PidOf(std::string_view(name).substr(stem.size()));
    const std::string temp = (folder / name).string();
    const std::lock_guard lock(OpenTempsMutex());
    if (pid == ::getpid() ? OpenTemps().contains(name) : Running(pid)) continue;
    if (::unlink(temp.c_str()) == 0)
      removed += (removed.empty() ? "" : ", ") + name;
    else if (errno != ENOENT)
      failed += (failed.empty() ? "" : "; ") + name + ": " + ErrnoText(errno);
  }
  std::string note;
  if (!removed.empty()) note = "removed " + removed + ", left by a save that was cut short";
  if (!failed.empty()) note += (note.empty() ? "" : "; ") + std::string("cannot remove ") + failed;
  return note;
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return "cannot create the folder " + folder.string() + ": " + ec.message();
  }
  std::string temp, error;
  const int fd = CreateTemp(path, temp, error);
  if (fd < 0) return error;
  error = WriteAll(fd, text);
  if (error.empty() && ::fsync(fd) != 0) error = ErrnoText(errno);
  // Linux closes the descriptor even when close() is interrupted.
  if (::close(fd) != 0 && errno != EINTR && error.empty()) error = ErrnoText(errno);
  if (!error.empty())
    error = "cannot write " + temp + ": " + error;
  else if (::rename(temp.c_str(), path.c_str()) != 0)
    error = "cannot replace " + path + ": " + ErrnoText(errno);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    Forget(temp);
    return error;
  }
  Forget(temp);
  // Until the folder is synced a power cut may undo the rename.
  const std::string synced = SyncFolder(folder);
  if (FileWrittenHook()) FileWrittenHook()(path);
  if (!synced.empty()) return "replaced " + path + " but cannot sync its folder: " + synced;
  return {};
}

void SetFileWrittenHook(std::function<void(const std::string& path)> hook) {
  FileWrittenHook() = std::move(hook);
}

}  // namespace engine
