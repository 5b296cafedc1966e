/*
 * Lists the members of the digit table and the picture list for the schema, each under its own
 * name; a new member needs its own line here to be included.
 */
#include "records/digits.h"

#include "engine/scene/schema.h"
#include "records/letter_tracer_letter.h"
#include "records/record_codecs.h"

namespace penny {

void Digits::Fields(engine::Schema& schema) {
  schema.Field("material", &Digits::material);
  schema.Field("DigitsSprites", &Digits::DigitsSprites);
  schema.Field("DigitsAudio", &Digits::DigitsAudio);
  schema.Field("DigitsLetterTracerLetter", &Digits::DigitsLetterTracerLetter);
}

void SpritesList::Fields(engine::Schema& schema) {
  schema.Field("sprites", &SpritesList::sprites);
  schema.Field("material", &SpritesList::material);
}

}  // namespace penny
