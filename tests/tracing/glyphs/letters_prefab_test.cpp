/*
 * Checks the Letters prefab in two ways: the shipped JSON must equal what the builder makes from
 * the content folder, and the instantiated prefab must hold records that point at one another and
 * at the right pictures. The scene fixture registers components and the glyph source, loads and
 * instantiates the prefab, then steps the runner once before a test looks at anything. The last
 * test reads the stroke font separately and matches each glyph's sections against it.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/headless/headless_runner.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "records/digits.h"
#include "records/english_letter.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "records/register_components.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/glyphs/letters_prefab.h"
#include "tracing/register_components.h"
#include "tracing/path/simple_bezier_curve.h"
#include "tracing/glyphs/stroke_font.h"

namespace penny {
namespace {

TEST(LettersPrefab, TheShippedFileIsWhatTheContentMakes) {
  const LettersPrefab built = BuildLettersPrefab(PENNY_CONTENT_DIR);
  ASSERT_EQ(built.error, "");
  std::ifstream file(std::string(PENNY_CONTENT_DIR) + "/prefabs/Letters.json");
  // Parsing runs with exceptions off, so a missing or malformed file gives a discarded value. That
  // value equals no built prefab, and the test fails with the message below instead of throwing.
  const nlohmann::json shipped = nlohmann::json::parse(file, nullptr, false);
  EXPECT_TRUE(shipped == built.prefab)
      << "content/prefabs/Letters.json is out of date: run build/pennypen-letters-prefab";
}

class LettersInScene : public ::testing::Test {
 public:
  LettersInScene() {
    runner.platform().SetQuiet(true);  // pictures and voices may not be generated in this tree
    // The prefab's objects carry components from both registries, so these calls come before
    // LoadPrefab.
    RegisterRecordsComponents(runner.runtime().registry());
    RegisterTracingComponents(runner.runtime().registry());
    AddGlyphSpriteSource(runner.runtime());
    engine::GameObject* prefab = runner.runtime().scenes().LoadPrefab("Letters");
    // A gtest ASSERT cannot be used in a constructor, so a failed load just leaves root null. Each
    // test therefore asserts root before it uses the scene.
    if (prefab != nullptr) root = engine::Instantiate(prefab);
    runner.Step();
  }
  template <class T> T* Find() { return runner.runtime().template FindFirstObjectOfType<T>(); }

  engine::HeadlessRunner runner;
  engine::GameObject* root = nullptr;
};

TEST_F(LettersInScene, EveryRecordIsThereAndLinked) {
  ASSERT_NE(root, nullptr) << (runner.platform().logLines().empty() ? "" : runner.platform().logLines().back());
  auto* alphabet = Find<EnglishLetters>();
  ASSERT_NE(alphabet, nullptr);
  EXPECT_EQ(alphabet->Letters.size(), 26u);
  EXPECT_GE(Find<EnglishWords>()->Words1.size(), 40u);

  auto* tracers = Find<EnglishLetterTracers>();
  ASSERT_NE(tracers, nullptr);
  ASSERT_EQ(tracers->LetterTracerUpperCase.size(), 26u);
  ASSERT_EQ(tracers->LetterTracerLowerCase.size(), 26u);
  ASSERT_EQ(tracers->LetterTracerNumbers.size(), 10u);
  // The tracer lists run in alphabetical order from 0, so 'g' is at 6 and 'Q', further down, is at
  // 16.
  const LetterTracerLetter* g = tracers->LetterTracerLowerCase[6].get();
  EXPECT_EQ(g->letter, 'g');
  EXPECT_EQ(g->EnglishLetter.get(), alphabet->GetLetter('g'));
  // The alphabet's composing picture of a letter is the very picture its glyph shows.
  EXPECT_EQ(alphabet->GetUpperCase('q', false), tracers->LetterTracerUpperCase[16]->Sprite());

  auto* digits = Find<Digits>();
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->digits().size(), 13u);
  EXPECT_EQ(digits->DigitsAudio.size(), 10u);
  EXPECT_EQ(digits->LetterTracerDigits()[3]->letter, '3');
  // A digit's tracer has no letter record to link to, so the link must be null and not point at
  // some letter.
  EXPECT_EQ(digits->LetterTracerDigits()[3]->EnglishLetter.get(), nullptr);

  auto* counting = Find<SpritesList>();
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(counting->sprites.size(), 10u);
  EXPECT_EQ(counting->sprites[0], alphabet->GetLetter('a')->Image);
}

TEST_F(LettersInScene, EachGlyphHasItsStrokesAsSectionsWithPaths) {
  ASSERT_NE(root, nullptr);
  const StrokeFontLoad font = LoadStrokeFont(DefaultStrokeFontPath());
  ASSERT_TRUE(font);
  for (const LetterTracerLetter* glyph : runner.runtime().FindObjectsOfType<LetterTracerLetter>()) {
    const Glyph* source = font.font.Find(glyph->letter);
    ASSERT_NE(source, nullptr) << glyph->letter;
    const auto sections = glyph->gameObject()->GetComponentsInChildren<LetterTracerSection>();
    // Equal sizes are asserted first because the loop uses the same i for a section and for its
    // stroke. It also means that the order in which the children are found must be the writing
    // order.
    ASSERT_EQ(sections.size(), source->strokes.size()) << glyph->letter;
    for (std::size_t i = 0; i < sections.size(); ++i) {
      EXPECT_EQ(sections[i]->Index, static_cast<int>(i)) << glyph->letter;
      EXPECT_EQ(sections[i]->isDot, source->strokes[i].isDot) << glyph->letter;
      const auto* path = sections[i]->gameObject()->GetComponent<SimpleBezierCurve>();
      // A dot is placed and not drawn along a line, so it must carry no curve, while every other
      // section needs one with points in it.
      if (sections[i]->isDot) {
        EXPECT_EQ(path, nullptr) << glyph->letter;
      } else {
        ASSERT_NE(path, nullptr) << glyph->letter;
        EXPECT_FALSE(path->CurvePoints.empty()) << glyph->letter << " section " << i;
      }
    }
  }
}

}  // namespace
}  // namespace penny
