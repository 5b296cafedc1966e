/*
 * Supplies a tracer page with what is particular to letters and digits: the list of glyphs, their
 * pictures, the words spoken and the painting mask. Start gathers the glyphs from the scene and
 * passes the names of absent parts to StartWhenReady; TakeItem makes the glyph at letterIndex the
 * current one, InitLetter dresses the page for a glyph, and Tracecoroutine demonstrates the
 * current one. GetNumbersNotLetters decides where the glyphs come from and whether Clipart shows a
 * picture or a count.
 */
#include "tracing/pages/letter_tracer.h"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "records/english_letter.h"
#include "records/letter_tracer_letter.h"
#include "records/record_codecs.h"
#include "shell/game_settings.h"
#include "shell/utils.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/pages/counting_pictures.h"
#include "tracing/pages/letter_tracer_auto.h"
#include "tracing/pages/letter_tracer_draw_mask.h"
#include "tracing/pages/tracer_stars.h"

namespace penny {
namespace {

constexpr float kBetweenDemonstrations = 0.5f;

}  // namespace

LetterTracer::LetterTracer()
    : TracerPage({.pageName = "LetterTracer",
                  .snapDistance = kSnapDistance,
                  .framesBeforeStart = 2,
                  .dragGoesOnAfterDot = true}) {}

void LetterTracer::Fields(engine::Schema& schema) {
  TracerPage::Fields(schema);
  schema.Field("GetNumbersNotLetters", &LetterTracer::GetNumbersNotLetters)
      .Field("Shuffle", &LetterTracer::Shuffle)
      .Field("Stroke", &LetterTracer::Stroke)
      .Field("Fill", &LetterTracer::Fill)
      .Field("mask", &LetterTracer::mask)
      .Field("scale", &LetterTracer::scale)
      .Field("Dashed", &LetterTracer::Dashed);
}

void LetterTracer::Start() {
  engine::Runtime& runtime = *gameObject()->runtime();
  englishLetterTracers = runtime.FindFirstObjectOfType<EnglishLetterTracers>();
  FindSharedParts();
  // Empties the copies, so pictures set in the scene do not stay on them until InitLetter gives
  // them the glyph's own.
  for (engine::SpriteRenderer* copy : {Fill.get(), Stroke.get(), Dashed.get(), Clipart.get()})
    if (copy) copy->sprite = nullptr;

  if (Fill) {
    // Dashes and outline share the order just above the fill: with Fill at 5, both are at 6.
    if (Dashed) Dashed->sortingOrder = Fill->sortingOrder + 1;
    if (Stroke) Stroke->sortingOrder = Fill->sortingOrder + 1;
  }

  letterIndex = 0;
  _letters.clear();
  if (GetNumbersNotLetters) {
    digits_ = runtime.FindFirstObjectOfType<Digits>();
    if (digits_) _letters = digits_->DigitsLetterTracerLetter;
    countingPictures_ = runtime.FindFirstObjectOfType<SpritesList>();
  } else if (englishLetterTracers) {
    // Any value but 0 selects the capitals.
    _letters = GameSettings::settingVal1 != 0 ? englishLetterTracers->LetterTracerUpperCase
                                              : englishLetterTracers->LetterTracerLowerCase;
  }
  // Done before the emptiness test below, so a list holding nothing but empty references counts as
  // having no letters.
  std::erase_if(_letters, [](const engine::Ref<LetterTracerLetter>& l) { return !l; });
  if (Shuffle) Utils::Shuffle(_letters);

  // Fill, Stroke, Dashed and mask are listed because InitLetter uses them without a null test.
  // Clipart is tested wherever it is used, so a page can do without it.
  std::string missing;
  if (!Fill) missing += " Fill";
  if (!Stroke) missing += " Stroke";
  if (!Dashed) missing += " Dashed";
  if (!drag) missing += " drag";
  if (!mask) missing += " mask";
  if (_letters.empty()) missing += GetNumbersNotLetters ? " digits" : " letters";
  StartWhenReady(missing);
}

bool LetterTracer::TakeItem() {
  // The reference can have become empty since Start filtered the list, hence the test. letterIndex
  // must be within the list.
  letter = _letters[letterIndex];
  if (letter) return true;
  engine::Log("LetterTracer " + gameObject()->Path() + ": glyph " + std::to_string(letterIndex) + " is gone");
  return false;
}

// Gives -1 for no glyph and for anything but a digit, so callers must test before using it as an
// index; '7' gives 7.
int LetterTracer::DigitOf(const LetterTracerLetter* glyph) {
  if (!glyph || glyph->letter < '0' || glyph->letter > '9') return -1;
  return glyph->letter - '0';
}

void LetterTracer::ShowClipart() {
  if (!GetNumbersNotLetters) {
    if (Clipart && letter && letter->EnglishLetter) Clipart->sprite = letter->EnglishLetter->Image;
    return;
  }
  // A digit shows how many it means where a letter shows its picture: one thing, counted.
  if (!Clipart) return;
  const int digit = DigitOf(letter);
  std::shared_ptr<engine::Sprite> picture;
  if (countingPictures_ && digit >= 0 && !countingPictures_->sprites.empty())
    picture = countingPictures_->sprites[static_cast<std::size_t>(digit) % countingPictures_->sprites.size()];
  // Called even without a picture or with a digit of -1, because the call also clears the pictures
  // of the glyph before.
  ShowCountingPictures(*Clipart->transform(), picture, digit, kCountingSpacing, kCountingPictureSize,
                       Clipart->sortingOrder);
}

void LetterTracer::InitLetter(engine::Ref<LetterTracerLetter> glyph) {
  if (!glyph) return;
  // HideDashed may have switched it off for the glyph before.
  Dashed->SetEnabled(true);
  glyph->transform()->SetPosition(transform()->position());
  currentSectionIndex = 0;

  auto* glyphRenderer = glyph->GetComponent<engine::SpriteRenderer>();
  // The mask gets its sprite and its scale before Init is called on it further down; keep that
  // order.
  mask->maskedSprite = glyphRenderer;
  mask->transform()->localScale = glm::vec3(scale);

  const EnglishLetter* record = glyph->EnglishLetter;
  const int digit = DigitOf(glyph);
  // A letter record's clips come first, then the recording for a digit if the list reaches that
  // far. With neither, the call is still made, with nothing to say.
  if (record)
    SayAfterDelay({record->audioClip, record->audioClip2});
  else if (digits_ && digit >= 0 && static_cast<std::size_t>(digit) < digits_->DigitsAudio.size())
    SayAfterDelay({digits_->DigitsAudio[static_cast<std::size_t>(digit)]});
  else
    SayAfterDelay({});

  mask->Init();

  // Our materials cannot draw an outline or dashes from the fill picture, so the outline and
  // dashed copies show the glyph's own pictures of those kinds.
  engine::Runtime& runtime = *gameObject()->runtime();
  const std::shared_ptr<engine::Sprite> sprite = glyph->Sprite();
  const std::pair<engine::SpriteRenderer*, GlyphPictureKind> copies[] = {
      {Fill.get(), GlyphPictureKind::Fill},
      {Stroke.get(), GlyphPictureKind::Outline},
      {Dashed.get(), GlyphPictureKind::Dashed}};
  for (const auto& [copy, kind] : copies) {
    copy->sprite = GlyphSpriteOfKind(runtime, sprite, kind);
    copy->transform()->localScale = glm::vec3(scale);
  }
  // Digits are left out: their pictures are children of Clipart, made by ShowClipart, not a sprite
  // on Clipart itself.
  if (Clipart && !GetNumbersNotLetters && record) Clipart->sprite = record->Image;

  StopAnimator();

  sections = SortedSections(*glyph->gameObject());
  CollectStars();

  // Only the renderer goes off, so the three copies stand in for the glyph while its object and
  // sections remain in use.
  if (glyphRenderer) glyphRenderer->SetEnabled(false);
}

void LetterTracer::DrawMask(glm::vec3 position) {
  if (mask) mask->Drawbrush(glm::vec2(position), false, scale);
}

void LetterTracer::HideDashed() { Dashed->SetEnabled(false); }

void LetterTracer::CompleteAnimate() {
  if (mask) mask->Clear();
  TracerPage::CompleteAnimate();
}

// The pause follows the last demonstration as well. Without auto_ only the pauses remain: three
// cycles would take about 1.5 seconds and show nothing.
engine::Sequence LetterTracer::Tracecoroutine() {
  for (int i = 0; i < AutoTracerCycles; ++i) {
    if (auto_) co_await auto_->Trace(letter, scale);
    co_await engine::Seconds(kBetweenDemonstrations);
  }
}

}  // namespace penny
