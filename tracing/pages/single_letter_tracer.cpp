/*
 * Registers two marker components whose Fields add nothing to the schema.
 */
#include "tracing/pages/single_letter_tracer.h"

namespace penny {

void SingleLetterTracer::Fields(engine::Schema&) {}

void NumberTracer::Fields(engine::Schema&) {}

}  // namespace penny
