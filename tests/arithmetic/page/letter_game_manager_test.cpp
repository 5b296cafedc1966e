/*
 * Builds a complete arithmetic page from bare objects, with no prefabs, and drives its
 * LetterGameManager through exercises. The page manager writes numbers to the displays and
 * expected values to the slots; tests drop tiles through the slot row and then read slot status,
 * tray state and recorded sounds. Start has to run before a test reads an exercise, and Next puts
 * a chosen couple on the page so that expected values can be written down. Frames are stepped
 * between an action and any result that takes time to appear.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slot_status_details.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/page/letter_game_manager.h"
#include "arithmetic/register_components.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "records/digits.h"
#include "records/register_components.h"
#include "shell/register_components.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

// 800 samples at 8000 a second in one channel make a tenth of a second, short enough to finish
// within a few frames. The name is what Plays searches for.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(800, 0.1f), 8000, 1);
}

// Has no texture; tests tell pictures apart by name alone.
std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

// A page in code, as a level scene lays it out: six displays under the page, a row of three slots
// with carry places, a tray of copies (or, for comparison levels, three sign tiles), the cheer,
// the fireworks and the voice.
class Page {
 public:
  // activeSlots is how many of the three slots stay switched on, counted from the units. signTiles
  // replaces the number tray with three fixed tiles and leaves tray null.
  explicit Page(NumberGameType type, int activeSlots = 1, bool signTiles = false) {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(rt().registry());
    RegisterRecordsComponents(rt().registry());
    RegisterTracingComponents(rt().registry());
    RegisterArithmeticComponents(rt().registry());
    // A fixed seed makes the randomly drawn exercises the same on every run.
    engine::Random::InitState(7);
    Object("Camera")->AddComponent<engine::Camera>()->transform()->localPosition = {0, 0, -10};
    auto* table = Object("Digits")->AddComponent<Digits>();
    // Ten digits followed by the three borrow marks, all named by their place in the table.
    for (int i = 0; i < 13; ++i) table->DigitsSprites.push_back(Picture("digit " + std::to_string(i)));

    engine::GameObject* cheer = Object("SoundEffects");
    // Sources must not start by themselves, or they could add entries to the recording that Plays
    // counts.
    cheer->AddComponent<engine::AudioSource>()->playOnAwake = false;
    sounds = cheer->AddComponent<SoundEffects>();
    sounds->CompleteCheering = Clip("cheering");
    engine::GameObject* fw = Object("FireWorks");
    fw->AddComponent<engine::ParticleSystem>();
    fw->AddComponent<engine::AudioSource>()->playOnAwake = false;
    fireWorks = fw->AddComponent<FireWorks>();
    engine::GameObject* voice = Object("Replay");
    voice->AddComponent<engine::AudioSource>()->playOnAwake = false;
    playSound = voice->AddComponent<PlaySound>();

    engine::GameObject* pageObject = Object("Page");
    for (int k = 0; k < 6; ++k) {
      engine::GameObject* o = Object("Number" + std::to_string(k), pageObject);
      o->transform()->localPosition = {-2.0f * k, 3.0f, 0.0f};
      auto* display = o->AddComponent<FixedNumber>();
      // Number0 gets index 5 and Number5 gets index 0, so reading the displays in creation order
      // would give wrong results.
      display->index = 5 - k;  // out of order on purpose: the page sorts by index
      display->DigitsParents = Object("Digits", o)->transform();
      display->SpritesParents = Object("Pictures", o)->transform();
    }
    page = pageObject->AddComponent<LetterGameManager>();
    page->Type = type;
    // Just the clips needed to read out 3 plus what makes 7; their names must match the paths that
    // the voice test expects.
    for (const char* id : {"number_3", "number_4", "number_7", "math_plus", "math_what", "math_makes"})
      page->VoiceLines.push_back(Clip(std::string("audio/voice/") + id + ".ogg"));

    engine::GameObject* rowObject = Object("Row");
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* o = Object("Slot" + std::to_string(i), rowObject);
      // Slots run leftwards from the units, two units apart: x is 0, -2 and -4.
      o->transform()->localPosition = {-2.0f * i, 0.0f, 0.0f};
      o->AddComponent<engine::SpriteRenderer>();
      o->AddComponent<engine::BoxCollider2D>()->size = {1.2f, 1.2f};
      o->AddComponent<engine::AudioSource>()->playOnAwake = false;
      auto* slot = o->AddComponent<LetterSlot>();
      slot->Index = i;
      slot->IdleStatusDetails = Object("Idle", o)->AddComponent<LetterSlotStatusDetails>();
      slot->ErrorStatusDetails = Object("Error", o)->AddComponent<LetterSlotStatusDetails>();
      slot->CorrectStatusDetails = Object("Correct", o)->AddComponent<LetterSlotStatusDetails>();
      slot->DisabledStatusDetails = Object("Disabled", o)->AddComponent<LetterSlotStatusDetails>();
      // Nothing here hands this child to the slot, so its name is the only tie between them and
      // has to stay as it is.
      Object("SpritesParent", o);
      engine::GameObject* carry = Object("Carry" + std::to_string(i), rowObject);
      // A carry belongs to the next column: slot 0 at x 0 has its place above x -2.
      carry->transform()->localPosition = {-2.0f * (i + 1), 3.0f, 0.0f};
      slot->carryPosition = carry;
      // Switched off only after it is fully wired, so a spare slot differs from a used one in
      // nothing but being inactive.
      if (i >= activeSlots) o->SetActive(false);
    }
    row = rowObject->AddComponent<LetterSlotsManager>();

    engine::GameObject* owner = Object("Tiles");
    owner->transform()->localPosition = {0.0f, -3.5f, 0.0f};
    auto* manager = owner->AddComponent<DraggableLettersManager>();
    if (signTiles) {
      for (int code = 0; code < 3; ++code) {
        engine::GameObject* o = Object("Sign" + std::to_string(code), owner);
        o->transform()->localPosition = {2.0f * code, 0.0f, 0.0f};
        o->AddComponent<engine::BoxCollider2D>()->size = {1.0f, 1.0f};
        auto* tile = o->AddComponent<DraggableLetter>();
        // The value is the comparison code the tile answers with; code 2 is the right answer for 9
        // against 2.
        tile->NumberValue = code;
        Object("Sign", o)->AddComponent<engine::SpriteRenderer>()->sprite =
            Picture("sign " + std::to_string(code));
      }
    } else {
      manager->GenerateCopy = true;
      engine::GameObject* tileTemplate = Object("TileTemplate");
      tileTemplate->AddComponent<engine::SpriteRenderer>();
      tileTemplate->AddComponent<engine::BoxCollider2D>()->size = {1.0f, 1.0f};
      auto* prefab = tileTemplate->AddComponent<DraggableLetter>();
      // The template only serves as the source for the tray's copies, so it is kept inactive and
      // out of play.
      tileTemplate->SetActive(false);
      engine::GameObject* o = Object("Tray", owner);
      // Without this the tray's body would fall under gravity.
      o->AddComponent<engine::Rigidbody2D>()->gravityScale = 0.0f;
      o->AddComponent<engine::BoxCollider2D>()->size = {4.0f, 1.4f};
      tray = o->AddComponent<DraggableLettersSlider>();
      tray->draggableLetterPrefab = prefab;
    }
  }

  engine::Runtime& rt() { return runner.runtime(); }
  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
    return rt().CreateGameObject(name, parent ? parent->transform() : nullptr);
  }
  // Start-up, then the two frames before the first exercise and the tray built.
  void Start() { runner.Step(4); }

  // Follows the page's own order, by index, not the order in which the displays were created.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (const auto& display : page->numbers) out.push_back(display->number);
    return out;
  }
  LetterSlot* Slot(int i) const { return row->slots[i]; }
  // Tiles are found by the name the tray gives them, such as "DraggableLetter 4"; null means that
  // there is no such tile. Needs a page built with a tray.
  DraggableLetter* TrayTile(int n) const {
    engine::Transform* t = tray->transform()->Find("DraggableLetter " + std::to_string(n));
    return t ? t->gameObject()->GetComponent<DraggableLetter>() : nullptr;
  }
  DraggableLetter* SignTile(int code) {
    return rt().Find("Tiles/Sign" + std::to_string(code))->GetComponent<DraggableLetter>();
  }
  // The page shows this couple next, as if the list held it after the current one.
  void Next(couple c) {
    // From entry 1 the couple goes in at 2, and GoNext then lands on it. The list grows by one,
    // and the page must already be started and have a list.
    page->couples.insert(page->couples.begin() + page->coupleIndex + 1, c);
    page->GoNext();
    // The slots and tray get two frames to take up the new exercise.
    runner.Step(2);
  }
  int Plays(const std::string& clip) {
    int n = 0;
    // Counts from the start of the run, not since the last call. Entries without a clip are
    // skipped before their name is read.
    for (const auto& play : rt().Service<engine::Audio>().recorder().plays())
      n += play.request.clip && play.request.clip->name() == clip;
    return n;
  }

  // Declared first and so destroyed last; the raw pointers below refer to objects that its runtime
  // owns.
  engine::HeadlessRunner runner;
  LetterGameManager* page = nullptr;
  LetterSlotsManager* row = nullptr;
  DraggableLettersSlider* tray = nullptr;
  SoundEffects* sounds = nullptr;
  FireWorks* fireWorks = nullptr;
  PlaySound* playSound = nullptr;
};

TEST(LetterGameManagerPage, FirstExerciseIsEntryOneAndTheWalkWrapsRoundBothWays) {
  Page p(NumberGameType::Add_level1);
  auto& page = p.page;
  p.Start();
  ASSERT_TRUE(page->ready);
  ASSERT_EQ(page->couples.size(), 35u);
  // A copy, so the last check can show that walking left the list untouched.
  const std::vector<couple> list = page->couples;
  EXPECT_EQ(page->coupleIndex, 1);
  EXPECT_EQ(p.Shown()[0], list[1].number1);
  EXPECT_EQ(p.Shown()[1], list[1].number2);
  EXPECT_EQ(p.Slot(0)->NumberValue, list[1].number1 + list[1].number2);

  // Backwards from 1 the walk gives 0 and then 34, and one step forwards returns to 0.
  page->GoPrevious();
  EXPECT_EQ(page->coupleIndex, 0);
  page->GoPrevious();
  EXPECT_EQ(page->coupleIndex, 34);
  EXPECT_EQ(p.Shown()[0], list[34].number1);
  page->GoNext();
  EXPECT_EQ(page->coupleIndex, 0);
  // Forwards: all 35 before the first comes again, and the list itself is never rebuilt.
  std::set<std::string> seen;
  // From entry 0 this visits 1 to 34 and then 0, so 35 different texts also prove that the list
  // has no repeats.
  for (int i = 0; i < 35; ++i) {
    page->GoNext();
    seen.insert(page->couples[page->coupleIndex].ToString());
  }
  EXPECT_EQ(seen.size(), 35u);
  EXPECT_EQ(page->couples, list);
}

// This level hides the second addend: for {3, 4} the displays read 3 and 7, and the slot wants 4.
TEST(LetterGameManagerPage, OnlyTheRightTileFillsTheSlotAndAFullRowCelebratesUntilNext) {
  Page p(NumberGameType::Add_level1b);
  auto& page = p.page;
  p.Start();
  p.Next({3, 4});
  EXPECT_EQ(p.Shown()[0], 3);
  EXPECT_EQ(p.Shown()[1], 7);
  ASSERT_EQ(p.tray->EndNumber, 10);
  ASSERT_NE(p.TrayTile(4), nullptr);
  p.runner.Step(20);  // the idle pop is over

  // Drops go straight to the row, so no touch has to be aimed at a moving tile.
  p.row->OnDrop(p.Slot(0), p.TrayTile(5), false);
  p.runner.Step(20);
  EXPECT_EQ(p.Slot(0)->Status(), LetterBorderStatus::Error);
  EXPECT_EQ(p.Plays("cheering"), 0);
  // A wrong answer doesn't close the slot, which takes the right tile afterwards. The picture, the
  // locked tray and the fireworks are checked before any frame passes; the status and the cheer
  // only after twenty.
  p.row->OnDrop(p.Slot(0), p.TrayTile(4), false);
  // The slot shows its value, the tray is locked and the page celebrates.
  EXPECT_EQ(p.Slot(0)->SpritesParent->transform()->childCount(), 1);
  EXPECT_FALSE(p.tray->canDrag);
  EXPECT_FALSE(p.fireWorks->Stopped);
  p.runner.Step(20);
  EXPECT_EQ(p.Slot(0)->Status(), LetterBorderStatus::Correct);
  EXPECT_EQ(p.Plays("cheering"), 1);

  page->GoNext();
  // Leaving the exercise ends the celebration at once, while the tray and slot need frames to
  // reset.
  EXPECT_TRUE(p.fireWorks->Stopped);
  p.runner.Step(20);
  EXPECT_TRUE(p.tray->canDrag) << "the tray is rebuilt for the next exercise";
  EXPECT_EQ(p.Slot(0)->Status(), LetterBorderStatus::Idle);
}

TEST(LetterGameManagerPage, ColumnLevelsSetDigitsAndColumnSums) {
  struct Case {
    NumberGameType type;
    couple c;
    int slots;
    std::vector<int> shown;  // displays by index
    std::vector<int> values;
  };
  // Slots hold whole column sums with the carry included, not single digits. For 456 + 278 they
  // are 6 + 8 = 14, 5 + 7 + 1 = 13 and 4 + 2 + 1 = 7; 9 + 9 gives 18 and a carried 1. For 503 -
  // 128 they are the digits left after borrowing: 5, 7 and 3.
  const Case cases[] = {
      {NumberGameType::Add_level4, {9, 9}, 2, {9, 0, 9, -1}, {18, 1}},
      {NumberGameType::Add_level5, {456, 278}, 3, {6, 5, 4, 8, 7, 2}, {14, 13, 7}},
      {NumberGameType::Sub_level5, {503, 128}, 3, {3, 0, 5, 8, 2, 1}, {5, 7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NumberGameTypeName(c.type)));
    // A new page for each case, since the level and the number of slots are fixed at construction.
    Page p(c.type, c.slots);
    p.Start();
    p.Next(c.c);
    // Compares only the displays listed; the two-digit case names four of the six.
    for (std::size_t k = 0; k < c.shown.size(); ++k) EXPECT_EQ(p.Shown()[k], c.shown[k]) << "display " << k;
    for (int k = 0; k < c.slots; ++k) EXPECT_EQ(p.Slot(k)->NumberValue, c.values[k]) << "slot " << k;
  }
}

// The slot refuses tile 1, then accepts tile 2 and takes over that tile's own picture, not one
// from the digit table.
TEST(LetterGameManagerPage, ASignTileAnswersAComparisonAndTheSlotShowsIts) {
  Page p(NumberGameType::Comp_level2, 1, true);
  p.Start();
  p.Next({9, 2});
  EXPECT_EQ(p.Shown()[0], 9);
  EXPECT_EQ(p.Shown()[1], 2);
  ASSERT_EQ(p.Slot(0)->NumberValue, 2);  // 9 > 2
  p.runner.Step(20);
  p.row->OnDrop(p.Slot(0), p.SignTile(1), false);
  p.runner.Step(20);
  EXPECT_EQ(p.Slot(0)->Status(), LetterBorderStatus::Error);
  p.row->OnDrop(p.Slot(0), p.SignTile(2), false);
  p.runner.Step(20);
  EXPECT_EQ(p.Slot(0)->Status(), LetterBorderStatus::Correct);
  ASSERT_NE(p.Slot(0)->GetSprite(), nullptr);
  EXPECT_EQ(p.Slot(0)->GetSprite()->name, "sign 2");
}

TEST(LetterGameManagerPage, LevelsWithoutAListDrawAfreshAndLeaveNoList) {
  Page p(NumberGameType::Comp_level4, 1, true);
  p.Start();
  EXPECT_TRUE(p.page->couples.empty());
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 20; ++i) {
    p.page->GoNext();
    const std::vector<int> all = p.Shown();
    const std::vector<int> shown(all.begin(), all.begin() + 3);
    // The first two numbers are the parts of a sum and the third is compared with it. Shown as 2,
    // 3 and 6, the question is how 6 stands to 5.
    EXPECT_LE(shown[0], shown[1]);
    EXPECT_LE(shown[1], shown[2]);
    EXPECT_EQ(p.Slot(0)->NumberValue, ComparisonCode(shown[2], shown[0] + shown[1]));
    seen.insert(shown);
  }
  // Twenty draws may repeat, so this asks only for clear variety, not for twenty different
  // exercises.
  EXPECT_GT(seen.size(), 5u);
}

// The hidden addend is read as "what", so the spoken line never gives away the 4.
TEST(LetterGameManagerPage, EachExerciseIsReadAloudFromTheVoiceLines) {
  Page p(NumberGameType::Add_level1b);
  p.Start();
  p.Next({3, 4});
  std::vector<std::string> said;
  for (const auto& clip : p.playSound->Sounds) said.push_back(clip->name());
  EXPECT_EQ(said, (std::vector<std::string>{"audio/voice/number_3.ogg", "audio/voice/math_plus.ogg",
                                            "audio/voice/math_what.ogg", "audio/voice/math_makes.ogg",
                                            "audio/voice/number_7.ogg"}));
  p.runner.Step(40);
  EXPECT_EQ(p.Plays("audio/voice/number_3.ogg"), 1);
}

TEST(LetterGameManagerPage, ASceneWithoutItsSlotRowSaysWhatIsMissingAndStaysIdle) {
  Page p(NumberGameType::Add_level2);
  // Switched off before the first frame, so the page already finds no row at start-up.
  p.row->gameObject()->SetActive(false);
  p.runner.platform().SetQuiet(true);
  p.Start();
  p.page->GoNext();  // the next button on a broken page does nothing
  EXPECT_FALSE(p.page->ready);
  EXPECT_TRUE(p.page->couples.empty());
  const auto& lines = p.runner.platform().logLines();
  // Exactly one line: start-up reports the problem once, and the later GoNext adds nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("slot row"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace penny
