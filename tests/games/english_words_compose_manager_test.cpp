/*
 * Plays the word-spelling page on a scene built by hand: an alphabet, a word list, an animation
 * object, fireworks, and a page of slots and tiles. Build has to run before anything else, as it
 * sets the page and anim pointers and steps the game until a word is laid out. Tests then inspect
 * the slots and tiles, or drop tiles through the slot manager, whose current_index tells which
 * place is to be filled next. Sprites are recognised by name, "tile x" on the tiles and "compose
 * x" in the spelt word, with the letter's case kept.
 */
#include "games/english_words_compose_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "games/word_compose.h"
#include "records/english_letter.h"
#include "records/english_word.h"
#include "tests/games/games_fixture.h"

namespace penny {
namespace {

class WordListComposeTest : public GamesTest {
 protected:
  void Build(const std::vector<std::string>& words, int settingVal1 = 0, bool checkSimilar = false,
             int tiles = 10) {
    // This is static and outlives a test, so each Build writes it, even the default, and no value
    // carries over from an earlier case.
    GameSettings::settingVal1 = settingVal1;
    engine::GameObject* alphabet = Object("Alphabet");
    for (char c = 'a'; c <= 'z'; ++c) {
      auto* letter = Object(std::string(1, c), alphabet)->AddComponent<EnglishLetter>();
      letter->letter = c;
      const char capital = static_cast<char>(c - 'a' + 'A');
      letter->Lowercase = Picture(std::string("compose ") + c, 0.5f);
      letter->LowercaseT = Picture(std::string("tile ") + c);
      letter->Uppercase = Picture(std::string("compose ") + capital, 0.7f);
      letter->UppercaseT = Picture(std::string("tile ") + capital);
    }
    alphabet->AddComponent<EnglishLetters>();
    engine::GameObject* list = Object("Words");
    auto* englishWords = list->AddComponent<EnglishWords>();
    for (const std::string& text : words) {
      auto* word = Object(text, list)->AddComponent<EnglishWord>();
      word->Word = text;
      word->image = Picture("picture of " + text);
      word->sound = Clip("say " + text);
      englishWords->Words1.emplace_back(word);
    }
    engine::GameObject* animation = Object("AnimWord");
    animation->AddComponent<engine::SpriteRenderer>();
    anim = animation->AddComponent<WordComposeAnimWord>();
    engine::GameObject* celebration = Object("FireWorks");
    celebration->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    celebration->AddComponent<FireWorks>();

    engine::GameObject* pageObject = Object("Page");
    // Seven slots match the longest word the page keeps; only the number of tiles varies by test.
    SlotsAndTiles(pageObject, 7, tiles);
    page = pageObject->AddComponent<EnglishWordsComposeManager>();
    // Set before the first Step below, so the page's first frames already run with it.
    page->CheckSmilarSpritesLetter = checkSimilar;
    runner.Step(2);
    Wait(0.6f);
  }

  void Show(const std::string& text) {
    for (int i = 0; i < static_cast<int>(page->_Words.size()); ++i)
      if (page->_Words[i]->Word == text) page->gameIndex = i;
    page->GenerateGame();
    Wait(0.6f);
  }
  std::vector<DraggableLetter*> Shown() {
    std::vector<DraggableLetter*> out;
    for (const auto& tile : page->draggableLettersManager->childs)
      if (tile->gameObject()->activeSelf()) out.push_back(tile.get());
    return out;
  }
  // The name alone is not enough: in "bee" two tiles show "tile e", and only SlotIndex, 1 or 2,
  // tells them apart. Gives null when no active tile matches.
  DraggableLetter* TileShowing(const std::string& name, int slotIndex) {
    for (DraggableLetter* tile : Shown())
      if (tile->GetSprite() && tile->GetSprite()->name == name && tile->SlotIndex == slotIndex) return tile;
    return nullptr;
  }
  // The index is not checked, so use this only while a slot is still to be filled.
  LetterSlot* CurrentSlot() {
    return page->letterSlotsManager->slots[page->letterSlotsManager->current_index].get();
  }
  // The tile goes to the current slot, not to the one it belongs to, so a word has to be dropped
  // in letter order.
  void Drop(DraggableLetter* tile) {
    page->letterSlotsManager->OnDrop(CurrentSlot(), tile, false);
    Wait(0.6f);
  }

  WordComposeAnimWord* anim = nullptr;
  EnglishWordsComposeManager* page = nullptr;
};

TEST_F(WordListComposeTest, AThreeLetterWordGetsThreeSlotsCentredOnTheRow) {
  Build({"cat"});
  // Slots stand 0.7 apart around the middle one: (0 - 1) * 0.7 = -0.7, then 0, then 0.7.
  const std::vector<float> expected{-0.7f, 0.0f, 0.7f};
  ASSERT_EQ(page->letterSlotsManager->slots.size(), 3u);
  // all_letterSlots also holds the slots this word does not use; they must be switched off, yet
  // have the same scale.
  for (std::size_t i = 0; i < page->all_letterSlots.size(); ++i) {
    LetterSlot* slot = page->all_letterSlots[i].get();
    ASSERT_EQ(slot->gameObject()->activeSelf(), i < 3) << i;
    EXPECT_EQ(slot->transform()->localScale, glm::vec3(0.7f));
    if (i < 3) {
      EXPECT_NEAR(slot->transform()->localPosition.x, expected[i], 1e-5f) << i;
    }
  }
  // The row itself must not move: centring comes from the slots' own positions.
  EXPECT_EQ(page->letterSlotsManager->transform()->localPosition,
            page->letterSlotsManagerOriginalLocalPosition);
}

TEST_F(WordListComposeTest, WordsOfEightLettersOrMoreAreLeftOut) {
  // "penguin" has seven letters and just fits the seven slots; "elephant" has eight.
  Build({"cat", "penguin", "elephant"});
  std::set<std::string> kept;
  for (const auto& word : page->_Words) kept.insert(word->Word);
  EXPECT_EQ(kept, (std::set<std::string>{"cat", "penguin"}));
}

TEST_F(WordListComposeTest, TheWordsLettersGoToTheFirstTilesInOrderThenDistinctDistractors) {
  Build({"cat"}, 0, false, 10);
  const auto& tiles = page->draggableLettersManager->childs;
  ASSERT_EQ(tiles.size(), 10u);
  std::set<std::string> distractors;
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    const std::string shown = tiles[k]->GetSprite()->name;
    if (k < 3) {  // in word order
      EXPECT_EQ(shown, std::string("tile ") + "cat"[k]);
      EXPECT_EQ(tiles[k]->SlotIndex, static_cast<int>(k));
    } else {
      // -2 matches no place in the word, as places count from 0.
      EXPECT_EQ(tiles[k]->SlotIndex, -2);
      // The search starts at 5 to skip the prefix "tile ", whose own "t" would otherwise count as
      // a letter of "cat".
      EXPECT_EQ(shown.find_first_of("cat", 5), std::string::npos) << shown << " is a letter of the word";
      distractors.insert(shown);
    }
  }
  // Ten tiles less three letters leaves seven; a set of that size means no distractor repeats.
  EXPECT_EQ(distractors.size(), 7u);
  // A distractor never fits, not even by the number the slot holds.
  Drop(tiles[5].get());
  EXPECT_EQ(page->letterSlotsManager->current_index, 0);
  Drop(tiles[0].get());
  EXPECT_EQ(page->letterSlotsManager->current_index, 1);
}

struct CaseCase {
  int settingVal1;
  bool capitals;
};

class WordListComposeCase : public WordListComposeTest, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(WordListComposeCase, TilesAndTheSpeltWordTakeTheCaseTheMenuChose) {
  const bool capitals = GetParam().capitals;
  Build({"bus"}, GetParam().settingVal1);
  const std::string word = capitals ? "BUS" : "bus";
  // Each letter must be found on the tile for its own place, in the chosen case: "tile b" for
  // settings 0 and 1, "tile B" for 2.
  for (int i = 0; i < 3; ++i) {
    DraggableLetter* tile = TileShowing(std::string("tile ") + word[i], i);
    ASSERT_NE(tile, nullptr) << word[i];
    Drop(tile);
  }
  // Half a second after the last letter the word is spelt under the animation.
  engine::Transform* animation = anim->transform();
  ASSERT_EQ(animation->childCount(), 1);
  engine::Transform* spelt = animation->GetChild(0);
  EXPECT_EQ(spelt->localPosition, glm::vec3(0.0f));
  ASSERT_EQ(spelt->childCount(), 3);
  EXPECT_EQ(spelt->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite->name,
            std::string("compose ") + word[0]);
  Wait(6.0f);
  // Spelt out it stays until the next word.
  EXPECT_EQ(animation->childCount(), 1);
  page->GoNext();
  // Checked without a wait, so GoNext itself has to clear the spelt word.
  EXPECT_EQ(animation->childCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, WordListComposeCase,
                         ::testing::Values(CaseCase{0, false}, CaseCase{1, false}, CaseCase{2, true}));

TEST_F(WordListComposeTest, WithSimilarSpritesBothTilesOfARepeatedLetterCarryBothPlaces) {
  Build({"bee"}, 0, true);
  DraggableLetter* first = TileShowing("tile e", 1);
  DraggableLetter* second = TileShowing("tile e", 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // SlotIndex keeps each tile's own place, while SlotIndexes must list both 1 and 2 on either
  // tile.
  for (DraggableLetter* e : {first, second}) {
    EXPECT_NE(std::find(e->SlotIndexes.begin(), e->SlotIndexes.end(), 1), e->SlotIndexes.end());
    EXPECT_NE(std::find(e->SlotIndexes.begin(), e->SlotIndexes.end(), 2), e->SlotIndexes.end());
  }
  Drop(TileShowing("tile b", 0));
  // This tile's own place is 2 but the current slot is 1; the index moving on to 2 shows that
  // either "e" is accepted there.
  Drop(second);
  EXPECT_EQ(page->letterSlotsManager->current_index, 2);
}

}  // namespace
}  // namespace penny
