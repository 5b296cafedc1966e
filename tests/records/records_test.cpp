/*
 * Checks the alphabet records: finding a letter, composing a word from letter pictures, and
 * choosing the letters offered for a word. The alphabet is built in memory from 26 objects with
 * pictures of known width, so positions can be worked out by hand and no scene is needed. The
 * letter objects must exist below the root before the step that runs Start, because that is when
 * EnglishLetters gathers them. Tests that draw at random and look at the choice seed the generator
 * first. The last test stands apart and covers a single glyph record.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/render/sprite_renderer.h"
#include "records/english_letter.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "records/register_components.h"

namespace penny {
namespace {

// A letter picture `width` world units wide.
std::shared_ptr<engine::Sprite> PictureOfWidth(float width) {
  // Ten pixels make one world unit, so a width of 2 gives a texture and rect of 20 by 10 and a
  // pivot at (10, 5), the middle. The centred pivot is what lets the layout tests read a position
  // as the centre of a letter.
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::Texture>(static_cast<int>(width * 10), 10);
  sprite->pixelsPerUnit = 10.0f;
  sprite->rect = {0.0f, 0.0f, width * 10.0f, 10.0f};
  sprite->pivot = {width * 5.0f, 5.0f};
  return sprite;
}

class Alphabet : public ::testing::Test {
 public:
  Alphabet() {
    runner.platform().SetQuiet(true);
    RegisterRecordsComponents(runner.runtime().registry());
    engine::GameObject* root = runner.runtime().CreateGameObject("Alphabet");
    for (char c = 'a'; c <= 'z'; ++c) {
      engine::GameObject* entry = runner.runtime().CreateGameObject(std::string(1, c), root->transform());
      auto* letter = entry->AddComponent<EnglishLetter>();
      letter->letter = c;
      // Only the capital m is two units wide, so a layout that assumed equal widths would fail.
      // Each call makes a new sprite, so comparing pointers tells which of the three fields a
      // lookup returned.
      letter->Uppercase = PictureOfWidth(c == 'm' ? 2.0f : 1.0f);
      letter->UppercaseT = PictureOfWidth(1.0f);
      letter->Lowercase = PictureOfWidth(0.5f);
    }
    // Added after the letters, and the step then runs its Start. Before that step the list is not
    // yet filled.
    alphabet = root->AddComponent<EnglishLetters>();
    runner.Step();
  }

  // Each call creates a new object, even for the same text. The runtime owns it, so the reference
  // must not outlive the runner.
  EnglishWord& Word(const std::string& text) {
    auto* word = runner.runtime().CreateGameObject(text)->AddComponent<EnglishWord>();
    word->Word = text;
    return *word;
  }

  engine::HeadlessRunner runner;
  EnglishLetters* alphabet = nullptr;
};

TEST_F(Alphabet, StartGathersTheLettersBelowInOrder) {
  ASSERT_EQ(alphabet->Letters.size(), 26u);
  EXPECT_EQ(alphabet->Letters.front()->letter, 'a');
  EXPECT_EQ(alphabet->Letters.back()->letter, 'z');
}

TEST_F(Alphabet, LookupsFoldCaseAndAnswerNoneForUnknown) {
  ASSERT_NE(alphabet->GetLetter('B'), nullptr);
  EXPECT_EQ(alphabet->GetLetter('B')->letter, 'b');
  EXPECT_EQ(alphabet->GetLetter('b'), alphabet->GetLetter('B'));
  EXPECT_EQ(alphabet->GetLetter('7'), nullptr);
  const EnglishLetter* c = alphabet->GetLetter('c');
  // The flag chooses between the two capital pictures: false gives Uppercase, true gives
  // UppercaseT. An unknown character gives a null sprite, so callers need not check the letter
  // first.
  EXPECT_EQ(alphabet->GetUpperCase('C', false), c->Uppercase);
  EXPECT_EQ(alphabet->GetUpperCase('c', true), c->UppercaseT);
  EXPECT_EQ(alphabet->GetLowerCase('C', false), c->Lowercase);
  EXPECT_EQ(alphabet->GetLowerCase('?', false), nullptr);
}

TEST_F(Alphabet, ComposedLettersAbutAndTheWordIsCentred) {
  // Widths 1, 1 and 2: centres at 0.5, 1.5 and 3.0 before the shift by half of 4.
  engine::GameObject* root = alphabet->ComposeWord("aam", nullptr, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), 1.2f, true, 3);
  const std::vector<engine::GameObject*>& letters = root->children();
  // Stops here on a wrong count, because the loop indexes three children. They stand in the order
  // of the word.
  ASSERT_EQ(letters.size(), 3u);
  const float expected[] = {-1.5f, -0.5f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(letters[i]->transform()->localPosition.x, expected[i]) << i;
    auto* renderer = letters[i]->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  }
}

TEST_F(Alphabet, AnUnknownLetterTakesNoWidthInAComposedWord) {
  engine::GameObject* root = alphabet->ComposeWord("a?a", nullptr, glm::vec4(1.0f), 1.2f, true, 0);
  const std::vector<engine::GameObject*>& letters = root->children();
  // The unknown character still gets a child with a renderer but no sprite, so child numbers match
  // character positions. Widths 1, 0 and 1 put the centres at 0.5, 1 and 1.5, and half the total
  // of 2 is taken off.
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_EQ(letters[1]->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
  EXPECT_FLOAT_EQ(letters[0]->transform()->localPosition.x, -0.5f);
  EXPECT_FLOAT_EQ(letters[1]->transform()->localPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(letters[2]->transform()->localPosition.x, 0.5f);
}

TEST_F(Alphabet, WordLettersComeFirstThenDistinctDistractors) {
  engine::Random::InitState(7);
  struct Case {
    std::string word;
    int max;
    std::size_t expectedCount;
  };
  // The maximum counts the word's own letters: frog with 10 leaves room for six others. It never
  // cuts the word, so bus with a maximum of 1 still gives three. In apple both entries for p are
  // the same record, which is why only the part after the word is checked for repeats.
  for (const Case& c : {Case{"frog", 10, 10}, Case{"apple", 9, 9}, Case{"bus", 3, 3}, Case{"bus", 1, 3}}) {
    const std::vector<EnglishLetter*> letters = Word(c.word).GetLetters(*alphabet, c.max);
    ASSERT_EQ(letters.size(), c.expectedCount) << c.word;
    for (std::size_t i = 0; i < c.word.size(); ++i) EXPECT_EQ(letters[i]->letter, c.word[i]) << c.word;
    std::set<EnglishLetter*> distractors(letters.begin() + static_cast<long>(c.word.size()), letters.end());
    // A set drops repeated pointers, so equal sizes prove that no distractor comes twice.
    EXPECT_EQ(distractors.size(), letters.size() - c.word.size()) << "distractors repeat in " << c.word;
    for (EnglishLetter* d : distractors)
      EXPECT_EQ(c.word.find(d->letter), std::string::npos) << d->letter << " of " << c.word;
  }
}

TEST_F(Alphabet, DistractorsAreShuffled) {
  engine::Random::InitState(11);
  std::set<char> firstDistractors;
  // Index 3 is the first entry after the three letters of cat. A fixed order would give one value
  // in all twenty rounds; the seed makes the outcome the same on every run.
  for (int i = 0; i < 20; ++i) firstDistractors.insert(Word("cat").GetLetters(*alphabet, 4)[3]->letter);
  EXPECT_GT(firstDistractors.size(), 3u);
}

TEST_F(Alphabet, UnknownCharactersOfAWordGiveEmptyEntries) {
  const std::vector<EnglishLetter*> letters = Word("a-b").GetLetters(*alphabet, 3);
  ASSERT_EQ(letters.size(), 3u);
  // The hyphen keeps its place as a null entry, so entries still line up with characters, and
  // whoever walks the list has to expect null.
  EXPECT_EQ(letters[1], nullptr);
}

TEST(GlyphRecord, SpriteIsWhatItsRendererShows) {
  engine::HeadlessRunner runner;
  engine::GameObject* glyph = runner.runtime().CreateGameObject("A");
  auto* record = glyph->AddComponent<LetterTracerLetter>();
  // Asked once before there is a renderer and again after, so the record must look the renderer up
  // on each call and may not remember the first null.
  EXPECT_EQ(record->Sprite(), nullptr);
  auto* renderer = glyph->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = PictureOfWidth(1.0f);
  EXPECT_EQ(record->Sprite(), renderer->sprite);
}

}  // namespace
}  // namespace penny
