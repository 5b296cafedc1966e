/*
 * Ties each record component type to the name it is registered under, in one call on the registry
 * passed in.
 */
#include "records/register_components.h"

#include "engine/scene/component_registry.h"
#include "records/digits.h"
#include "records/english_letter.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"

namespace penny {

// The strings are the names scene files use, so renaming a class must leave its string alone or
// existing scenes stop matching. A new record component needs its own line here.
void RegisterRecordsComponents(engine::ComponentRegistry& registry) {
  registry.Register<EnglishLetter>("EnglishLetter");
  registry.Register<EnglishLetters>("EnglishLetters");
  registry.Register<EnglishWord>("EnglishWord");
  registry.Register<EnglishWords>("EnglishWords");
  registry.Register<LetterTracerLetter>("LetterTracerLetter");
  registry.Register<LetterTracerSection>("LetterTracerSection");
  registry.Register<EnglishLetterTracers>("EnglishLetterTracers");
  registry.Register<Digits>("Digits");
  registry.Register<SpritesList>("SpritesList");
}

}  // namespace penny
