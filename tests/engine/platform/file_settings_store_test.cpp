/*
 * Runs the file-backed settings store on real files and checks what lands on disk, what a later
 * store reads back, and what is logged. The fixture makes a quiet headless platform current, so
 * log lines can be counted, and gives each test its own folder. A restart is played by building a
 * second store on the same path. Damaged files go through one parameterised test with a row for
 * each kind of damage. A separate fixture sets environment variables to check where the data
 * folder is put, and restores them afterwards.
 */
#include "engine/platform/file_settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/headless_platform.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes the string by its length, so damaged content with zero bytes arrives whole. The file is
// closed when the statement ends, before a store opens it.
void WriteStoreText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadStoreText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Not sorted, so compare it only with a list of one name, as the tests here do.
std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

class FileSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Quiet stops the echo to stderr; lines are still recorded.
    platform_.SetQuiet(true);
    // The platform must be current before a store is built, because loading a damaged file logs
    // from the constructor.
    SetCurrentPlatform(&platform_);
  }
  void TearDown() override { SetCurrentPlatform(nullptr); }

  // A reference to the platform's live list, so a later call sees lines added since.
  const std::vector<std::string>& log() const { return platform_.logLines(); }

  HeadlessPlatform platform_;
  // Must be declared before path_, which is built from it; members are initialised in the order of
  // declaration.
  testing::TempFolder folder_;
  const std::string path_ = SettingsFileIn(folder_.path());
};

TEST_F(FileSettingsStoreTest, AMissingFileIsEmptyAndQuiet) {
  FileSettingsStore store(path_);
  // No file is the normal state of a first run, so it must not be logged as damage.
  EXPECT_TRUE(store.values().empty());
  EXPECT_TRUE(log().empty());
}

TEST_F(FileSettingsStoreTest, TheFileIsPlainJsonWithTypedSections) {
  FileSettingsStore store(path_);
  store.SetInt("ServeAds", 0);
  store.SetFloat("EffectsVolume", 0.5f);
  // The store is still alive and Save was not called: the setters themselves put the values on
  // disk.
  const auto document = nlohmann::json::parse(ReadStoreText(path_));
  // 0.5 is exact in binary, so the parsed number equals the stored float without rounding.
  EXPECT_EQ(document, nlohmann::json::parse(R"({"ints": {"ServeAds": 0},
                                                "floats": {"EffectsVolume": 0.5}})"));
}

TEST_F(FileSettingsStoreTest, AHandWrittenFileIsRead) {
  // Whole numbers are fine as floats when a person edits the file.
  WriteStoreText(path_, R"({"floats": {"VoiceVolume": 1}, "ints": {"ServeAds": 0}})");
  FileSettingsStore store(path_);
  EXPECT_EQ(store.GetFloat("VoiceVolume", 0.0f), 1.0f);
  EXPECT_EQ(store.GetInt("ServeAds", 1), 0);
  EXPECT_TRUE(log().empty());
}

TEST_F(FileSettingsStoreTest, ASaveLeavesOnlyTheFileBehind) {
  FileSettingsStore store(path_);
  store.SetInt("a", 1);
  store.SetInt("a", 2);
  store.DeleteKey("a");
  // Three changes mean three saves, and a temporary file left by one of them would be a second
  // name here.
  EXPECT_EQ(FileNamesIn(folder_.path()), std::vector<std::string>{"settings.json"});
}

TEST_F(FileSettingsStoreTest, ASaveReplacesTheFileInsteadOfRewritingIt) {
  // A second name for the old file shows whether its bytes were ever touched: a save that wrote
  // into the file in place could be cut short halfway.
  FileSettingsStore store(path_);
  store.SetInt("ServeAds", 0);
  // The bytes with ServeAds at 0. After the second save the link must still show these, since a
  // rename gives the path a new file and leaves the old one to the link. Writing in place would
  // change both names.
  const std::string before = ReadStoreText(path_);
  fs::create_hard_link(path_, folder_ / "old.json");
  store.SetInt("ServeAds", 1);
  EXPECT_EQ(ReadStoreText(folder_ / "old.json"), before);
  EXPECT_EQ(FileSettingsStore(path_).GetInt("ServeAds", 0), 1);
}

TEST_F(FileSettingsStoreTest, AStrayTempFileFromAnInterruptedSaveIsIgnoredAndRemoved) {
  {
    // The inner scope ends this store before the stray file is planted, as if the app had stopped.
    FileSettingsStore store(path_);
    store.SetInt("ServeAds", 0);
    store.SetFloat("EffectsVolume", 0.3f);
  }
  // What a save killed halfway leaves: its temporary file, cut short.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The name carries the pid of a child that has ended and been reaped, so no running process can
  // own the file and the clean-up may take it.
  const std::string stray = "settings.json.tmp-" + std::to_string(child) + "-3";
  WriteStoreText(folder_ / stray, R"({"ints": {"ServeAds": 1}, "flo)");

  FileSettingsStore store(path_);
  // The default is 1 and the stray file also says 1, so only a read of the real file can give 0.
  EXPECT_EQ(store.GetInt("ServeAds", 1), 0);
  EXPECT_EQ(store.GetFloat("EffectsVolume", 0.0f), 0.3f);
  // The constructor did the clean-up and logged it in one line that names the file removed.
  ASSERT_EQ(log().size(), 1u);
  EXPECT_NE(log()[0].find(stray), std::string::npos) << log()[0];
  EXPECT_EQ(FileNamesIn(folder_.path()), std::vector<std::string>{"settings.json"});
  store.SetInt("ServeAds", 1);
  EXPECT_EQ(FileSettingsStore(path_).GetInt("ServeAds", 0), 1);
}

// One damaged file. The text is a std::string because one row holds a zero byte; the name becomes
// part of the test's name, so it may hold only letters, digits and underscores and must be unique.
struct DamagedCase {
  const char* name;
  std::string text;
  const char* problem;  // part of the log line
};
// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public FileSettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, ReadsAsEmptyWithOneLogLineAndRecovers) {
  WriteStoreText(path_, GetParam().text);
  FileSettingsStore store(path_);
  EXPECT_TRUE(store.values().empty());
  // 7 appears in none of the files, so getting it back shows the default was used and nothing was
  // partly loaded.
  EXPECT_EQ(store.GetInt("ServeAds", 7), 7);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_NE(log()[0].find(path_), std::string::npos) << log()[0];
  EXPECT_NE(log()[0].find(GetParam().problem), std::string::npos) << log()[0];

  // The app carries on, and its next save replaces the damaged file with a sound one.
  store.SetInt("ServeAds", 0);
  FileSettingsStore restarted(path_);
  EXPECT_EQ(restarted.GetInt("ServeAds", 1), 0);
  // Still the one line from the first load: neither the save over the damaged file nor the fresh
  // read of it had anything to report.
  EXPECT_EQ(log().size(), 1u);
}

// The numbers sit just past a limit. 1e999 overflows a double, so the JSON parser refuses it,
// while 1e39 fits a double but not a float, whose largest value is about 3.4e38. 4294967296 is
// 2^32, which would turn into 0 if cut to 32 bits, and -2147483649 is one below the smallest int.
// The binary row gives its length, 10, because the text starts with a zero byte that would
// otherwise end it at once.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"CutShort", R"({"ints": {"ServeAds": 0}, "floats": {"Effe)", "not valid JSON"},
        DamagedCase{"Empty", "", "not valid JSON"},
        DamagedCase{"Binary", std::string("\x00\x9f\x01garbage", 10), "not valid JSON"},
        DamagedCase{"NumberTooBigForJson", R"({"floats": {"v": 1e999}})", "not valid JSON"},
        DamagedCase{"NotAnObject", "[1, 2]", "top level is not an object"},
        DamagedCase{"FlatKeys", R"({"ServeAds": 0})", "unknown member \"ServeAds\""},
        DamagedCase{"SectionNotAnObject", R"({"ints": 5})", "\"ints\" is not an object"},
        DamagedCase{"FractionalInt", R"({"ints": {"ServeAds": 1.5}})", "\"ServeAds\" is not a 32-bit"},
        DamagedCase{"IntTooBig", R"({"ints": {"ServeAds": 4294967296}})", "\"ServeAds\" is not a 32-bit"},
        DamagedCase{"IntTooSmall", R"({"ints": {"ServeAds": -2147483649}})", "is not a 32-bit"},
        DamagedCase{"FloatAsText", R"({"floats": {"v": "loud"}})", "\"v\" is not a number"},
        DamagedCase{"FloatBeyondRange", R"({"floats": {"v": 1e39}})", "\"v\" is not a number"},
        DamagedCase{"BothTypes", R"({"ints": {"k": 1}, "floats": {"k": 1.0}})",
                    "\"k\" is both an int and a float"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(FileSettingsStoreTest, AnUnreadableFileIsLoggedOnce) {
  fs::create_directory(path_);  // a folder where the file should be
  FileSettingsStore store(path_);
  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(log().size(), 1u);
  EXPECT_NE(log()[0].find(path_), std::string::npos) << log()[0];
  EXPECT_NE(log()[0].find("cannot be read"), std::string::npos) << log()[0];
}

TEST_F(FileSettingsStoreTest, TheFirstWriteCreatesMissingFolders) {
  const std::string path = SettingsFileIn(folder_ / "a/b");
  // The temporary store is gone when the statement ends, so the next line reads from the file
  // alone.
  FileSettingsStore(path).SetFloat("v", 0.25f);
  EXPECT_EQ(FileSettingsStore(path).GetFloat("v", 0.0f), 0.25f);
  EXPECT_TRUE(log().empty());
}

TEST_F(FileSettingsStoreTest, AFailedWriteKeepsValuesAndIsRetriedBySave) {
  // A file where the data folder should be: no user can write there, root included.
  WriteStoreText(folder_ / "blocked", "");
  const std::string path = SettingsFileIn(folder_ / "blocked/data");
  FileSettingsStore store(path);
  // The write fails, since "blocked" is a file and no folder can be made under it. The value must
  // still be held in memory.
  store.SetInt("ServeAds", 0);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_NE(log()[0].find(path), std::string::npos) << log()[0];
  store.SetFloat("VoiceVolume", 0.9f);
  EXPECT_EQ(log().size(), 1u) << "one line for a run of failures";
  EXPECT_EQ(store.GetInt("ServeAds", 1), 0);
  EXPECT_EQ(store.GetFloat("VoiceVolume", 0.0f), 0.9f);

  fs::remove(folder_ / "blocked");
  // No value changes here, so Save has to remember that earlier writes failed and write everything
  // held, the int and the float.
  store.Save();
  FileSettingsStore restarted(path);
  EXPECT_EQ(restarted.GetInt("ServeAds", 1), 0);
  EXPECT_EQ(restarted.GetFloat("VoiceVolume", 0.0f), 0.9f);
  // The count is unchanged, so neither the successful save nor the reload added a line.
  EXPECT_EQ(log().size(), 1u);
}

TEST_F(FileSettingsStoreTest, NonFiniteFloatsAreRefusedSoTheFileStaysReadable) {
  // JSON has no way to write these three, so storing one would leave a file that the next run
  // could not load.
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  FileSettingsStore store(path_);
  store.SetFloat("EffectsVolume", 0.4f);
  for (float value : values) {
    // Cleared for each value, so that the count below shows one line for each refusal.
    platform_.ClearLog();
    store.SetFloat("EffectsVolume", value);
    EXPECT_EQ(log().size(), 1u) << value;
    EXPECT_EQ(store.GetFloat("EffectsVolume", 0.0f), 0.4f) << value;
  }
  platform_.ClearLog();
  // Reads the file again: the refused values must not have reached the disk either.
  EXPECT_EQ(FileSettingsStore(path_).GetFloat("EffectsVolume", 0.0f), 0.4f);
  EXPECT_TRUE(log().empty());
}

// An unset variable and an empty one are different inputs, hence the optional: nullopt is unset,
// "" is set but empty.
struct DataDirCase {
  std::optional<std::string> xdgDataHome;
  std::string home;
  std::string expected;
};
void PrintTo(const DataDirCase& c, std::ostream* os) {
  *os << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("(unset)") << " HOME=" << c.home;
}

// Environment variables belong to the whole process, so both are saved before each case and put
// back after it, even when a check fails.
class DefaultDataDirTest : public ::testing::TestWithParam<DataDirCase> {
 protected:
  void SetUp() override {
    Remember("XDG_DATA_HOME", savedXdg_);
    Remember("HOME", savedHome_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", savedXdg_);
    Restore("HOME", savedHome_);
  }

 private:
  static void Remember(const char* name, std::optional<std::string>& saved) {
    // The text is copied, because a later setenv may invalidate the pointer from getenv. An unset
    // variable leaves `saved` empty, which tells Restore to unset it again.
    if (const char* value = std::getenv(name)) saved = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& saved) {
    if (saved)
      ::setenv(name, saved->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::optional<std::string> savedXdg_, savedHome_;
};

TEST_P(DefaultDataDirTest, FollowsTheXdgRules) {
  if (GetParam().xdgDataHome)
    ::setenv("XDG_DATA_HOME", GetParam().xdgDataHome->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", GetParam().home.c_str(), 1);
  EXPECT_EQ(DefaultDataDir(), GetParam().expected);
  EXPECT_EQ(SettingsFileIn(DefaultDataDir()), GetParam().expected + "/settings.json");
}

// An absolute XDG_DATA_HOME is used, and its trailing slash must not double. Unset, empty or
// relative, it is passed over in favour of .local/share under HOME, so "relative/data" with
// "/home/u" gives a folder below "/home/u/.local/share".
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDataDirTest,
    ::testing::Values(DataDirCase{"/x/data", "/home/u", "/x/data/pennypen"},
                      DataDirCase{"/x/data/", "/home/u", "/x/data/pennypen"},
                      DataDirCase{std::nullopt, "/home/u", "/home/u/.local/share/pennypen"},
                      DataDirCase{"", "/home/u", "/home/u/.local/share/pennypen"},
                      DataDirCase{"relative/data", "/home/u", "/home/u/.local/share/pennypen"}));

}  // namespace
}  // namespace engine
