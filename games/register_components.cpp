/*
 * Hands the registry the component classes of the games, each under a string equal to its class
 * name.
 */
#include "games/register_components.h"

#include "engine/scene/component_registry.h"
#include "games/english_words_compose_manager.h"
#include "games/letter_guess_manager.h"
#include "games/number_guess_manager.h"
#include "games/word_compose.h"
#include "games/word_guess_manager.h"

namespace penny {

// The strings are keys of their own: renaming a class doesn't change its key, while changing a key
// cuts off scene files that still use the old one.
void RegisterGamesComponents(engine::ComponentRegistry& registry) {
  registry.Register<LetterGuessManager>("LetterGuessManager");
  registry.Register<Letter>("Letter");
  registry.Register<WordGuessManager>("WordGuessManager");
  registry.Register<WordGuess>("WordGuess");
  registry.Register<ComposeWord>("ComposeWord");
  registry.Register<WordComposeAnimWord>("WordComposeAnimWord");
  registry.Register<WordComposeManager>("WordComposeManager");
  registry.Register<EnglishWordsComposeManager>("EnglishWordsComposeManager");
  registry.Register<NumberGuessManager>("NumberGuessManager");
}

}  // namespace penny
