/*
 * Checks a pair of buttons that choose between two subtraction styles, show the choice with a mark
 * and store it. The path runs from the settings store to the static setting and the marks at
 * start, and from a press back to all three. The tests therefore compare the store,
 * GameSettings::SubstractionsStyle and the visible mark with one another.
 */
#include "shell/settings_controls/select_substraction_buttons.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/sprite_renderer.h"
#include "tests/shell/settings_controls/settings_fixture.h"

namespace penny {
namespace {

// The diagonal-style button on the left, the neighbour-style one on the right, each with its
// selection mark as a child.
class SubstractionButtonsTest : public ::testing::Test {
 protected:
  // The store must be filled before this call, because the closing frame is when the component
  // reads it. Another call adds a new set of objects and points buttons at the newest.
  void Build() {
    auto* buttons = page.runtime().CreateGameObject("Buttons")->AddComponent<SelectSubstractionButtons>();
    buttons->ColliderAddSubstraction = Button("Diagonal", {-2, 0, 0});
    buttons->ColliderSubSubstraction = Button("Neighbour", {2, 0, 0});
    buttons->MarkAddSubstraction = Mark(buttons->ColliderAddSubstraction->transform());
    buttons->MarkSubSubstraction = Mark(buttons->ColliderSubSubstraction->transform());
    this->buttons = buttons;
    page.runner().Step();
  }
  engine::BoxCollider2D* Button(const char* name, glm::vec3 at) {
    engine::GameObject* o = page.runtime().CreateGameObject(name);
    o->transform()->localPosition = at;
    return o->AddComponent<engine::BoxCollider2D>();
  }
  engine::SpriteRenderer* Mark(engine::Transform* button) {
    return page.runtime().CreateGameObject("Mark", button)->AddComponent<engine::SpriteRenderer>();
  }
  // Which mark shows: 1 the diagonal one, 0 the neighbour one, -1 anything else.
  int Shown() const {
    // Both marks on or both off give -1, which matches no expected value, so a check on the style
    // also proves that exactly one mark shows.
    const bool add = buttons->MarkAddSubstraction->enabled(), sub = buttons->MarkSubSubstraction->enabled();
    return add && !sub ? 1 : sub && !add ? 0 : -1;
  }

  // Declared before page, so it is constructed first and destroyed after it.
  testing::SettingsGuard guard;
  testing::SettingsPage page;
  SelectSubstractionButtons* buttons = nullptr;
};

// A stored value other than 0 selects the diagonal mark, 5 and -1 included, and a missing key
// counts as 0.
TEST_F(SubstractionButtonsTest, StartShowsTheStoredStyle) {
  const struct {
    bool stored;
    std::int32_t value;
    int shown;
  } cases[] = {{true, 1, 1}, {true, 0, 0}, {true, 5, 1}, {true, -1, 1}, {false, 0, 0}};
  for (const auto& c : cases) {
    page.store().DeleteAll();
    if (c.stored) page.store().SetInt("SubstractionsStyle", c.value);
    GameSettings::SubstractionsStyle = 1 - c.shown;  // the opposite, so that only the store can tell
    Build();
    EXPECT_EQ(Shown(), c.shown) << c.stored << " " << c.value;
    // The raw number is kept: a stored 5 shows the diagonal mark but stays 5 and is not reduced to
    // 1.
    EXPECT_EQ(GameSettings::SubstractionsStyle, c.stored ? c.value : 0) << "read from the store";
  }
}

TEST_F(SubstractionButtonsTest, EachChoiceIsSavedAtOnceEvenWhenAlreadySelected) {
  Build();
  ASSERT_EQ(Shown(), 0) << "an empty store means neighbour marks";
  const struct {
    glm::vec2 at;
    std::int32_t style;
  } presses[] = {{{-2, 0}, 1}, {{-2, 0}, 1}, {{2, 0}, 0}, {{2, 0}, 0}, {{-2, 0}, 1}};
  for (const auto& p : presses) {
    // With the key gone, the read below returns -1 unless this very press writes it, even when the
    // style does not change.
    page.store().DeleteKey("SubstractionsStyle");
    page.runner().TouchDownAt(p.at);
    page.runner().Step();
    EXPECT_EQ(page.store().GetInt("SubstractionsStyle", -1), p.style) << "saved in the frame of the press";
    EXPECT_EQ(GameSettings::SubstractionsStyle, p.style);
    EXPECT_EQ(Shown(), p.style);
    page.runner().TouchUpAt(p.at);
    page.runner().Step();
  }
}

TEST_F(SubstractionButtonsTest, AChoiceKeepsTheOtherSettingsAsStored) {
  // Stored before the component starts, with values a save of the style must carry through
  // unchanged.
  page.store().SetFloat("EffectsVolume", 0.3f);
  page.store().SetFloat("VoiceVolume", 0.9f);
  page.store().SetInt("ServeAds", 0);
  Build();
  page.runner().TapAt({-2, 0});
  EXPECT_FLOAT_EQ(page.store().GetFloat("EffectsVolume", -1), 0.3f);
  EXPECT_FLOAT_EQ(page.store().GetFloat("VoiceVolume", -1), 0.9f);
  // The fallback of -1 tells a lost key apart from the stored 0.
  EXPECT_EQ(page.store().GetInt("ServeAds", -1), 0);
}

}  // namespace
}  // namespace penny
