/*
 * Checks how a word is split into letter tiles and how the composing page lays out its slots,
 * takes tiles and celebrates a finished word. The first suite calls GetLetters on a bare
 * ComposeWord; the rest use a full page made by Build. There a tile dropped on the current slot
 * either moves current_index on or leaves it, and the last letter starts the whole-word animation
 * after a delay. Glyph hands out one shared sprite per letter, which lets the tests find tiles by
 * letter and makes the two E's of TREE equal.
 */
#include "games/word_compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/games/games_fixture.h"

namespace penny {
namespace {

// All the word's letters come, whatever the count, and wrong ones fill up to it while they last.
// So 4 letters and 3 wrong for 10 give 7, 4 and 10 for 6 give 6, and 5 letters for 3 still give 5.
struct GetLettersCase {
  int letters;
  int wrong;
  int count;
  int entries;
};

class ComposeWordLetters : public ::testing::TestWithParam<GetLettersCase> {};

TEST_P(ComposeWordLetters, TheWordsLettersWithTheirPlacesThenWrongOnesFromTheFront) {
  const GetLettersCase c = GetParam();
  // This suite does not stand on GamesTest, so it seeds the generator itself.
  engine::Random::InitState(3);
  ComposeWord word;
  for (int i = 0; i < c.letters; ++i) word.Letters.push_back(std::make_shared<engine::Sprite>());
  for (int j = 0; j < c.wrong; ++j) word.WrongLetters.push_back(std::make_shared<engine::Sprite>());
  const std::vector<ComposeWordLetter> letters = word.GetLetters(c.count);
  ASSERT_EQ(static_cast<int>(letters.size()), c.entries);
  std::vector<bool> placed(c.letters, false);
  int wrong = 0;
  for (const ComposeWordLetter& entry : letters) {
    if (entry.slotIndex < 0) {
      EXPECT_EQ(entry.slotIndex, -1);
      const auto at = std::find(word.WrongLetters.begin(), word.WrongLetters.end(), entry.sprite);
      ASSERT_NE(at, word.WrongLetters.end());
      // The difference is the number of wrong letters in use. With 4 letters and 6 entries it is
      // 2, so just places 0 and 1 of the wrong list may appear.
      EXPECT_LT(at - word.WrongLetters.begin(), c.entries - c.letters) << "not from the front of the list";
      ++wrong;
      continue;
    }
    ASSERT_LT(entry.slotIndex, c.letters);
    EXPECT_EQ(entry.sprite, word.Letters[entry.slotIndex]);
    placed[entry.slotIndex] = true;
  }
  EXPECT_EQ(wrong, c.entries - c.letters);
  // Together with the count of wrong ones this proves that each place came exactly once: as many
  // right entries as letters, and no place left out.
  EXPECT_EQ(std::count(placed.begin(), placed.end(), true), c.letters);
}

INSTANTIATE_TEST_SUITE_P(Counts, ComposeWordLetters,
                         ::testing::Values(GetLettersCase{4, 3, 10, 7}, GetLettersCase{4, 10, 6, 6},
                                           GetLettersCase{3, 5, 8, 8}, GetLettersCase{5, 4, 3, 5},
                                           GetLettersCase{3, 0, 8, 3}));

class WordComposeTest : public GamesTest {
 protected:
  // Capital letters A-Z, one picture each, shared by every word that uses them.
  std::shared_ptr<engine::Sprite> Glyph(char c) {
    // The lookup inserts an empty pointer for a new letter, which is then filled; later calls
    // return the same sprite.
    auto& sprite = glyphs_[c];
    if (!sprite) sprite = Picture(std::string(1, c));
    return sprite;
  }
  ComposeWord* Word(engine::GameObject* list, const std::string& text, const std::string& wrong) {
    auto* word = Object(text, list)->AddComponent<ComposeWord>();
    for (char c : text) word->Letters.push_back(Glyph(c));
    for (char c : wrong) word->WrongLetters.push_back(Glyph(c));
    word->image = Picture("picture of " + text);
    word->CompleteWord = Picture("word " + text);
    word->SoundClip = Clip("say " + text);
    return word;
  }

  void Build(const std::vector<std::pair<std::string, std::string>>& words, int slots, int tiles,
             bool checkSimilar = false) {
    engine::GameObject* animation = Object("AnimWord");
    animation->AddComponent<engine::SpriteRenderer>();
    anim = animation->AddComponent<WordComposeAnimWord>();
    engine::GameObject* celebration = Object("FireWorks");
    celebration->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    celebration->AddComponent<FireWorks>();

    engine::GameObject* pageObject = Object("Page");
    engine::GameObject* list = Object("Words", pageObject);
    image = Object("Image", pageObject)->AddComponent<engine::SpriteRenderer>();
    SlotsAndTiles(pageObject, slots, tiles);
    page = pageObject->AddComponent<WordComposeManager>();
    // The words and the fields below are in place before the first Step. The tests give the row at
    // least as many slots as the longest word has letters.
    for (const auto& [text, wrong] : words) page->composeWords.emplace_back(Word(list, text, wrong));
    page->WordComposeImage = image;
    page->CheckSmilarSpritesLetter = checkSimilar;
    runner.Step(2);
    // The first slot pops to current.
    Wait(0.6f);
  }

  // Includes the inactive tiles that sit this word out, so callers check activeSelf themselves.
  std::vector<DraggableLetter*> Tiles() {
    std::vector<DraggableLetter*> out;
    for (const auto& tile : page->draggableLettersManager->childs) out.push_back(tile.get());
    return out;
  }
  // Can be empty, and front() on an empty vector is undefined, so callers ask for letters they
  // know to be in play.
  std::vector<DraggableLetter*> TilesShowing(char c) {
    std::vector<DraggableLetter*> out;
    for (DraggableLetter* tile : Tiles())
      if (tile->gameObject()->activeSelf() && tile->GetSprite() == Glyph(c)) out.push_back(tile);
    return out;
  }
  // The word on the page, by its text.
  std::string Current() { return page->CurrentWord() ? page->CurrentWord()->gameObject()->name : ""; }
  // Searches by name in _composeWords, the list that gameIndex counts in, so the order of that
  // list does not matter. An unknown text leaves the index as it was and deals the same word
  // again.
  void Show(const std::string& text) {
    for (int i = 0; i < static_cast<int>(page->_composeWords.size()); ++i)
      if (page->_composeWords[i]->gameObject()->name == text) page->gameIndex = i;
    page->GenerateGame();
    Wait(0.6f);
  }
  // Valid while current_index lies inside slots, so not to be relied on once the last letter is
  // in.
  LetterSlot* CurrentSlot() {
    return page->letterSlotsManager->slots[page->letterSlotsManager->current_index].get();
  }
  // A tile let go on the current slot, as its release does.
  void Drop(DraggableLetter* tile) {
    // Calls the drop handler directly, without a drag. The wait lets the slot's pop end before the
    // next drop.
    page->letterSlotsManager->OnDrop(CurrentSlot(), tile, false);
    Wait(0.6f);
  }

  std::map<char, std::shared_ptr<engine::Sprite>> glyphs_;
  WordComposeAnimWord* anim = nullptr;
  engine::SpriteRenderer* image = nullptr;
  WordComposeManager* page = nullptr;
};

TEST_F(WordComposeTest, TheRowShiftsLeftBySlotWidthForEachSlotTheWordDoesNotNeed) {
  Build({{"SHEEP", "ABC"}, {"CAT", "DEFGH"}}, 5, 8);
  // The page moves the row for each word, so shifts are measured from the position it saved, not
  // from the current one.
  const glm::vec3 authored = page->letterSlotsManagerOriginalLocalPosition;
  // SHEEP uses all 5 slots and stays put. CAT leaves 2 spare, each worth 0.7, the width of a
  // one-unit slot at the 0.7 scale checked below, so the row moves 1.4.
  for (const auto& [word, shift] :
       std::vector<std::pair<std::string, float>>{{"SHEEP", 0.0f}, {"CAT", 2 * 0.7f}}) {
    Show(word);
    const glm::vec3 at = page->letterSlotsManager->transform()->localPosition;
    EXPECT_NEAR(at.x, authored.x - shift, 1e-5f) << word;
    EXPECT_EQ(at.y, authored.y);
    EXPECT_EQ(page->letterSlotsManager->slots.size(), word.size()) << word;
    // slots holds the ones the word uses, while all_letterSlots keeps the whole row, so the
    // switched-off ones can be checked too.
    for (std::size_t i = 0; i < page->all_letterSlots.size(); ++i) {
      LetterSlot* slot = page->all_letterSlots[i].get();
      EXPECT_EQ(slot->gameObject()->activeSelf(), i < word.size()) << word << " slot " << i;
      EXPECT_EQ(slot->transform()->localScale, glm::vec3(0.7f));
    }
    EXPECT_EQ(image->sprite, page->CurrentWord()->image);
  }
}

TEST_F(WordComposeTest, TilesGetTheLettersAndAsManyWrongOnesAsFitTheRestSitOut) {
  Build({{"DUCK", "XYZ"}}, 5, 10);
  int shown = 0, wrong = 0;
  for (DraggableLetter* tile : Tiles()) {
    if (!tile->gameObject()->activeSelf()) continue;
    ++shown;
    wrong += tile->SlotIndex < 0 ? 1 : 0;
  }
  // 4 letters and 3 wrong ones make 7; the other 3 of the 10 tiles are inactive.
  EXPECT_EQ(shown, 7);
  EXPECT_EQ(wrong, 3);
}

TEST_F(WordComposeTest, AWrongTileGoesBackARightOneFillsTheSlotWithItsLetter) {
  Build({{"CAT", "XYZWV"}}, 5, 8);
  // 3 letters and 5 wrong ones fill the 8 tiles exactly, so X is sure to be in play.
  DraggableLetter* wrong = TilesShowing('X').front();
  Drop(wrong);
  EXPECT_EQ(page->letterSlotsManager->current_index, 0);
  EXPECT_EQ(CurrentSlot()->Status(), LetterBorderStatus::Error);
  Drop(TilesShowing('C').front());
  EXPECT_EQ(page->letterSlotsManager->current_index, 1);
  EXPECT_EQ(page->letterSlotsManager->slots[0]->GetSprite(), Glyph('C'));
}

// A slot pops to one status at a time; the letter that fills it must show as right even when it
// comes while the slot still flashes the wrong one before it.
TEST_F(WordComposeTest, ARightTileStraightAfterAWrongOneStillShowsTheSlotRight) {
  Build({{"CAT", "XYZWV"}}, 5, 8);
  LetterSlot* first = CurrentSlot();
  // Calls OnDrop and not Drop, whose 0.6 s wait would let the flash end; the right tile follows
  // after 0.1 s.
  page->letterSlotsManager->OnDrop(first, TilesShowing('X').front(), false);
  Wait(0.1f);
  page->letterSlotsManager->OnDrop(first, TilesShowing('C').front(), false);
  Wait(0.7f);
  EXPECT_EQ(first->Status(), LetterBorderStatus::Correct);
  EXPECT_EQ(first->GetSprite(), Glyph('C'));
  EXPECT_EQ(page->letterSlotsManager->current_index, 1);
}

class WordComposeSimilar : public WordComposeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WordComposeSimilar, EitherOfTwoEqualLettersFillsEitherPlaceOnlyWhenAsked) {
  const bool checkSimilar = GetParam();
  Build({{"TREE", "ABCD"}}, 5, 8, checkSimilar);
  const std::vector<DraggableLetter*> es = TilesShowing('E');
  ASSERT_EQ(es.size(), 2u);
  for (DraggableLetter* e : es) {
    // The E's of TREE belong to places 2 and 3, so each one's other place is the one it does not
    // have.
    const int other = e->SlotIndex == 2 ? 3 : 2;
    EXPECT_EQ(e->SlotIndexes, checkSimilar ? std::vector<int>{other} : std::vector<int>{});
  }
  // Dropping the E of place 3 first is what tells the modes apart: T and R fill 0 and 1, then this
  // E moves the index from 2 to 3 if equal letters count, and is refused otherwise.
  DraggableLetter* later = es[0]->SlotIndex == 3 ? es[0] : es[1];
  Drop(TilesShowing('T').front());
  Drop(TilesShowing('R').front());
  Drop(later);  // the E of place 3 on place 2
  EXPECT_EQ(page->letterSlotsManager->current_index, checkSimilar ? 3 : 2);
  // Wrong letters never fit, whatever the row's slots expect by number.
  for (DraggableLetter* tile : Tiles())
    if (tile->SlotIndex < 0) {
      EXPECT_EQ(tile->SlotIndexes, std::vector<int>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Check, WordComposeSimilar, ::testing::Bool());

TEST_F(WordComposeTest, AFinishedWordPlaysItsWholeWordHalfASecondLaterForSixSeconds) {
  Build({{"BUS", "XYZWV"}, {"SUN", "XYZWV"}}, 5, 8);
  const std::string word = Current();
  for (char c : word) Drop(TilesShowing(c).front());
  // Dropping took 3 x 0.6 s: the animation is on by now.
  ASSERT_NE(anim->spr.get(), nullptr);
  EXPECT_TRUE(anim->spr->enabled());
  EXPECT_EQ(anim->spr->sprite, page->CurrentWord()->CompleteWord);
  // The last Drop waited 0.6 s, so the animation began about 0.1 s ago and its six seconds end
  // within this wait.
  Wait(6.0f);
  EXPECT_FALSE(anim->spr->enabled());
  EXPECT_EQ(Current(), word) << "the page waits for next";
}

TEST_F(WordComposeTest, NextBeforeHalfASecondKeepsTheAnimationAway) {
  Build({{"BUS", "XYZWV"}, {"SUN", "XYZWV"}}, 5, 8);
  const std::string word = Current();
  // All but the last letter go in with the usual wait. The last one goes through OnDrop, so that
  // the half second is still running when GoNext comes 0.2 s later.
  for (std::size_t i = 0; i + 1 < word.size(); ++i) Drop(TilesShowing(word[i]).front());
  page->letterSlotsManager->OnDrop(CurrentSlot(), TilesShowing(word.back()).front(), false);
  Wait(0.2f);
  page->GoNext();
  // 0.2 + 1.0 = 1.2 s is well past the half second, so an animation still pending would be on by
  // now.
  Wait(1.0f);
  EXPECT_FALSE(anim->spr->enabled());
  EXPECT_NE(Current(), word);
}

// With three words the index goes from 0 back to 2, then forward to 0.
TEST_F(WordComposeTest, PreviousFromTheFirstWordWrapsToTheLast) {
  Build({{"BUS", "X"}, {"SUN", "X"}, {"CAT", "X"}}, 5, 8);
  page->GoPrevious();
  EXPECT_EQ(page->gameIndex, 2);
  page->GoNext();
  EXPECT_EQ(page->gameIndex, 0);
}

}  // namespace
}  // namespace penny
