/*
 * Buttons of the drawing page that steer the canvas and the outline laid over it. Start looks up
 * the button's own collider and whatever else it needs, and Update polls that collider for a press
 * and acts on it. Some buttons write the canvas's mode, brush size or colour, others call its
 * Clear or Undo, and the overlay buttons set the sprites of the renderers collected below
 * Overlays. Buttons share no state of their own: a highlight or a faded picture is worked out
 * afresh in Update from what the canvas holds.
 */
#include "drawing/me_drawing_tools.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "records/letter_tracer_letter.h"
#include "shell/navigation/own_collider.h"
#include "shell/utils.h"
#include "tracing/glyphs/glyph_sprite_source.h"

namespace penny {
namespace {

// Every active sprite renderer at and below `overlays`.
std::vector<engine::Ref<engine::SpriteRenderer>> RenderersBelow(engine::Transform* overlays) {
  std::vector<engine::Ref<engine::SpriteRenderer>> found;
  // Without an overlay the list stays empty, so the loops over it later do nothing.
  if (!overlays) return found;
  for (engine::SpriteRenderer* renderer :
       overlays->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
    found.emplace_back(renderer);
  return found;
}

void ShowHighlight(engine::SpriteRenderer* highlight, bool shown) {
  // The enabled state is written only when it differs, since this runs on each Update; a button
  // without a highlight is allowed.
  if (highlight && highlight->enabled() != shown) highlight->SetEnabled(shown);
}

// Shows entry `index` of `sequence` (wrapping round) on every overlay renderer, at the overlay's
// own scale times `scale`; the index moves on.
void ShowNext(const std::vector<engine::Ref<LetterTracerLetter>>& sequence, int& index,
              engine::Transform* overlays, glm::vec3 orginalScale, float scale,
              const std::vector<engine::Ref<engine::SpriteRenderer>>& sprs, bool outline) {
  if (sequence.empty()) return;
  // The wrap happens on entry, not after the increment, so it also catches an out-of-range index
  // loaded from the scene. With 26 entries, showing entry 25 leaves index at 26, and the next
  // press turns that into 0.
  if (index >= static_cast<int>(sequence.size()) || index < 0) index = 0;
  const LetterTracerLetter* entry = sequence[static_cast<std::size_t>(index)];
  ++index;
  // Scaled from the size stored at Start, not the current one, so presses do not compound: an
  // original of 2 with scale 0.5 gives 1 every time.
  if (overlays) overlays->localScale = orginalScale * scale;
  // A null entry still uses up its turn and blanks the renderers, because index has already moved
  // on.
  std::shared_ptr<engine::Sprite> picture = entry ? entry->Sprite() : nullptr;
  // The outline variant needs a current runtime; without one the entry's own picture is shown.
  if (picture && outline && engine::Runtime::HasCurrent())
    picture = GlyphSpriteOfKind(engine::Runtime::Current(), picture, GlyphPictureKind::Outline);
  for (const engine::Ref<engine::SpriteRenderer>& renderer : sprs)
    if (renderer) renderer->sprite = picture;
}

}  // namespace

void MeDrawingTool::Fields(engine::Schema& schema) {
  schema.Field("HighLightSprite", &MeDrawingTool::HighLightSprite)
      .Field("mode", &MeDrawingTool::mode)
      .Field("canvas", &MeDrawingTool::canvas);
}

void MeDrawingTool::Start() { collider2 = OwnCollider(*this); }

void MeDrawingTool::Update() {
  engine::Touch touch;
  // The touch lands in a local first, so t changes only on a press and keeps the last one.
  if (canvas && Utils::InputDown(collider2, touch)) {
    t = touch;
    canvas->drawingMode = mode;
  }
  // Compared after the press is handled, so a chosen tool lights up in the same Update. The other
  // tools turn themselves off when their own Update sees the new mode.
  if (canvas) ShowHighlight(HighLightSprite, mode == canvas->drawingMode);
}

void MeDrawingBrushSizeButton::Fields(engine::Schema& schema) {
  schema.Field("HighLightSprite", &MeDrawingBrushSizeButton::HighLightSprite)
      .Field("BrushSize", &MeDrawingBrushSizeButton::BrushSize)
      .Field("canvas", &MeDrawingBrushSizeButton::canvas);
}

void MeDrawingBrushSizeButton::Start() { collider2 = OwnCollider(*this); }

void MeDrawingBrushSizeButton::Update() {
  engine::Touch touch;
  if (canvas && Utils::InputDown(collider2, touch)) {
    t = touch;
    canvas->brushSize = BrushSize;
  }
  // The match is by value, so two buttons with the same BrushSize light up together.
  if (canvas) ShowHighlight(HighLightSprite, BrushSize == canvas->brushSize);
}

void MeDrawingColorSelector::Fields(engine::Schema& schema) {
  schema.Field("meDrawingSprite", &MeDrawingColorSelector::meDrawingSprite);
}

void MeDrawingColorSelector::Start() {
  collider2 = OwnCollider(*this);
  // Read once, so tinting the sprite later does not change the paint. Alpha is forced to 1: a
  // swatch tinted (1, 0, 0, 0.5) paints opaque red. Without a renderer, color keeps the value it
  // had.
  if (const auto* renderer = GetComponent<engine::SpriteRenderer>())
    color = glm::vec4(glm::vec3(renderer->color), 1.0f);
}

void MeDrawingColorSelector::Update() {
  engine::Touch touch;
  if (!meDrawingSprite || !Utils::InputDown(collider2, touch)) return;
  t = touch;
  meDrawingSprite->ColorToDraw(color);
}

void MeDrawingRest::Fields(engine::Schema& schema) { (void)schema; }

void MeDrawingRest::Start() {
  collider2 = OwnCollider(*this);
  // The canvas is not a scene field here but is searched for once; if none is found, Update
  // returns early and presses do nothing.
  canvas = engine::FindFirstObjectOfType<MeDrawingSprite>();
}

void MeDrawingRest::Update() {
  engine::Touch touch;
  if (!canvas || !Utils::InputDown(collider2, touch)) return;
  t = touch;
  canvas->Clear();
}

void MeDrawingUndo::Fields(engine::Schema& schema) {
  schema.Field("disabledAlpha", &MeDrawingUndo::disabledAlpha);
}

void MeDrawingUndo::Start() {
  collider2 = OwnCollider(*this);
  canvas = engine::FindFirstObjectOfType<MeDrawingSprite>();
  picture_ = GetComponent<engine::SpriteRenderer>();
}

void MeDrawingUndo::Update() {
  engine::Touch touch;
  if (canvas && Utils::InputDown(collider2, touch)) {
    t = touch;
    canvas->Undo();
  }
  // Runs after Undo, so taking back the last step fades the button in the same Update. A missing
  // canvas also shows it faded.
  if (picture_) picture_->color.a = canvas && canvas->UndoCount() > 0 ? 1.0f : disabledAlpha;
}

void MeDrawingSetClearOverlay::Fields(engine::Schema& schema) {
  schema.Field("Overlays", &MeDrawingSetClearOverlay::Overlays);
}

void MeDrawingSetClearOverlay::Start() {
  collider2 = OwnCollider(*this);
  // Collected once, so renderers added or activated below Overlays after Start are not reached.
  sprs = RenderersBelow(Overlays);
}

void MeDrawingSetClearOverlay::Update() {
  engine::Touch touch;
  if (!Utils::InputDown(collider2, touch)) return;
  t = touch;
  SetLetter();
}

void MeDrawingSetClearOverlay::SetLetter() {
  // Only the pictures go; the overlay's scale and the indexes of the letter and digit buttons
  // stay, so their sequences carry on where they were.
  for (const engine::Ref<engine::SpriteRenderer>& renderer : sprs)
    if (renderer) renderer->sprite = nullptr;
}

void MeDrawingSetLetter::Fields(engine::Schema& schema) {
  schema.Field("scale", &MeDrawingSetLetter::scale)
      .Field("letters", &MeDrawingSetLetter::letters)
      .Field("Overlays", &MeDrawingSetLetter::Overlays)
      .Field("index", &MeDrawingSetLetter::index)
      .Field("outline", &MeDrawingSetLetter::outline);
}

void MeDrawingSetLetter::Start() {
  collider2 = OwnCollider(*this);
  sprs = RenderersBelow(Overlays);
  // Must be taken before the first SetLetter, which overwrites localScale.
  if (Overlays) orginalScale = Overlays->localScale;
  // A scene with the shared glyph records need not list them again: it gets their capitals.
  if (letters.empty())
    if (const auto* tracers = engine::FindFirstObjectOfType<EnglishLetterTracers>())
      letters = tracers->LetterTracerUpperCase;
  // Checked after the fallback, so it reports only when both sources gave nothing. The button
  // stays alive, and ShowNext returns at once on the empty list.
  if (letters.empty())
    engine::Log("MeDrawingSetLetter on \"" + gameObject()->Path() + "\": no letters, the button shows none");
}

void MeDrawingSetLetter::Update() {
  engine::Touch touch;
  if (!Utils::InputDown(collider2, touch)) return;
  t = touch;
  SetLetter();
}

void MeDrawingSetLetter::SetLetter() {
  ShowNext(letters, index, Overlays, orginalScale, scale, sprs, outline);
}

void MeDrawingSetNumber::Fields(engine::Schema& schema) {
  schema.Field("scale", &MeDrawingSetNumber::scale)
      .Field("Overlays", &MeDrawingSetNumber::Overlays)
      .Field("index", &MeDrawingSetNumber::index)
      .Field("outline", &MeDrawingSetNumber::outline);
}

void MeDrawingSetNumber::Start() {
  collider2 = OwnCollider(*this);
  digits = engine::FindFirstObjectOfType<Digits>();
  sprs = RenderersBelow(Overlays);
  if (Overlays) orginalScale = Overlays->localScale;
  if (!digits || digits->DigitsLetterTracerLetter.empty())
    engine::Log("MeDrawingSetNumber on \"" + gameObject()->Path() +
                "\": no digit table, the button shows none");
}

void MeDrawingSetNumber::Update() {
  engine::Touch touch;
  if (!Utils::InputDown(collider2, touch)) return;
  t = touch;
  SetLetter();
}

void MeDrawingSetNumber::SetLetter() {
  // Digits advance by this button's own index, independent of the letter button's. The table is
  // read at each press, not copied at Start.
  if (digits) ShowNext(digits->DigitsLetterTracerLetter, index, Overlays, orginalScale, scale, sprs, outline);
}

}  // namespace penny
