/*
 * Plays the letter guessing page headlessly and checks which cards it deals, what a press does and
 * when it moves on. Build makes the records, the tracers of both cases and the card row in code,
 * then steps until the cards have settled, so it has to run before anything else in a test. The
 * tests then tap cards or call the page's methods, let frame time pass with Wait, and read back
 * the index, GameFinished, the sprites and the card status. Sprites are compared by pointer, so
 * the very Picture objects made in Build tie a card to its letter.
 */
#include "games/letter_guess_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "records/english_letter.h"
#include "records/letter_tracer_letter.h"
#include "shell/sound/play_sound.h"
#include "tests/games/games_fixture.h"

namespace penny {
namespace {

class LetterGuessTest : public GamesTest {
 protected:
  // `letters` letters of each case (a, b, c... and A, B, C...) and a row of `cards` cards.
  void Build(int letters, int cards, int settingVal1 = 2, bool shuffle = false) {
    // Set before the page exists, so the page meets the wanted value from its first frame; the
    // fixture's destructor puts the old one back.
    GameSettings::settingVal1 = settingVal1;
    engine::GameObject* voice = Object("Voice");
    voice->AddComponent<engine::AudioSource>()->playOnAwake = false;
    playSound = voice->AddComponent<PlaySound>();

    engine::GameObject* tracersObject = Object("Tracers");
    tracers = tracersObject->AddComponent<EnglishLetterTracers>();
    // Two letters give the records a and b and the tracers a, A, b and B. Both cases of a letter
    // point to one record, so they share picture and clips, but each has its own glyph sprite.
    // More than 26 would run past the alphabet.
    for (int i = 0; i < letters; ++i) {
      const char lower = static_cast<char>('a' + i);
      auto* record = Object(std::string(1, lower), tracersObject)->AddComponent<EnglishLetter>();
      record->letter = lower;
      record->Image = Picture(std::string("picture ") + lower);
      record->audioClip = Clip(std::string("name ") + lower);
      record->audioClip2 = Clip(std::string("phonics ") + lower);
      for (const char c : {lower, static_cast<char>('A' + i)}) {
        engine::GameObject* glyph = Object(std::string("glyph ") + c, tracersObject);
        glyph->AddComponent<engine::SpriteRenderer>()->sprite = Picture(std::string(1, c));
        auto* tracer = glyph->AddComponent<LetterTracerLetter>();
        tracer->letter = c;
        tracer->EnglishLetter = record;
        (c == lower ? tracers->LetterTracerLowerCase : tracers->LetterTracerUpperCase).emplace_back(tracer);
      }
    }

    engine::GameObject* pageObject = Object("Page");
    complete = Object("Complete", pageObject)->AddComponent<engine::SpriteRenderer>();
    image = Object("Image", pageObject)->AddComponent<engine::SpriteRenderer>();
    row = CardRow(pageObject, cards);
    page = pageObject->AddComponent<LetterGuessManager>();
    // These fields are filled before the first Step, so the frames below already run with the
    // shuffle flag and both renderers in place.
    page->Shuffle = shuffle;
    page->SpriteCompleteLetter = complete;
    page->SpriteLetterImage = image;
    runner.Step(3);
    // The cards pop to current; until then a card swallows another pop.
    Wait(0.6f);
  }

  // Read afresh from the row on each call; the pointers are borrowed, not owned.
  std::vector<LetterSlot*> Cards() {
    std::vector<LetterSlot*> out;
    for (const auto& slot : row->letterSlots) out.push_back(slot.get());
    return out;
  }
  // Compares with the letter asked at the time of the call, so look the card up again after a new
  // deal: the old pointer may show another letter by then. Null when no card shows the letter.
  LetterSlot* RightCard() {
    for (LetterSlot* card : Cards())
      if (card->GetSprite() && card->GetSprite() == page->lt->Sprite()) return card;
    return nullptr;
  }
  // The first card that shows some other letter. Blank cards are skipped, so with 3 letters on 4
  // cards the empty fourth is not taken for a wrong one.
  LetterSlot* WrongCard() {
    for (LetterSlot* card : Cards())
      if (card->GetSprite() && card->GetSprite() != page->lt->Sprite()) return card;
    return nullptr;
  }

  // Null until Build has run.
  EnglishLetterTracers* tracers = nullptr;
  PlaySound* playSound = nullptr;
  engine::SpriteRenderer* complete = nullptr;
  engine::SpriteRenderer* image = nullptr;
  WordGuessLetterSlotManager* row = nullptr;
  LetterGuessManager* page = nullptr;
};

// The number shown is the smaller of letters and cards: 10 letters on 4 cards show 4, while 3
// letters on 4 cards show 3 and leave the last blank.
struct CardSetCase {
  int letters;
  int cards;
  int shown;  // cards that show a letter
};

class LetterGuessCards : public LetterGuessTest, public ::testing::WithParamInterface<CardSetCase> {};

TEST_P(LetterGuessCards, TheRightLetterAndDistinctOthersFillTheFirstCards) {
  const CardSetCase c = GetParam();
  Build(c.letters, c.cards);
  ASSERT_TRUE(page->lt);
  std::set<const engine::Sprite*> seen;
  // Gathers the places of the right card over all 40 deals. With 4 equally likely places the
  // chance of missing one is about 4 x 0.75^40, or 1 in 25,000.
  std::set<int> rightAt;
  // Each set-up of the same letter deals the cards again.
  for (int deal = 0; deal < 40; ++deal) {
    page->GenerateGame();
    seen.clear();
    int shown = 0;
    for (int i = 0; i < c.cards; ++i) {
      const std::shared_ptr<engine::Sprite> sprite = Cards()[i]->GetSprite();
      if (!sprite) continue;
      ++shown;
      EXPECT_LT(i, c.shown) << "an empty card comes before a shown one";
      seen.insert(sprite.get());
      if (sprite == page->lt->Sprite()) rightAt.insert(i);
    }
    ASSERT_EQ(shown, c.shown);
    EXPECT_EQ(static_cast<int>(seen.size()), c.shown) << "a letter came twice";
    ASSERT_TRUE(seen.count(page->lt->Sprite().get()));
  }
  // The right card lands anywhere among the shown ones.
  EXPECT_EQ(static_cast<int>(rightAt.size()), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Sets, LetterGuessCards,
                         ::testing::Values(CardSetCase{10, 4, 4}, CardSetCase{4, 4, 4}, CardSetCase{3, 4, 3},
                                           CardSetCase{1, 4, 1}));

TEST_F(LetterGuessTest, AsksTheLetterWithItsPictureAndBothVoiceLines) {
  Build(5, 4);
  ASSERT_TRUE(page->lt);
  const EnglishLetter* record = page->lt->EnglishLetter.get();
  EXPECT_EQ(image->sprite, record->Image);
  // Stays empty until the right card is pressed.
  EXPECT_EQ(complete->sprite, nullptr);
  ASSERT_EQ(playSound->Sounds.size(), 2u);
  EXPECT_EQ(playSound->Sounds[0], record->audioClip);
  EXPECT_EQ(playSound->Sounds[1], record->audioClip2);
}

TEST_F(LetterGuessTest, OnlyTheVerySpriteIsRightNotALookalike) {
  Build(4, 4);
  ASSERT_TRUE(page->lt);
  // Another letter drawn the same, under the same name: still another sprite.
  LetterSlot* wrong = WrongCard();
  ASSERT_NE(wrong, nullptr);
  wrong->GenerateSprite(Picture(page->lt->Sprite()->name));
  Press(wrong);
  EXPECT_FALSE(page->GameFinished);
  // GameFinished is checked straight after the press, but the status is read once the card's pop
  // has had time to end.
  Wait(0.6f);
  EXPECT_EQ(wrong->Status(), LetterBorderStatus::Error);
  EXPECT_EQ(complete->sprite, nullptr);

  LetterSlot* right = RightCard();
  Press(right);
  EXPECT_TRUE(page->GameFinished);
  EXPECT_EQ(complete->sprite, page->lt->Sprite());
  Wait(0.6f);
  EXPECT_EQ(right->Status(), LetterBorderStatus::Correct);
}

TEST_F(LetterGuessTest, TheRightCardShowsRightEvenDuringTheWrongOnesFlash) {
  Build(6, 4);
  // Pressed the moment the cards come up, while they still pop to current.
  page->GenerateGame();
  LetterSlot* right = RightCard();
  Press(right);
  Wait(0.7f);
  EXPECT_EQ(right->Status(), LetterBorderStatus::Correct);
  // And straight after a wrong card, on the next letter.
  page->GoNext();
  // Lets the new cards settle, so that the wrong card's flash is the one thing still running when
  // the right press comes.
  Wait(0.6f);
  LetterSlot* wrong = WrongCard();
  Press(wrong);
  right = RightCard();
  Press(right);
  Wait(0.7f);
  EXPECT_EQ(right->Status(), LetterBorderStatus::Correct);
}

TEST_F(LetterGuessTest, PressesAreIgnoredOnceFinished) {
  Build(6, 4);
  const int index = page->letterGuessIndex;
  Press(RightCard());
  ASSERT_TRUE(page->GameFinished);
  LetterSlot* wrong = WrongCard();
  Press(wrong);
  // Long enough for an Error flash to show, yet well short of the five seconds after which the
  // index would move by itself.
  Wait(0.6f);
  EXPECT_NE(wrong->Status(), LetterBorderStatus::Error);
  EXPECT_TRUE(page->GameFinished);
  EXPECT_EQ(page->letterGuessIndex, index);
}

TEST_F(LetterGuessTest, MovesOnFiveSecondsAfterTheRightCard) {
  Build(6, 4);
  Press(RightCard());
  // The two waits bracket the mark: 4.8 s is still before it, 4.8 + 0.3 = 5.1 s is past it.
  Wait(4.8f);
  EXPECT_EQ(page->letterGuessIndex, 0);
  EXPECT_TRUE(page->GameFinished);
  Wait(0.3f);
  EXPECT_EQ(page->letterGuessIndex, 1);
  EXPECT_FALSE(page->GameFinished);
  EXPECT_EQ(complete->sprite, nullptr);
}

struct StepCase {
  const char* what;
  bool next;
  int expected;  // of 6 letters, from the first
};

class LetterGuessSteps : public LetterGuessTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LetterGuessSteps, NextOrPreviousDuringTheWaitMovesExactlyOnce) {
  Build(6, 4);
  Press(RightCard());
  // The button comes 2 s into the five-second wait, and 2 + 4 = 6 s passes its end. An advance
  // left pending would show as index 2 after next, or as 0 after previous had wrapped to 5.
  Wait(2.0f);
  GetParam().next ? page->GoNext() : page->GoPrevious();
  EXPECT_EQ(page->letterGuessIndex, GetParam().expected);
  EXPECT_FALSE(page->GameFinished);
  Wait(4.0f);
  EXPECT_EQ(page->letterGuessIndex, GetParam().expected) << "the pending advance went on";
}

// Test names may not hold spaces, so they come from the flag and not from the text.
INSTANTIATE_TEST_SUITE_P(Buttons, LetterGuessSteps,
                         ::testing::Values(StepCase{"next", true, 1},
                                           StepCase{"previous wraps to the last", false, 5}),
                         [](const auto& info) { return info.param.next ? "Next" : "Previous"; });

// GoNext needs no right answer first: the index runs 0, 1, 2 and back to 0.
TEST_F(LetterGuessTest, NextAfterTheLastLetterStartsAgainAtTheFirst) {
  Build(3, 4);
  page->GoNext();
  page->GoNext();
  EXPECT_EQ(page->letterGuessIndex, 2);
  page->GoNext();
  EXPECT_EQ(page->letterGuessIndex, 0);
}

struct GuessCaseCase {
  int settingVal1;
  bool capitals;
};

class LetterGuessCase : public LetterGuessTest, public ::testing::WithParamInterface<GuessCaseCase> {};

// Every value but 0 asks capitals here (the word pages want 2 or more for that).
TEST_P(LetterGuessCase, TheMenuValueChoosesTheCase) {
  Build(3, 4, GetParam().settingVal1);
  ASSERT_TRUE(page->lt);
  EXPECT_EQ(page->lt->letter, GetParam().capitals ? 'A' : 'a');
  // Compares addresses: the page must play the tracers' own list, not a copy of it.
  EXPECT_EQ(&page->PlayedLetters(),
            GetParam().capitals ? &tracers->LetterTracerUpperCase : &tracers->LetterTracerLowerCase);
}

INSTANTIATE_TEST_SUITE_P(Values, LetterGuessCase,
                         ::testing::Values(GuessCaseCase{0, false}, GuessCaseCase{1, true},
                                           GuessCaseCase{2, true}));

TEST_F(LetterGuessTest, ShuffleMixesTheTracersOwnListOnce) {
  Build(12, 4, 0, true);
  // Reads the list after the page has mixed it in place. A fair shuffle of 12 letters leaves them
  // in order once in 12!, about 479 million. The asked letter must be the first of this same
  // order, so a second mix after the choice would show.
  std::string order;
  for (const auto& letter : tracers->LetterTracerLowerCase) order += letter->letter;
  EXPECT_NE(order, "abcdefghijkl");
  EXPECT_EQ(page->lt->letter, order[0]);
}

TEST_F(LetterGuessTest, NoLettersLeaveThePageBlankAndInert) {
  Build(0, 4);
  EXPECT_FALSE(page->lt);
  for (LetterSlot* card : Cards()) {
    EXPECT_EQ(card->GetSprite(), nullptr);
    Press(card);
  }
  // With no letters there is no index to wrap to, and both calls still have to return.
  page->GoNext();
  page->GoPrevious();
  EXPECT_FALSE(page->GameFinished);
}

}  // namespace
}  // namespace penny
