/*
 * Drives the letter tracing page without a window, as a finger would, and checks what it shows,
 * plays, logs and counts. A test makes glyphs with Glyph and hands them to Build, which assembles
 * the scene around a LetterTracer; then it steps frames through the shared runner. No frame runs
 * before that first step, so parts and settings added after Build are in place in time. WaitReady
 * and TraceSection from the fixture do the waiting and the tracing, and the expected values rest
 * on frames of 1/30 s and on the known spacing of curve points.
 */
#include "tracing/pages/letter_tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "records/digits.h"
#include "records/english_letter.h"
#include "records/letter_tracer_letter.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "tracing/pages/letter_tracer_auto.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/pages/letter_tracer_draw_mask.h"
#include "tracing/pages/letter_tracer_star.h"
#include "tracing/path/simple_bezier_curve.h"

#include "tests/tracing/pages/tracer_page_fixture.h"

namespace penny {
namespace {

// A stroke through straight control points (handles at the thirds, so its curve points are evenly
// spaced, `resolution` per section), or a dot.
struct SectionSpec {
  int index = 0;
  bool dot = false;
  std::vector<glm::vec2> controls;  // a dot: its position
  // Curve steps between two neighbouring controls. Three controls at resolution 4 give points 0 to
  // 8, with the controls themselves at 0, 4 and 8, which is where the stars go.
  int resolution = 1;
  // A negative value leaves the curve whole; otherwise it is the number of points that remain, so
  // 4 keeps points 0 to 3.
  int keepPoints = -1;  // cut the stored curve points short (a star nobody can reach)
};

SectionSpec Stroke(int index, std::vector<glm::vec2> controls, int resolution) {
  return {index, false, std::move(controls), resolution};
}
SectionSpec Dot(int index, glm::vec2 at) { return {index, true, {at}, 1}; }

// Each call makes a new sprite object, so comparing sprite pointers tells which glyph a copy took
// its picture from.
std::shared_ptr<engine::Sprite> GlyphSprite(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::Texture>(200, 200);
  sprite->rect = {0.0f, 0.0f, 200.0f, 200.0f};
  sprite->pivot = {100.0f, 100.0f};  // a 2 x 2 unit box about the glyph's origin
  sprite->pixelsPerUnit = 100.0f;
  sprite->name = name;
  return sprite;
}

// Switches for Build. The defaults give a complete letter page in list order, so a test names just
// the switch it changes.
struct Options {
  bool fill = true;
  bool digits = false;
  bool shuffle = false;
};

class LetterTracerTest : public TracerPageFixture<LetterTracer> {
 protected:
  // savedVolume is read while the fixture is constructed, before the test body runs, so the static
  // volume is handed on to the next test as it was found. The base class does the same for
  // settingVal1.
  ~LetterTracerTest() override { GameSettings::EffectsVolume = savedVolume; }

  // Authored off the page, so that setting it up has to bring it over.
  LetterTracerLetter* Glyph(char c, const std::vector<SectionSpec>& specs) {
    engine::GameObject* object = rt().CreateGameObject(std::string("glyph_") + c);
    object->transform()->localPosition = {5.0f, 4.0f, 0.0f};
    object->AddComponent<engine::SpriteRenderer>()->sprite = GlyphSprite(std::string("glyph/") + c);
    auto* glyph = object->AddComponent<LetterTracerLetter>();
    glyph->letter = c;
    for (const SectionSpec& spec : specs) {
      engine::GameObject* part = rt().CreateGameObject("Section", object->transform());
      auto* section = part->AddComponent<LetterTracerSection>();
      section->Index = spec.index;
      section->isDot = spec.dot;
      // A dot is a section without a curve: its place is its own transform. A stroke leaves its
      // part at the glyph's origin and carries the coordinates in its control points.
      if (spec.dot) {
        part->transform()->localPosition = glm::vec3(spec.controls[0], 0.0f);
        continue;
      }
      auto* curve = part->AddComponent<SimpleBezierCurve>();
      curve->Resolution = spec.resolution;
      // Each pair of neighbours gets its inner handles at one and two thirds of the way: between
      // -0.8 and 0.8 they land near -0.27 and 0.27. The first control gets no left handle and the
      // last no right one, as nothing lies beyond them.
      for (std::size_t k = 0; k < spec.controls.size(); ++k) {
        SimpleBezierCurveControlPoint cp;
        cp.position = glm::vec3(spec.controls[k], 0.0f);
        if (k > 0)
          cp.handleLeft = glm::vec3(glm::mix(spec.controls[k - 1], spec.controls[k], 2.0f / 3.0f), 0.0f);
        if (k + 1 < spec.controls.size())
          cp.handleRight = glm::vec3(glm::mix(spec.controls[k], spec.controls[k + 1], 1.0f / 3.0f), 0.0f);
        curve->ControlPoints.push_back(cp);
      }
      // The calculation fills CurvePoints from the controls, so the cut has to come after it.
      curve->CaluculateCurve();
      if (spec.keepPoints >= 0) curve->CurvePoints.resize(spec.keepPoints);
    }
    return glyph;
  }

  // The page with everything it finds at start; the glyph lists go to EnglishLetterTracers.
  void Build(std::vector<LetterTracerLetter*> lower, std::vector<LetterTracerLetter*> upper = {},
             Options options = {}) {
    engine::GameObject* tracers = rt().CreateGameObject("Tracers");
    auto* lists = tracers->AddComponent<EnglishLetterTracers>();
    lists->LetterTracerLowerCase.assign(lower.begin(), lower.end());
    lists->LetterTracerUpperCase.assign(upper.begin(), upper.end());
    // Digit glyphs travel in the upper argument: with digits on, the same list fills the Digits
    // table as well, and lower can stay empty.
    if (options.digits)
      tracers->AddComponent<Digits>()->DigitsLetterTracerLetter.assign(upper.begin(), upper.end());

    engine::GameObject* sounds = rt().CreateGameObject("Sounds");
    sounds->AddComponent<engine::AudioSource>()->playOnAwake = false;
    sounds->AddComponent<SoundEffects>()->CompleteCheering = Clip("cheer");

    LetterTracerStar* starPrefab = CelebrationAndStarTemplate();

    engine::GameObject* object = rt().CreateGameObject("Page");
    object->AddComponent<engine::AudioSource>()->playOnAwake = false;
    page = object->AddComponent<LetterTracer>();
    page->GetNumbersNotLetters = options.digits;
    page->Shuffle = options.shuffle;
    page->starPrefab = starPrefab;
    page->collectStarSound = Clip("star");

    HandleStarsAndClipart(object, 0.25f);

    // The three copies start with order 7 and a stale sprite, so a test can tell whether the page
    // itself replaced both. With fill off the object is not made at all and page->Fill stays
    // unset.
    for (const char* name : {"Fill", "Stroke", "Dashed"}) {
      if (!options.fill && std::string(name) == "Fill") continue;
      auto* copy = Child(object, name)->AddComponent<engine::SpriteRenderer>();
      copy->sortingOrder = 7;
      copy->sprite = GlyphSprite("stale");
      if (std::string(name) == "Fill") page->Fill = copy;
      if (std::string(name) == "Stroke") page->Stroke = copy;
      if (std::string(name) == "Dashed") page->Dashed = copy;
    }
    engine::GameObject* maskObject = Child(object, "Mask");
    maskObject->AddComponent<engine::SpriteMask>();
    page->mask = maskObject->AddComponent<LetterTracerDrawMask>();
    engine::GameObject* demo = Child(object, "Auto");
    demo->AddComponent<LetterTracerAuto>()->effects = Emitter(Child(demo, "Trail"));
  }

  // Counts recorded plays by clip name over the whole test so far, so a test interested in one
  // later sound takes the count beforehand and compares. Entries without a clip are skipped before
  // the name is read.
  int PlaysOf(const std::string& clip) {
    const auto& plays = rt().Service<engine::Audio>().recorder().plays();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& entry) {
      return entry.request.clip && entry.request.clip->name() == clip;
    }));
  }

  // Counts lines that contain the text, not occurrences within a line. A result of 1 after many
  // frames means that the message was not repeated every frame.
  int LogLinesWith(const std::string& text) {
    const auto& lines = runner.platform().logLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  // One flag per star in the page's order. An empty entry reads as not popped, so the result is as
  // long as the star list.
  std::vector<bool> Popped() const {
    std::vector<bool> out;
    for (const auto& star : page->stars) out.push_back(star && star->isPopped());
    return out;
  }

  float savedVolume = GameSettings::EffectsVolume;
};

// Points 0.2 apart along y = 0, from x = -0.8.
const SectionSpec kLine = Stroke(0, {{-0.8f, 0.0f}, {0.8f, 0.0f}}, 8);

TEST_F(LetterTracerTest, SetsUpTheFirstGlyphOnThePage) {
  // The setting decides which list is used, so it is set before the page starts; 0 picks lower
  // case.
  GameSettings::settingVal1 = 0;
  LetterTracerLetter* a = Glyph('a', {kLine});
  Build({a});
  ASSERT_TRUE(WaitReady());

  EXPECT_EQ(page->letter.get(), a);
  // The glyph was authored at (5, 4), so the origin here shows that the page moved it. Its own
  // renderer is off because the three copies show the picture instead.
  EXPECT_EQ(a->transform()->position(), glm::vec3(0.0f));
  EXPECT_FALSE(a->GetComponent<engine::SpriteRenderer>()->enabled());
  for (engine::SpriteRenderer* copy : {page->Fill.get(), page->Stroke.get(), page->Dashed.get()})
    EXPECT_EQ(copy->sprite, a->Sprite());
  // Build gave every copy order 7, so the difference of one has to come from the page.
  EXPECT_EQ(page->Dashed->sortingOrder, page->Fill->sortingOrder + 1);
  EXPECT_EQ(page->Stroke->sortingOrder, page->Fill->sortingOrder + 1);
  EXPECT_EQ(page->mask->maskedSprite.get(), a->GetComponent<engine::SpriteRenderer>());
  EXPECT_NEAR(glm::distance(Handle(), glm::vec2(-0.8f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_EQ(page->drag->transform()->localScale, page->dragLocalScale);
  ASSERT_EQ(page->stars.size(), 2u);
  // The second of the two controls is the end of the only curve section, at point 1 * 8.
  EXPECT_EQ(page->stars[1]->Index, 8);
  EXPECT_EQ(page->stars[0]->gameObject()->name, "CreateStar");
}

TEST_F(LetterTracerTest, FingerLeadsTheHandleOnlyWhenAheadAndNear) {
  struct Case {
    const char* what;
    glm::vec2 finger;  // world
    int expected;
  };
  // The handle stands on (-0.8, 0); the next point is (-0.6, 0).
  const Case cases[] = {
      {"0.39 above the next point", {-0.6f, 0.39f}, 1},
      {"0.41 above the next point", {-0.6f, 0.41f}, 0},
      {"on the next point", {-0.6f, 0.0f}, 1},
      {"behind the handle, near the next point", {-0.9f, 0.05f}, 0},
      {"off to the side, near the next point", {-0.75f, 0.25f}, 0},
  };
  Build({Glyph('a', {kLine})});
  int finger = 10;
  // The table brackets the reach between 0.39 and 0.41 from the next point. The last two fingers
  // are about 0.30 and 0.29 away from it, well inside, so they fail on direction alone. Seen from
  // the handle, the sideways finger is about 79 degrees off the stroke, while the accepted one at
  // 0.39 is about 63 degrees off.
  for (const Case& c : cases) {
    // Restart puts the handle back on point 0, and every case has a finger id of its own, 11 to
    // 15, so no drag carries over from the case before.
    page->Restart();
    ASSERT_TRUE(WaitReady()) << c.what;
    runner.TouchDownAt(Handle(), ++finger);
    runner.Step();
    // Press and move go into separate frames: the first starts the drag, the second is the single
    // step whose result is checked.
    runner.TouchMoveAt(c.finger, finger);
    runner.Step();
    EXPECT_EQ(page->curvePosition, c.expected) << c.what;
    runner.TouchUpAt(c.finger, finger);
    runner.Step();
    EXPECT_FALSE(page->dragging) << c.what;
  }
}

TEST_F(LetterTracerTest, HandleTakesOnePointPerFrameAndClosesTheGap) {
  Build({Glyph('a', {kLine})});
  ASSERT_TRUE(WaitReady());
  runner.TouchDownAt(Handle(), 4);
  runner.Step();
  // Point 3 is 0.4 from point 1, about as far ahead as a finger can be. On point 4 it would be 0.6
  // away, and going by the 0.41 case above the handle would not set off.
  const glm::vec2 finger = Point(3);
  const glm::vec2 start = Handle();
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    runner.TouchMoveAt(finger, 4);
    runner.Step();
    seen.push_back(page->curvePosition);
    if (i == 0) {
      // Two thirds of the way to point 1 at 1/30 s a frame.
      const glm::vec2 expected = start + (Point(1) - start) * (20.0f / 30.0f);
      EXPECT_NEAR(glm::distance(Handle(), expected), 0.0f, 1e-4f);
    }
  }
  // The index runs ahead of the visible handle, which has covered only about 0.133 of the first
  // 0.2 when the index is already 1. It then rests at 3, although point 4 is just 0.2 from the
  // finger.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3, 3}));
}

TEST_F(LetterTracerTest, PressThatBeginsOffTheHandleDoesNothing) {
  Build({Glyph('a', {kLine})});
  ASSERT_TRUE(WaitReady());
  runner.TouchDownAt(Handle() + glm::vec2(0.0f, 1.0f), 5);
  runner.Step();
  // The finger now passes over the handle on point 0 and on along the stroke. It still leads
  // nothing, because where a touch went down settles whether it drags.
  for (int i = 0; i <= 3; ++i) {
    runner.TouchMoveAt(Point(i), 5);
    runner.Step();
  }
  EXPECT_FALSE(page->dragging);
  EXPECT_EQ(page->curvePosition, 0);
  EXPECT_FALSE(page->stars[0]->isPopped());
}

TEST_F(LetterTracerTest, StarsPopOnPressOnTheWayAndAtTheEnd) {
  Build({Glyph('a', {Stroke(0, {{-0.8f, 0.0f}, {0.0f, 0.0f}, {0.8f, 0.0f}}, 4)})});
  ASSERT_TRUE(WaitReady());
  ASSERT_EQ(page->stars.size(), 3u);
  EXPECT_EQ(page->stars[1]->Index, 4);

  runner.TouchDownAt(Handle(), 6);
  runner.Step();
  EXPECT_EQ(Popped(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(PlaysOf("star"), 1);

  std::vector<std::vector<bool>> history;
  // Aims one point ahead and records after the frame, so history[k] is the state at point k + 1.
  // page->curve is tested first because Point reads through it. Eight entries mean that no frame
  // passed without progress.
  while (page->curve && page->curvePosition < 8) {
    runner.TouchMoveAt(Point(page->curvePosition + 1), 6);
    runner.Step();
    history.push_back(Popped());
  }
  ASSERT_EQ(history.size(), 8u);
  EXPECT_EQ(history[2], (std::vector<bool>{true, false, false}));  // at point 3
  EXPECT_EQ(history[3], (std::vector<bool>{true, true, false}));   // at point 4
  EXPECT_EQ(history[6], (std::vector<bool>{true, true, false}));   // at point 7
  EXPECT_EQ(history[7], (std::vector<bool>{true, true, true}));    // the end, same frame
  // One sound for each star: the press gave the first, points 4 and 8 the other two.
  EXPECT_EQ(PlaysOf("star"), 3);
  EXPECT_FALSE(page->DragReady);  // the glyph is done
}

TEST_F(LetterTracerTest, StarLeftBehindIsCollectedWithTheNextOne) {
  // The first stroke's points stop at 3 of 5, so its last star (index 4) is never reached.
  SectionSpec shortStroke = Stroke(0, {{-0.8f, 0.0f}, {-0.4f, 0.0f}, {0.0f, 0.0f}}, 2);
  // The stars sit at points 0, 2 and 4, while the stroke now ends on point 3.
  shortStroke.keepPoints = 4;
  Build({Glyph('a', {shortStroke, Stroke(1, {{-0.8f, -0.6f}, {0.8f, -0.6f}}, 4)})});
  TraceSection(7);
  // An ASSERT that fails inside TraceSection leaves only the helper and not the test, so this
  // check also confirms that the first stroke was really traced.
  EXPECT_EQ(page->currentSectionIndex, 1);
  EXPECT_EQ(Popped(), (std::vector<bool>{true, true, false, false, false}));

  ASSERT_TRUE(WaitReady());
  runner.TouchDownAt(Handle(), 8);
  runner.Step();
  // The press earns the star at the start of the second stroke and takes the skipped third star
  // with it. Only the star at the far end remains.
  EXPECT_EQ(Popped(), (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(LetterTracerTest, DotAfterAStrokeIsOnePressAndCompletesTheGlyph) {
  const glm::vec2 dot{0.5f, 0.6f};
  Build({Glyph('i', {Stroke(0, {{0.5f, -0.8f}, {0.5f, 0.2f}}, 5), Dot(1, dot)})});
  TraceSection(9);
  ASSERT_TRUE(WaitReady());
  // Point must not be called while a dot is the current section, since there is no curve to read;
  // the press goes to the dot's own position.
  EXPECT_EQ(page->curve.get(), nullptr);
  EXPECT_NEAR(glm::distance(Handle(), dot), 0.0f, 1e-5f);
  const int starsBefore = PlaysOf("star");

  runner.TouchDownAt(dot, 10);
  runner.Step();
  EXPECT_TRUE(page->stars.back()->isPopped());
  EXPECT_EQ(PlaysOf("star"), starsBefore + 1);
  // The dot sits at mask pixel (150, 160) of the 2 x 2 unit glyph box.
  EXPECT_EQ(page->mask->texture->GetPixel(150, 160), LetterTracerDrawMask::kPaintColor);
  // This pixel is the mirror place, (-0.5, 0.6) in units. Being clear, it shows that the brush
  // marked the dot and neither the whole box nor the wrong side.
  EXPECT_EQ(page->mask->texture->GetPixel(50, 160), LetterTracerDrawMask::kClearColor);
  // All of this holds in the frame of the press: a dot needs neither a drag nor a lift.
  EXPECT_EQ(page->currentSection.get(), nullptr);
  EXPECT_FALSE(page->DragReady);
  EXPECT_TRUE(page->_Tracecoroutine.IsRunning());
}

// No shipped glyph has a dot first, so only a fixture shows it: the finger that pressed the dot
// goes on along the next stroke without a second press.
TEST_F(LetterTracerTest, FingerThatPressedADotCarriesOnIntoTheNextStroke) {
  const glm::vec2 dot{-0.8f, 0.6f};
  Build({Glyph('j', {Dot(0, dot), Stroke(1, {{-0.8f, 0.0f}, {0.8f, 0.0f}}, 8)})});
  ASSERT_TRUE(WaitReady());
  runner.TouchDownAt(dot, 11);
  runner.Step();
  EXPECT_EQ(page->currentSectionIndex, 1);
  EXPECT_TRUE(page->stars.front()->isPopped());
  // Still held, the finger slides to where the handle lands while it moves there, then on.
  runner.TouchMoveAt({-0.8f, 0.0f}, 11);
  ASSERT_TRUE(WaitReady());
  ASSERT_NE(page->curve.get(), nullptr);
  // No second TouchDownAt is sent, so progress here depends on the drag outliving the change of
  // section. Forty frames are far more than the 8 steps of the stroke, so a handle that stays put
  // fails the check below and does not hang the test.
  for (int i = 0; i < 40 && page->currentSectionIndex == 1; ++i) {
    runner.TouchMoveAt(Point(page->curvePosition + 1), 11);
    runner.Step();
  }
  EXPECT_EQ(page->currentSection.get(), nullptr) << "the stroke is traced without lifting the finger";
  EXPECT_TRUE(page->_Tracecoroutine.IsRunning());
}

TEST_F(LetterTracerTest, HandleSoundGoesOnWithTheLiveHandleAndStopsAtCompletion) {
  Build({Glyph('a', {kLine, Stroke(1, {{0.0f, -0.8f}, {0.0f, 0.8f}}, 8)})});
  ASSERT_TRUE(WaitReady());
  engine::AudioSource* scribble = page->drag->audioSource;
  ASSERT_NE(scribble, nullptr);
  EXPECT_TRUE(scribble->isPlaying());
  TraceSection(14);
  // Moving to the second stroke switched the handle off and on again.
  ASSERT_TRUE(WaitReady());
  EXPECT_TRUE(scribble->isPlaying());
  TraceSection(15);
  EXPECT_FALSE(scribble->isPlaying());
  // Next pressed twice quickly, while the handle is switched off: no complaint, sound once live.
  page->GoNext();
  runner.Step();
  page->GoNext();
  ASSERT_TRUE(WaitReady());
  EXPECT_TRUE(scribble->isPlaying());
  EXPECT_EQ(LogLinesWith("not played"), 0);
}

TEST_F(LetterTracerTest, CompletionCheersAndDemonstratesTheGlyphTwice) {
  // One stroke of 1.6 units: a demonstration takes 0.8 s at 2 units a second.
  Build({Glyph('a', {kLine})});
  TraceSection(12);
  EXPECT_FALSE(page->Dashed->enabled());
  EXPECT_FALSE(page->DragReady);
  EXPECT_TRUE(fireWorks->timedStop.IsRunning());
  EXPECT_FALSE(fireWorks->Stopped);
  ASSERT_TRUE(page->_Tracecoroutine.IsRunning());

  // The handle shrinks away in 0.2 s; the cheer comes 0.1 s after the end.
  EXPECT_EQ(PlaysOf("cheer"), 0);
  // With the helper's extra frame this makes 8 frames, about 0.27 s: past the cheer at 0.1 s and
  // past the 6 frames that the shrinking takes.
  runner.Step(7);
  EXPECT_EQ(PlaysOf("cheer"), 1);
  EXPECT_EQ(page->drag->transform()->localScale, glm::vec3(0.0f));

  // Two runs of 0.8 s along the stroke and 0.5 s of rest, counted from the completing frame (the
  // tracing helper stepped one more). Each of the 8 segments may take one frame extra and each
  // run ends with a frame after the stroke and one for the rest to be over.
  int frames = 8;
  int runs = 0;
  bool trailWasOn = false;
  float furthest = -10.0f;
  // The limit of 200 frames ends the loop if the sequence does not finish.
  while (page->_Tracecoroutine.IsRunning() && frames < 200) {
    runner.Step();
    ++frames;
    const bool trailOn = page->auto_->effects->gameObject()->activeSelf();
    // A run is counted when the trail goes from off to on, so it has to go off between the runs; a
    // trail left on would count as one.
    if (trailOn && !trailWasOn) ++runs;
    trailWasOn = trailOn;
    furthest = std::max(furthest, page->auto_->transform()->position().x);
  }
  EXPECT_EQ(runs, 2);
  // Two times 1.3 s at 30 frames a second is about 78 frames. The allowance below adds 10 for each
  // run, so the upper bound is about 98.
  const int least = static_cast<int>(2 * (0.8f + 0.5f) * 30.0f);
  EXPECT_GE(frames, least);
  EXPECT_LE(frames, least + 2 * (8 + 2));
  EXPECT_GT(furthest, 0.7f);
  // A routine that was stopped is not running either, so finished is asked for as well to tell a
  // full run from a broken one.
  EXPECT_TRUE(page->_Tracecoroutine.status()->finished);
}

TEST_F(LetterTracerTest, NoDemonstrationCyclesEndsTheSequenceAtOnce) {
  Build({Glyph('a', {kLine})});
  // Set before the first frame. With no cycles the routine is already over when TraceSection
  // returns, one frame after the stroke was completed.
  page->AutoTracerCycles = 0;
  TraceSection(13);
  EXPECT_FALSE(page->DragReady);
  EXPECT_FALSE(page->_Tracecoroutine.IsRunning());
  EXPECT_TRUE(page->_Tracecoroutine.status()->finished);
}

TEST_F(LetterTracerTest, NextAndPreviousWrapAroundTheListInOrder) {
  LetterTracerLetter* a = Glyph('a', {kLine});
  LetterTracerLetter* b = Glyph('b', {kLine});
  LetterTracerLetter* c = Glyph('c', {kLine});
  Build({a, b, c});
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(page->letter.get(), a);

  struct Step {
    void (LetterTracer::*go)();
    LetterTracerLetter* shown;
  };
  // The steps build on each other, starting from 'a': forward to b, c and round to a, back round
  // to c and then b, and Restart stays on b.
  const Step steps[] = {{&LetterTracer::GoNext, b},     {&LetterTracer::GoNext, c},
                        {&LetterTracer::GoNext, a},     {&LetterTracer::GoPrevious, c},
                        {&LetterTracer::GoPrevious, b}, {&LetterTracer::Restart, b}};
  for (const Step& s : steps) {
    (page->*s.go)();
    // No frame is stepped in this loop, so the glyph, its copies and the section index have to
    // change inside the call itself.
    EXPECT_EQ(page->letter.get(), s.shown) << s.shown->letter;
    EXPECT_EQ(page->Fill->sprite, s.shown->Sprite());
    EXPECT_EQ(page->currentSectionIndex, 0);
  }
}

TEST_F(LetterTracerTest, ResetAfterCompletionStopsTheCelebration) {
  Build({Glyph('a', {kLine}), Glyph('b', {kLine})});
  TraceSection(14);
  ASSERT_TRUE(page->_Tracecoroutine.IsRunning());
  page->GoNext();
  EXPECT_FALSE(page->_Tracecoroutine.IsRunning());
  EXPECT_TRUE(fireWorks->Stopped);
  EXPECT_TRUE(page->Dashed->enabled());
  EXPECT_TRUE(WaitReady());
  // Two and not four: the stars of the finished glyph are gone, and those of 'b' start unpopped.
  EXPECT_EQ(page->stars.size(), 2u);
  EXPECT_FALSE(page->stars[0]->isPopped());
}

TEST_F(LetterTracerTest, WithoutAFillCopyThePageStaysIdleAndSaysSo) {
  Build({Glyph('a', {kLine})}, {}, {.fill = false});
  runner.Step(30);
  // These calls come after the page has given its message. They must neither repeat it nor use the
  // absent copy.
  page->GoNext();
  page->Restart();
  runner.Step();
  EXPECT_FALSE(page->DragReady);
  EXPECT_EQ(page->letter.get(), nullptr);
  EXPECT_EQ(LogLinesWith("LetterTracer"), 1);
  // The semicolon closes the name, so a longer name that begins with Fill would not match.
  EXPECT_EQ(LogLinesWith("missing Fill;"), 1);
}

TEST_F(LetterTracerTest, WithoutGlyphsThePageStaysIdleAndSaysSo) {
  Build({});
  runner.Step(30);
  page->GoNext();
  page->GoPrevious();
  runner.Step();
  EXPECT_FALSE(page->DragReady);
  // With an empty list there is no index to wrap to in either direction, so it stays where it
  // began.
  EXPECT_EQ(page->letterIndex, 0);
  EXPECT_EQ(LogLinesWith("missing letters"), 1);
}

// Where a letter shows its picture, a digit shows that many counting pictures, and the page says
// the digit's name; 0 shows none.
TEST_F(LetterTracerTest, DigitShowsThatManyCountingPicturesAndSaysItsName) {
  // The digits are out of step with their places in the list: '3' is at 0 and '0' is at 1. Picture
  // 3 and number_3 therefore have to come from the digit itself; a lookup by list place would give
  // number_0 first.
  Build({}, {Glyph('3', {kLine}), Glyph('0', {kLine})}, {.digits = true});
  Digits* table = rt().FindFirstObjectOfType<Digits>();
  ASSERT_NE(table, nullptr);
  // Filled by value, so entry d belongs to digit d. No frame has run yet, so the page starts with
  // the tables complete.
  for (int d = 0; d <= 9; ++d) table->DigitsAudio.push_back(Clip("number_" + std::to_string(d)));
  auto* pictures = rt().CreateGameObject("CountingPictures")->AddComponent<SpritesList>();
  for (int d = 0; d <= 9; ++d) pictures->sprites.push_back(GlyphSprite("thing " + std::to_string(d)));
  engine::GameObject* voice = rt().CreateGameObject("Voice");
  voice->AddComponent<engine::AudioSource>()->playOnAwake = false;
  voice->AddComponent<PlaySound>();

  ASSERT_TRUE(WaitReady());
  engine::Transform* spot = page->Clipart->transform();
  ASSERT_EQ(spot->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto* shown = spot->GetChild(i)->gameObject()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sprite, pictures->sprites[3]);
  }
  EXPECT_EQ(page->Clipart->sprite, nullptr);
  // 20 frames are about 0.67 s, which leaves time for the name to start after the handle is ready.
  runner.Step(20);
  EXPECT_EQ(PlaysOf("number_3"), 1);

  page->GoNext();
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(page->letter->letter, '0');
  // spot is still the same transform, so the three pictures of the digit before must have been
  // taken down.
  EXPECT_EQ(spot->childCount(), 0);
  runner.Step(20);
  EXPECT_EQ(PlaysOf("number_0"), 1);
}

struct CaseOfList {
  int settingVal1;
  bool digits;
  char expected;
};

class LetterTracerListTest : public LetterTracerTest, public ::testing::WithParamInterface<CaseOfList> {};

TEST_P(LetterTracerListTest, GlyphListFollowsTheMenuSetting) {
  GameSettings::settingVal1 = GetParam().settingVal1;
  // The first list has two glyphs and the second one, so the size check below identifies the list
  // independently of the letter.
  std::vector<LetterTracerLetter*> lower = {Glyph('a', {kLine}), Glyph('b', {kLine})};
  std::vector<LetterTracerLetter*> upper = {Glyph(GetParam().digits ? '7' : 'A', {kLine})};
  Build(lower, upper, {.digits = GetParam().digits});
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(page->letter->letter, GetParam().expected);
  EXPECT_EQ(page->_letters.size(), GetParam().expected == 'a' ? 2u : 1u);
}

// Setting 0 gives lower case, 1 and 3 give upper case. With digits on, 0 and 1 both give '7', so
// the setting makes no difference there.
INSTANTIATE_TEST_SUITE_P(Cases, LetterTracerListTest,
                         ::testing::Values(CaseOfList{0, false, 'a'}, CaseOfList{1, false, 'A'},
                                           CaseOfList{3, false, 'A'}, CaseOfList{0, true, '7'},
                                           CaseOfList{1, true, '7'}));

}  // namespace
}  // namespace penny
