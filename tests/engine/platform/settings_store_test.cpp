// What every settings store promises, checked on the memory store, on the file store, and on
// the file store as the next run of the app sees it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>

#include "engine/platform/file_settings_store.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/memory_settings_store.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

// The third kind uses the same file store, but reads back through a new one, so it checks what
// reached the disk and not what is held in memory.
enum class Kind { Memory, File, FileAfterRestart };

class SettingsStoreTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    platform_.SetQuiet(true);
    SetCurrentPlatform(&platform_);
    // Built last, so that anything logged while loading reaches the platform recorded here.
    store_ = Make();
  }
  void TearDown() override {
    // Ordinary use must log nothing in any of the tests. The message is only evaluated on failure,
    // when the list has a first line to show.
    EXPECT_TRUE(platform_.logLines().empty()) << platform_.logLines().front();
    SetCurrentPlatform(nullptr);
  }

  std::unique_ptr<SettingsStore> Make() {
    if (GetParam() == Kind::Memory) return std::make_unique<MemorySettingsStore>();
    return std::make_unique<FileSettingsStore>(SettingsFileIn(folder_.path()));
  }
  // The store to read back from: the same one, or a new one on the same file after a restart.
  SettingsStore& Later() {
    // The new store loads the file before the old one is destroyed, so the values must have been
    // saved by the setters and not on destruction. References from an earlier call are left
    // dangling by this, so fetch a new one after calling Later again.
    if (GetParam() == Kind::FileAfterRestart) store_ = Make();
    return *store_;
  }

  HeadlessPlatform platform_;
  testing::TempFolder folder_;
  // Declared last, so it is destroyed before the folder and the platform it uses.
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreTest, AbsentKeysGiveTheDefault) {
  // Makes sure a file exists, so absent keys are looked up in a loaded store and not just in an
  // empty one.
  store_->SetInt("present", 5);
  SettingsStore& later = Later();
  EXPECT_FALSE(later.HasKey("absent"));
  EXPECT_EQ(later.GetInt("absent", 42), 42);
  EXPECT_EQ(later.GetFloat("absent", 0.25f), 0.25f);
}

TEST_P(SettingsStoreTest, ValuesReadBackExactly) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  const int ints[] = {0, 1, -1, 2147483647, -2147483647 - 1};
  // 0.7f and 0.1f have no exact binary form, so they come back equal only if enough digits are
  // written. FLT_TRUE_MIN is the smallest denormal and would be lost if rounded to zero.
  const float floats[] = {0.7f, 0.1f, 1.5f, -0.25f, 1e-7f, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN};
  for (std::size_t i = 0; i < std::size(ints); ++i) store_->SetInt("int" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < std::size(floats); ++i)
    store_->SetFloat("float" + std::to_string(i), floats[i]);
  SettingsStore& later = Later();
  // The default 7 is in neither list, so a lost key cannot pass for a stored value.
  for (std::size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(later.GetInt("int" + std::to_string(i), 7), ints[i]);
  for (std::size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(later.GetFloat("float" + std::to_string(i), 7.0f), floats[i]);
}

TEST_P(SettingsStoreTest, AKeyKeepsItsType) {
  store_->SetInt("count", 3);
  store_->SetFloat("volume", 0.5f);
  SettingsStore& later = Later();
  EXPECT_TRUE(later.HasKey("count"));
  EXPECT_TRUE(later.HasKey("volume"));
  // A number stored as one type is not converted for the other getter; that getter gives its
  // default, as for an absent key.
  EXPECT_EQ(later.GetFloat("count", -1.0f), -1.0f);
  EXPECT_EQ(later.GetInt("volume", -1), -1);
}

TEST_P(SettingsStoreTest, ASetReplacesTheValueAndItsType) {
  store_->SetInt("k", 1);
  store_->SetInt("k", 2);
  EXPECT_EQ(Later().GetInt("k", 0), 2);
  // Later may have replaced store_, so this set goes to the restarted store, which must drop the
  // int "k" it loaded. A file with the key in both sections would count as damaged.
  store_->SetFloat("k", 2.5f);
  SettingsStore& later = Later();
  EXPECT_EQ(later.GetInt("k", 0), 0);
  EXPECT_EQ(later.GetFloat("k", 0.0f), 2.5f);
}

TEST_P(SettingsStoreTest, DeletingForgetsKeys) {
  store_->SetInt("a", 1);
  store_->SetFloat("b", 2.0f);
  store_->SetInt("c", 3);
  store_->DeleteKey("b");
  // Deleting an unknown key must do nothing, and must not log, which TearDown checks.
  store_->DeleteKey("never set");
  {
    // The braces end this reference before the next call to Later destroys the store behind it.
    SettingsStore& later = Later();
    EXPECT_TRUE(later.HasKey("a"));
    EXPECT_FALSE(later.HasKey("b"));
    EXPECT_EQ(later.GetFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(later.GetInt("c", 0), 3);
  }
  store_->DeleteAll();
  SettingsStore& later = Later();
  EXPECT_FALSE(later.HasKey("a"));
  EXPECT_FALSE(later.HasKey("c"));
}

TEST_P(SettingsStoreTest, KeysAreExactStrings) {
  // The empty key is an ordinary key, case counts, and quotes, backslashes and non-ASCII letters
  // must survive the JSON escaping.
  const std::string keys[] = {"", "ServeAds", "serveads", "with \"quotes\" and \\", "ünïcode ✓"};
  int value = 10;
  // Numbers run from 10 to 14 in key order, so two keys taken for the same one would show:
  // "ServeAds" must keep 11 when "serveads" gets 12.
  for (const std::string& key : keys) store_->SetInt(key, value++);
  SettingsStore& later = Later();
  value = 10;
  for (const std::string& key : keys) EXPECT_EQ(later.GetInt(key, 0), value++) << key;
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreTest,
                         ::testing::Values(Kind::Memory, Kind::File, Kind::FileAfterRestart),
                         [](const ::testing::TestParamInfo<Kind>& info) -> std::string {
                           switch (info.param) {
                             case Kind::Memory:
                               return "Memory";
                             case Kind::File:
                               return "File";
                             case Kind::FileAfterRestart:
                               return "FileAfterRestart";
                           }
                           // Not reached for the three kinds above, but it gives the function a
                           // result on all paths.
                           return "Unknown";
                         });

}  // namespace
}  // namespace engine
