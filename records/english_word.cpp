/*
 * Describes word records to the schema and builds the set of letters offered for a word.
 * GetLetters looks each character up in the alphabet it is given, then pads the result with
 * letters the word does not use.
 */
#include "records/english_word.h"

#include <algorithm>

#include "engine/scene/schema.h"
#include "records/english_letter.h"
#include "records/record_codecs.h"
#include "shell/utils.h"

namespace penny {

void EnglishWord::Fields(engine::Schema& schema) {
  schema.Field("Word", &EnglishWord::Word);
  schema.Field("image", &EnglishWord::image);
  schema.Field("sound", &EnglishWord::sound);
}

void EnglishWords::Fields(engine::Schema& schema) { schema.Field("Words1", &EnglishWords::Words1); }

std::vector<EnglishLetter*> EnglishWord::GetLetters(const EnglishLetters& Allletters, int max) const {
  std::vector<EnglishLetter*> letters;
  // A failed lookup is stored as null, so entry i always matches character i of the word; callers
  // must check for it. Repeated characters give repeated entries.
  for (char c : Word) letters.push_back(Allletters.GetLetter(c));
  std::vector<EnglishLetter*> distractors;
  for (const engine::Ref<EnglishLetter>& entry : Allletters.Letters) {
    EnglishLetter* letter = entry.get();
    if (letter == nullptr) continue;
    if (std::find(letters.begin(), letters.end(), letter) != letters.end()) continue;
    if (std::find(distractors.begin(), distractors.end(), letter) != distractors.end()) continue;
    distractors.push_back(letter);
  }
  // Shuffling the whole pool before taking its front keeps the choice from favouring letters
  // listed early.
  Utils::Shuffle(distractors);
  // "cat" with a max of 5 leaves room for 2 extras. A max below the word's length goes negative
  // and adds none; the word itself is never cut short.
  const int wanted = max - static_cast<int>(Word.size());
  for (int i = 0; i < wanted && i < static_cast<int>(distractors.size()); ++i) letters.push_back(distractors[i]);
  return letters;
}

}  // namespace penny
