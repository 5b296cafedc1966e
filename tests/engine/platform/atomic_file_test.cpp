/*
 * Checks the atomic file writer, its temporary file names and the clean-up of stale ones against a
 * real folder. Most tests follow one pattern: make a fresh temp folder, call WriteFileAtomically
 * or RemoveStaleTempFiles, then look at the target's bytes and at the list of names left in the
 * folder. Both calls answer with a string, where an empty one means there is nothing to report.
 * The tests also use processes, threads and a process-wide size limit, so the order of set-up,
 * restore and join matters.
 */
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file, so compare
// with non-empty text when existence matters.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes straight into the target, bypassing the code under test, so a test can plant any content.
// The stream is a temporary and closes at the end of the statement, so the bytes are on view to
// the next line. It creates no folders.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted because directory iteration has no set order. It lists one level only and includes
// subfolders, so a leftover temporary file or folder shows up as an extra name.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A pid no process has now: one of a child that has ended and been reaped.
pid_t EndedPid() {
  const pid_t child = ::fork();
  // The child leaves with _exit so that it runs none of the parent's remaining tests, exit
  // handlers or buffered output.
  if (child == 0) ::_exit(0);
  // Until the parent has waited, the ended child is a zombie and its pid still counts as existing.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(AtomicFileTest, ATempFileNameIsRecognisedOnlyForItsOwnFile) {
  // The shape accepted is the file's own name, then ".tmp-", a pid, "-" and a number. The second
  // row holds the largest signed 32-bit and unsigned 64-bit values; 99999999999 does not fit the
  // first and is refused, and so is pid 0.
  const struct {
    const char* name;
    bool temp;
  } cases[] = {
      {"settings.json.tmp-42-0", true},
      {"settings.json.tmp-2147483647-18446744073709551615", true},
      {"settings.json.tmp", true},  // earlier versions' one name
      {"settings.json", false},
      {"settings.json.tmp-", false},
      {"settings.json.tmp-42", false},
      {"settings.json.tmp-42-", false},
      {"settings.json.tmp--0", false},
      {"settings.json.tmp-0-1", false},
      {"settings.json.tmp-4x-1", false},
      {"settings.json.tmp-42-1x", false},
      {"settings.json.tmp-99999999999-1", false},
      {"settings.json.tmpfile", false},
      {"drawing.png.tmp-42-0", false},
      {"other.settings.json.tmp-42-0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTempFileFor(c.name, "settings.json"), c.temp) << c.name;
}

TEST(AtomicFileTest, AWriteReplacesTheFileAndLeavesNothingBeside) {
  testing::TempFolder folder;
  const std::string path = folder / "deep/er/file.txt";
  // The folders "deep/er" do not exist yet, so this first write has to create them.
  EXPECT_EQ(WriteFileAtomically(path, "first"), "");
  EXPECT_EQ(WriteFileAtomically(path, "second, longer"), "");
  EXPECT_EQ(ReadText(path), "second, longer");
  EXPECT_EQ(NamesIn(folder / "deep/er"), std::vector<std::string>{"file.txt"});
}

TEST(AtomicFileTest, AFailedWriteIsReportedAndLeavesTheOldFileAndNoTemp) {
  testing::TempFolder folder;
  const std::string path = folder / "file.txt";
  ASSERT_EQ(WriteFileAtomically(path, "old"), "");
  const struct {
    const char* name;
    std::string target;
    const char* reported;
  } cases[] = {
      // A folder where the file should be: written, then the rename fails.
      {"rename refused", folder / "taken", "cannot replace"},
      // A file where its folder should be.
      {"folder blocked", folder / "file.txt/inner.txt", "cannot create the folder"},
  };
  // The paths in the table are only strings, so the folder can be made after it. It must exist
  // before the loop, because the name check expects "taken" in both cases.
  fs::create_directories(folder / "taken/inside");
  for (const auto& c : cases) {
    const std::string error = WriteFileAtomically(c.target, "new");
    EXPECT_NE(error.find(c.reported), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(ReadText(path), "old") << c.name;
    // The temporary file for "taken" would lie in this same folder, so one left behind after the
    // refused rename would appear here.
    EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"file.txt", "taken"})) << c.name;
  }
}

TEST(AtomicFileTest, AWriteCutShortByAFullDiskIsReported) {
  testing::TempFolder folder;
  const std::string path = folder / "file.txt";
  ASSERT_EQ(WriteFileAtomically(path, "old"), "");
  // A file size limit stands in for a full disk: the write stops partway with an error.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ kills the process. Ignored, it lets the write call fail with an error that
  // the code can report.
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user can raise
  // the soft one again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 100000 bytes against a limit of 4096, so the write cannot finish. The limit covers all files
  // this process writes, a redirected test log included, which is why it is lifted before anything
  // is checked.
  const std::string error = WriteFileAtomically(path, std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"file.txt"});
}

TEST(AtomicFileTest, WritesFromTwoThreadsAtOnceEachLeaveAWholeFile) {
  // The canvas's worker and the page's own save on leaving may both write the picture.
  testing::TempFolder folder;
  const std::string path = folder / "file.txt";
  // Different letters and different lengths, so a file mixed from both writers, or cut to the
  // wrong size, equals neither string.
  const std::string a(20000, 'a'), b(30000, 'b');
  // One slot for each thread. The slots are separate strings and are read only after the joins, so
  // no lock is needed.
  std::vector<std::string> errors(2);
  auto writer = [&](const std::string& text, std::string& error) {
    // Stops at the first error, which keeps that message from being overwritten by a later
    // success.
    for (int i = 0; i < 40 && error.empty(); ++i) error = WriteFileAtomically(path, text);
  };
  // std::thread copies its arguments, so the error slot has to be passed with std::ref for the
  // message to come back.
  std::thread first(writer, std::cref(a), std::ref(errors[0]));
  std::thread second(writer, std::cref(b), std::ref(errors[1]));
  first.join();
  second.join();
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "");
  const std::string text = ReadText(path);
  // Whichever rename came last wins, so either text is right.
  EXPECT_TRUE(text == a || text == b) << text.size() << " bytes";
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"file.txt"});
}

TEST(AtomicFileTest, ACleanUpLeavesTheWritesUnderWayInThisProcessAlone) {
  // The drawing page opens its folder while the last canvas's worker may still be saving.
  testing::TempFolder folder;
  const std::string path = folder / "drawing.png";
  std::atomic<bool> done{false};
  // Written only by the cleaner thread and read after its join. It stays empty unless a clean-up
  // took a file that a write still had open.
  std::string removed;
  std::thread cleaner([&] {
    while (!done)
      if (const std::string note = RemoveStaleTempFiles(path); !note.empty()) removed = note;
  });
  std::string error;
  for (int i = 0; i < 50 && error.empty(); ++i)
    error = WriteFileAtomically(path, std::string(20000, 'a' + i % 26));
  // Reached after a failed write too, so the cleaner's loop ends and the join returns.
  done = true;
  cleaner.join();
  EXPECT_EQ(error, "");
  EXPECT_EQ(removed, "");
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"drawing.png"});
}

TEST(AtomicFileTest, OnlyTempFilesNoWriteHasOpenAreRemovedAsStale) {
  testing::TempFolder folder;
  const std::string path = folder / "settings.json";
  WriteText(path, "{}");
  const std::string dead = std::to_string(EndedPid());
  const std::string own = std::to_string(::getpid());
  // These must go: the name without a pid, one of an ended process, and one with this process's
  // pid but a number no write here has open. Our own pid alone does not protect a file.
  const std::vector<std::string> stale = {"settings.json.tmp", "settings.json.tmp-" + dead + "-0",
                                          "settings.json.tmp-" + own + "-99999"};
  // pid 1 is running: its file may be a write under way in another copy of the app.
  const std::vector<std::string> kept = {"settings.json", "settings.json.tmp-1-0", "settings.json.bak",
                                         "settings.json.tmp-x", "drawing.png.tmp-" + dead + "-0"};
  for (const auto& name : stale) WriteText(folder / name, "{\"ints\": {");
  // Skips settings.json, which already holds "{}"; writing it again would empty it and fail the
  // content check below.
  for (const auto& name : kept)
    if (name != "settings.json") WriteText(folder / name, "");

  const std::string note = RemoveStaleTempFiles(path);
  for (const auto& name : stale) EXPECT_NE(note.find(name), std::string::npos) << note;
  EXPECT_NE(note.find("cut short"), std::string::npos) << note;
  // The kept names are not listed in order, while NamesIn returns them sorted.
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(folder.path()), expected);
  EXPECT_EQ(ReadText(path), "{}");

  EXPECT_EQ(RemoveStaleTempFiles(path), "") << "nothing left to remove";
  // A folder that does not exist is no problem to report, as on a first run.
  EXPECT_EQ(RemoveStaleTempFiles(folder / "missing/settings.json"), "");
}

}  // namespace
}  // namespace engine
