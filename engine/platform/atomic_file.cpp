#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

std::string WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoText(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return "cannot create the folder " + folder.string() + ": " + ec.message();
  }
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp + ": " + ErrnoText(errno);
  std::string error = WriteAll(fd, text);
  if (error.empty() && ::fsync(fd) != 0) error = ErrnoText(errno);
  if (::close(fd) != 0 && error.empty()) error = ErrnoText(errno);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return "cannot write " + temp + ": " + error;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace the file: " + ErrnoText(errno);
    ::unlink(temp.c_str());
    return error;
  }
  // Without syncing the folder a power cut may still lose the rename; the old file survives then,
  // so a failure here is not worth reporting.
  const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  if (FileWrittenHook()) FileWrittenHook()(path);
  return {};
}

void SetFileWrittenHook(std::function<void(const std::string& path)> hook) {
  FileWrittenHook() = std::move(hook);
}

}  // namespace engine
