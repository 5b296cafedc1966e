/*
 * Builds a Bounds from two opposite corners and gives the schema Renderer's one field, its sorting
 * order.
 */
#include "engine/render/renderer.h"

#include "engine/scene/schema.h"

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
  return {(min + max) * 0.5f, (max - min) * 0.5f};
}

void Renderer::Fields(Schema& schema) { schema.Field("sortingOrder", &Renderer::sortingOrder); }

}  // namespace engine
