/*
 * Works through a fixed script of taps and strokes on the drawing page and checks after each one
 * that its effect shows. Plan builds the script as pairs of an act and a done check; Play starts
 * one act, lets the hand finish and the page settle, asks the matching check, then moves on. Some
 * pairs share version_, undoCount_ or fillPoint_, which the act sets and the check reads. The
 * order counts: later entries rely on the outline, colour, brush and strokes that earlier ones
 * left behind.
 */
#include "app/autoplay/drawing_robot.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "drawing/me_drawing_sprite.h"
#include "drawing/me_drawing_tools.h"
#include "drawing/texture_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "records/letter_tracer_letter.h"
#include "tracing/path/simple_bezier_curve.h"

namespace app {
namespace {

// Null also while the sprite has no texture yet, so callers may use the texture of a non-null
// result without asking again.
penny::MeDrawingSprite* Canvas(engine::Runtime& runtime) {
  auto* canvas = runtime.FindFirstObjectOfType<penny::MeDrawingSprite>();
  return canvas && canvas->texture ? canvas : nullptr;
}

// Taps the object at `path` when it is there.
bool TapObject(engine::Runtime& runtime, Hand& hand, const std::string& path) {
  engine::GameObject* object = runtime.Find(path);
  if (!object || !object->activeInHierarchy()) return false;
  hand.Tap(glm::vec2(object->transform()->position()));
  return true;
}

// A point of the canvas by fractions of its width and height from the bottom-left.
glm::vec2 OnCanvas(engine::Runtime& runtime, float u, float v) {
  // Looked up anew for each point; without a canvas the world origin stands in, so the acts that
  // draw check for a canvas before they plan.
  penny::MeDrawingSprite* canvas = Canvas(runtime);
  if (!canvas) return glm::vec2(0.0f);
  const glm::vec2 centre(canvas->transform()->position());
  const glm::vec2 size = canvas->sprite->worldSize() * glm::vec2(canvas->transform()->localScale);
  const glm::vec2 bottomLeft = centre - canvas->sprite->pivot / canvas->sprite->pixelsPerUnit;
  (void)size;
  return bottomLeft + glm::vec2(u, v) * canvas->sprite->worldSize();
}

// Samples the way from `from` to `to`, both ends included, so `points` must be at least 2 or the
// division below is by zero. The factor 12.566 is about 4 pi, which gives two full waves along the
// line: with wave 0.025 around v 0.93 the stroke swings between 0.905 and 0.955.
std::vector<glm::vec2> Line(engine::Runtime& runtime, glm::vec2 from, glm::vec2 to, int points,
                            float wave = 0.0f) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < points; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(points - 1);
    const glm::vec2 uv = from + (to - from) * t + glm::vec2(0.0f, wave * std::sin(t * 12.566f));
    out.push_back(OnCanvas(runtime, uv.x, uv.y));
  }
  return out;
}

engine::Color32 PixelUnder(engine::Runtime& runtime, glm::vec2 world) {
  penny::MeDrawingSprite* canvas = Canvas(runtime);
  // Without a canvas this is a default colour, so a check that must not pass by chance asks for
  // the canvas as well.
  if (!canvas) return {};
  const glm::ivec2 p = canvas->PixelAt(world);
  return canvas->texture->GetPixel(p.x, p.y);
}

}  // namespace

// The small lambdas below make the acts and checks that the table combines. They look objects up
// again at each call instead of keeping pointers, and capture their arguments by value because
// they outlive this call inside actions_.
void DrawingRobot::Plan() {
  const auto tap = [](const std::string& path) {
    return [path](engine::Runtime& runtime, Hand& hand) { return TapObject(runtime, hand, path); };
  };
  const auto mode = [](penny::MeDrawingSpriteMode m) {
    return [m](engine::Runtime& runtime) { return Canvas(runtime) && Canvas(runtime)->drawingMode == m; };
  };
  // Compares with the swatch's own colour, so the script holds no colour values that would have to
  // follow a change of the palette.
  const auto colour = [](const std::string& swatch) {
    return [swatch](engine::Runtime& runtime) {
      engine::GameObject* object = runtime.Find(swatch);
      auto* selector = object ? object->GetComponent<penny::MeDrawingColorSelector>() : nullptr;
      return Canvas(runtime) && selector && Canvas(runtime)->ColorToDraw() == selector->color;
    };
  };
  // Tells the outline shown by the last character of its sprite's name: a name ending in '0'
  // passes for the digit, one ending in 'A' for the letter.
  const auto overlay = [](char glyph) {
    return [glyph](engine::Runtime& runtime) {
      engine::GameObject* overlays = runtime.Find("Overlays");
      auto* shown = overlays ? overlays->GetComponent<engine::SpriteRenderer>() : nullptr;
      return shown && shown->sprite && shown->sprite->name.size() > 0 && shown->sprite->name.back() == glyph;
    };
  };
  // Any new texture version since the stroke was planned counts; what was painted, or where, is
  // not looked at.
  const auto changed = [this](engine::Runtime& runtime) {
    return Canvas(runtime) && Canvas(runtime)->texture->version() != version_;
  };
  const auto stroke = [this](std::function<void(engine::Runtime&, Hand&)> gesture) {
    return [this, gesture](engine::Runtime& runtime, Hand& hand) {
      if (!Canvas(runtime)) return false;
      // Taken before the gesture is planned. The hand only queues the touches here, so this is the
      // version from before the stroke's first event.
      version_ = Canvas(runtime)->texture->version();
      gesture(runtime, hand);
      return true;
    };
  };
  actions_ = {
      {"digit outline", tap("OverlayButtons/Digits"), overlay('0')},
      {"letter outline", tap("OverlayButtons/Letters"), overlay('A')},
      {"blue", tap("Colours/Swatch7"), colour("Colours/Swatch7")},
      {"one-finger stroke", stroke([](engine::Runtime& r, Hand& h) {
         // Near the top edge; 24 points make a press, 23 moves and a lift.
         h.Stroke(Line(r, {0.05f, 0.93f}, {0.95f, 0.93f}, 24, 0.025f));
       }),
       changed},
      {"pink", tap("Colours/Swatch9"), colour("Colours/Swatch9")},
      {"large brush", tap("Sizes/Large"),
       [](engine::Runtime& runtime) { return Canvas(runtime) && Canvas(runtime)->brushSize == 24; }},
      {"two-finger stroke", stroke([](engine::Runtime& r, Hand& h) {
         // The left finger's line passes u 0.08 at v 0.45, halfway between its ends, and that is
         // the point the check of "rub out" reads later. Moving either line means moving that
         // check too.
         h.TwoFingerStroke(Line(r, {0.06f, 0.1f}, {0.1f, 0.8f}, 18),
                           Line(r, {0.94f, 0.1f}, {0.9f, 0.8f}, 18));
       }),
       changed},
      {"bucket", tap("Tools/Bucket"), mode(penny::MeDrawingSpriteMode::FillDrawing)},
      {"yellow", tap("Colours/Swatch3"), colour("Colours/Swatch3")},
      {"fill inside the letter",
       [this](engine::Runtime& runtime, Hand& hand) {
         // The middle of the letter's first stroke lies inside its outline.
         engine::GameObject* button = runtime.Find("OverlayButtons/Letters");
         auto* letters = button ? button->GetComponent<penny::MeDrawingSetLetter>() : nullptr;
         engine::GameObject* overlays = runtime.Find("Overlays");
         if (!letters || letters->letters.empty() || !overlays) return false;
         // One step back from the button's index, as the index is taken to stand one past the
         // letter on show. Adding the size first keeps the remainder from going negative: with 26
         // letters, index 1 gives 0 and index 0 gives 25.
         const int shown = (letters->index + static_cast<int>(letters->letters.size()) - 1) %
                           static_cast<int>(letters->letters.size());
         const penny::LetterTracerLetter* glyph = letters->letters[static_cast<std::size_t>(shown)];
         const auto* curve = glyph ? glyph->GetComponentInChildren<penny::SimpleBezierCurve>(true) : nullptr;
         // The tap aims at the second control point, so a curve with fewer than two cannot be
         // used.
         if (!curve || curve->ControlPoints.size() < 2) return false;
         const glm::vec3 local = curve->ControlPoints[1].position;
         // Carries the point from the letter's space to the world with the overlay's scale and
         // position; rotation is not applied. It is kept in the member so that the check reads the
         // very spot that was tapped.
         fillPoint_ = glm::vec2(overlays->transform()->position()) +
                      glm::vec2(local) * glm::vec2(overlays->transform()->localScale);
         hand.Tap(fillPoint_);
         return true;
       },
       [this](engine::Runtime& runtime) {
         // The bucket's colour is still the current one when this runs, so the pixel can be held
         // against ColorToDraw.
         const engine::Color32 now = PixelUnder(runtime, fillPoint_);
         return Canvas(runtime) && now == penny::TextureExtension::ToColor32(Canvas(runtime)->ColorToDraw());
       }},
      {"eraser", tap("Tools/Eraser"), mode(penny::MeDrawingSpriteMode::EraseDrawing)},
      {"rub out", stroke([](engine::Runtime& r, Hand& h) {
         // Crosses the left stroke almost level: at u 0.08 it is at about v 0.459, close to the
         // checked point at 0.45. The large brush chosen earlier is still in use, as the middle
         // one comes only after this.
         h.Stroke(Line(r, {0.02f, 0.45f}, {0.16f, 0.47f}, 8));
       }),
       [](engine::Runtime& runtime) {
         // A gap across the left pink stroke.
         return PixelUnder(runtime, OnCanvas(runtime, 0.08f, 0.45f)) == penny::MeDrawingSprite::kWhite;
       }},
      {"middle brush", tap("Sizes/Medium"),
       [](engine::Runtime& runtime) { return Canvas(runtime) && Canvas(runtime)->brushSize == 12; }},
      {"pen", tap("Tools/Pen"), mode(penny::MeDrawingSpriteMode::PenDrawing)},
      {"purple", tap("Colours/Swatch8"), colour("Colours/Swatch8")},
      {"stray stroke", stroke([](engine::Runtime& r, Hand& h) {
         // The middle of this line is (0.5, 0.4), the point "undo" looks at next.
         h.Stroke(Line(r, {0.2f, 0.2f}, {0.8f, 0.6f}, 12));
       }),
       changed},
      {"undo",
       [this](engine::Runtime& runtime, Hand& hand) {
         if (!Canvas(runtime)) return false;
         // Read before the tap, so the check can ask for exactly one step fewer.
         undoCount_ = Canvas(runtime)->UndoCount();
         return TapObject(runtime, hand, "Tools/Undo");
       },
       [this](engine::Runtime& runtime) {
         // The count alone would not show that the picture changed, so the middle of the stray
         // stroke must also have lost the purple, which is still the current colour.
         return Canvas(runtime) && Canvas(runtime)->UndoCount() == undoCount_ - 1 &&
                PixelUnder(runtime, OnCanvas(runtime, 0.5f, 0.4f)) !=
                    penny::TextureExtension::ToColor32(Canvas(runtime)->ColorToDraw());
       }},
  };
}

// Called once a frame. The start count grows only while there is a canvas, since the test for it
// comes first, and nothing is planned before the third such frame. The frames in which the hand is
// busy are not counted as settling time.
void DrawingRobot::Play(engine::Runtime& runtime, Hand& hand) {
  if (!planned_) {
    Plan();
    planned_ = true;
  }
  // The page's buttons start with their first frame.
  if (!Canvas(runtime) || ++startFrames_ < kSettleFrames || hand.busy()) return;
  // Counting starts once the hand is free, so with kSettleFrames at 3 the effect is looked at on
  // the third free frame. It is looked at once: an action without effect is logged and not
  // repeated.
  if (waiting_) {
    if (++wait_ < kSettleFrames) return;
    waiting_ = false;
    // next_ already points past the action under way.
    const Action& last = actions_[next_ - 1];
    if (last.done(runtime)) {
      ++completed_;
    } else {
      engine::Log("autoplay: drawing: " + last.name + " showed no effect");
    }
  }
  // Starts the next action in the same frame as the check of the last. One that cannot be done
  // counts as attempted and is passed over at once; after the last entry the loop no longer runs
  // and the robot rests.
  while (next_ < actions_.size()) {
    Action& action = actions_[next_++];
    ++attempted_;
    if (action.act(runtime, hand)) {
      engine::Log("autoplay: drawing: " + action.name);
      waiting_ = true;
      wait_ = 0;
      return;
    }
    engine::Log("autoplay: drawing: cannot " + action.name + " here");
  }
}

}  // namespace app
