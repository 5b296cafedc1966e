#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"

namespace engine {
class Schema;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace penny {

class Digits;

// Shows a quantity as copies of one picture, in a fixed dot pattern (1 to 10) or in rows of five,
// under a parent object, and grows them in from nothing.
class NumberSpriteGenerator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
  // Sorting order of the pictures it makes.
  int SortingOrder = 0;

  static void Fields(engine::Schema& schema);

  // Clears `parent`, then builds the pictures at scale 0 and, from the next frame, grows them to
  // `scale` over `timeToSprout` seconds. An earlier call's growth is not stopped.
  void GenerateSprites(int number, std::shared_ptr<engine::Sprite> s, engine::Transform* parent,
                       float distance, bool horizontal, float scale, float timeToSprout);
  // The dot pattern around the parent, in units of `Spritedistance`; nothing outside 1 to 10.
  void GenerateSprites(int number, std::shared_ptr<engine::Sprite> sprite, engine::Transform* SpritesParents,
                       float Spritedistance);
  // Rows from the parent to the right: one row up to 5, else 5 above and the rest below.
  void GenerateSpritesHorizontal(int number, std::shared_ptr<engine::Sprite> sprite,
                                 engine::Transform* parent, float distance);
  // A picture at a world position under `SpritesParents`, at scale 0 until grown.
  engine::SpriteRenderer* GenerateSprite(glm::vec3 position, std::shared_ptr<engine::Sprite> sprite,
                                         engine::Transform* SpritesParents);

 private:
  engine::Sequence Sprout(int number, std::shared_ptr<engine::Sprite> s,
                          engine::Ref<engine::Transform> parent, float distance, bool horizontal, float scale,
                          float timeToSprout);
  void SetScale(float scale);
};

// Shows one digit of the scene's digit table.
class NumberSprite : public engine::Component {
 public:
  int Number = 0;
  engine::Ref<Digits> digits;
  engine::Ref<engine::SpriteRenderer> spr;

  static void Fields(engine::Schema& schema);

  void Start() override;
};

}  // namespace penny
