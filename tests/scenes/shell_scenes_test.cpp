/*
 * Runs the shipped scenes and prefabs headless and checks them as a player would meet them: they
 * load with an empty log, buttons and pictures fit the screen, and balloons lead to pages or
 * scenes that are known. Each test builds its own ShellScene, loads a scene, steps some frames so
 * that the objects can settle, then taps or measures and reads the result back from the runtime.
 * GameSettings::LastPageName is shared by the whole process and decides which menu page is in
 * view, so it has to be set before MenuScene_a is loaded. The menu tests put it back to the main
 * page before and after each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "shell/sound/theme_music.h"
#include "tests/scenes/shell_scene_fixture.h"

namespace penny {
namespace {

// The pages the menu must open by these names, so that the exercise pages can be added later.
const std::set<std::string>& PlannedScenes() {
  // Built on the first call and kept, so the reference handed out stays good for the whole run.
  // The names carry no "_a" ending, because balloons store them that way.
  static const std::set<std::string> names = [] {
    std::set<std::string> out = {"Startup",      "IntroScene",  "MenuScene",   "Settings",
                                 "TraceLetters", "TraceDigits", "TraceWords",  "LetterGuess",
                                 "WordGuess",    "NumberGuess", "WordCompose", "WordListCompose",
                                 "Drawing",      "Memory",      "Puzzle",      "Gallery"};
    // Each level gets the "Math_" prefix, so "Add_level1" is stored as "Math_Add_level1". The set
    // compares case too: "Mult_Level1" and "Div_Level1" have a capital L where the others have
    // none, and a balloon must spell them the same way.
    for (const char* level :
         {"Add_level1",  "Add_level1b", "Add_level2",  "Add_level2b", "Add_level3",  "Add_level4",
          "Add_level5",  "Comp_level1", "Comp_level2", "Comp_level3", "Comp_level4", "Comp_level5",
          "Sub_level1",  "Sub_level2",  "Sub_level3",  "Sub_level4",  "Sub_level5",  "Mult_Level1",
          "Mult_Level2", "Mult_Level3", "Div_Level1",  "Div_Level2",  "Div_Level3"})
      out.insert(std::string("Math_") + level);
    return out;
  }();
  return names;
}

// The parameter is the full scene name, "_a" included, as LoadScene takes it.
class ShippedSceneLoads : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSceneLoads, LoadsAndRunsASecondWithoutALogLine) {
  ShellScene shell;
  const engine::LoadResult loaded = shell.runner.LoadScene(GetParam());
  ASSERT_TRUE(loaded) << loaded.error;
  // A second of frames: missing pictures, clips and unset references all show up as log lines.
  shell.runner.Step(30);
  // Comparing with an empty list instead of checking the size makes a failure print the lines that
  // were logged.
  EXPECT_EQ(shell.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ShellScenes, ShippedSceneLoads,
                         ::testing::Values("Startup_a", "IntroScene_a", "MenuScene_a", "Settings_a"));

class ShippedPrefabLoads : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedPrefabLoads, LoadsWithoutALogLine) {
  ShellScene shell;
  // Starts as null so that the check below proves the load filled it in, not just that it reported
  // success.
  engine::GameObject* root = nullptr;
  const engine::LoadResult loaded = shell.runner.runtime().scenes().LoadPrefab(GetParam(), root);
  ASSERT_TRUE(loaded) << loaded.error;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, GetParam());
  EXPECT_EQ(shell.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ShellPrefabs, ShippedPrefabLoads,
                         ::testing::Values("PageChrome", "CloudCurtain", "SkyBackdrop", "MenuBalloon",
                                           "Penny", "ShellCameraSettings", "TracerHandle", "TracerStar"));

class PageChromeOnScreen : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(PageChromeOnScreen, ItsFourButtonsSitWhollyInsideTheScreenCorners) {
  ShellScene shell(GetParam());
  ASSERT_TRUE(shell.runner.LoadScene("Settings_a"));
  // The chrome is added by hand to a loaded page, because it needs a scene with a camera to be
  // measured against. The buttons are later looked up under this copy, so an object of the same
  // name elsewhere in the scene cannot be measured by mistake.
  engine::GameObject* chrome = engine::Instantiate(shell.runner.runtime().scenes().LoadPrefab("PageChrome"));
  ASSERT_NE(chrome, nullptr);
  shell.runner.Step(2);
  const engine::Camera* camera = engine::Camera::main();
  // orthographicSize is half the height of the view, and the aspect turns it into half the width:
  // a size of 5 at 1280 x 720 would give about 8.9 by 5 world units around the eye.
  const glm::vec2 half(camera->orthographicSize * camera->aspect(), camera->orthographicSize);
  const glm::vec2 eye(camera->transform()->position());
  // The signs of each corner as seen from the middle of the view, with y pointing up: {-1, 1} is
  // top left.
  const std::map<std::string, glm::vec2> corners = {
      {"Home", {-1, 1}}, {"Replay", {1, 1}}, {"Previous", {-1, -1}}, {"Next", {1, -1}}};
  for (const auto& [name, corner] : corners) {
    const engine::Bounds b =
        chrome->transform()->Find(name)->GetComponent<engine::SpriteRenderer>()->bounds();
    // The edges of the picture are tested, not its centre, so a button that is partly cut off
    // fails.
    EXPECT_GE(b.min().x, eye.x - half.x) << name;
    EXPECT_LE(b.max().x, eye.x + half.x) << name;
    EXPECT_GE(b.min().y, eye.y - half.y) << name;
    EXPECT_LE(b.max().y, eye.y + half.y) << name;
    // In its own corner: less than two units from both of its edges.
    EXPECT_LT(std::abs(eye.x + corner.x * half.x - b.center.x), 2.0f) << name;
    // With the eye at 0, half.y 5 and corner.y -1, the edge lies at -5 and the centre must be
    // above -7 and below -3. The edge checks before this one rule out the part beyond the screen.
    EXPECT_LT(std::abs(eye.y + corner.y * half.y - b.center.y), 2.0f) << name;
  }
}

// 16:9, the narrower 4:3 and the wide 19:9: the side edges move with the shape, and the buttons
// have to follow them.
INSTANTIATE_TEST_SUITE_P(Shapes, PageChromeOnScreen,
                         ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1024, 768},
                                           glm::ivec2{2280, 1080}));

TEST(ShellStart, StartUpHandsOverToTheIntroWhoseStartButtonOpensTheMenuWithTheMusicPlayingOn) {
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("Startup_a"));
  // A name with "_a" is needed here, since it is compared with the active scene's own name.
  ASSERT_TRUE(shell.StepUntilScene("IntroScene_a", 3)) << "the start-up scene hands over at once";
  engine::GameObject* music = shell.runner.Find("ThemeMusic");
  ASSERT_NE(music, nullptr) << "the theme music stays across the load";
  EXPECT_TRUE(music->GetComponent<engine::AudioSource>()->isPlaying());

  shell.runner.Step(10);
  // Ten frames without a touch must change nothing, which shows that the tap below is what opens
  // the menu.
  EXPECT_EQ(shell.Scene(), "IntroScene_a") << "the intro waits for the child";
  shell.Tap("StartButton");
  ASSERT_TRUE(shell.StepUntilScene("MenuScene_a", 10));
  EXPECT_NE(shell.runner.Find("ThemeMusic"), nullptr);
  // Exactly one: the music was neither lost in the second load nor doubled by it.
  EXPECT_EQ(shell.runner.runtime().FindObjectsOfType<ThemeMusic>().size(), 1u);
}

// Every balloon of the menu, by the path of its object.
std::vector<BallonMenu*> MenuBalloons(ShellScene& shell) {
  return shell.runner.runtime().FindObjectsOfType<BallonMenu>(true);
}

using MenuContent = MenuTest;

TEST_F(MenuContent, EveryBalloonNamesAPageOfTheMenuOrAPlannedOrExistingScene) {
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step();
  std::set<std::string> pages;
  for (BallonsPage* page : shell.runner.runtime().FindObjectsOfType<BallonsPage>(true)) {
    EXPECT_EQ(page->PageName, page->gameObject()->name) << "a balloon finds its page by the object's name";
    EXPECT_EQ(page->transform()->parent(), nullptr) << page->PageName << " is not a root";
    pages.insert(page->PageName);
  }
  EXPECT_TRUE(pages.count(BallonsPage::kMainPageName));

  std::set<std::string> opened;
  // The main page counts as reached from the start, since the menu opens on it without any
  // balloon.
  std::set<std::string> reached = {BallonsPage::kMainPageName};
  const std::vector<BallonMenu*> balloons = MenuBalloons(shell);
  // Guards the loop below, which would pass without checking anything if no balloons were found.
  ASSERT_GT(balloons.size(), 30u);
  for (BallonMenu* balloon : balloons) {
    const std::string where = balloon->gameObject()->Path();
    // PopPage decides how SceneName is read: as the name of a page inside the menu when set,
    // otherwise as a scene to load.
    if (balloon->PopPage) {
      EXPECT_TRUE(pages.count(balloon->SceneName))
          << where << " shows no page \"" << balloon->SceneName << "\"";
      reached.insert(balloon->SceneName);
    } else {
      // A planned name passes even without a scene file. Any other name needs its "_a.json" file
      // in the scenes folder, so a misspelt name fails.
      EXPECT_TRUE(PlannedScenes().count(balloon->SceneName) || SceneFileExists(balloon->SceneName))
          << where << " opens an unknown scene \"" << balloon->SceneName << "\"";
      EXPECT_TRUE(balloon->UseSceneLoader) << where << " opens its scene without the curtain";
      EXPECT_TRUE(balloon->Baloon) << where << " has no picture to pop";
      opened.insert(balloon->SceneName);
    }
    ASSERT_NE(balloon->_collider2D, nullptr) << where;
    const glm::vec3 size = balloon->_collider2D->bounds().size();
    // The shorter side counts, in world units: a collider of 3 by 0.5 fails although it is wide.
    EXPECT_GE(std::min(size.x, size.y), 0.8f) << where << " is too small a target";
  }
  // The sets must match both ways. A page without a balloon is missing from `reached`, and a
  // balloon naming a page that does not exist adds a name `pages` lacks.
  EXPECT_EQ(reached, pages) << "a page no balloon leads to";
  // Every exercise page of the app can be reached from the menu.
  const std::set<std::string> shellScenes = {"Startup", "IntroScene", "MenuScene", "Gallery"};
  // Of the 39 planned names four are skipped, so 35 need a balloon. Settings is not among the
  // skipped ones. A scene added to PlannedScenes fails here until the menu has a balloon for it.
  for (const std::string& scene : PlannedScenes()) {
    if (shellScenes.count(scene)) continue;
    EXPECT_TRUE(opened.count(scene)) << "no balloon opens " << scene;
  }
}

TEST_F(MenuContent, LetterPagesHandTheirCaseToTheScene) {
  // 2: capitals, 0: small letters.
  const std::map<std::string, int> expected = {
      {"PageCapitals/TraceLetters", 2},      {"PageCapitals/LetterGuess", 2},
      {"PageSmall/TraceLetters", 0},         {"PageSmall/LetterGuess", 0},
      {"PageWords/TraceWordsCapitals", 2},   {"PageWords/TraceWordsSmall", 0},
      {"PageWords/WordGuessCapitals", 2},    {"PageWords/WordGuessSmall", 0},
      {"PageWords/WordCompose", 2},          {"PageWords/WordListComposeCapitals", 2},
      {"PageWords/WordListComposeSmall", 0},
  };
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  for (const auto& [path, value] : expected) {
    // Pages are root objects, so a path starts with the page's name. Only the value stored on the
    // balloon is read here; nothing is tapped.
    BallonMenu* balloon = shell.runner.Get<BallonMenu>(path);
    ASSERT_NE(balloon, nullptr) << path;
    EXPECT_EQ(balloon->settingVal1, value) << path;
  }
}

// `from` and `to` are names of page objects, and `balloon` is a child of `from`: the first case
// taps "PageMain/Capitals".
struct PageCase {
  const char* balloon;  // on the page the case starts from
  const char* from;
  const char* to;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one MenuTest already has.
class MenuPageSwitch : public MenuTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MenuPageSwitch, ATapSlidesTheOtherPageIntoViewAndItsBalloonsTakeTaps) {
  const PageCase c = GetParam();
  // Has to come before the load, as the menu picks its opening page from this value. The check for
  // y = 0 below confirms that it did.
  GameSettings::LastPageName = c.from;
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step(2);
  ASSERT_NEAR(shell.runner.Find(c.from)->transform()->position().y, 0.0f, 1e-4f);

  shell.Tap(std::string(c.from) + "/" + c.balloon);
  // Gives the slide time to finish; the positions below are those of pages at rest.
  shell.runner.Step(40);
  EXPECT_NEAR(shell.runner.Find(c.to)->transform()->position().y, 0.0f, 1e-4f);
  EXPECT_GT(shell.runner.Find(c.from)->transform()->position().y, 10.0f) << "the old page left the screen";
  EXPECT_EQ(GameSettings::LastPageName, c.to);
  // A page that arrived but still refused clicks would leave the child stuck, so every balloon on
  // it is checked.
  for (Ballon* balloon : shell.runner.Get<BallonsPage>(c.to)->ballons) EXPECT_TRUE(balloon->AllowClick);
  EXPECT_EQ(shell.Scene(), "MenuScene_a");
  EXPECT_EQ(shell.runner.platform().logLines(), std::vector<std::string>{});
}

// Covers the ways down from the main page, a second level below PageMaths, Back from both depths,
// and Home, which goes from PageMathAdd straight to PageMain.
INSTANTIATE_TEST_SUITE_P(Groups, MenuPageSwitch,
                         ::testing::Values(PageCase{"Capitals", "PageMain", "PageCapitals"},
                                           PageCase{"Small", "PageMain", "PageSmall"},
                                           PageCase{"Numbers", "PageMain", "PageNumbers"},
                                           PageCase{"Words", "PageMain", "PageWords"},
                                           PageCase{"Maths", "PageMain", "PageMaths"},
                                           PageCase{"Play", "PageMain", "PagePlay"},
                                           PageCase{"Back", "PageWords", "PageMain"},
                                           PageCase{"MathSub", "PageMaths", "PageMathSub"},
                                           PageCase{"Back", "PageMathDiv", "PageMaths"},
                                           PageCase{"Home", "PageMathAdd", "PageMain"}));

TEST_F(MenuContent, TheSettingsBalloonOpensTheSettingsBehindTheCurtain) {
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step();
  shell.Tap("PageMain/Settings");
  shell.runner.Step(30);
  // Both checks belong to the same moment, 30 frames after the tap: the curtain already covers the
  // view while the menu is still the active scene. A change to the curtain's timing can break this
  // without any fault in the order.
  EXPECT_EQ(shell.Scene(), "MenuScene_a");
  EXPECT_NEAR(shell.runner.Find("CloudCurtain")->transform()->position().y, 0.0f, 1e-4f)
      << "the curtain closes first";
  EXPECT_TRUE(shell.StepUntilScene("Settings_a", 90));
}

TEST_F(MenuContent, ABalloonWhoseSceneIsNotThereYetSaysSoOnceAndTheMenuStaysUsable) {
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step();
  // The exercise pages come one by one; any balloon whose scene is still missing will do.
  BallonMenu* missing = nullptr;
  // The loop does not stop at a match, so the last balloon without a scene file is the one used.
  for (BallonMenu* balloon : MenuBalloons(shell))
    if (!balloon->PopPage && !SceneFileExists(balloon->SceneName)) missing = balloon;
  if (!missing) GTEST_SKIP() << "every scene of the menu exists";
  // Names only: the reload below replaces every object.
  const std::string path = missing->gameObject()->Path();
  const std::string scene = missing->SceneName;
  const std::string pageName = missing->GetComponentInParent<BallonsPage>()->PageName;
  // The end of the test goes back through this page's Back balloon, so the page must not be the
  // main one.
  ASSERT_NE(pageName, BallonsPage::kMainPageName);
  GameSettings::LastPageName = pageName;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step(2);

  shell.Tap(path);
  // A tap takes two frames, so this one comes right after the first, and the pair must still log a
  // single line.
  shell.Tap(path);
  shell.runner.Step(40);
  EXPECT_EQ(shell.LinesWith(scene + "_a").size(), 1u);
  // Together with the check above, this shows that the only line in the log is the one naming the
  // missing scene.
  EXPECT_EQ(shell.runner.platform().logLines().size(), 1u);
  EXPECT_EQ(shell.Scene(), "MenuScene_a");
  // The balloon must be whole again, or it could not be tapped once more.
  EXPECT_FALSE(shell.runner.Get<BallonMenu>(path)->isPopped);

  // The way back still works.
  BallonMenu* back = shell.runner.Get<BallonMenu>(pageName + "/Back");
  ASSERT_NE(back, nullptr);
  // Back does not lead to the same page everywhere: from PageMathDiv it goes to PageMaths, from
  // PageWords to PageMain. The expected page is therefore read from the balloon itself.
  const std::string backTo = back->SceneName;
  shell.Tap(pageName + "/Back");
  shell.runner.Step(40);
  EXPECT_EQ(GameSettings::LastPageName, backTo);
  EXPECT_NEAR(shell.runner.Find(backTo)->transform()->position().y, 0.0f, 1e-4f);
}

struct ScreenCase {
  glm::ivec2 size;
  const char* page;
};

class MenuOnScreen : public MenuTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MenuOnScreen, EveryPictureOfThePageIsWhollyOnScreen) {
  const ScreenCase c = GetParam();
  GameSettings::LastPageName = c.page;
  ShellScene shell(c.size);
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step(3);
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const float halfHeight = camera->orthographicSize;
  // At the same orthographicSize a 4:3 screen shows only three quarters of the width of a 16:9
  // one, so pictures near the sides are the first to be cut off.
  const float halfWidth = halfHeight * camera->aspect();
  const glm::vec3 eye = camera->transform()->position();
  int checked = 0;
  for (engine::SpriteRenderer* sprite :
       shell.runner.Find(c.page)->GetComponentsInChildren<engine::SpriteRenderer>()) {
    const engine::Bounds b = sprite->bounds();
    const std::string where = sprite->gameObject()->Path();
    EXPECT_GE(b.min().x, eye.x - halfWidth) << where;
    EXPECT_LE(b.max().x, eye.x + halfWidth) << where;
    EXPECT_GE(b.min().y, eye.y - halfHeight) << where;
    EXPECT_LE(b.max().y, eye.y + halfHeight) << where;
    ++checked;
  }
  // At least four pictures must have been measured, so that an empty page cannot pass.
  EXPECT_GT(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MenuOnScreen,
    ::testing::Values(ScreenCase{{1280, 720}, "PageMain"}, ScreenCase{{1024, 768}, "PageMain"},
                      ScreenCase{{1280, 720}, "PageWords"}, ScreenCase{{1024, 768}, "PageWords"},
                      ScreenCase{{1280, 720}, "PageMathAdd"}, ScreenCase{{1024, 768}, "PageMathAdd"},
                      ScreenCase{{2280, 1080}, "PageMathAdd"}, ScreenCase{{1024, 768}, "PageCapitals"}));

}  // namespace
}  // namespace penny
