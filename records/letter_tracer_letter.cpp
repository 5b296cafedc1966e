/*
 * Describes the tracing records to the schema: glyphs, their sections and the lists that group
 * them. Apart from that they are plain data; only the glyph has behaviour, reading its picture
 * from the renderer beside it.
 */
#include "records/letter_tracer_letter.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/english_letter.h"

namespace penny {

void LetterTracerLetter::Fields(engine::Schema& schema) {
  schema.Field("EnglishLetter", &LetterTracerLetter::EnglishLetter);
  schema.Field("letter", &LetterTracerLetter::letter);
}

// Looked up afresh on each call, so a sprite swapped on the renderer shows up at once. The result
// is null both when there is no renderer and when the renderer has no sprite.
std::shared_ptr<engine::Sprite> LetterTracerLetter::Sprite() const {
  const auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  return renderer != nullptr ? renderer->sprite : nullptr;
}

void LetterTracerSection::Fields(engine::Schema& schema) {
  schema.Field("isDot", &LetterTracerSection::isDot);
  schema.Field("Index", &LetterTracerSection::Index);
}

void EnglishLetterTracers::Fields(engine::Schema& schema) {
  schema.Field("LetterTracerUpperCase", &EnglishLetterTracers::LetterTracerUpperCase);
  schema.Field("LetterTracerLowerCase", &EnglishLetterTracers::LetterTracerLowerCase);
  schema.Field("LetterTracerNumbers", &EnglishLetterTracers::LetterTracerNumbers);
}

}  // namespace penny
