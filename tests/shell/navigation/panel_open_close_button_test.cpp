/*
 * Presses panel buttons with simulated touches and checks whether, and in which frame, the linked
 * panel's active state changes. The table-driven part sets the ad setting, the button's flags and
 * the panel's starting state, then looks at the panel after the frame of the press and again after
 * the next one. The remaining tests cover a close button that is a child of the panel it hides and
 * a button that was given no panel.
 */
#include "shell/navigation/panel_open_close_button.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/shell/navigation/navigation_fixture.h"

namespace penny {
namespace {

using testing::NavigationTest;

struct PanelCase {
  const char* name;
  bool isClose;
  // Matters only together with serveAds 0: the press is then ignored for opening and closing
  // alike, so shownAfter equals shownBefore.
  bool skipIfNoServeAds;
  std::int32_t serveAds;
  bool shownBefore;
  bool shownAfter;
};

class PanelButtonPress : public NavigationTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelButtonPress, ShowsOrHidesThePanelOneFrameLater) {
  const PanelCase c = GetParam();
  // A static setting that outlives the test, so each case assigns it before its button exists.
  GameSettings::ServeAds = c.serveAds;
  engine::GameObject* panel = runtime().CreateGameObject("Panel");
  panel->SetActive(c.shownBefore);
  auto* button = Button("Button", {0, -3, 0})->AddComponent<PanelOpenCloseButton>();
  button->isClose = c.isClose;
  button->SkipIfNoServeAds = c.skipIfNoServeAds;
  button->Panel = panel->transform();
  runner().Step();

  runner().TouchDownAt({0, -3});
  runner().Step();
  EXPECT_EQ(panel->activeSelf(), c.shownBefore) << "not in the frame of the press";
  runner().TouchUpAt({0, -3});
  runner().Step();
  EXPECT_EQ(panel->activeSelf(), c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelButtonPress,
    ::testing::Values(PanelCase{"OpenShows", false, false, 1, false, true},
                      PanelCase{"CloseHides", true, false, 1, true, false},
                      PanelCase{"OpenOnAShownPanelKeepsItShown", false, false, 1, true, true},
                      PanelCase{"CloseOnAHiddenPanelKeepsItHidden", true, false, 0, false, false},
                      PanelCase{"AdsOffWithoutSkipStillOpens", false, false, 0, false, true},
                      PanelCase{"SkipWithAdsOnOpens", false, true, 1, false, true},
                      PanelCase{"SkipWithAdsOffDoesNothing", false, true, 0, false, false},
                      PanelCase{"SkipWithAdsOffDoesNotClose", true, true, 0, true, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(NavigationTest, ACloseButtonInsideItsPanelHidesThePanel) {
  engine::GameObject* panel = runtime().CreateGameObject("Panel");
  engine::GameObject* close = Button("Close", {1, 1, 0});
  // Hiding the panel also deactivates this child button, so a second button outside the panel has
  // to bring both back.
  close->transform()->SetParent(panel->transform());
  auto* button = close->AddComponent<PanelOpenCloseButton>();
  button->isClose = true;
  button->Panel = panel->transform();
  auto* open = Button("Open", {-3, 0, 0})->AddComponent<PanelOpenCloseButton>();
  open->Panel = panel->transform();
  runner().Step();

  runner().TapAt({1, 1});
  EXPECT_FALSE(panel->activeSelf());
  runner().TapAt({-3, 0});
  EXPECT_TRUE(panel->activeSelf());
  runner().TapAt({1, 1});
  EXPECT_FALSE(panel->activeSelf()) << "the close button works again after the panel came back";
}

TEST_F(NavigationTest, APanelButtonWithoutAPanelSaysSoAndIgnoresPresses) {
  Button("Lonely", {0, 0, 0})->AddComponent<PanelOpenCloseButton>();
  runner().Step();
  runner().TapAt({0, 0});
  runner().Step();
  // Counted after a tap, so the press must not add a second line.
  EXPECT_EQ(LogLinesWith("\"Lonely\" has no Panel"), 1);
}

}  // namespace
}  // namespace penny
