#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Transform;
struct Sprite;
}  // namespace engine

namespace penny {

// Where the pictures of a count go, as the pips of a die: cells of a 3 x 3 grid from (-1, -1) to
// (1, 1), y up, so a child sees two, three or five at a glance. Counts 0 to 9; any other gives
// none.
std::vector<glm::ivec2> DicePattern(int count);

// Replaces the children of `parent` with `count` copies of `picture` laid out in the die's
// pattern about the parent's position: `spacing` world units from cell to cell, each picture
// `size` world units along its longer side, whatever the parent's scale. No picture, or a count
// the dice cannot show, leaves the parent bare.
void ShowCountingPictures(engine::Transform& parent, const std::shared_ptr<engine::Sprite>& picture,
                          int count, float spacing, float size, int sortingOrder);

}  // namespace penny
