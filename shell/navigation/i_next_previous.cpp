/*
 * Registers nothing, as the base class has no data.
 */
#include "shell/navigation/i_next_previous.h"

namespace penny {

void INextPrevious::Fields(engine::Schema&) {}

}  // namespace penny
