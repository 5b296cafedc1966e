/*
 * Drives the house-advert service inside a headless runner, where time moves only when a test
 * steps it. A test sets latencies, failure chance or deck, initialises the service, loads adverts
 * through handles, then steps frames so the answers arrive. It then checks the handle's events,
 * the card on screen and the platform log. The fixture sets both latencies to zero, so an answer
 * takes one step. Tests over several decks build a new runner for each deck, and the last test
 * reads the deck of the default runner.
 */
#include "engine/ads/house_adverts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/adverts.h"
#include "engine/ads/house_advert_card.h"
#include "engine/assets/sprite_assets.h"
#include "engine/camera/camera.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace engine {
namespace {

// A deck of two cards (pages "Start" and "Target", both scenes here) and broken decks, in
// content/ beside this file.
std::string AdsContent() {
  // The macro's folder is a sibling of engine/, so its last part is dropped first. It must not end
  // in a slash, because parent_path() would then remove only the slash.
  return (std::filesystem::path(PENNY_TEST_FIXTURES).parent_path() / "engine/ads/content").string();
}

constexpr float kFrame = HeadlessRunner::kStep;
// Rounds instead of truncating, since a quotient such as 0.5 / kFrame can land just below 15 and
// would lose a frame.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

// Counts what one handle says.
struct Heard {
  // Counters, not flags, so an event that arrives twice shows as 2.
  int loaded = 0, failed = 0, closed = 0;
  std::string reason;
};

class HouseAdvertsTest : public ::testing::Test {
 protected:
  HouseAdvertsTest() {
    runner.platform().SetQuiet(true);
    // Even at zero latency the answer comes on the next step and not from inside the call, so
    // tests still step once before they check.
    house().initializeLatency = 0.0f;
    house().loadLatency = 0.0f;
  }

  HouseAdverts& house() { return runner.runtime().Service<Adverts>().house(); }
  // The listeners hold `heard` by reference, so it must outlive the events and must not move. The
  // caller also has to keep the returned handle, because a dropped one hears nothing.
  std::shared_ptr<Advert> Make(Heard& heard, AdvertFormat format = AdvertFormat::Interstitial) {
    auto advert = house().CreateAdvert(format, "unit");
    advert->loaded.Add([&heard] { ++heard.loaded; });
    advert->failedToLoad.Add([&heard](const std::string& why) {
      ++heard.failed;
      heard.reason = why;
    });
    advert->closed.Add([&heard] { ++heard.closed; });
    return advert;
  }
  // One step is enough only while initializeLatency is zero; a test that raises it has to do its
  // own stepping. A failed ASSERT here leaves this helper but not the test that called it.
  void Initialize() {
    house().Initialize([] {});
    runner.Step();
    ASSERT_TRUE(house().initialized());
  }
  // Initialised, one advert loaded and shown over the Start scene.
  std::shared_ptr<Advert> Shown(Heard& heard) {
    // The scene comes before Show() because the choice of card depends on the page that is active.
    // EXPECT is used throughout since ASSERT needs a function that returns void.
    EXPECT_TRUE(runner.LoadScene("Start_a"));
    Initialize();
    auto advert = Make(heard);
    advert->Load({.childDirected = true});
    runner.Step();
    EXPECT_EQ(heard.loaded, 1);
    // The card exists as soon as Show() returns; no step is needed in between.
    EXPECT_TRUE(advert->Show());
    EXPECT_NE(house().showing(), nullptr);
    return advert;
  }
  // Counts matching lines, so a line that holds the text twice still counts once.
  int LogCount(const std::string& text) {
    int n = 0;
    for (const std::string& line : runner.platform().logLines())
      n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  glm::vec2 At(GameObject* object) { return glm::vec2(object->transform()->position()); }

  // Built before the constructor's body runs, which is why the body can already reach the service
  // through it.
  HeadlessRunner runner{{1280, 720}, AdsContent()};
};

TEST_F(HouseAdvertsTest, AnswersComeAfterTheirLatency) {
  struct Case {
    float latency;
    int frames;  // until the answer
  };
  // One runner serves all rounds, so this also covers calling Initialize again on a service that
  // has already answered.
  for (const Case c : {Case{0.0f, 1}, Case{0.5f, 15}, Case{1.0f, 30}}) {
    SCOPED_TRACE(c.latency);
    house().initializeLatency = c.latency;
    house().loadLatency = c.latency;
    int initialized = 0;
    house().Initialize([&initialized] { ++initialized; });
    // For a latency of 0.5 this is 14 silent steps, and the 15th brings the answer. For zero it is
    // Step(0), which shows that the call itself does not answer.
    runner.Step(c.frames - 1);
    EXPECT_EQ(initialized, 0);
    runner.Step();
    EXPECT_EQ(initialized, 1);

    Heard heard;
    auto advert = Make(heard);
    advert->Load({});
    runner.Step(c.frames - 1);
    EXPECT_EQ(heard.loaded, 0);
    runner.Step();
    EXPECT_EQ(heard.loaded, 1);
    // Longer than the longest latency here, 30 frames, so a second answer would have had time to
    // arrive.
    runner.Step(40);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(heard.loaded, 1);
  }
}

TEST_F(HouseAdvertsTest, ALoadBeforeTheInitialisationAnsweredFails) {
  // Initialisation needs 30 frames while the load answers after one step, so the load's answer
  // comes first.
  house().initializeLatency = 1.0f;
  house().Initialize([] {});
  Heard heard;
  auto advert = Make(heard);
  advert->Load({});
  runner.Step();
  EXPECT_EQ(heard.failed, 1);
  EXPECT_NE(heard.reason.find("not initialised"), std::string::npos) << heard.reason;
  EXPECT_EQ(advert->state(), Advert::State::Failed);
}

TEST_F(HouseAdvertsTest, TheFailureChanceDecidesHowManyLoadsFail) {
  struct Case {
    float chance;
    int minFailed, maxFailed;  // of 40
  };
  Initialize();
  // At 0.5 about 20 of 40 should fail, with a standard deviation near 3.2. The range 8 to 32
  // leaves 12 on either side, so the test doesn't hang on one generator's exact sequence.
  for (const Case c : {Case{0.0f, 0, 0}, Case{1.0f, 40, 40}, Case{0.5f, 8, 32}}) {
    SCOPED_TRACE(c.chance);
    house().failureChance = c.chance;
    // Seeding again in each round keeps its result independent of how many numbers earlier rounds
    // drew.
    house().Seed(7);
    // Given its full size at once: the listeners refer to the elements, and growing the vector
    // would move them.
    std::vector<Heard> heard(40);
    // Keeps the handles alive until the step, or their answers would not be heard.
    std::vector<std::shared_ptr<Advert>> adverts;
    for (Heard& h : heard) {
      adverts.push_back(Make(h));
      adverts.back()->Load({});
    }
    runner.Step();
    int failed = 0, loaded = 0;
    for (const Heard& h : heard) {
      failed += h.failed;
      loaded += h.loaded;
    }
    EXPECT_EQ(failed + loaded, 40);
    EXPECT_GE(failed, c.minFailed);
    EXPECT_LE(failed, c.maxFailed);
  }
}

TEST_F(HouseAdvertsTest, EveryLoadIsRecordedWithItsChildDirectedFlags) {
  Initialize();
  struct Case {
    bool config, request;
  };
  // The advert format follows the request flag, so the recorded format varies between loads as
  // well.
  const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  std::vector<std::shared_ptr<Advert>> adverts;
  Heard heard;
  for (const Case c : cases) {
    house().SetRequestConfig({.childDirected = c.config});
    adverts.push_back(Make(heard, c.request ? AdvertFormat::Rewarded : AdvertFormat::Interstitial));
    adverts.back()->Load({.childDirected = c.request});
  }
  // No step has run since the loads, so the record is made by Load() itself and not when the
  // answer comes. ASSERT guards the indexing below.
  ASSERT_EQ(house().loads().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(house().loads()[i].configChildDirected, cases[i].config) << i;
    EXPECT_EQ(house().loads()[i].requestChildDirected, cases[i].request) << i;
    EXPECT_EQ(house().loads()[i].format,
              cases[i].request ? AdvertFormat::Rewarded : AdvertFormat::Interstitial);
  }
}

TEST_F(HouseAdvertsTest, ADroppedHandleHearsNothingMore) {
  Initialize();
  // Leaves 15 frames in which the handle is gone while its load is pending; the 30 steps below go
  // well past them.
  house().loadLatency = 0.5f;
  Heard heard;
  Make(heard)->Load({});  // the only reference goes at the end of the statement
  runner.Step(30);
  EXPECT_EQ(heard.loaded + heard.failed, 0);
}

TEST_F(HouseAdvertsTest, TheCardCoversThePageAndClosesOnlyAfterItsDelay) {
  Heard heard;
  auto advert = Shown(heard);
  HouseAdvertCard* card = house().showing();
  Collider2D* pageButton = runner.Find("Page button")->GetComponent<Collider2D>();
  // While the card is up, a touch at the world origin, where the page button lies, must find
  // something else.
  EXPECT_NE(runner.runtime().physics().OverlapPoint({0, 0}), pageButton) << "the page gets no touches";
  EXPECT_TRUE(card->gameObject()->keepAcrossLoads());

  runner.TapAt(At(card->closeButton()));
  EXPECT_NE(house().showing(), nullptr) << "the button waits out its delay";
  // The early tap's own frames count towards the delay, so two fewer are stepped here and the card
  // is ready all the same.
  runner.Step(Frames(house().closeDelay) - 2);
  EXPECT_TRUE(card->ready());
  EXPECT_EQ(heard.closed, 0);
  runner.TapAt(At(card->closeButton()));
  EXPECT_EQ(heard.closed, 1);
  EXPECT_EQ(house().showing(), nullptr);
  EXPECT_EQ(runner.Find("House Advert"), nullptr);
  EXPECT_EQ(advert->state(), Advert::State::Closed);
  // The same point finds the page button again, so it was the card that covered it before.
  EXPECT_EQ(runner.runtime().physics().OverlapPoint({0, 0}), pageButton);
}

TEST_F(HouseAdvertsTest, TappingTheCardAfterTheDelayOpensItsPage) {
  Heard heard;
  const auto advert = Shown(heard);
  HouseAdvertCard* card = house().showing();
  // The deck holds "Start" and "Target" and the active scene is "Start_a", so the card for "Start"
  // is passed over.
  ASSERT_EQ(card->page, "Target") << "the child's own page is not advertised";
  const glm::vec2 middle = At(card->card());
  runner.TapAt(middle);
  EXPECT_EQ(runner.runtime().scenes().activeSceneName(), "Start_a") << "not before the delay";
  runner.Step(Frames(house().closeDelay));
  runner.TapAt(middle);
  runner.Step();
  // The card names the page "Target" and the scene that opens is "Target_a". Following the card
  // also closes it, so the handle hears one `closed`.
  EXPECT_EQ(runner.runtime().scenes().activeSceneName(), "Target_a");
  EXPECT_EQ(heard.closed, 1);
  EXPECT_EQ(house().showing(), nullptr);
}

TEST_F(HouseAdvertsTest, TheCardStaysAcrossASceneLoadAndFollowsTheNewCamera) {
  Heard heard;
  const auto advert = Shown(heard);
  ASSERT_TRUE(runner.LoadScene("Target_a"));
  runner.Step();
  HouseAdvertCard* card = house().showing();
  ASSERT_NE(card, nullptr);
  // (2, 1) is the centre of the new scene's camera; the card has moved there from the old view.
  EXPECT_EQ(glm::vec2(card->transform()->position()), glm::vec2(2, 1));
  // The button stays on screen: inside the view of the new camera, size 4.
  const glm::vec2 button = At(card->closeButton());
  // The camera's size is half the view's height, so half the width is size times aspect: 4 * 1280
  // / 720, about 7.11. The button's x must lie between about -5.11 and 9.11, and its y between -3
  // and 5.
  const float halfWidth = 4.0f * Camera::main()->aspect();
  EXPECT_LT(std::abs(button.x - 2.0f), halfWidth);
  EXPECT_LT(std::abs(button.y - 1.0f), 4.0f);
  runner.Step(Frames(house().closeDelay));
  runner.TapAt(button);
  EXPECT_EQ(heard.closed, 1);
}

TEST_F(HouseAdvertsTest, OneCardAtATime) {
  Heard first, second;
  const auto shown = Shown(first);
  auto other = Make(second);
  // Loading is allowed while another card is up; only Show() is refused.
  other->Load({});
  runner.Step();
  ASSERT_EQ(second.loaded, 1);
  EXPECT_FALSE(other->Show());
  // The refusal does not use the advert up: it stays loaded.
  EXPECT_EQ(other->state(), Advert::State::Loaded);
  EXPECT_EQ(LogCount("another card is on screen"), 1);
}

TEST_F(HouseAdvertsTest, CardsTakeTurnsSkippingTheChildsPageAndMissingPictures) {
  struct Case {
    const char* deck;
    const char* scene;  // "" for none loaded
    std::vector<std::string> pages;
  };
  // With no scene the two cards alternate. With one active, its own page is skipped, so "Start_a"
  // gives "Target" each time. A deck whose only card is the active page still shows that card
  // instead of nothing. A card without its picture is passed over, which leaves "Start" again and
  // again.
  const Case cases[] = {
      {"ads/cards.json", "", {"Start", "Target", "Start"}},
      {"ads/cards.json", "Start_a", {"Target", "Target", "Target"}},
      {"ads/cards.json", "Target_a", {"Start", "Start"}},
      {"ads/only_start.json", "Start_a", {"Start", "Start"}},
      {"ads/missing_picture.json", "Target_a", {"Start", "Start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.deck) + " in " + c.scene);
    // A new runner for each case, so the turns begin at the first card and nothing is kept from
    // another deck.
    HeadlessRunner fresh({1280, 720}, AdsContent());
    fresh.platform().SetQuiet(true);
    if (*c.scene) {
      ASSERT_TRUE(fresh.LoadScene(c.scene));
    }
    HouseAdverts& sdk = fresh.runtime().Service<Adverts>().house();
    sdk.cardsFile = c.deck;
    sdk.initializeLatency = sdk.loadLatency = 0.0f;
    sdk.closeDelay = 0.0f;
    sdk.Initialize([] {});
    fresh.Step();
    std::vector<std::string> pages;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      auto advert = sdk.CreateAdvert(AdvertFormat::Interstitial, "unit");
      advert->Load({});
      fresh.Step();
      ASSERT_TRUE(advert->Show());
      // Read before Close(), after which showing() no longer leads to this card.
      pages.push_back(sdk.showing()->page);
      sdk.showing()->Close();
      fresh.Step();
    }
    EXPECT_EQ(pages, c.pages);
  }
}

TEST_F(HouseAdvertsTest, ABrokenDeckSaysWhatIsWrongAndLoadsFail) {
  struct Case {
    const char* deck;
    std::size_t cards;
    const char* problem;
    int lines;
  };
  // A deck that can't be read as a whole gives no cards and one log line. Bad entries are dropped
  // one by one, five lines here, and the good card stays.
  const Case cases[] = {
      {"ads/none.json", 0, "not found", 1},
      {"../cards.json", 0, "refused", 1},
      {"ads/truncated.json", 0, "is not {\"cards\"", 1},
      {"ads/not_a_list.json", 0, "is not {\"cards\"", 1},
      {"ads/bad_entries.json", 1, "left out", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    HeadlessRunner fresh({1280, 720}, AdsContent());
    fresh.platform().SetQuiet(true);
    HouseAdverts& sdk = fresh.runtime().Service<Adverts>().house();
    sdk.cardsFile = c.deck;
    // Asking for the cards is enough to read the deck and log its problems; Initialize() has not
    // been called yet.
    EXPECT_EQ(sdk.cards().size(), c.cards);
    int lines = 0;
    for (const std::string& line : fresh.platform().logLines()) {
      // Holds for the whole log, so a line about anything other than this deck fails the test too.
      EXPECT_NE(line.find(c.deck), std::string::npos) << line;
      lines += line.find(c.problem) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, c.lines);
    // A deck with a card left can still serve loads, so the failure below applies only to empty
    // ones.
    if (c.cards > 0) continue;
    sdk.initializeLatency = sdk.loadLatency = 0.0f;
    sdk.Initialize([] {});
    fresh.Step();
    std::string reason;
    auto advert = sdk.CreateAdvert(AdvertFormat::Rewarded, "unit");
    advert->failedToLoad.Add([&reason](const std::string& why) { reason = why; });
    advert->Load({});
    fresh.Step();
    EXPECT_EQ(reason, "no cards to show");
  }
}

// The app's own deck: every card's art decodes and every card names a page.
TEST(HouseAdvertsContent, TheShippedCardsAllLoad) {
  // No content folder is passed, so the runner falls back on its default one.
  HeadlessRunner runner;
  runner.platform().SetQuiet(true);
  HouseAdverts& sdk = runner.runtime().Service<Adverts>().house();
  ASSERT_GE(sdk.cards().size(), 4u);
  std::vector<std::string> pages;
  for (const HouseCard& card : sdk.cards()) {
    SCOPED_TRACE(card.picture);
    const auto sprite = runner.runtime().Service<SpriteAssets>().Get(card.picture);
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_EQ(sprite->worldSize(), glm::vec2(16.0f, 10.4f));
    const Texture& art = *sprite->texture;
    // A picture that decoded to nothing would be transparent in the middle, with alpha 0.
    EXPECT_EQ(art.GetPixel(art.width() / 2, art.height() / 2).a, 255) << "the art is drawn";
    // The suffix belongs to scene names: a card says "Target", not "Target_a".
    EXPECT_FALSE(card.page.ends_with("_a")) << "pages are logical names";
    // Only earlier cards are in `pages` at this point, so a repeated page fails at its second
    // card.
    EXPECT_EQ(std::count(pages.begin(), pages.end(), card.page), 0) << "one card a page";
    pages.push_back(card.page);
  }
  for (const std::string& art : {sdk.closePicture, sdk.backdropPicture}) {
    const auto sprite = runner.runtime().Service<SpriteAssets>().Get(art);
    EXPECT_TRUE(sprite && sprite->texture) << art;
  }
  // Comes last so that it covers the deck and every picture read above.
  EXPECT_EQ(runner.platform().logLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine
