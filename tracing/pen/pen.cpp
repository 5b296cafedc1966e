/*
 * Applies the current mood every frame by switching face objects on and off, so a change to the
 * mood field shows at the next Update without a call.
 */
#include "tracing/pen/pen.h"

#include <iterator>

#include "engine/core/game_object.h"
#include "engine/scene/schema.h"

namespace penny {
namespace {

void ShowWhen(const std::vector<engine::Ref<engine::GameObject>>& faces, bool shown) {
  for (const engine::Ref<engine::GameObject>& face : faces)
    if (engine::GameObject* object = face.get()) object->SetActive(shown);
}

}  // namespace

void Pen::Fields(engine::Schema& schema) {
  schema.Field("mood", &Pen::mood)
      .Field("idleFaces", &Pen::idleFaces)
      .Field("amazedFaces", &Pen::amazedFaces)
      .Field("angryFaces", &Pen::angryFaces)
      .Field("happyFaces", &Pen::happyFaces);
}

void Pen::Update() {
  // The order must match the numeric values of Mood, which serves as the index: angry is 2 and
  // picks angryFaces.
  const std::vector<engine::Ref<engine::GameObject>>* groups[] = {&idleFaces, &amazedFaces, &angryFaces,
                                                                  &happyFaces};
  const auto current = static_cast<std::size_t>(mood);
  // Hide first and show last, so an object shared by two moods' lists shows in either of them.
  for (std::size_t i = 0; i < std::size(groups); ++i)
    if (i != current) ShowWhen(*groups[i], false);
  // A mood outside the array has already hidden every group, and none is shown.
  if (current < std::size(groups)) ShowWhen(*groups[current], true);
}

}  // namespace penny
