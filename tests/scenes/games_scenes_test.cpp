/*
 * Runs the letter, number and word game pages on the app's registered components and checks that
 * they load, open from their balloons in the right case and fit the screen. GamesScene wraps the
 * headless runner with loading, tapping and log helpers, while the GamesScenes fixture restores
 * the global letter case that tests overwrite. Case and menu page are global settings and must be
 * written before the scene that reads them is loaded. The layout tests turn renderer and collider
 * bounds into flat GameBox rectangles, then step through a page's exercises with GoNext. Two last
 * tests look at the compose page's word data and slot row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/register_components.h"
#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "arithmetic/register_components.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "games/english_words_compose_manager.h"
#include "games/letter_guess_manager.h"
#include "games/number_guess_manager.h"
#include "games/register_components.h"
#include "games/word_compose.h"
#include "games/word_guess_manager.h"
#include "games/word_pictures.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "tests/scenes/shell_scene_fixture.h"
#include "tracing/glyphs/glyph_sprite_source.h"

namespace penny {
namespace {

// The shipped content with every component of the app, as the app runs it.
class GamesScene {
 public:
  // Components and picture sources are registered before any scene can be loaded, since a scene's
  // components are created through the registry.
  explicit GamesScene(glm::ivec2 screen = {1280, 720}) : runner(screen) {
    runner.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner.runtime().registry());
    app::AddPictureSources(runner.runtime());
  }

  const std::string& Scene() { return runner.runtime().scenes().activeSceneName(); }
  // The scene is checked before a step is taken, so no frame runs if it is already active. The
  // frame limit turns a scene change that never comes into a false result instead of an endless
  // loop.
  bool StepUntilScene(const std::string& scene, int frames) {
    for (int i = 0; i < frames && Scene() != scene; ++i) runner.Step();
    return Scene() == scene;
  }
  // The object must have a collider, as its bounds give the touch point. A missing object fails
  // the test, but the ASSERT leaves only this helper and the caller carries on.
  void Tap(const std::string& path) {
    engine::GameObject* object = runner.Find(path);
    ASSERT_NE(object, nullptr) << path;
    const glm::vec3 p = object->GetComponent<engine::Collider2D>()->bounds().center;
    runner.TouchDownAt(glm::vec2(p));
    // The press gets a frame of its own before the release, so that the page sees a finger go down
    // and then up rather than both at once.
    runner.Step();
    runner.TouchUpAt(glm::vec2(p));
    runner.Step();
  }
  // Log lines but the compose page's own counts, which it writes by design.
  std::vector<std::string> Problems() {
    // Only lines that begin with the prefix are dropped; one that mentions the manager further
    // along is still a problem.
    std::vector<std::string> out;
    for (const std::string& line : runner.platform().logLines())
      if (line.rfind("EnglishWordsComposeManager: ", 0) != 0) out.push_back(line);
    return out;
  }

  engine::HeadlessRunner runner;
};

// The pages read the case the menu chose; every test leaves it as it found it.
class GamesScenes : public MenuTest {
 protected:
  // Saved on construction and put back by the destructor, so the value is restored even when a
  // failed ASSERT ends the test early. Tests may therefore write settingVal1 freely.
  GamesScenes() : savedCase_(GameSettings::settingVal1) {}
  ~GamesScenes() override { GameSettings::settingVal1 = savedCase_; }

 private:
  int savedCase_;
};

struct GameBox {
  glm::vec2 min, max;
};
GameBox GameBoxOf(const engine::Bounds& b) { return {glm::vec2(b.min()), glm::vec2(b.max())}; }
// Shared edges count as inside, so a thing may lie flush with the screen's border.
bool GameInside(const GameBox& inner, const GameBox& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}
// The comparisons are strict, so boxes that only touch don't overlap: x ranges 0 to 1 and 1 to 2
// are clear of each other, while 0 to 1.1 and 1 to 2 are not.
bool GameOverlap(const GameBox& a, const GameBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
GameBox GameView() {
  const engine::Camera* camera = engine::Camera::main();
  // orthographicSize is half the visible height; the aspect widens it. A size of 5 at 1024x768
  // gives half extents of about 6.67 by 5.
  const glm::vec2 half(camera->orthographicSize * camera->aspect(), camera->orthographicSize);
  const glm::vec2 eye(camera->transform()->position());
  return {eye - half, eye + half};
}
GameBox GameUnion(engine::GameObject* object) {
  // The box starts inside out, so the first sprite's bounds replace both corners. If nothing is
  // drawn it stays that way, with min above max, and then passes GameInside and never meets
  // GameOverlap. A caller that needs something on show must test min against max itself.
  GameBox out{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (engine::SpriteRenderer* r : object->GetComponentsInChildren<engine::SpriteRenderer>()) {
    // Disabled renderers and those without a sprite draw nothing, so their bounds must not widen
    // the box.
    if (!r->sprite || !r->enabled()) continue;
    const GameBox b = GameBoxOf(r->bounds());
    out = {glm::min(out.min, b.min), glm::max(out.max, b.max)};
  }
  return out;
}
std::string Where(const std::string& scene, glm::ivec2 size) {
  return scene + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
}

// letterCase is the value written to settingVal1 before the page loads.
struct GameSceneCase {
  const char* scene;
  int letterCase;
};

class GamesSceneRuns : public GamesScenes, public ::testing::WithParamInterface<GameSceneCase> {};

TEST_P(GamesSceneRuns, LoadsAndRunsTwoSecondsWithoutALogLine) {
  // Written before the scene loads, because the page takes its case from this setting.
  GameSettings::settingVal1 = GetParam().letterCase;
  GamesScene shell;
  const engine::LoadResult loaded = shell.runner.LoadScene(std::string(GetParam().scene) + "_a");
  ASSERT_TRUE(loaded) << loaded.error;
  shell.runner.Step(60);
  EXPECT_EQ(shell.Problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pages, GamesSceneRuns,
                         ::testing::Values(GameSceneCase{"LetterGuess", 2}, GameSceneCase{"LetterGuess", 0},
                                           GameSceneCase{"WordGuess", 2}, GameSceneCase{"WordGuess", 0},
                                           GameSceneCase{"NumberGuess", 0}, GameSceneCase{"WordCompose", 2},
                                           GameSceneCase{"WordListCompose", 2},
                                           GameSceneCase{"WordListCompose", 0}));

// The balloon is a child of menuPage, and scene is the name without "_a". The capitals value isn't
// read for NumberGuess, which shows no letters.
struct GameBalloonCase {
  const char* menuPage;
  const char* balloon;
  const char* scene;
  bool capitals;
};

class MenuOpensGames : public GamesScenes, public ::testing::WithParamInterface<GameBalloonCase> {};

// The case a page shows, read from what it put on screen.
std::optional<bool> ShownInCapitals(engine::Runtime& runtime) {
  // The branches below return nullopt when the page has no letter on show yet, which lets the
  // caller tell a blank page from one in small letters.
  const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (auto* page = runtime.FindFirstObjectOfType<LetterGuessManager>())
    return page->lt ? std::optional<bool>(isUpper(page->lt->letter)) : std::nullopt;
  // The word pages: the letters of the first tile or the spelt word, by the glyph picture's name.
  std::string name;
  // The first child under CompleteWordParent is a spelt word, and that word's first child is its
  // first letter, so two steps down reach a single glyph.
  if (auto* page = runtime.FindFirstObjectOfType<WordGuessManager>()) {
    if (!page->CompleteWordParent || page->CompleteWordParent->childCount() == 0) return std::nullopt;
    const auto* letter = page->CompleteWordParent->GetChild(0)
                             ->GetChild(0)
                             ->gameObject()
                             ->GetComponent<engine::SpriteRenderer>();
    name = letter && letter->sprite ? letter->sprite->name : "";
  } else {
    // Both compose managers keep their tiles in the same type, so one pointer serves either page.
    // If both managers were found, the later lookup would win.
    const DraggableLettersManager* tiles = nullptr;
    if (auto* list = runtime.FindFirstObjectOfType<EnglishWordsComposeManager>())
      tiles = list->draggableLettersManager.get();
    if (auto* own = runtime.FindFirstObjectOfType<WordComposeManager>())
      tiles = own->draggableLettersManager.get();
    if (!tiles || tiles->childs.empty() || !tiles->childs.front()->GetSprite()) return std::nullopt;
    name = tiles->childs.front()->GetSprite()->name;
  }
  // An empty name must be caught here, as back() on an empty string is undefined.
  if (name.empty()) return std::nullopt;
  // The glyph's letter is the last character of the sprite's name: a name ending in "B" means
  // capitals, one ending in "b" small letters.
  return isUpper(name.back());
}

TEST_P(MenuOpensGames, TheBalloonOpensItsPageInTheCaseItAsksFor) {
  const GameBalloonCase c = GetParam();
  // The menu is to open on this page, so the setting comes before the load; the tap below then
  // finds the balloon in view.
  GameSettings::LastPageName = c.menuPage;
  GamesScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step(2);
  shell.Tap(std::string(c.menuPage) + "/" + c.balloon);
  ASSERT_TRUE(shell.StepUntilScene(std::string(c.scene) + "_a", 200)) << c.balloon;
  shell.runner.Step(5);
  // The number page has no case to read, so its ten numbers stand as proof that it was built.
  if (std::string(c.scene) == "NumberGuess") {
    auto* page = shell.runner.runtime().FindFirstObjectOfType<NumberGuessManager>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->numbers.size(), 10u);
  } else {
    const std::optional<bool> capitals = ShownInCapitals(shell.runner.runtime());
    ASSERT_TRUE(capitals.has_value()) << c.balloon << ": nothing shown";
    EXPECT_EQ(*capitals, c.capitals) << c.balloon;
  }
  EXPECT_EQ(shell.Problems(), std::vector<std::string>{});
}

// The page is part of the test's name because LetterGuess is a balloon on two pages, and
// googletest requires unique names within a suite.
INSTANTIATE_TEST_SUITE_P(
    Balloons, MenuOpensGames,
    ::testing::Values(GameBalloonCase{"PageCapitals", "LetterGuess", "LetterGuess", true},
                      GameBalloonCase{"PageSmall", "LetterGuess", "LetterGuess", false},
                      GameBalloonCase{"PageNumbers", "NumberGuess", "NumberGuess", false},
                      GameBalloonCase{"PageWords", "WordGuessCapitals", "WordGuess", true},
                      GameBalloonCase{"PageWords", "WordGuessSmall", "WordGuess", false},
                      GameBalloonCase{"PageWords", "WordCompose", "WordCompose", true},
                      GameBalloonCase{"PageWords", "WordListComposeCapitals", "WordListCompose", true},
                      GameBalloonCase{"PageWords", "WordListComposeSmall", "WordListCompose", false}),
    [](const auto& info) { return std::string(info.param.balloon) + "_" + info.param.menuPage; });

struct GameScreenCase {
  const char* scene;
  glm::ivec2 size;
};

class GamesOnScreen : public GamesScenes, public ::testing::WithParamInterface<GameScreenCase> {};

// What a child touches (cards, tiles) and what the page shows (slots, picture) is in view, big
// enough for a finger and clear of the chrome's buttons and of the mascot, for every exercise.
TEST_P(GamesOnScreen, EveryTargetIsInViewFingerSizedAndClearOfTheButtonsAndMascot) {
  const GameScreenCase c = GetParam();
  GameSettings::settingVal1 = 2;
  GamesScene shell(c.size);
  ASSERT_TRUE(shell.runner.LoadScene(std::string(c.scene) + "_a"));
  shell.runner.Step(3);
  const std::string where = Where(c.scene, c.size);
  const GameBox view = GameView();
  std::vector<GameBox> keepClear;
  for (const char* name : {"Home", "Replay", "Previous", "Next"})
    keepClear.push_back(
        GameBoxOf(shell.runner.Get<engine::SpriteRenderer>(std::string("PageChrome/") + name)->bounds()));
  const GameBox mascot = GameUnion(shell.runner.Find("PennySpot"));
  EXPECT_TRUE(GameInside(mascot, view)) << where;
  for (const GameBox& button : keepClear)
    EXPECT_FALSE(GameOverlap(mascot, button)) << where << ": mascot under a button";
  // The mascot joins the list only after its own check against the buttons. From here on the
  // things on the page must keep clear of it as well.
  keepClear.push_back(mascot);

  // Names and boxes of what is on show at the moment. look() refills the list for each exercise,
  // so no box outlives the layout it was measured in.
  std::vector<std::pair<std::string, GameBox>> things;
  // Null and inactive objects are skipped, as a short word can leave slots unused. The collider is
  // measured for touch size and the sprite for layout, so a thing without a sprite renderer has
  // its size checked but takes no part in the overlap checks.
  const auto add = [&](const std::string& what, engine::Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return;
    if (auto* collider = c->GetComponent<engine::Collider2D>()) {
      // The smaller side decides: a target of 1.5 by 0.7 fails although it is wide enough.
      const GameBox b = GameBoxOf(collider->bounds());
      EXPECT_GE(std::min(b.max.x - b.min.x, b.max.y - b.min.y), 0.8f)
          << where << ": " << what << " too small";
    }
    if (auto* r = c->GetComponent<engine::SpriteRenderer>())
      things.emplace_back(what, GameBoxOf(r->bounds()));
  };
  engine::Runtime& runtime = shell.runner.runtime();
  // Gathers the things first and compares them afterwards. Managers a page doesn't have are passed
  // over, so one routine serves all five pages. A failed ASSERT leaves only this lambda: the
  // remaining comparisons of that exercise are dropped, and the outer loop goes on to the next
  // one.
  const auto look = [&] {
    things.clear();
    if (auto* row = runtime.FindFirstObjectOfType<WordGuessLetterSlotManager>())
      for (const auto& card : row->letterSlots) add("card " + std::to_string(card->Index), card.get());
    if (auto* row = runtime.FindFirstObjectOfType<LetterSlotsManager>())
      for (const auto& slot : row->slots) add("slot " + std::to_string(slot->Index), slot.get());
    if (auto* tiles = runtime.FindFirstObjectOfType<DraggableLettersManager>())
      for (const auto& tile : tiles->childs) add("tile " + tile->gameObject()->name, tile.get());
    // The spelt word of the word guess page, up to seven letters.
    if (auto* words = runtime.FindFirstObjectOfType<WordGuessManager>())
      if (words->CompleteWordParent && words->CompleteWordParent->childCount() > 0)
        things.emplace_back("word " + words->wg->Word, GameUnion(words->CompleteWordParent->gameObject()));
    for (const auto& [what, box] : things) {
      ASSERT_TRUE(GameInside(box, view)) << where << ": " << what << " leaves the screen";
      for (const GameBox& other : keepClear)
        ASSERT_FALSE(GameOverlap(box, other))
            << where << ": " << what << " runs under a button or the mascot";
    }
    // Boxes are compared in pairs, each pair once; the names of both things go into the message.
    for (std::size_t i = 0; i < things.size(); ++i)
      for (std::size_t j = i + 1; j < things.size(); ++j)
        ASSERT_FALSE(GameOverlap(things[i].second, things[j].second))
            << where << ": " << things[i].first << " on " << things[j].first;
  };
  // Each exercise in turn (every word of the compose pages: the row follows its length).
  INextPrevious* page = runtime.FindFirstObjectOfType<INextPrevious>();
  ASSERT_NE(page, nullptr);
  // Pages with neither of the two word managers get 14 turns. The other two take the length of
  // their own list, so that each word is laid out once.
  int exercises = 14;
  if (auto* words = runtime.FindFirstObjectOfType<WordGuessManager>())
    exercises = static_cast<int>(words->Words.size());
  if (auto* list = runtime.FindFirstObjectOfType<EnglishWordsComposeManager>())
    exercises = static_cast<int>(list->_Words.size());
  for (int i = 0; i < exercises; ++i) {
    // Looking comes before GoNext, so the exercise the page opened with is checked too. The step
    // after GoNext gives the new one a frame to be laid out before it is measured.
    look();
    page->GoNext();
    shell.runner.Step();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GamesOnScreen,
    ::testing::Values(GameScreenCase{"LetterGuess", {1920, 1080}}, GameScreenCase{"LetterGuess", {1024, 768}},
                      GameScreenCase{"WordGuess", {1920, 1080}}, GameScreenCase{"WordGuess", {1024, 768}},
                      GameScreenCase{"NumberGuess", {1920, 1080}}, GameScreenCase{"NumberGuess", {1024, 768}},
                      GameScreenCase{"WordCompose", {1920, 1080}}, GameScreenCase{"WordCompose", {1024, 768}},
                      GameScreenCase{"WordListCompose", {1920, 1080}},
                      GameScreenCase{"WordListCompose", {1024, 768}}));

class WholeWordOnScreen : public GamesScenes, public ::testing::WithParamInterface<GameScreenCase> {};

// The end-of-word animation shows the whole word beside the picture, swelling to 1.2 times its
// size: every word of the page, at that size, stays in view and clear of the buttons and picture.
TEST_P(WholeWordOnScreen, EveryWholeWordStaysInViewClearOfTheButtonsAndPicture) {
  const GameScreenCase c = GetParam();
  GameSettings::settingVal1 = 0;
  GamesScene shell(c.size);
  ASSERT_TRUE(shell.runner.LoadScene(std::string(c.scene) + "_a"));
  shell.runner.Step(3);
  const GameBox view = GameView();
  std::vector<GameBox> keepClear;
  for (const char* name : {"Home", "Replay", "Previous", "Next"})
    keepClear.push_back(
        GameBoxOf(shell.runner.Get<engine::SpriteRenderer>(std::string("PageChrome/") + name)->bounds()));
  engine::Runtime& runtime = shell.runner.runtime();
  auto* anim = runtime.FindFirstObjectOfType<WordComposeAnimWord>();
  ASSERT_NE(anim, nullptr);
  auto* page = runtime.FindFirstObjectOfType<INextPrevious>();
  // Two unrelated kinds of page run this test. The casts find out which one is loaded; the other
  // pointer stays null, and the choices below hang on own.
  auto* own = dynamic_cast<WordComposeManager*>(page);
  auto* list = dynamic_cast<EnglishWordsComposeManager*>(page);
  ASSERT_TRUE(own || list);
  const int words = own ? static_cast<int>(own->_composeWords.size()) : static_cast<int>(list->_Words.size());
  for (int w = 0; w < words; ++w) {
    // The word page names a word by its game object, the list page by the Word text of its current
    // entry.
    const std::string name = own ? own->CurrentWord()->gameObject()->name : list->composeWord->Word;
    // The widest words of the list stand for the rest.
    if (list && name.size() < 6) {
      page->GoNext();
      continue;
    }
    own ? own->AnimateSlots() : list->AnimateSlots();
    shell.runner.Step(32);  // past the swell in, into the cheer
    const GameBox picture = GameBoxOf(shell.runner.Get<engine::SpriteRenderer>("Page/WordImage")->bounds());
    GameBox word = GameUnion(anim->gameObject());
    // An empty union is inside out and would pass the checks below, so this makes sure that the
    // animation really drew something.
    ASSERT_LT(word.min.x, word.max.x) << name << ": nothing shown";
    const glm::vec2 centre(anim->transform()->position());
    // The word is caught at whatever scale the animation has reached, then blown up to the full
    // 1.2 about its own position. At scale 1 an edge 2 units from the centre moves to 2.4; at 1.2
    // the factor is 1 and the box stays as it is.
    const float swell = 1.2f / anim->transform()->localScale.x;
    word = {centre + (word.min - centre) * swell, centre + (word.max - centre) * swell};
    EXPECT_TRUE(GameInside(word, view)) << Where(c.scene, c.size) << ": " << name;
    EXPECT_FALSE(GameOverlap(word, picture)) << Where(c.scene, c.size) << ": " << name;
    for (const GameBox& button : keepClear)
      EXPECT_FALSE(GameOverlap(word, button)) << Where(c.scene, c.size) << ": " << name;
    page->GoNext();
    shell.runner.Step();
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WholeWordOnScreen,
                         ::testing::Values(GameScreenCase{"WordCompose", {1920, 1080}},
                                           GameScreenCase{"WordCompose", {1024, 768}},
                                           GameScreenCase{"WordListCompose", {1920, 1080}},
                                           GameScreenCase{"WordListCompose", {1024, 768}}));

TEST_F(GamesScenes, TheComposePageHasItsOwnWordsWithRepeatedLettersAndEnoughWrongOnes) {
  GamesScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("WordCompose_a"));
  shell.runner.Step(3);
  auto* page = shell.runner.runtime().FindFirstObjectOfType<WordComposeManager>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->CheckSmilarSpritesLetter);
  ASSERT_GE(page->_composeWords.size(), 12u);
  const int tiles = static_cast<int>(page->draggableLettersManager->childs.size());
  // The full authored row, against which the longest word must fit; letterSlotsManager->slots
  // holds just those the current word uses.
  const int slots = static_cast<int>(page->all_letterSlots.size());
  int repeated = 0;
  for (const auto& word : page->_composeWords) {
    const std::string name = word->gameObject()->name;
    ASSERT_LE(static_cast<int>(word->Letters.size()), slots) << name;
    // Every tile gets a letter: a tile left over would keep an earlier word's.
    EXPECT_GE(word->Letters.size() + word->WrongLetters.size(), static_cast<std::size_t>(tiles)) << name;
    // Letters are told apart by sprite address, so a repeated letter must reuse the same sprite.
    // "apple" has five letters but four addresses and counts as one word with a repeat.
    std::set<const engine::Sprite*> letters;
    for (const auto& sprite : word->Letters) {
      ASSERT_TRUE(sprite && sprite->texture) << name;
      letters.insert(sprite.get());
    }
    repeated += letters.size() < word->Letters.size() ? 1 : 0;
    for (const auto& sprite : word->WrongLetters) {
      ASSERT_TRUE(sprite && sprite->texture) << name;
      // A wrong letter that shares a sprite with the word would look right to the child yet be
      // offered as wrong.
      EXPECT_FALSE(letters.count(sprite.get())) << name << ": a wrong letter is one of the word's";
    }
    EXPECT_TRUE(word->image && word->image->texture) << name;
    EXPECT_TRUE(word->CompleteWord && word->CompleteWord->texture) << name;
    ASSERT_NE(word->SoundClip, nullptr) << name;
    EXPECT_FALSE(word->SoundClip->empty()) << name;
  }
  // At least three words must repeat a letter, so that this case really occurs in play.
  EXPECT_GE(repeated, 3);
  EXPECT_EQ(shell.Problems(), std::vector<std::string>{});
}

// The authored row moves left for each slot a word leaves out; laid out mirrored twice, that keeps
// every word centred on the screen.
TEST_F(GamesScenes, EveryComposeWordsSlotsAreCentredOnTheScreen) {
  GamesScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("WordCompose_a"));
  shell.runner.Step(3);
  auto* page = shell.runner.runtime().FindFirstObjectOfType<WordComposeManager>();
  ASSERT_NE(page, nullptr);
  for (std::size_t w = 0; w < page->_composeWords.size(); ++w) {
    // Fetched again for each word, since the manager's row changes with the word's length.
    const auto& slots = page->letterSlotsManager->slots;
    ASSERT_EQ(slots.size(), page->CurrentWord()->Letters.size());
    const float left = slots.front()->transform()->position().x;
    const float right = slots.back()->transform()->position().x;
    EXPECT_LT(left, right) << "slots read right to left";
    // The screen's centre is x = 0, so a centred row has ends that cancel out: -3 and 3 give 0,
    // while -3 and 2 give -1 and fail.
    EXPECT_NEAR(left + right, 0.0f, 1e-3f) << page->CurrentWord()->gameObject()->name;
    // No frame is stepped before the next turn reads the positions, so GoNext has to lay out the
    // new row before it returns.
    page->GoNext();
  }
}

}  // namespace
}  // namespace penny
