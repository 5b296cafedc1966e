/*
 * Runs the word tracing page without a window and checks the row of letters it builds, the order
 * of sections and stars, and how a finger gets through a word. Build makes hidden glyph templates,
 * a word list and the page; once frames run, the page copies template parts into a row under
 * FillParent, and the tests read the result from that row, _sections and _stars. TraceSection
 * handles one section per call, so tracing a word takes as many calls as it has sections. Expected
 * positions follow from the letter widths, with 0.1 between letters and at both ends.
 */
#include "tracing/pages/word_tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/pages/letter_tracer_draw_mask.h"
#include "tracing/pages/letter_tracer_star.h"
#include "tracing/path/simple_bezier_curve.h"

#include "tests/tracing/pages/tracer_page_fixture.h"

namespace penny {
namespace {

// One section of a template: a straight stroke, which has two control points and so two stars, or
// a dot, which has one star.
struct WordSectionSpec {
  int index = 0;
  bool dot = false;
  glm::vec2 from{0.0f};  // a dot: its position
  glm::vec2 to{0.0f};
  int resolution = 1;
};

// A straight stroke with evenly spaced curve points.
WordSectionSpec Stroke(int index, glm::vec2 from, glm::vec2 to, int resolution) {
  return {index, false, from, to, resolution};
}
// Both ends get the same place, but Template reads only from for a dot.
WordSectionSpec WordDot(int index, glm::vec2 at) { return {index, true, at, at, 1}; }

// At 100 pixels a unit, a width of 0.6 gives about 60 by 200 pixels. The pivot is in the middle,
// so a letter reaches half its width to either side of its position; the row arithmetic below
// depends on that.
std::shared_ptr<engine::Sprite> LetterSprite(float widthUnits) {
  auto sprite = std::make_shared<engine::Sprite>();
  const float w = widthUnits * 100.0f;
  sprite->texture = std::make_shared<engine::Texture>(static_cast<int>(w), 200);
  sprite->rect = {0.0f, 0.0f, w, 200.0f};
  sprite->pivot = {w / 2.0f, 100.0f};
  sprite->pixelsPerUnit = 100.0f;
  return sprite;
}

class WordTracerTest : public TracerPageFixture<WordTracer> {
 protected:
  // A glyph template kept hidden far off the page, as a scene keeps its templates.
  engine::Ref<LetterTracerLetter> Template(char c, float width, const std::vector<WordSectionSpec>& specs) {
    engine::GameObject* object = rt().CreateGameObject(std::string("template_") + c);
    object->transform()->localPosition = {20.0f, 20.0f, 0.0f};
    object->AddComponent<engine::SpriteRenderer>()->sprite = LetterSprite(width);
    auto* glyph = object->AddComponent<LetterTracerLetter>();
    glyph->letter = c;
    for (const WordSectionSpec& spec : specs) {
      engine::GameObject* part = Child(object, "Section");
      auto* section = part->AddComponent<LetterTracerSection>();
      section->Index = spec.index;
      section->isDot = spec.dot;
      if (spec.dot) {
        part->transform()->localPosition = glm::vec3(spec.from, 0.0f);
        continue;
      }
      auto* curve = part->AddComponent<SimpleBezierCurve>();
      curve->Resolution = spec.resolution;
      // The first control has only a right handle and the second only a left one. From -0.4 to 0.4
      // they sit near -0.13 and 0.13, which is what spaces the points evenly.
      SimpleBezierCurveControlPoint a, b;
      a.position = glm::vec3(spec.from, 0.0f);
      a.handleRight = glm::vec3(glm::mix(spec.from, spec.to, 1.0f / 3.0f), 0.0f);
      b.position = glm::vec3(spec.to, 0.0f);
      b.handleLeft = glm::vec3(glm::mix(spec.from, spec.to, 2.0f / 3.0f), 0.0f);
      curve->ControlPoints = {a, b};
      curve->CaluculateCurve();
    }
    // Inactive from here on, yet still the source that the page copies its letters from.
    object->SetActive(false);
    return glyph;
  }

  engine::Ref<EnglishWord> Word(engine::GameObject* list, const std::string& text) {
    auto* word = Child(list, text)->AddComponent<EnglishWord>();
    word->Word = text;
    return word;
  }

  // 'a' 1.0 wide with one stroke; 'b' 0.6 wide with a dot and a stroke; upper-case 'A' and 'B'
  // only differ in width.
  void Build(const std::vector<std::string>& words, bool withRow = true) {
    lowerA = Template('a', 1.0f, {Stroke(0, {-0.4f, 0.0f}, {0.4f, 0.0f}, 4)});
    // The sections of 'b' are added in reverse, the stroke with Index 1 before the dot with Index
    // 0, so a page that went by child order would begin with the wrong one.
    lowerB = Template('b', 0.6f, {Stroke(1, {-0.2f, -0.6f}, {-0.2f, 0.6f}, 6), WordDot(0, {0.2f, 0.6f})});
    upperA = Template('A', 1.4f, {Stroke(0, {-0.4f, 0.0f}, {0.4f, 0.0f}, 4)});
    upperB = Template('B', 1.2f, {Stroke(0, {-0.2f, -0.6f}, {-0.2f, 0.6f}, 6)});

    engine::GameObject* list = rt().CreateGameObject("Words");
    auto* englishWords = list->AddComponent<EnglishWords>();
    for (const std::string& text : words) englishWords->Words1.push_back(Word(list, text));

    LetterTracerStar* starPrefab = CelebrationAndStarTemplate();

    engine::GameObject* object = rt().CreateGameObject("Page");
    object->AddComponent<engine::AudioSource>()->playOnAwake = false;
    page = object->AddComponent<WordTracer>();
    page->alllettersLowercase = {lowerA, lowerB};
    page->alllettersUppercase = {upperA, upperB};
    page->starPrefab = starPrefab;
    fillMaterial = std::make_shared<engine::Material>();
    dashedMaterial = std::make_shared<engine::Material>();
    page->FillMaterial = fillMaterial;
    page->DashedMaterial = dashedMaterial;
    page->FillColor = {0.0f, 0.5f, 1.0f, 1.0f};

    HandleStarsAndClipart(object, 0.15f);
    // Without the row, FillParent stays unset while everything else is in place, so the idle test
    // depends on that one part.
    if (withRow) {
      engine::GameObject* row = Child(object, "Row");
      // x = 3 is a place the row must not keep, because centring sets x anew. y = 0.3 is the
      // height that a lower-case row keeps.
      row->transform()->localPosition = {3.0f, 0.3f, 0.0f};
      page->FillParent = row->transform();
    }
  }

  // Goes through the whole texture and counts exact matches with the paint colour, so counts taken
  // before and after show whether a mask gained any paint.
  static int PaintedPixels(const LetterTracerDrawMask& mask) {
    int count = 0;
    for (int y = 0; y < mask.texture->height(); ++y)
      for (int x = 0; x < mask.texture->width(); ++x)
        if (mask.texture->GetPixel(x, y) == LetterTracerDrawMask::kPaintColor) ++count;
    return count;
  }

  // Local x in child order, which is the order of the letters in the word. Being local, the values
  // do not change with the row's own position or scale.
  std::vector<float> FillXs() const {
    std::vector<float> xs;
    for (int i = 0; i < page->FillParent->childCount(); ++i)
      xs.push_back(page->FillParent->GetChild(i)->localPosition.x);
    return xs;
  }

  engine::Ref<LetterTracerLetter> lowerA, lowerB, upperA, upperB;
  std::shared_ptr<engine::Material> fillMaterial, dashedMaterial;
};

TEST_F(WordTracerTest, RowIsLaidOutCentredWithGapsAndMargins) {
  GameSettings::settingVal1 = 0;
  Build({"ab"});
  ASSERT_TRUE(WaitReady());
  const std::vector<float> xs = FillXs();
  ASSERT_EQ(xs.size(), 2u);
  // 0.1 of margin and half of 1.0 give 0.6. For the second letter, 0.1 + 1.0 + 0.1 and half of 0.6
  // give 1.5.
  EXPECT_NEAR(xs[0], 0.6f, 1e-5f);
  EXPECT_NEAR(xs[1], 1.5f, 1e-5f);
  // The row is 0.1 + 1.0 + 0.1 + 0.6 + 0.1 = 1.9 long, and a shift to the left by half of that
  // centres it on x = 0.
  EXPECT_NEAR(page->FillParent->localPosition.x, -0.95f, 1e-5f);
  EXPECT_NEAR(page->FillParent->localPosition.y, 0.3f, 1e-6f);

  // A row twice as large moves twice as far to stay centred.
  page->FillParent->localScale = glm::vec3(2.0f);
  // Restart lays the row out afresh and so picks up the new scale: half of 2 * 1.9 is 1.9. The
  // result also shows that the new x does not build on the shift from before.
  page->Restart();
  EXPECT_NEAR(page->FillParent->localPosition.x, -1.9f, 1e-5f);
}

TEST_F(WordTracerTest, EachLetterGetsFillStrokeDashedAndItsOwnMask) {
  Build({"ab"});
  ASSERT_TRUE(WaitReady());
  ASSERT_EQ(page->FillParent->childCount(), 2);
  ASSERT_EQ(page->masks.size(), 2u);
  ASSERT_EQ(page->Dasheds.size(), 2u);
  // In word order, so that i means the same letter in the templates, the row, the masks and the
  // Dasheds.
  const engine::Ref<LetterTracerLetter> templates[] = {lowerA, lowerB};
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* fill = page->FillParent->GetChild(i)->gameObject();
    EXPECT_EQ(fill->name, "Fill");
    auto* fillRenderer = fill->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(fillRenderer->sprite, templates[i]->Sprite());
    EXPECT_EQ(fillRenderer->material, fillMaterial);
    EXPECT_EQ(fillRenderer->color, page->FillColor);
    EXPECT_EQ(fillRenderer->sortingOrder, 3);
    // The fill takes no notice of the mask, while the dashed copy checked below shows only outside
    // it.
    EXPECT_EQ(fillRenderer->maskInteraction, engine::SpriteMaskInteraction::None);

    auto* stroke = fill->FindInDescendants("Stroke")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(stroke->sortingOrder, 4);
    EXPECT_EQ(stroke->color, glm::vec4(1.0f));
    auto* dashed = fill->FindInDescendants("Dashed")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(dashed, page->Dasheds[i].get());
    EXPECT_EQ(dashed->material, dashedMaterial);
    EXPECT_EQ(dashed->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(dashed->maskInteraction, engine::SpriteMaskInteraction::VisibleOutsideMask);

    engine::GameObject* maskObject = fill->FindInDescendants("MaskL");
    ASSERT_NE(maskObject, nullptr);
    EXPECT_NE(maskObject->GetComponent<engine::SpriteMask>(), nullptr);
    EXPECT_EQ(page->masks[i]->gameObject(), maskObject);
    EXPECT_EQ(page->masks[i]->maskedSprite.get(), fillRenderer);
    EXPECT_EQ(page->masks[i]->brushSize, 15);
    // The mask is as wide in pixels as its own letter, 100 for 'a' and about 60 for 'b', so the
    // two masks cannot be of one shared size.
    EXPECT_EQ(page->masks[i]->texture->width(), static_cast<int>(templates[i]->Sprite()->rect.z));
  }
  // The templates lend their parts and stay as they were.
  EXPECT_TRUE(lowerA->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(lowerA->transform()->position(), glm::vec3(20.0f, 20.0f, 0.0f));
}

TEST_F(WordTracerTest, SectionsFollowTheLettersInStrokeOrder) {
  Build({"ab"});
  ASSERT_TRUE(WaitReady());
  // The stroke of 'a', then the dot and the stroke of 'b'.
  ASSERT_EQ(page->_sections.size(), 3u);
  engine::Transform* first = page->FillParent->GetChild(0);
  engine::Transform* second = page->FillParent->GetChild(1);
  EXPECT_EQ(page->_sections[0]->transform()->parent(), first);
  EXPECT_EQ(page->_sections[1]->transform()->parent(), second);
  EXPECT_TRUE(page->_sections[1]->isDot);  // Index 0 of 'b'
  EXPECT_EQ(page->_sections[2]->transform()->parent(), second);
  // The clone keeps the template section's local place: the dot at (0.2, 0.6) from its letter.
  EXPECT_NEAR(glm::distance(page->_sections[1]->transform()->position(),
                            second->position() + glm::vec3(0.2f, 0.6f, 0.0f)),
              0.0f, 1e-5f);
  // A star per control point and one for the dot, sorted by section.
  ASSERT_EQ(page->_stars.size(), 5u);
  // SectionIndex counts through the whole word, not within a letter: the stroke of 'b' has Index 1
  // in its template but is section 2 here. End stars sit at the stroke's resolution, 4 for 'a' and
  // 6 for 'b'.
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 4}, {1, 0}, {2, 0}, {2, 6}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(page->_stars[i]->SectionIndex, expected[i].first) << i;
    EXPECT_EQ(page->_stars[i]->Index, expected[i].second) << i;
  }
}

TEST_F(WordTracerTest, CaseOfTheWordDoesNotMatterAndStrangersTakeNoRoom) {
  // 'A' has to find the lower-case template, and the dash finds none. The positions equal those of
  // the plain word with two letters, so the dash adds neither width nor a gap.
  Build({"A-b"});
  ASSERT_TRUE(WaitReady());
  const std::vector<float> xs = FillXs();
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0], 0.6f, 1e-5f);
  EXPECT_NEAR(xs[1], 1.5f, 1e-5f);
}

TEST_F(WordTracerTest, WordsOfSevenOrMoreLettersNeverAppear) {
  // The lengths are 7, 2, 10, 6 and 1, so the word of 6 letters tests the upper edge of what
  // stays.
  Build({"abababa", "ab", "bababababa", "ababab", "b"});
  ASSERT_TRUE(WaitReady());
  std::vector<std::string> seen;
  // _words is already the filtered list, so one GoNext per entry goes round it once.
  for (std::size_t i = 0; i < page->_words.size(); ++i) {
    seen.push_back(page->word->Word);
    page->GoNext();
  }
  // Sorted before the comparison, so the test makes no demand on the order in which the words come
  // up.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", "ababab", "b"}));
}

TEST_F(WordTracerTest, FingerMustBeWithinAThirdOfAUnitOfTheNextPoint) {
  struct Case {
    float above;
    int expected;
  };
  // The reach lies between 0.29 and 0.31, shorter than on the letter page, which still accepts
  // 0.39. The last case follows a refusal and shows that nothing of it is left after Restart.
  const Case cases[] = {{0.29f, 1}, {0.31f, 0}, {0.0f, 1}};
  Build({"a"});
  int finger = 20;
  for (const Case& c : cases) {
    page->Restart();
    ASSERT_TRUE(WaitReady());
    runner.TouchDownAt(Handle(), ++finger);
    runner.Step();
    runner.TouchMoveAt(Point(1) + glm::vec2(0.0f, c.above), finger);
    runner.Step();
    EXPECT_EQ(page->curvePosition, c.expected) << c.above;
    runner.TouchUpAt(Handle(), finger);
    runner.Step();
  }
}

TEST_F(WordTracerTest, AfterADotTheHandleNeedsANewPress) {
  Build({"b"});  // the dot comes first in 'b'
  ASSERT_TRUE(WaitReady());
  EXPECT_TRUE(page->currentSection->isDot);
  runner.TouchDownAt(Handle(), 30);
  runner.Step();
  EXPECT_EQ(page->currentSectionIndex, 1);
  // Here the two pages differ: on the letter page the finger that pressed a dot carries on into
  // the next stroke, while on this page the drag ends with the dot.
  EXPECT_FALSE(page->dragging);
  EXPECT_TRUE(page->_stars[0]->isPopped());

  // The same finger, still down, slides along the stroke: nothing follows it.
  ASSERT_TRUE(WaitReady());
  runner.TouchMoveAt(Handle(), 30);
  runner.Step();
  runner.TouchMoveAt(Point(1), 30);
  runner.Step();
  // The same place leads the handle after the new press below, so it is the old touch that is
  // ignored and not the position.
  EXPECT_EQ(page->curvePosition, 0);

  runner.TouchUpAt(Point(1), 30);
  runner.Step();
  runner.TouchDownAt(Handle(), 31);
  runner.Step();
  runner.TouchMoveAt(Point(1), 31);
  runner.Step();
  EXPECT_EQ(page->curvePosition, 1);
}

TEST_F(WordTracerTest, MaskSwitchesToTheSecondLetter) {
  Build({"ab"});
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(page->currentMask.get(), page->masks[0].get());
  TraceSection(40);
  // Taken after the finger was lifted, so this is the final count for 'a', and tracing 'b' must
  // leave it alone.
  const int firstPainted = PaintedPixels(*page->masks[0]);
  EXPECT_GT(firstPainted, 0);
  EXPECT_EQ(PaintedPixels(*page->masks[1]), 0);
  EXPECT_EQ(page->currentSectionIndex, 1);
  // The mask goes with the letter that owns the section. Section 1 is the dot of 'b', so the
  // switch comes as soon as 'a' is traced, before the next press.
  EXPECT_EQ(page->currentMask.get(), page->masks[1].get());

  TraceSection(41);  // the dot of 'b'
  TraceSection(42);  // its stroke
  EXPECT_EQ(PaintedPixels(*page->masks[0]), firstPainted);
  EXPECT_GT(PaintedPixels(*page->masks[1]), 0);
}

TEST_F(WordTracerTest, CompletionHidesEveryDashedCopyAndWaitsTwiceHalfASecond) {
  Build({"ab"});
  // Three calls for three sections; the word is complete only after the last of them.
  TraceSection(50);
  TraceSection(51);
  TraceSection(52);
  EXPECT_FALSE(page->DragReady);
  EXPECT_EQ(page->currentSection.get(), nullptr);
  for (const auto& dashed : page->Dasheds) EXPECT_FALSE(dashed->enabled());
  EXPECT_TRUE(fireWorks->timedStop.IsRunning());
  ASSERT_TRUE(page->_Tracecoroutine.IsRunning());
  // One frame went by in the tracing helper after the completing one.
  int frames = 1;
  // The limit of 100 frames ends the loop if the routine does not, and the upper bound below then
  // fails.
  while (page->_Tracecoroutine.IsRunning() && frames < 100) {
    runner.Step();
    ++frames;
  }
  // Two waits of 0.5 s are 30 frames at 1/30 s each. Every wait may run one frame over, hence 32.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
}

TEST_F(WordTracerTest, WordWithoutTemplatesCompletesAtOnce) {
  Build({"xyz"});
  // WaitReady would be of no use here, since DragReady stays false. With no section to trace, the
  // page has to reach its completion without a press, within these three frames.
  runner.Step(3);
  EXPECT_EQ(page->FillParent->childCount(), 0);
  EXPECT_TRUE(page->_sections.empty());
  EXPECT_FALSE(page->DragReady);
  EXPECT_TRUE(fireWorks->timedStop.IsRunning());
  EXPECT_TRUE(page->_Tracecoroutine.IsRunning());
  // The empty row, margins only, is still centred.
  EXPECT_NEAR(page->FillParent->localPosition.x, -0.05f, 1e-6f);
}

TEST_F(WordTracerTest, WithoutARowParentThePageStaysIdleAndSaysSo) {
  Build({"ab"}, false);
  runner.Step(10);
  // The word itself is usable, so the absent row alone holds the page back. These calls must not
  // choose a word or add a second message.
  page->GoNext();
  page->Restart();
  runner.Step();
  EXPECT_FALSE(page->DragReady);
  EXPECT_EQ(page->word.get(), nullptr);
  const auto& lines = runner.platform().logLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("WordTracer") != std::string::npos; }),
            1);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("missing FillParent;") != std::string::npos; }),
      1);
}

// A menu value and whether it has to select the upper-case templates.
struct CaseOfLetters {
  int settingVal1;
  bool upper;
};

class WordTracerCaseTest : public WordTracerTest, public ::testing::WithParamInterface<CaseOfLetters> {};

TEST_P(WordTracerCaseTest, LetterCaseFollowsTheMenuSetting) {
  GameSettings::settingVal1 = GetParam().settingVal1;
  Build({"ab"});
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(page->lowercase, !GetParam().upper);
  ASSERT_EQ(page->allletters.size(), 2u);
  // Compares the template objects themselves, since the letters would not show whether the right
  // list was taken if both cases were mixed.
  EXPECT_EQ(page->allletters[0].get(), (GetParam().upper ? upperA : lowerA).get());
  // An upper-case row sits a whole unit lower: 0.3 - 1.0 = -0.7.
  EXPECT_NEAR(page->FillParent->localPosition.y, GetParam().upper ? -0.7f : 0.3f, 1e-6f);
  const std::vector<float> xs = FillXs();
  ASSERT_EQ(xs.size(), 2u);
  // Upper case: widths 1.4 and 1.2.
  EXPECT_NEAR(xs[1], GetParam().upper ? 0.1f + 1.4f + 0.1f + 0.6f : 1.5f, 1e-5f);
}

// 0 and 1 mean lower case on this page, 2 and 5 upper case. The letter page differs, as it takes
// upper case from 1 already.
INSTANTIATE_TEST_SUITE_P(Cases, WordTracerCaseTest,
                         ::testing::Values(CaseOfLetters{0, false}, CaseOfLetters{1, false},
                                           CaseOfLetters{2, true}, CaseOfLetters{5, true}));

}  // namespace
}  // namespace penny
