/*
 * Registers the look of a slot status, its two colours and two switches, with the schema; the
 * class has no behaviour of its own.
 */
#include "arithmetic/answer/letter_slot_status_details.h"

#include "engine/scene/schema.h"

namespace penny {

void LetterSlotStatusDetails::Fields(engine::Schema& schema) {
  schema.Field("colorHSV", &LetterSlotStatusDetails::colorHSV)
      .Field("EmittTransitionParticles", &LetterSlotStatusDetails::EmittTransitionParticles)
      .Field("AnimateScale", &LetterSlotStatusDetails::AnimateScale)
      .Field("HighLightColor", &LetterSlotStatusDetails::HighLightColor);
}

}  // namespace penny
