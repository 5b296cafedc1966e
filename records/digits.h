#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {
class Schema;
}

namespace penny {

class LetterTracerLetter;

// The scene's digit table: pictures 0-9 and the three borrow marks, spoken numbers, traceable digits.
class Digits : public engine::Component {
 public:
  // Entries past the ten digits.
  static constexpr int kBorrowedTenMark = 10;
  static constexpr int kPlusOneMark = 11;
  static constexpr int kMinusOneMark = 12;

  std::shared_ptr<engine::Material> material;
  std::vector<std::shared_ptr<engine::Sprite>> DigitsSprites;
  std::vector<std::shared_ptr<engine::AudioClip>> DigitsAudio;
  std::vector<engine::Ref<LetterTracerLetter>> DigitsLetterTracerLetter;

  static void Fields(engine::Schema& schema);

  const std::vector<std::shared_ptr<engine::Sprite>>& digits() const { return DigitsSprites; }
  const std::vector<engine::Ref<LetterTracerLetter>>& LetterTracerDigits() const { return DigitsLetterTracerLetter; }
};

// Counting pictures; no behaviour.
class SpritesList : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::shared_ptr<engine::Material> material;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny
