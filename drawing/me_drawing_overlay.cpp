/*
 * Starts with all five overlay renderers hidden, and on GenerateSingleLetter hides them again and
 * shows one random entry of letters in sprSingle. Fields registers that method and the members by
 * name with the schema, so a renamed member needs its string here kept in step with the scene
 * data.
 */
#include "drawing/me_drawing_overlay.h"

#include "engine/assets/sprite_codec.h"
#include "engine/core/random.h"
#include "engine/scene/schema.h"

namespace penny {

void MeDrawingOverlayGenerator::Fields(engine::Schema& schema) {
  schema.Field("sprSingle", &MeDrawingOverlayGenerator::sprSingle)
      .Field("sprQuad1", &MeDrawingOverlayGenerator::sprQuad1)
      .Field("sprQuad2", &MeDrawingOverlayGenerator::sprQuad2)
      .Field("sprQuad3", &MeDrawingOverlayGenerator::sprQuad3)
      .Field("sprQuad4", &MeDrawingOverlayGenerator::sprQuad4)
      .Field("letters", &MeDrawingOverlayGenerator::letters)
      .Field("words", &MeDrawingOverlayGenerator::words)
      .Field("images", &MeDrawingOverlayGenerator::images)
      .Method("GenerateSingleLetter", &MeDrawingOverlayGenerator::GenerateSingleLetter);
}

void MeDrawingOverlayGenerator::Start() { HideAll(); }

void MeDrawingOverlayGenerator::HideAll() {
  // Disabling leaves each renderer's sprite in place. A slot with no renderer is skipped.
  for (engine::SpriteRenderer* renderer :
       {sprSingle.get(), sprQuad1.get(), sprQuad2.get(), sprQuad3.get(), sprQuad4.get()})
    if (renderer) renderer->SetEnabled(false);
}

void MeDrawingOverlayGenerator::GenerateSingleLetter() {
  HideAll();
  // HideAll has already run, so with no letters or no renderer the overlay simply stays hidden.
  if (letters.empty() || !sprSingle) return;
  // pick indexes letters directly, so it must lie between 0 and size - 1.
  const int pick = engine::Random::Range(0, static_cast<int>(letters.size()));
  sprSingle->SetEnabled(true);
  sprSingle->sprite = letters[static_cast<std::size_t>(pick)];
}

void MeDrawingOverlayItem::Fields(engine::Schema& schema) {
  schema.Field("itemType", &MeDrawingOverlayItem::itemType).Field("sp", &MeDrawingOverlayItem::sp);
}

}  // namespace penny
