/*
 * Keeps a lookup table of letter components and draws words from it. The table is filled from the
 * object's children when the component starts, and every lookup goes through GetLetter, which
 * ignores the case of the character asked for. The two sprite getters build on that lookup, and
 * ComposeWord builds on the getters to lay out a row of sprite objects. Lookups made before the
 * table is filled find nothing.
 */
#include "records/english_letter.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/record_codecs.h"

namespace penny {

void EnglishLetter::Fields(engine::Schema& schema) {
  schema.Field("letter", &EnglishLetter::letter);
  schema.Field("Uppercase", &EnglishLetter::Uppercase);
  schema.Field("UppercaseT", &EnglishLetter::UppercaseT);
  schema.Field("Lowercase", &EnglishLetter::Lowercase);
  schema.Field("LowercaseT", &EnglishLetter::LowercaseT);
  schema.Field("Image", &EnglishLetter::Image);
  schema.Field("audioClip", &EnglishLetter::audioClip);
  schema.Field("audioClip2", &EnglishLetter::audioClip2);
}

void EnglishLetters::Fields(engine::Schema& schema) {
  schema.Field("Letters", &EnglishLetters::Letters);
  schema.Method("Initialize", &EnglishLetters::Initialize);
}

// Clearing first makes a repeated call rebuild the list instead of doubling it; entries listed
// beforehand are dropped too.
void EnglishLetters::Initialize() {
  Letters.clear();
  for (EnglishLetter* found : gameObject()->GetComponentsInChildren<EnglishLetter>()) Letters.emplace_back(found);
}

EnglishLetter* EnglishLetters::GetLetter(char l) const {
  // std::tolower is undefined for negative values other than EOF, so a plain char must pass
  // through unsigned char first.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(l)));
  // A linear scan in list order: the first match wins if two entries share a letter, and
  // references that no longer resolve are skipped.
  for (const engine::Ref<EnglishLetter>& entry : Letters)
    if (EnglishLetter* letter = entry.get(); letter != nullptr && letter->letter == lower) return letter;
  return nullptr;
}

std::shared_ptr<engine::Sprite> EnglishLetters::GetUpperCase(char l, bool centred) const {
  const EnglishLetter* found = GetLetter(l);
  if (found == nullptr) return nullptr;
  return centred ? found->UppercaseT : found->Uppercase;
}

std::shared_ptr<engine::Sprite> EnglishLetters::GetLowerCase(char l, bool centred) const {
  const EnglishLetter* found = GetLetter(l);
  if (found == nullptr) return nullptr;
  return centred ? found->LowercaseT : found->Lowercase;
}

engine::GameObject* EnglishLetters::ComposeWord(const std::string& word,
                                                const std::shared_ptr<engine::Material>& material,
                                                const glm::vec4& color, float /*inbetween*/, bool upperCase,
                                                int sortingOrder) const {
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::GameObject* root = runtime.CreateGameObject("ComposeWord");
  // Running right edge of the word so far. Each glyph adds half its width before it is placed and
  // half after, so its centre lands in the middle of its slot: widths 2 and 4 give centres 1 and 4
  // and a total of 6.
  float sum = 0.0f;
  std::vector<engine::Transform*> children;
  for (char c : word) {
    engine::GameObject* child = runtime.CreateGameObject(std::string(1, c), root->transform());
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    renderer->material = material;
    renderer->color = color;
    renderer->sprite = upperCase ? GetUpperCase(c, false) : GetLowerCase(c, false);
    renderer->sortingOrder = sortingOrder;
    // The sprite must be assigned before the bounds are read. A character without a picture, such
    // as one the alphabet lacks, still gets a child object but takes up no width.
    const float w = renderer->sprite && renderer->sprite->texture ? renderer->bounds().size().x : 0.0f;
    sum += w / 2.0f;
    child->transform()->localPosition = {sum, 0.0f, 0.0f};
    sum += w / 2.0f;
    children.push_back(child->transform());
  }
  // The total is known only after the last glyph, hence a second pass. In the example above the
  // centres move by 3 to -2 and 1, so the word spans -3 to 3.
  for (engine::Transform* child : children) child->localPosition.x -= sum / 2.0f;
  return root;
}

}  // namespace penny
