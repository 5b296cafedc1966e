#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace penny {

// The "Letters" prefab every letter page includes, made from the content it mirrors: the alphabet
// records (content/alphabet.json), the word list (content/words.json), the traceable glyphs of the
// stroke font with one section per stroke or dot, and the digit table. The file is generated so it
// can never drift from the font; `pennypen-letters-prefab` writes it and a test compares.
//
//   Letters
//     Alphabet   EnglishLetters, one EnglishLetter child per letter ("#letter_a")
//     Words      EnglishWords, one EnglishWord child per word
//     Tracers    EnglishLetterTracers; Upper/Lower/Numbers hold the glyph objects ("#glyph_A"):
//                a SpriteRenderer (the fill picture, switched off: pages show copies), a
//                LetterTracerLetter, and children "Section<i>" with a LetterTracerSection and,
//                for a stroke, a SimpleBezierCurve whose control points are the stroke's, in the
//                picture's local world units
//     Digits     Digits: glyph pictures 0-9, the three borrow marks, spoken numbers, glyphs 0-9
//     CountingPictures  SpritesList: things to count (the first letters' pictures)
struct LettersPrefab {
  nlohmann::json prefab;
  std::string error;  // names the file and what is wrong; the prefab is null then
};

LettersPrefab BuildLettersPrefab(const std::string& contentDir);

}  // namespace penny
