/*
 * Lays out copies of one picture under a parent and grows them from scale 0; a second, small
 * component shows a single digit from the scene's table. The long GenerateSprites empties the
 * parent and the list of pictures, then starts Sprout, which builds a dot pattern or rows, waits a
 * frame and scales whatever the list holds. That list is shared by all calls on one generator, so
 * it follows one set of pictures at a time.
 */
#include "arithmetic/numbers/number_sprite_generator.h"

#include <algorithm>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "shell/utils.h"

namespace penny {

namespace {

constexpr float k1_2 = 1.0f / 2.0f, k1_3 = 1.0f / 3.0f, k2_3 = 2.0f / 3.0f, k1_4 = 1.0f / 4.0f,
                k3_4 = 3.0f / 4.0f;

// Offsets in units of the pattern's size, in the order the pictures are made. Seven and nine keep
// their middle picture left of centre, as counting cards draw them.
constexpr glm::vec2 kOne[] = {{0, 0}};
constexpr glm::vec2 kTwo[] = {{k1_4, 0}, {-k1_4, 0}};
// A flat triangle: two pictures level with the parent and one above the middle.
constexpr glm::vec2 kThree[] = {{k1_3, 0}, {0, k1_3}, {-k1_3, 0}};
constexpr glm::vec2 kFour[] = {{k1_4, k1_4}, {-k1_4, k1_4}, {-k1_4, -k1_4}, {k1_4, -k1_4}};
constexpr glm::vec2 kFive[] = {{k1_3, k1_3}, {-k1_3, k1_3}, {-k1_3, -k1_3}, {k1_3, -k1_3}, {0, 0}};
constexpr glm::vec2 kSix[] = {{k1_2, k1_3}, {-k1_2, k1_3},  {0, k1_3},
                              {0, -k1_3},   {-k1_2, -k1_3}, {k1_2, -k1_3}};
constexpr glm::vec2 kSeven[] = {{k2_3, k1_3}, {-k2_3, k1_3},  {0, k1_3},    {0, -k1_3},
                                {-k1_3, 0},   {-k2_3, -k1_3}, {k2_3, -k1_3}};
constexpr glm::vec2 kEight[] = {{-k3_4, k1_3}, {-k3_4, -k1_3}, {-k1_4, k1_3}, {-k1_4, -k1_3},
                                {k1_4, k1_3},  {k1_4, -k1_3},  {k3_4, k1_3},  {k3_4, -k1_3}};
// Two groups of five, each laid out like the five on a die. The right-hand middle picture has to
// stay last, because nine is drawn as the first nine entries.
constexpr glm::vec2 kTen[] = {{-1, k1_3},   {-1, -k1_3},   {-k1_3, k1_3}, {-k1_3, -k1_3}, {-k2_3, 0},
                              {k1_3, k1_3}, {k1_3, -k1_3}, {1, k1_3},     {1, -k1_3},     {k2_3, 0}};

// The spans view constant arrays of static storage, so they stay valid after the return. A number
// outside 1 to 10 gives an empty span and so no pictures.
std::span<const glm::vec2> PatternOf(int number) {
  switch (number) {
    case 1:
      return kOne;
    case 2:
      return kTwo;
    case 3:
      return kThree;
    case 4:
      return kFour;
    case 5:
      return kFive;
    case 6:
      return kSix;
    case 7:
      return kSeven;
    case 8:
      return kEight;
    case 9:
      return std::span<const glm::vec2>(kTen).first(9);
    case 10:
      return kTen;
    default:
      return {};
  }
}

constexpr glm::vec3 kRowRight(1.0f, 0.0f, 0.0f);
constexpr glm::vec3 kRowUp(0.0f, 1.0f, 0.0f);
constexpr int kRowLength = 5;

}  // namespace

void NumberSpriteGenerator::Fields(engine::Schema& schema) {
  schema.Field("SortingOrder", &NumberSpriteGenerator::SortingOrder);
}

void NumberSpriteGenerator::GenerateSprites(int number, std::shared_ptr<engine::Sprite> s,
                                            engine::Transform* parent, float distance, bool horizontal,
                                            float scale, float timeToSprout) {
  // Tested before anything is cleared, so a call without a parent leaves the current pictures
  // alone.
  if (parent == nullptr) {
    engine::Log("NumberSpriteGenerator on \"" + gameObject()->Path() + "\": no parent for the pictures");
    return;
  }
  Utils::ClearChilds(parent);
  sprites.clear();
  StartSequence(Sprout(number, std::move(s), parent, distance, horizontal, scale, timeToSprout));
}

// The arguments are taken by value because the coroutine outlives the call that starts it: its
// frame keeps its own copies across the waits, including a share in the picture.
engine::Sequence NumberSpriteGenerator::Sprout(int number, std::shared_ptr<engine::Sprite> s,
                                               engine::Ref<engine::Transform> parent, float distance,
                                               bool horizontal, float scale, float timeToSprout) {
  if (parent) {
    if (horizontal)
      GenerateSpritesHorizontal(number, s, parent, distance);
    else
      GenerateSprites(number, s, parent, distance);
  }
  co_await engine::NextFrame{};
  if (!sprites.empty()) {
    float t = 0.0f;
    // With a scale of 0.75 and 0.4 seconds to sprout, the pictures stand at 0.75 * 0.25 = 0.1875
    // after 0.1 seconds. The clamp holds the last step at full size when a frame overshoots. A
    // time of zero or less skips the loop, so the division never sees zero.
    while (t < timeToSprout) {
      t += engine::Time::deltaTime();
      SetScale(scale * std::clamp(t / timeToSprout, 0.0f, 1.0f));
      co_await engine::NextFrame{};
    }
  }
  // Gives the full size when the loop was skipped.
  SetScale(scale);
}

void NumberSpriteGenerator::SetScale(float scale) {
  for (const engine::Ref<engine::SpriteRenderer>& picture : sprites)
    if (picture) picture->transform()->localScale = glm::vec3(scale);
}

// Appends to the list without clearing it. Offsets run along the fixed x and y axes, so the
// parent's rotation does not turn the pattern. At a distance of 0.65 the two pictures of kTwo sit
// 0.1625 to either side of the parent.
void NumberSpriteGenerator::GenerateSprites(int number, std::shared_ptr<engine::Sprite> sprite,
                                            engine::Transform* SpritesParents, float Spritedistance) {
  if (SpritesParents == nullptr) return;
  const glm::vec3 centre = SpritesParents->position();
  for (const glm::vec2& offset : PatternOf(number))
    sprites.push_back(
        GenerateSprite(centre + offset.x * Spritedistance * kRowRight + offset.y * Spritedistance * kRowUp,
                       sprite, SpritesParents));
}

void NumberSpriteGenerator::GenerateSpritesHorizontal(int number, std::shared_ptr<engine::Sprite> sprite,
                                                      engine::Transform* parent, float distance) {
  if (parent == nullptr || number <= 0) return;
  const glm::vec3 centre = parent->position();
  // Neighbours stand half a distance apart and the parent marks the leftmost place, not the
  // middle: at a distance of 0.65, five pictures reach from 0 to 1.3.
  const float step = distance * 0.5f;
  if (number <= kRowLength) {
    for (int i = 0; i < number; ++i)
      sprites.push_back(GenerateSprite(centre + static_cast<float>(i) * step * kRowRight, sprite, parent));
    return;
  }
  // A quarter up and a quarter down puts the rows half a distance apart, the same as the step
  // within a row.
  const glm::vec3 upper = centre + distance * 0.25f * kRowUp;
  const glm::vec3 lower = centre - distance * 0.25f * kRowUp;
  for (int i = 0; i < kRowLength; ++i)
    sprites.push_back(GenerateSprite(upper + static_cast<float>(i) * step * kRowRight, sprite, parent));
  // The lower row takes all the rest without a limit: 8 gives 5 and 3, but 12 gives 5 and 7.
  for (int j = 0; j < number - kRowLength; ++j)
    sprites.push_back(GenerateSprite(lower + static_cast<float>(j) * step * kRowRight, sprite, parent));
}

engine::SpriteRenderer* NumberSpriteGenerator::GenerateSprite(glm::vec3 position,
                                                              std::shared_ptr<engine::Sprite> sprite,
                                                              engine::Transform* SpritesParents) {
  engine::GameObject* object = gameObject()->runtime()->CreateGameObject("NumberSprite", SpritesParents);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = SortingOrder;
  object->transform()->SetPosition(position);
  // Code that calls this or the short overloads directly must set the scale itself, since only
  // Sprout grows the pictures.
  object->transform()->localScale = glm::vec3(0.0f);
  return renderer;
}

void NumberSprite::Fields(engine::Schema& schema) {
  schema.Field("Number", &NumberSprite::Number)
      .Field("digits", &NumberSprite::digits)
      .Field("spr", &NumberSprite::spr);
}

void NumberSprite::Start() {
  digits = engine::FindFirstObjectOfType<Digits>();
  spr = GetComponent<engine::SpriteRenderer>();
  if (!digits || !spr) return;
  // Checked first because the vector's index operator does no range check. A number outside the
  // table leaves the renderer's picture as it was.
  if (Number < 0 || Number >= static_cast<int>(digits->DigitsSprites.size())) {
    engine::Log("NumberSprite on \"" + gameObject()->Path() + "\": the digit table has no picture " +
                std::to_string(Number));
    return;
  }
  spr->sprite = digits->DigitsSprites[Number];
}

}  // namespace penny
