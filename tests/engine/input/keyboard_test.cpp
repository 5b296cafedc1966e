/*
 * Checks what Keyboard reports frame by frame. Events queued before a Step are applied in that
 * frame: GetKey gives the state after the last of them, while GetKeyDown tells whether a new press
 * was among them. The table cases read both from a component's Update; the other tests ask the
 * keyboard directly after stepping.
 */
#include "engine/input/keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/headless/headless_runner.h"

namespace engine {
namespace {

// Writes down, each Update, what the keyboard says about one key.
class KeyWatcher : public Component {
 public:
  Key key = Key::A;
  // Both grow by one entry per Update, so index i belongs to the i-th step of the runner.
  std::vector<bool> held, pressed;
  void Update() override {
    Keyboard& keyboard = gameObject()->runtime()->Service<Keyboard>();
    held.push_back(keyboard.GetKey(key));
    pressed.push_back(keyboard.GetKeyDown(key));
  }
};

struct KeyEventAt {
  bool down;
  // Matches the key that KeyWatcher watches by default, so {true} in the tables presses the
  // watched key and {false} releases it.
  Key key = Key::A;
};

struct KeyCase {
  const char* name;
  std::vector<std::vector<KeyEventAt>> framesOfEvents;  // queued before each frame
  std::vector<bool> held, pressed;                      // seen by Update in each frame
};

class KeyboardFrames : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardFrames, UpdateSeesHeldKeysAndOneFramePresses) {
  HeadlessRunner runner;
  auto* watcher = runner.runtime().CreateGameObject("Watcher")->AddComponent<KeyWatcher>();
  for (const auto& events : GetParam().framesOfEvents) {
    for (const KeyEventAt& e : events) runner.runtime().Service<Keyboard>().Enqueue(e.key, e.down);
    runner.Step();
  }
  EXPECT_EQ(watcher->held, GetParam().held);
  EXPECT_EQ(watcher->pressed, GetParam().pressed);
}

// In the tap case the key is up again before Update runs, so held is 0 while pressed is still 1; a
// game that only looked at held would lose the tap. A repeated down without a release between them
// leaves pressed at 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardFrames,
    ::testing::Values(
        KeyCase{"PressHoldRelease", {{{true}}, {}, {}, {{false}}, {}}, {1, 1, 1, 0, 0}, {1, 0, 0, 0, 0}},
        KeyCase{"TapWithinOneFrameStillPresses", {{{true}, {false}}, {}}, {0, 0}, {1, 0}},
        KeyCase{"AutoRepeatIsNoNewPress", {{{true}}, {{true}}, {{true}}}, {1, 1, 1}, {1, 0, 0}},
        KeyCase{"OtherKeysAreNotThisOne", {{{true, Key::B}}, {{true, Key::Space}}}, {0, 0}, {0, 0}},
        KeyCase{"PressAgainAfterRelease", {{{true}}, {{false}}, {{true}}}, {1, 0, 1}, {1, 0, 1}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(Keyboard, APressNobodyAskedAboutInItsFrameIsNotNewLater) {
  HeadlessRunner runner;
  Keyboard& keyboard = runner.runtime().Service<Keyboard>();
  keyboard.Enqueue(Key::C, true);
  runner.Step();  // nothing reads the keyboard in this frame
  runner.Step();
  // C is still held, but its press belonged to the first frame. It must expire there even though
  // nobody read it.
  EXPECT_FALSE(keyboard.GetKeyDown(Key::C));
  EXPECT_TRUE(keyboard.GetKey(Key::C));
}

TEST(Keyboard, ReleaseAllLetsGoOfHeldKeysAndOfPressesStillQueued) {
  HeadlessRunner runner;
  Keyboard& keyboard = runner.runtime().Service<Keyboard>();
  keyboard.Enqueue(Key::A, true);
  runner.Step();
  keyboard.Enqueue(Key::S, true);
  // A is already held and S is still waiting in the queue; both must end up released. For S this
  // is the same as a tap within one frame.
  keyboard.ReleaseAll();
  runner.Step();
  EXPECT_FALSE(keyboard.GetKey(Key::A));
  EXPECT_FALSE(keyboard.GetKey(Key::S));
  EXPECT_TRUE(keyboard.GetKeyDown(Key::S)) << "the press itself still happened";
}

TEST(Keyboard, KeysFromCharacters) {
  // '[' comes directly after 'Z' and '`' directly before 'a', so they catch a range that is one
  // too wide. The last value has the low byte of 'P' and catches a cut down to eight bits.
  const struct {
    std::int32_t character;
    std::optional<Key> key;
  } cases[] = {{'a', Key::A},       {'z', Key::Z},       {'Q', Key::Q},       {' ', Key::Space},
               {'0', std::nullopt}, {'[', std::nullopt}, {'`', std::nullopt}, {0x40000050, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(KeyFromCharacter(c.character), c.key) << c.character;
}

}  // namespace
}  // namespace engine
