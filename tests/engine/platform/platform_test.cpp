/*
 * Checks how a log line finds its platform and how the headless platform stands in for a real one.
 * A single process-wide pointer says which platform is current; the free Log function goes through
 * it and falls back to stderr when it is null. The headless platform records requests for tests to
 * read back and owns a settings store. Since the pointer outlives a test, the fixture clears it
 * each time.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless_platform.h"
#include "engine/platform/memory_settings_store.h"

namespace engine {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class PlatformTest : public ::testing::Test {
 protected:
  void TearDown() override { SetCurrentPlatform(nullptr); }
};

TEST_F(PlatformTest, LogGoesToTheCurrentPlatformElseToStderr) {
  HeadlessPlatform first, second;
  first.SetQuiet(true);
  second.SetQuiet(true);

  // One capture spans all three calls, so the check below also proves that the two quiet platforms
  // echoed nothing.
  CaptureStderr();
  Log("nobody listens");
  SetCurrentPlatform(&first);
  Log("one");
  SetCurrentPlatform(&second);
  Log("two");
  EXPECT_EQ(GetCapturedStderr(), "nobody listens\n");
  EXPECT_EQ(first.logLines(), std::vector<std::string>{"one"});
  EXPECT_EQ(second.logLines(), std::vector<std::string>{"two"});
}

TEST_F(PlatformTest, HeadlessLogRecordsEveryLineAndEchoesUnlessQuiet) {
  HeadlessPlatform platform;
  CaptureStderr();
  platform.Log("loud");
  platform.SetQuiet(true);
  platform.Log("quiet");
  // Only the line logged before SetQuiet is echoed, while the record holds both.
  EXPECT_EQ(GetCapturedStderr(), "loud\n");
  EXPECT_EQ(platform.logLines(), (std::vector<std::string>{"loud", "quiet"}));
}

TEST_F(PlatformTest, HeadlessRecordsRequestsAndLaunchesNothing) {
  HeadlessPlatform platform;
  // The size before anyone sets one; tests that lay out a screen can count on it.
  EXPECT_EQ(platform.ScreenSize(), glm::ivec2(1280, 720));
  EXPECT_FALSE(platform.quitRequested());

  platform.OpenURI("market://details?id=a");
  platform.OpenURI("market://details?id=b");
  platform.SetTargetFrameRate(30);
  platform.SetVSyncCount(0);
  platform.SetScreenSize({800, 600});
  platform.Quit();
  EXPECT_EQ(platform.openedURIs(),
            (std::vector<std::string>{"market://details?id=a", "market://details?id=b"}));
  EXPECT_EQ(platform.targetFrameRate(), 30);
  EXPECT_EQ(platform.vSyncCount(), 0);
  EXPECT_EQ(platform.ScreenSize(), glm::ivec2(800, 600));
  EXPECT_TRUE(platform.quitRequested());
}

TEST_F(PlatformTest, HeadlessUsesAnInjectedStoreOrItsOwn) {
  auto injected = std::make_unique<MemorySettingsStore>();
  injected->SetInt("ServeAds", 0);
  // Taken before the move, which leaves `injected` null. The address shows that the platform uses
  // this very store.
  SettingsStore* expected = injected.get();
  HeadlessPlatform withStore(std::move(injected));
  EXPECT_EQ(&withStore.settings(), expected);

  HeadlessPlatform plain, other;
  plain.settings().SetInt("k", 1);
  EXPECT_FALSE(other.settings().HasKey("k")) << "each platform has its own memory store";
}

TEST_F(PlatformTest, HeadlessIsCurrentOnlyWhenMadeSoAndNotAfterItsEnd) {
  HeadlessPlatform outer;
  {
    HeadlessPlatform inner;
    EXPECT_EQ(CurrentPlatform(), nullptr);
    SetCurrentPlatform(&inner);
  }
  EXPECT_EQ(CurrentPlatform(), nullptr);

  // The destructor must clear the pointer only when it points to the platform that is ending.
  // `inner` was current, so it left null; `unrelated` was not, so `outer` stays.
  SetCurrentPlatform(&outer);
  { HeadlessPlatform unrelated; }
  EXPECT_EQ(CurrentPlatform(), &outer);
}

}  // namespace
}  // namespace engine
