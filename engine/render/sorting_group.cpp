/*
 * Describes a sorting group to the schema: one field, name paired with member pointer.
 */
#include "engine/render/sorting_group.h"

#include "engine/scene/schema.h"

namespace engine {

void SortingGroup::Fields(Schema& schema) { schema.Field("sortingOrder", &SortingGroup::sortingOrder); }

}  // namespace engine
