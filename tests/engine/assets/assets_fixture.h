#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/sprite_assets.h"
#include "engine/headless/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine::testing {

// A quiet headless runtime over a content folder, the art fixtures by default.
class AssetsTest : public ::testing::Test {
 protected:
  explicit AssetsTest(const std::string& contentDir = PENNY_TEST_FIXTURES) : runner{{1280, 720}, contentDir} {
    runner.platform().SetQuiet(true);
  }

  SpriteAssets& assets() { return runner.runtime().Service<SpriteAssets>(); }
  const std::vector<std::string>& log() { return runner.platform().logLines(); }
  long Logged(const std::string& text) {
    return std::count_if(log().begin(), log().end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  HeadlessRunner runner;
};

// A content folder made by the test, with a copy of the art fixtures under art/.
class TempContent {
 public:
  TempContent() {
    std::filesystem::copy(std::string(PENNY_TEST_FIXTURES) + "/art", folder / "art",
                          std::filesystem::copy_options::recursive);
  }
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
    std::ofstream(folder / path, std::ios::binary) << text;
  }
  const std::string& path() const { return folder.path(); }

 private:
  TempFolder folder;
};

struct TempContentHolder {
  TempContent content;
};

// An AssetsTest over a content folder of the test's own.
class TempContentTest : protected TempContentHolder, public AssetsTest {
 protected:
  TempContentTest() : AssetsTest(content.path()) {}
};

}  // namespace engine::testing
