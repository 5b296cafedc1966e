/*
 * Checks the buttons that lead out of the app: one quits, the others open a store page. The
 * headless platform records the quit request, the opened addresses and the log, so nothing really
 * leaves the test. Store buttons go through StorePageUri, which returns an empty string for a bad
 * identifier; the last test checks that the button then opens nothing and logs the reason.
 */
#include "shell/navigation/outward_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/navigation/store_settings.h"
#include "tests/shell/navigation/navigation_fixture.h"

namespace penny {
namespace {

using testing::NavigationTest;

TEST_F(NavigationTest, TheExitButtonLogsExitAndThenQuits) {
  Button("Exit", {0, 0, 0})->AddComponent<ExitButton>();
  runner().Step();
  // Two idle frames show that the button does not quit without a press.
  runner().Step();
  EXPECT_FALSE(platform().quitRequested());
  runner().TouchDownAt({0, 0});
  runner().Step();
  EXPECT_TRUE(platform().quitRequested());
  ASSERT_FALSE(platform().logLines().empty());
  EXPECT_EQ(platform().logLines().back(), "Exit");
}

TEST_F(NavigationTest, StoreButtonsOpenTheStorePageOfTheirApp) {
  Button("Rate", {-3, 0, 0})->AddComponent<RateButton>();
  // With no url set, this button falls back to kCompanionStoreId.
  Button("Companion", {0, 0, 0})->AddComponent<OpenAppButton>();
  Button("Other", {3, 0, 0})->AddComponent<OpenAppButton>()->url = "com.example.other_app2";
  runner().Step();
  runner().TapAt({-3, 0});
  runner().TapAt({0, 0});
  runner().TapAt({3, 0});
  const std::string prefix = "market://details?id=";
  EXPECT_EQ(platform().openedURIs(), (std::vector<std::string>{prefix + StoreSettings::kAppStoreId,
                                                               prefix + StoreSettings::kCompanionStoreId,
                                                               prefix + "com.example.other_app2"}));
  // If the two ids were equal, a mix-up between the buttons would go unnoticed above.
  EXPECT_STRNE(StoreSettings::kAppStoreId, StoreSettings::kCompanionStoreId);
}

// Valid identifiers are parts joined by single dots, each starting with a letter and going on with
// letters, digits or underscores. So "com.Example.App_2" passes, while "org.2app" fails on the
// digit that opens its second part.
TEST(StorePageUriTest, AcceptsOnlyStoreIdentifiers) {
  const struct {
    const char* id;
    bool valid;
  } cases[] = {
      {"org.pennypen.learn", true},  {"a", true},
      {"com.Example.App_2", true},   {"", false},
      {"org..app", false},           {".org.app", false},
      {"org.app.", false},           {"org.2app", false},
      {"org.app&referrer=x", false}, {"org.app id", false},
      {"org.app/../other", false},   {"https://example.com", false},
      {"org.app\n", false},          {"_org.app", false},
  };
  for (const auto& c : cases) {
    const std::string uri = StorePageUri(c.id);
    if (c.valid)
      EXPECT_EQ(uri, std::string("market://details?id=") + c.id) << c.id;
    else
      EXPECT_EQ(uri, "") << c.id;
  }
}

TEST_F(NavigationTest, AnOpenAppButtonWithABrokenIdOpensNothingAndSaysWhy) {
  Button("Broken", {0, 0, 0})->AddComponent<OpenAppButton>()->url = "org.app&x=1";
  runner().Step();
  runner().TapAt({0, 0});
  EXPECT_TRUE(platform().openedURIs().empty());
  EXPECT_EQ(LogLinesWith("\"Broken\": \"org.app&x=1\" is not a store identifier"), 1);
}

}  // namespace
}  // namespace penny
