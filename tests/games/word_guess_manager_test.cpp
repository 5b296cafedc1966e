/*
 * Builds a small word-guessing page by hand and checks how it filters words, spells them in letter
 * pictures, deals picture cards and moves on. Build creates the alphabet, the word list and the
 * card row before the page itself, then steps a few frames so that the first word is dealt. Tests
 * act on the page by pressing cards or calling its navigation, let scene time pass, and read back
 * the page's state, the card sprites and the recorded sound plays. The right card is recognised by
 * sprite identity with the current word's image, so two words share a picture exactly when they
 * hold the same sprite pointer.
 */
#include "games/word_guess_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "records/english_letter.h"
#include "records/english_word.h"
#include "tests/games/games_fixture.h"

namespace penny {
namespace {

class WordGuessTest : public GamesTest {
 protected:
  // Words named in `sharing` show the picture of the word it names.
  void Build(const std::vector<std::string>& words, int cards, int settingVal1 = 0,
             const std::map<std::string, std::string>& sharing = {}) {
    // A static that outlives the test, so Build writes it each time, and does so before the page
    // exists.
    GameSettings::settingVal1 = settingVal1;
    engine::GameObject* alphabet = Object("Alphabet");
    for (char c = 'a'; c <= 'z'; ++c) {
      auto* letter = Object(std::string(1, c), alphabet)->AddComponent<EnglishLetter>();
      letter->letter = c;
      letter->Lowercase = Picture(std::string("small ") + c, 0.5f);
      letter->Uppercase = Picture(std::string("capital ") + c, 0.7f);
    }
    alphabet->AddComponent<EnglishLetters>();

    engine::GameObject* list = Object("Words");
    auto* englishWords = list->AddComponent<EnglishWords>();
    std::map<std::string, std::shared_ptr<engine::Sprite>> pictures;
    for (const std::string& text : words) {
      auto* word = Object(text, list)->AddComponent<EnglishWord>();
      word->Word = text;
      const auto shared = sharing.find(text);
      // The reference points into the map, so words with one key end up with one sprite. With
      // {"kitty", "cat"} both kitty and cat use the key "cat": whichever is listed first creates
      // the picture and the other reuses it.
      auto& picture = pictures[shared == sharing.end() ? text : shared->second];
      if (!picture) picture = Picture("picture of " + text);
      word->image = picture;
      word->sound = Clip("say " + text);
      englishWords->Words1.emplace_back(word);
    }

    engine::GameObject* pageObject = Object("Page");
    pageObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
    wordParent = Object("Word", pageObject)->transform();
    wordImage = Object("WordImage", pageObject)->AddComponent<engine::SpriteRenderer>();
    row = CardRow(pageObject, cards);
    // Added last, when the letters, words and cards it works with are in place. Its two fields are
    // filled before the frames below run.
    page = pageObject->AddComponent<WordGuessManager>();
    page->CompleteWordParent = wordParent;
    page->SpriteWordImage = wordImage;
    runner.Step(3);
  }

  // Returns the first card whose picture is, or is not, the answer. Empty cards are skipped,
  // otherwise one could pass for a wrong picture; null means that no such card was dealt.
  LetterSlot* Card(bool right) {
    for (const auto& slot : row->letterSlots) {
      const auto shown = slot->GetSprite();
      if (shown && (shown == page->wg->image) == right) return slot.get();
    }
    return nullptr;
  }

  // Sorted, so that a test can list the expected words alphabetically whatever order the page
  // holds them in.
  std::vector<std::string> PlayedWords() {
    std::vector<std::string> out;
    for (const auto& word : page->Words) out.push_back(word->Word);
    std::sort(out.begin(), out.end());
    return out;
  }

  // Null until Build has run, so a test calls Build before using these or Card and PlayedWords.
  engine::Transform* wordParent = nullptr;
  engine::SpriteRenderer* wordImage = nullptr;
  WordGuessLetterSlotManager* row = nullptr;
  WordGuessManager* page = nullptr;
};

// Penguin has seven letters and elephant eight, which puts the two on either side of the limit.
TEST_F(WordGuessTest, WordsOfEightLettersOrMoreNeverComeSevenDo) {
  Build({"cat", "penguin", "elephant", "hedgehogs"}, 4);
  EXPECT_EQ(PlayedWords(), (std::vector<std::string>{"cat", "penguin"}));
}

class WordGuessCase : public WordGuessTest, public ::testing::WithParamInterface<int> {};

// 1 composes in small letters here, unlike the letter guess page.
TEST_P(WordGuessCase, TheWordIsSpeltInLetterPicturesOfTheChosenCase) {
  const int settingVal1 = GetParam();
  Build({"bus"}, 4, settingVal1);
  ASSERT_EQ(wordParent->childCount(), 1);
  engine::Transform* word = wordParent->GetChild(0);
  EXPECT_EQ(word->localScale, glm::vec3(0.5f));
  EXPECT_EQ(word->localPosition, glm::vec3(0.0f));
  // The composed word is one object under the parent, with a child for each letter: b, u, s.
  ASSERT_EQ(word->childCount(), 3);
  const bool capitals = settingVal1 >= 2;
  const auto* first = word->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(first->sprite->name, capitals ? "capital b" : "small b");
  EXPECT_EQ(first->sortingOrder, 3);
}

// The values 1 and 2 lie on either side of the switch to capitals.
INSTANTIATE_TEST_SUITE_P(Values, WordGuessCase, ::testing::Values(0, 1, 2));

// For cat, the words left without kitty are dog, sun and bus, just enough to fill the other three
// of four cards. Each word takes its turn as the answer, since a word such as dog may have both
// cat and kitty beside it. A shared picture dealt next to its twin would make the count 2.
TEST_F(WordGuessTest, WordsSharingAPictureAreNeverEachOthersDistractor) {
  Build({"cat", "kitty", "dog", "sun", "bus"}, 4, 0, {{"kitty", "cat"}});
  for (int w = 0; w < static_cast<int>(page->Words.size()); ++w) {
    page->wordGuessIndex = w;
    page->GenerateGame();
    int right = 0;
    for (const auto& slot : row->letterSlots) right += slot->GetSprite() == page->wg->image ? 1 : 0;
    EXPECT_EQ(right, 1) << page->wg->Word;
  }
}

TEST_F(WordGuessTest, FewerWordsThanCardsLeaveTheLastCardsEmpty) {
  Build({"cat", "dog"}, 4);
  EXPECT_NE(row->letterSlots[0]->GetSprite(), nullptr);
  EXPECT_NE(row->letterSlots[1]->GetSprite(), nullptr);
  EXPECT_EQ(row->letterSlots[2]->GetSprite(), nullptr);
  EXPECT_EQ(row->letterSlots[3]->GetSprite(), nullptr);
}

TEST_F(WordGuessTest, TheRightPictureShowsItAndSaysTheWordASecondLater) {
  Build({"cat", "dog", "sun", "bus", "pig"}, 4);
  Press(Card(false));
  EXPECT_FALSE(page->GameFinished);
  EXPECT_EQ(wordImage->sprite, nullptr);
  // Kept here because wg follows the current word, while the plays are to be counted for this one.
  const std::shared_ptr<engine::AudioClip> said = page->wg->sound;
  Press(Card(true));
  ASSERT_TRUE(page->GameFinished);
  EXPECT_EQ(wordImage->sprite, page->wg->image);
  const float pressed = Now();
  Wait(1.2f);
  const std::vector<float> plays = PlaysOf(said);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NEAR(plays[0] - pressed, 1.0f, 0.1f);
  // Together with the 1.2 s above this makes 5.2 s since the press, just past the five-second
  // advance.
  Wait(4.0f);
  EXPECT_FALSE(page->GameFinished) << "the page did not move on five seconds after the press";
  EXPECT_EQ(page->wordGuessIndex, 1);
  EXPECT_EQ(wordImage->sprite, nullptr);
}

TEST_F(WordGuessTest, NextWithinTheSecondDropsTheSpokenWordAndTheAdvance) {
  Build({"cat", "dog", "sun", "bus", "pig"}, 4);
  const std::shared_ptr<engine::AudioClip> said = page->wg->sound;
  Press(Card(true));
  Wait(0.5f);
  page->GoNext();
  EXPECT_EQ(page->wordGuessIndex, 1);
  // Long enough for both the word due at one second and the advance due at five. Had the old
  // advance survived, the index would now be 2.
  Wait(6.0f);
  EXPECT_EQ(PlaysOf(said), std::vector<float>{});
  EXPECT_EQ(page->wordGuessIndex, 1);
}

// With three words, going back from index 0 wraps to 2, and going on from 2 wraps to 0.
TEST_F(WordGuessTest, PreviousOnTheFirstWordGoesToTheLast) {
  Build({"cat", "dog", "sun"}, 4);
  page->GoPrevious();
  EXPECT_EQ(page->wordGuessIndex, 2);
  page->GoNext();
  EXPECT_EQ(page->wordGuessIndex, 0);
}

// Both words have eight letters, so the filter leaves nothing to play and the page has to get
// through its first frames without a current word.
TEST_F(WordGuessTest, AListOfLongWordsOnlyLeavesThePageBlank) {
  Build({"elephant", "dinosaur"}, 4);
  EXPECT_TRUE(page->Words.empty());
  EXPECT_EQ(wordParent->childCount(), 0);
  for (const auto& slot : row->letterSlots) EXPECT_EQ(slot->GetSprite(), nullptr);
}

}  // namespace
}  // namespace penny
