/*
 * Registers a mask's picture and alpha cut-off with the schema under fixed names.
 */
#include "engine/render/sprite_mask.h"

#include "engine/assets/sprite_codec.h"
#include "engine/scene/schema.h"

namespace engine {

void SpriteMask::Fields(Schema& schema) {
  schema.Field("sprite", &SpriteMask::sprite).Field("alphaCutoff", &SpriteMask::alphaCutoff);
}

}  // namespace engine
