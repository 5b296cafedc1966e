#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Schema;
}

namespace penny {

class EnglishLetter;
class EnglishLetters;

// One word with its picture and its spoken form.
class EnglishWord : public engine::Component {
 public:
  std::string Word;
  std::shared_ptr<engine::Sprite> image;
  std::shared_ptr<engine::AudioClip> sound;

  static void Fields(engine::Schema& schema);

  // The word's letters in order (none for a character the alphabet lacks), then distinct other
  // letters of the alphabet, shuffled, up to `max` entries in all.
  std::vector<EnglishLetter*> GetLetters(const EnglishLetters& Allletters, int max) const;
};

// The word list; no behaviour.
class EnglishWords : public engine::Component {
 public:
  std::vector<engine::Ref<EnglishWord>> Words1;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny
