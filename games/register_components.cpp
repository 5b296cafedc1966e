#include "games/register_components.h"

#include "engine/scene/component_registry.h"
#include "games/digits.h"
#include "games/english_letter.h"
#include "games/english_word.h"
#include "games/letter_tracer_letter.h"

namespace penny {

void RegisterGamesComponents(engine::ComponentRegistry& registry) {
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
