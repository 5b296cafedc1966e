/*
 * Checks that touch scripts turn into timed touch events, in three stages: text to events, file to
 * text, and events to fingers on an input. Two tables feed the parser: one pairs a text with the
 * events wanted, the other with the exact error wanted. The file test then writes real files into
 * a temporary folder to cover what reading adds. The last test leaves parsing out and hands a
 * player ready-made events, calling Inject before BeginFrame on each frame and reading touches()
 * after both.
 */
#include "app/touch_script.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = engine::TouchEvent::Kind;

ScriptedTouch At(int frame, int finger, Kind kind, float x, float y) {
  return {frame, engine::TouchEvent{kind, finger, {x, y}}};
}

struct GoodScript {
  const char* what;
  std::string text;
  std::vector<ScriptedTouch> expected;
};
// GoogleTest calls this to print the parameter, so a failing case is reported by its description
// instead of as raw bytes.
void PrintTo(const GoodScript& c, std::ostream* os) { *os << c.what; }

class TouchScriptAccepts : public testing::TestWithParam<GoodScript> {};

TEST_P(TouchScriptAccepts, GivesTheEventsInPlayOrder) {
  const ParsedTouchScript parsed = ParseTouchScript(GetParam().text, "taps.txt");
  // Stops here on failure, because the next line dereferences the optional.
  ASSERT_TRUE(parsed.events.has_value()) << parsed.error;
  EXPECT_EQ(*parsed.events, GetParam().expected);
}

// The coordinates are exact in binary floating point (10.5, 0.25, 1.5), so events can be compared
// with ==. In the sorting case the frames 7, 3, 3, 7, 3 become 3, 3, 3, 7, 7, and within frame 3
// finger 2's down must still come before its move: a sort that is not stable could swap them.
const GoodScript kGoodScripts[] = {
    {"empty file", "", {}},
    {"only blanks and comments", "\n   \n# frame finger phase x y\n  \t# indented comment\n", {}},
    {"one of each phase",
     "0 1 down 10 20\n1 1 move 10.5 -3\n2 1 up 1e3 0.25\n",
     {At(0, 1, Kind::Down, 10, 20), At(1, 1, Kind::Move, 10.5f, -3), At(2, 1, Kind::Up, 1000, 0.25f)}},
    {"tabs, extra blanks, CRLF and no final newline",
     "\t4   2\tdown  1.5 2.5 \r\n5 2 up 1.5 2.5",
     {At(4, 2, Kind::Down, 1.5f, 2.5f), At(5, 2, Kind::Up, 1.5f, 2.5f)}},
    {"frames out of order are sorted, a frame's events keep the file's order",
     "7 1 up 0 0\n3 2 down 5 5\n3 1 down 1 1\n7 2 up 5 5\n3 2 move 6 6\n",
     {At(3, 2, Kind::Down, 5, 5), At(3, 1, Kind::Down, 1, 1), At(3, 2, Kind::Move, 6, 6),
      At(7, 1, Kind::Up, 0, 0), At(7, 2, Kind::Up, 5, 5)}},
    {"largest frame and finger",
     "2147483647 2147483647 move 0 0\n",
     {At(2147483647, 2147483647, Kind::Move, 0, 0)}},
};

INSTANTIATE_TEST_SUITE_P(Table, TouchScriptAccepts, testing::ValuesIn(kGoodScripts));

struct BadScript {
  std::string text;
  std::string error;  // the whole line the user sees
};
// Prints the script quoted and escaped, so control characters and line ends stay visible in the
// test report.
void PrintTo(const BadScript& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class TouchScriptRejects : public testing::TestWithParam<BadScript> {};

TEST_P(TouchScriptRejects, NamingTheFileTheLineAndTheProblem) {
  const ParsedTouchScript parsed = ParseTouchScript(GetParam().text, "taps.txt");
  EXPECT_FALSE(parsed.events.has_value());
  EXPECT_EQ(parsed.error, GetParam().error);
}

// Has to stay above the table: globals of one file are initialised in order of definition, and
// kBadScripts builds its messages from this string.
const std::string kLine1 = "touch script 'taps.txt' line 1: ";
// The field count is judged first, so a lone 'down' is reported as 1 field and not as a bad frame.
// A # after other fields starts no comment, so '# tap' behind five fields makes 7. 2147483648 is
// one more than a 32-bit int holds, and 1e999 is refused instead of becoming infinity. A quoted
// field is cut to 24 characters plus '...', and the control character shows as '?'.
const BadScript kBadScripts[] = {
    {"0 1 down 10", kLine1 + "expected 'frame finger phase x y', got 4 fields"},
    {"0 1 down 10 20 30", kLine1 + "expected 'frame finger phase x y', got 6 fields"},
    {"0 1 down 10 20 # tap", kLine1 + "expected 'frame finger phase x y', got 7 fields"},
    {"down", kLine1 + "expected 'frame finger phase x y', got 1 field"},
    {"-1 1 down 0 0", kLine1 + "frame '-1' is not a whole number of at least 0"},
    {"1.5 1 down 0 0", kLine1 + "frame '1.5' is not a whole number of at least 0"},
    {"2147483648 1 down 0 0", kLine1 + "frame '2147483648' is not a whole number of at least 0"},
    {"+3 1 down 0 0", kLine1 + "frame '+3' is not a whole number of at least 0"},
    {"0 0 down 0 0", kLine1 + "finger '0' is not a whole number of at least 1"},
    {"0 one down 0 0", kLine1 + "finger 'one' is not a whole number of at least 1"},
    {"0 1 Down 0 0", kLine1 + "phase 'Down' is not down, move or up"},
    {"0 1 cancel 0 0", kLine1 + "phase 'cancel' is not down, move or up"},
    {"0 1 down 1,5 0", kLine1 + "x '1,5' is not a number"},
    {"0 1 down nan 0", kLine1 + "x 'nan' is not a number"},
    {"0 1 down 0 inf", kLine1 + "y 'inf' is not a number"},
    {"0 1 down 0 1e999", kLine1 + "y '1e999' is not a number"},
    {"0 1 down 0 12px", kLine1 + "y '12px' is not a number"},
    // The error stays one readable line whatever the file holds.
    {"0 1 d\x01wn 0 0", kLine1 + "phase 'd?wn' is not down, move or up"},
    {"0 1 " + std::string(40, 'w') + " 0 0",
     kLine1 + "phase '" + std::string(24, 'w') + "...' is not down, move or up"},
    // Line numbers count every line, blank and comment ones too.
    {"# taps\n\n0 1 down 0 0\n0 1 lift 0 0\n",
     "touch script 'taps.txt' line 4: phase 'lift' is not down, move or up"},
    {"0 1 down 0 0\r\n0 1 up 0\r\n",
     "touch script 'taps.txt' line 2: expected 'frame finger phase x y', got 4 fields"},
};

INSTANTIATE_TEST_SUITE_P(Table, TouchScriptRejects, testing::ValuesIn(kBadScripts));

TEST(LoadTouchScript, ReadsAFileAndNamesTheOnesItCannotRead) {
  const std::filesystem::path dir = testing::TempDir() + "touch_script_load";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "taps.txt").string();
  // The temporary stream closes at the end of the statement, so the text is written out before it
  // is loaded.
  std::ofstream(path) << "# tap\n2 1 down 3 4\n";

  const ParsedTouchScript good = LoadTouchScript(path);
  ASSERT_TRUE(good.events.has_value()) << good.error;
  EXPECT_EQ(*good.events, std::vector<ScriptedTouch>{At(2, 1, Kind::Down, 3, 4)});

  std::ofstream(path) << "2 1 down 3\n";
  EXPECT_EQ(LoadTouchScript(path).error,
            "touch script '" + path + "' line 1: expected 'frame finger phase x y', got 4 fields");

  const std::string missing = (dir / "missing.txt").string();
  EXPECT_EQ(LoadTouchScript(missing).error,
            "cannot read touch script '" + missing + "': No such file or directory");
  EXPECT_EQ(LoadTouchScript(dir.string()).error,
            "cannot read touch script '" + dir.string() + "': it is a folder");
}

TEST(TouchScriptPlayer, QueuesEachEventOnceAtItsFrame) {
  TouchScriptPlayer player({At(0, 1, Kind::Down, 1, 1), At(2, 1, Kind::Move, 2, 2),
                            At(2, 3, Kind::Down, 9, 9), At(5, 1, Kind::Up, 2, 2)});
  engine::Input input;
  const auto fingersAfter = [&](int frame) {
    player.Inject(frame, input);
    input.BeginFrame();
    std::vector<std::pair<std::int32_t, engine::TouchPhase>> out;
    for (const engine::Touch& t : input.touches()) out.emplace_back(t.fingerId, t.phase);
    return out;
  };
  using P = engine::TouchPhase;
  using Fingers = std::vector<std::pair<std::int32_t, P>>;
  EXPECT_EQ(fingersAfter(0), (Fingers{{1, P::Began}}));
  EXPECT_EQ(player.pending(), 3u);
  EXPECT_EQ(fingersAfter(1), (Fingers{{1, P::Stationary}}));
  EXPECT_EQ(fingersAfter(2), (Fingers{{1, P::Moved}, {3, P::Began}}));
  EXPECT_EQ(player.pending(), 1u);
  // Asking for a frame again queues nothing twice.
  player.Inject(2, input);
  // Had the second Inject(2) queued its events again, finger 1 would be Moved here instead of
  // Stationary.
  EXPECT_EQ(fingersAfter(3), (Fingers{{1, P::Stationary}, {3, P::Stationary}}));
  EXPECT_EQ(player.pending(), 1u);
}

}  // namespace
}  // namespace app
