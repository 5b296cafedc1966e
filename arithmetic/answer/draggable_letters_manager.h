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
class AudioSource;
class Schema;
}  // namespace engine

namespace penny {

class DraggableLetter;

// The owner of a set of tiles: lifts the held one, plays the take and release sounds, puts every
// tile back at the start of an exercise, removes accepted tiles and gives tiles pictures.
class DraggableLettersManager : public engine::Component {
 public:
  float SnappingScale = 1.0f;
  bool GenerateCopy = false;
  std::vector<engine::Ref<DraggableLetter>> childs;
  engine::Ref<engine::AudioSource> aus;
  std::shared_ptr<engine::AudioClip> DraggableTakeClip;
  std::shared_ptr<engine::AudioClip> DraggableReleaseClip;
  std::shared_ptr<engine::Material> SpriteMaterial;
  int letter_defaultOrder = 2;

  static void Fields(engine::Schema& schema);

  void Start() override;

  void Initialise();
  void pop(DraggableLetter* letter);
  void DePop(DraggableLetter* letter);
  void OnTake(DraggableLetter* letter);
  void OnRelease(DraggableLetter* letter);
  // Out of view at once; with `destroy` gone at the end of the frame.
  void Dissolve(DraggableLetter* draggableLetter, bool destroy);
  void SetSprite(int index, const std::shared_ptr<engine::Sprite>& sprite, int SlotIndex, float scale,
                 const glm::vec4& letterColor);

 private:
  void SetOrder(DraggableLetter* letter, int order);
};

}  // namespace penny
