#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Schema;
}

namespace penny {

class EnglishLetter;

// A traceable glyph: its object shows the glyph picture and holds one section per stroke or dot.
class LetterTracerLetter : public engine::Component {
 public:
  engine::Ref<penny::EnglishLetter> EnglishLetter;  // none for digits
  char letter = '\0';

  static void Fields(engine::Schema& schema);

  // What the glyph object's own sprite renderer shows; pages compare it by identity.
  std::shared_ptr<engine::Sprite> Sprite() const;
};

// One stroke (with a guide path on the same object) or one dot of a glyph.
class LetterTracerSection : public engine::Component {
 public:
  bool isDot = false;  // its object's position is the dot
  int Index = 0;       // stroke order within the glyph

  static void Fields(engine::Schema& schema);
};

// The glyph lists of a scene.
class EnglishLetterTracers : public engine::Component {
 public:
  std::vector<engine::Ref<LetterTracerLetter>> LetterTracerUpperCase;
  std::vector<engine::Ref<LetterTracerLetter>> LetterTracerLowerCase;
  std::vector<engine::Ref<LetterTracerLetter>> LetterTracerNumbers;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny
