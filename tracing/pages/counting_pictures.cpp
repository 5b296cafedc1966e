/*
 * Shows a number from 0 to 9 as that many copies of one picture, laid out on a 3 x 3 grid under a
 * parent transform. DicePattern gives the cells, and ShowCountingPictures creates one child with a
 * sprite renderer for each. The old children are cleared before anything is checked, so input that
 * cannot be shown also removes the previous count.
 */
#include "tracing/pages/counting_pictures.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "shell/utils.h"

namespace penny {

std::vector<glm::ivec2> DicePattern(int count) {
  // Six is two columns of three; seven, eight and nine fill in the middle column.
  static const std::vector<glm::ivec2> kPatterns[] = {
      {},
      {{0, 0}},
      {{-1, 1}, {1, -1}},
      {{-1, 1}, {0, 0}, {1, -1}},
      {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}},
      {{-1, 1}, {1, 1}, {0, 0}, {-1, -1}, {1, -1}},
      {{-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}},
      {{-1, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {1, -1}},
      {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}},
      {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}},
  };
  // The count is the index into the table, so it is bounded first.
  if (count < 0 || count > 9) return {};
  return kPatterns[count];
}

void ShowCountingPictures(engine::Transform& parent, const std::shared_ptr<engine::Sprite>& picture,
                          int count, float spacing, float size, int sortingOrder) {
  Utils::ClearChilds(&parent);
  if (!picture || !picture->texture) return;
  const glm::vec2 own = picture->worldSize();
  const float longer = std::max(own.x, own.y);
  // Guards the division below; written this way round it also stops a NaN.
  if (!(longer > 0.0f)) return;
  // The parent may be scaled (the picture spot of the letter page is): undo it for the children.
  const glm::vec3 parentScale = glm::max(glm::abs(parent.lossyScale()), glm::vec3(1e-4f));
  // A picture 4 units wide and 2 high, at size 1 under a parent scaled by 2, gets 1 / 4 / 2 =
  // 0.125 and shows 4 * 0.125 * 2 = 1 unit wide.
  const glm::vec3 childScale = glm::vec3(size / longer) / parentScale;
  engine::Runtime& runtime = *parent.gameObject()->runtime();
  int n = 0;
  for (const glm::ivec2& cell : DicePattern(count)) {
    engine::GameObject* object = runtime.CreateGameObject("Counting" + std::to_string(++n), &parent);
    object->transform()->localPosition = glm::vec3(glm::vec2(cell) * spacing, 0.0f) / parentScale;
    object->transform()->localScale = glm::vec3(childScale.x, childScale.y, 1.0f);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = picture;
    renderer->sortingOrder = sortingOrder;
  }
}

}  // namespace penny
