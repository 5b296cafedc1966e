#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {
class GameObject;
class Schema;
}  // namespace engine

namespace penny {

// One letter of the alphabet with its glyph pictures, its picture and its voice lines.
class EnglishLetter : public engine::Component {
 public:
  char letter = 'a';  // lower case: lookups compare against it
  std::shared_ptr<engine::Sprite> Uppercase;
  std::shared_ptr<engine::Sprite> UppercaseT;
  std::shared_ptr<engine::Sprite> Lowercase;
  std::shared_ptr<engine::Sprite> LowercaseT;
  std::shared_ptr<engine::Sprite> Image;
  std::shared_ptr<engine::AudioClip> audioClip;
  std::shared_ptr<engine::AudioClip> audioClip2;

  static void Fields(engine::Schema& schema);
};

// The alphabet: the letters found below its object.
class EnglishLetters : public engine::Component {
 public:
  std::vector<engine::Ref<EnglishLetter>> Letters;

  static void Fields(engine::Schema& schema);
  void Start() override { Initialize(); }

  void Initialize();
  EnglishLetter* GetLetter(char l) const;
  std::shared_ptr<engine::Sprite> GetUpperCase(char l, bool centred) const;
  std::shared_ptr<engine::Sprite> GetLowerCase(char l, bool centred) const;
  // A new root object spelling `word` in letter sprites that abut edge to edge, centred on the
  // root; `inbetween` takes no part in the layout.
  engine::GameObject* ComposeWord(const std::string& word, const std::shared_ptr<engine::Material>& material,
                                  const glm::vec4& color, float inbetween, bool upperCase, int sortingOrder) const;
};

}  // namespace penny
