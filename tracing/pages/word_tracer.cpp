/*
 * Lays a short word out as a centred row of letter copies and joins their sections into one list,
 * so the base page can lead the handle through the whole word. Start picks the letter case,
 * filters and shuffles the words and then hands over to the base page, which takes a word through
 * TakeItem and lays it out through InitItem. Each letter gets a fill, an outline, a dashed copy
 * and a mask of its own, and stamps go to the mask of the letter that owns the current section.
 * The row is rebuilt for each word, while the words and letter templates are the ones Start chose.
 */
#include "tracing/pages/word_tracer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/schema.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "records/record_codecs.h"
#include "shell/game_settings.h"
#include "shell/utils.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/pages/letter_tracer_draw_mask.h"
#include "tracing/pages/tracer_stars.h"

namespace penny {
namespace {

constexpr float kCompletionWait = 0.5f;
constexpr int kFirstUpperCaseSetting = 2;
constexpr float kUpperCaseRowY = -0.7f;
constexpr int kFillOrder = 3;
constexpr int kOutlineOrder = 4;
const glm::vec4 kStrokeColor{1.0f};
const glm::vec4 kDashedColor{1.0f, 0.0f, 0.0f, 1.0f};

// std::tolower is undefined for negative values other than EOF, and a plain char may be negative,
// hence the cast to unsigned char first.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// With dragGoesOnAfterDot off, the press that ends a dot does not carry on into the next section.
WordTracer::WordTracer()
    : TracerPage({.pageName = "WordTracer",
                  .snapDistance = kSnapDistance,
                  .framesBeforeStart = 1,
                  .dragGoesOnAfterDot = false}) {}

void WordTracer::Fields(engine::Schema& schema) {
  TracerPage::Fields(schema);
  schema.Field("alllettersUppercase", &WordTracer::alllettersUppercase)
      .Field("alllettersLowercase", &WordTracer::alllettersLowercase)
      .Field("FillMaterial", &WordTracer::FillMaterial)
      .Field("StrokelMaterial", &WordTracer::StrokelMaterial)
      .Field("DashedMaterial", &WordTracer::DashedMaterial)
      .Field("FillParent", &WordTracer::FillParent)
      .Field("FillColor", &WordTracer::FillColor)
      .Field("LettersInbetween", &WordTracer::LettersInbetween);
}

void WordTracer::Start() {
  englishWords = gameObject()->runtime()->FindFirstObjectOfType<EnglishWords>();

  // A setting of 1 gives lowercase; 2 and above give uppercase.
  lowercase = GameSettings::settingVal1 < kFirstUpperCaseSetting;
  // This is a copy, so dropping the empty entries below leaves the scene's own list as it was.
  allletters = lowercase ? alllettersLowercase : alllettersUppercase;
  std::erase_if(allletters, [](const engine::Ref<LetterTracerLetter>& l) { return !l; });
  // InitWord rewrites x but reads y back, so this lowering of the uppercase row lasts from word to
  // word.
  if (!lowercase && FillParent) FillParent->localPosition = glm::vec3(0.0f, kUpperCaseRowY, 0.0f);

  wordIndex = 0;
  _words.clear();
  if (englishWords)
    for (const engine::Ref<EnglishWord>& entry : englishWords->Words1)
      if (entry && static_cast<int>(entry->Word.size()) <= kMaxWordLength) _words.push_back(entry);
  Utils::Shuffle(_words);

  // This has to come before the checks below, because it looks for the handle that `drag` is
  // tested for.
  FindSharedParts();

  // The gaps are gathered rather than stopping at the first, so one log line can name them all.
  std::string missing;
  if (!FillParent) missing += " FillParent";
  if (allletters.empty()) missing += lowercase ? " alllettersLowercase" : " alllettersUppercase";
  if (!drag) missing += " drag";
  if (_words.empty()) missing += " words of up to 6 letters";
  StartWhenReady(missing);
}

bool WordTracer::TakeItem() {
  word = _words[wordIndex];
  if (word) return true;
  engine::Log("WordTracer " + gameObject()->Path() + ": word " + std::to_string(wordIndex) + " is gone");
  return false;
}

void WordTracer::ShowClipart() {
  if (Clipart && word) Clipart->sprite = word->image;
}

void WordTracer::InitWord(engine::Ref<EnglishWord> entry) {
  if (!entry || !FillParent) return;
  currentSectionIndex = 0;
  curvePosition = 0;
  masks.clear();
  // The old row goes before the lists are refilled, since they refer to its parts.
  Utils::ClearChilds(FillParent);
  _sections.clear();
  Dasheds.clear();

  // x is a cursor along the row in FillParent's local units. With a gap of 0.1 and two letters 1.0
  // wide, the centres land at 0.6 and 1.7 and x ends at 2.3, which counts one gap at either end.
  float x = LettersInbetween;
  const float rowY = FillParent->localPosition.y;
  FillParent->localPosition = glm::vec3(0.0f, rowY, 0.0f);
  for (const char character : entry->Word) {
    auto found = std::find_if(
        allletters.begin(), allletters.end(),
        [&](const engine::Ref<LetterTracerLetter>& t) { return t && Lower(t->letter) == Lower(character); });
    // A character without a template leaves the cursor where it is, so its neighbours close up.
    if (found == allletters.end()) continue;
    const LetterTracerLetter& glyph = **found;
    const auto* glyphRenderer = glyph.GetComponent<engine::SpriteRenderer>();
    if (!glyphRenderer) {
      engine::Log("WordTracer: template " + glyph.gameObject()->Path() + " has no sprite renderer; skipped");
      continue;
    }
    const float width = glyphRenderer->bounds().size().x;
    x += width / 2.0f;

    const std::shared_ptr<engine::Sprite> sprite = glyphRenderer->sprite;
    engine::SpriteRenderer* fill =
        CreateSpriteObject(FillParent, "Fill", sprite, FillMaterial, FillColor, kFillOrder);
    engine::Transform* fillTransform = fill->transform();
    fillTransform->localPosition = glm::vec3(x, 0.0f, 0.0f);
    // Clones are added letter by letter and in stroke order within each, which makes list order
    // the tracing order. Index orders strokes within one glyph, so sorting the joined list by it
    // would mix the letters. The clones must sit directly under the Fill object, because
    // TakeSectionParts finds the mask through the section's parent.
    for (const engine::Ref<LetterTracerSection>& section : SortedSections(*glyph.gameObject())) {
      engine::GameObject* clone = engine::Instantiate(section->gameObject(), fillTransform, false);
      if (auto* cloned = clone ? clone->GetComponent<LetterTracerSection>() : nullptr)
        _sections.push_back(cloned);
    }
    // As on the letter page: the outline and dashed copies show the glyph's pictures of those kinds.
    engine::Runtime& runtime = *gameObject()->runtime();
    CreateSpriteObject(fillTransform, "Stroke", GlyphSpriteOfKind(runtime, sprite, GlyphPictureKind::Outline),
                       StrokelMaterial, kStrokeColor, kOutlineOrder);
    engine::SpriteRenderer* dashed = CreateSpriteObject(
        fillTransform, "Dashed", GlyphSpriteOfKind(runtime, sprite, GlyphPictureKind::Dashed), DashedMaterial,
        kDashedColor, kOutlineOrder);
    // Stamping the mask therefore wipes the dashes away along the traced path.
    dashed->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
    Dasheds.push_back(dashed);
    masks.push_back(CreateMaskObject(fillTransform, "MaskL", fill));

    x += LettersInbetween + width / 2.0f;
  }
  // Shifts the row left by half its length, -1.15 for a length of 2.3 at scale 1. The scale enters
  // because x was measured inside FillParent while its own position is in its parent's units.
  FillParent->localPosition = glm::vec3(-x / 2.0f * FillParent->localScale.x, rowY, 0.0f);

  SayAfterDelay({entry->sound});
  StopAnimator();
  // Star places are world positions read from the sections, so this must follow the final move of
  // the row.
  CollectStars();
}

engine::SpriteRenderer* WordTracer::CreateSpriteObject(engine::Transform* parent, const std::string& name,
                                                       std::shared_ptr<engine::Sprite> s,
                                                       std::shared_ptr<engine::Material> m, glm::vec4 c,
                                                       int sortingOrder) {
  engine::GameObject* object = gameObject()->runtime()->CreateGameObject(name, parent);
  // The outline and dashed copies stay at this origin and so lie exactly over their fill; InitWord
  // moves the fill itself afterwards.
  object->transform()->localPosition = glm::vec3(0.0f);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->material = std::move(m);
  renderer->sprite = std::move(s);
  renderer->color = c;
  renderer->sortingOrder = sortingOrder;
  return renderer;
}

LetterTracerDrawMask* WordTracer::CreateMaskObject(engine::Transform* parent, const std::string& name,
                                                   engine::SpriteRenderer* s) {
  engine::GameObject* object = gameObject()->runtime()->CreateGameObject(name, parent);
  object->transform()->localPosition = glm::vec3(0.0f);
  object->AddComponent<engine::SpriteMask>();
  auto* drawMask = object->AddComponent<LetterTracerDrawMask>();
  drawMask->maskedSprite = s;
  drawMask->brushSize = kMaskBrushSize;
  // Init runs once the sprite and the brush size are set; keep it after them.
  drawMask->Init();
  return drawMask;
}

void WordTracer::TakeSectionParts() {
  engine::Transform* letterObject = currentSection->transform()->parent();
  // Without a parent the mask becomes null rather than staying that of the former letter, and
  // DrawMask then stamps nothing.
  currentMask =
      letterObject ? letterObject->gameObject()->GetComponentInChildren<LetterTracerDrawMask>(true) : nullptr;
}

void WordTracer::DrawMask(glm::vec3 position, engine::SpriteRenderer*) {
  if (currentMask) currentMask->Drawbrush(glm::vec2(position), false, 1.0f);
}

void WordTracer::HideDashed() {
  for (const engine::Ref<engine::SpriteRenderer>& dashed : Dasheds)
    if (dashed) dashed->SetEnabled(false);
}

// Holds the finished word for AutoTracerCycles waits of half a second: 2 cycles take one second,
// and 0 or fewer end at once.
engine::Sequence WordTracer::Tracecoroutine() {
  for (int i = 0; i < AutoTracerCycles; ++i) co_await engine::Seconds(kCompletionWait);
}

}  // namespace penny
