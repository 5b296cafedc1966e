/*
 * Checks ParseCommandLine against two tables, one of argument lists it must accept and one of
 * lists it must refuse. An accepted list has to give exactly the expected Options and an empty
 * error; a refused one gives no options and a single line that names the problem. Each row becomes
 * a test of its own, and the PrintTo overloads put its arguments into the test output. A new
 * option or limit is covered by adding rows, without touching the test bodies.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Args = std::vector<std::string>;

void PrintArgs(const Args& args, std::ostream* os) {
  *os << "[";
  // Quotes keep empty arguments and spaces visible: "--scene" with "Menu Scene" prints as [
  // '--scene' 'Menu Scene' ], and an empty list as [ ].
  for (const std::string& arg : args) *os << " '" << arg << "'";
  *os << " ]";
}

struct GoodCase {
  Args args;
  // Rows name only the fields they change and the others keep their defaults, so the comparison
  // also catches an option that alters a field it should leave alone.
  Options expected;
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as GoodCase.
void PrintTo(const GoodCase& c, std::ostream* os) { PrintArgs(c.args, os); }

class CommandLineAccepts : public testing::TestWithParam<GoodCase> {};

TEST_P(CommandLineAccepts, GivesTheOptions) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().args);
  // Stops the test here on a refusal, because the next line dereferences the options.
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_EQ(*parsed.options, GetParam().expected);
  EXPECT_EQ(parsed.error, "");
}

// A value may follow as the next argument or after "=", and only the first "=" splits, so
// "--data-dir=a=b" gives "a=b". When an option is repeated the last one wins, as with "--frames".
// The "=" form also lets a value begin with dashes, as in "--report=--odd.json", which is refused
// as a separate argument. 2147483647, 4294967295 and 16384 are the largest frames, seed and side
// accepted; the second table holds the next number up for each.
const GoodCase kGoodCases[] = {
    {{}, {}},
    {{"--scene", "MenuScene"}, {.scene = "MenuScene"}},
    {{"--scene=Math_Add_level1"}, {.scene = "Math_Add_level1"}},
    {{"--headless", "--frames", "3"}, {.headless = true, .frames = 3}},
    {{"--frames", "1", "--frames=2147483647"}, {.frames = 2147483647}},
    {{"--size", "800x600"}, {.size = {800, 600}}},
    {{"--size=1x16384"}, {.size = {1, 16384}}},
    {{"--data-dir", "/tmp/penny data"}, {.dataDir = "/tmp/penny data"}},
    {{"--data-dir=a=b"}, {.dataDir = "a=b"}},
    {{"--seed", "0"}, {.seed = 0u}},
    {{"--seed", "4294967295"}, {.seed = 4294967295u}},
    {{"--fullscreen", "--help"}, {.fullscreen = true, .help = true}},
    {{"--headless", "--autoplay", "--seed", "3"}, {.headless = true, .seed = 3u, .autoplay = true}},
    {{"--headless", "--sound"}, {.headless = true, .sound = true}},
    {{"--headless", "--profile", "--tour", "90"}, {.headless = true, .profile = true, .tourFrames = 90}},
    {{"--tour=1"}, {.tourFrames = 1}},
    {{"--screenshot", "out/shot.png"}, {.screenshot = "out/shot.png"}},
    {{"--screenshot=/tmp/A B.PNG"}, {.screenshot = "/tmp/A B.PNG"}},
    {{"--report", "run.json"}, {.report = "run.json"}},
    {{"--report=--odd.json"}, {.report = "--odd.json"}},
    {{"--touch-script", "taps.txt"}, {.touchScript = "taps.txt"}},
    {{"--screenshot-every", "30", "shots"}, {.screenshotEvery = 30, .screenshotDir = "shots"}},
    {{"--screenshot-every=1", "./--dir"}, {.screenshotEvery = 1, .screenshotDir = "./--dir"}},
    {{"--headless", "--frames", "90", "--screenshot-every", "30", "shots", "--report", "r.json",
      "--touch-script", "t.txt", "--screenshot", "last.png"},
     {.headless = true,
      .frames = 90,
      .screenshot = "last.png",
      .report = "r.json",
      .touchScript = "t.txt",
      .screenshotEvery = 30,
      .screenshotDir = "shots"}},
};

// Tests are named by a row's position, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineAccepts, testing::ValuesIn(kGoodCases));

struct BadCase {
  Args args;
  // Matched as a substring, so a row pins down only the part that matters and the rest of the
  // message may be reworded.
  std::string errorPart;  // the error names the problem
};
void PrintTo(const BadCase& c, std::ostream* os) { PrintArgs(c.args, os); }

class CommandLineRejects : public testing::TestWithParam<BadCase> {};

TEST_P(CommandLineRejects, WithOneLineNamingTheProblem) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().args);
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_NE(parsed.error.find(GetParam().errorPart), std::string::npos) << parsed.error;
  // The message itself must not end in a line break either; adding one is left to whoever prints
  // it.
  EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
}

// An option that needs a value takes the next argument even if it starts with dashes, and then
// judges it. So "--frames --headless" fails as a bad number, while a file or folder option says
// that the value looks like an option. "--screenshot-every" takes two values, count first, so
// "shots 30" is refused at 'shots'. An empty value after "=" is present but unusable, and its
// message differs from that of a missing one: "needs a file" against "needs a value".
const BadCase kBadCases[] = {
    {{"--bogus"}, "unknown argument '--bogus'"},
    {{"MenuScene"}, "unknown argument 'MenuScene'"},
    {{"-headless"}, "unknown argument '-headless'"},
    {{"--headless", "--bogus=1"}, "unknown argument '--bogus=1'"},
    {{"--scene"}, "--scene needs a value"},
    {{"--headless", "--frames"}, "--frames needs a value"},
    {{"--scene", "../../etc/passwd"}, "'../../etc/passwd' is not a scene name"},
    {{"--scene="}, "'' is not a scene name"},
    {{"--scene", "Menu Scene"}, "'Menu Scene' is not a scene name"},
    {{"--frames", "0"}, "--frames: '0'"},
    {{"--frames", "-3"}, "--frames: '-3'"},
    {{"--frames", "3x"}, "--frames: '3x'"},
    {{"--frames", "2147483648"}, "--frames: '2147483648'"},
    {{"--frames", "--headless"}, "--frames: '--headless'"},
    {{"--size", "800"}, "--size: '800'"},
    {{"--size", "800x"}, "--size: '800x'"},
    {{"--size", "x600"}, "--size: 'x600'"},
    {{"--size", "0x600"}, "--size: '0x600'"},
    {{"--size", "800x600x2"}, "--size: '800x600x2'"},
    {{"--size", "16385x600"}, "--size: '16385x600'"},
    {{"--seed", "-1"}, "--seed: '-1'"},
    {{"--seed", "4294967296"}, "--seed: '4294967296'"},
    {{"--data-dir="}, "--data-dir needs a folder"},
    {{"--headless=yes"}, "--headless takes no value"},
    {{"--autoplay=1"}, "--autoplay takes no value"},
    {{"--sound=on"}, "--sound takes no value"},
    {{"--profile=1"}, "--profile takes no value"},
    {{"--tour"}, "--tour needs a value"},
    {{"--tour", "0"}, "--tour: '0' is not a whole number of frames"},
    {{"--tour", "--profile"}, "--tour: '--profile'"},
    {{"--screenshot"}, "--screenshot needs a value"},
    {{"--screenshot="}, "--screenshot needs a file"},
    {{"--screenshot", "shot.jpg"}, "--screenshot: 'shot.jpg' does not end in .png"},
    {{"--screenshot", "png"}, "'png' does not end in .png"},
    {{"--screenshot", "--headless"}, "--screenshot: '--headless' looks like an option"},
    {{"--report", "--headless"}, "--report: '--headless' looks like an option"},
    {{"--report="}, "--report needs a file"},
    {{"--touch-script"}, "--touch-script needs a value"},
    {{"--touch-script", "--frames", "3"}, "--touch-script: '--frames' looks like an option"},
    {{"--data-dir", "--headless"}, "--data-dir: '--headless' looks like an option"},
    {{"--screenshot-every"}, "--screenshot-every needs a frame count and a folder"},
    {{"--screenshot-every", "30"}, "--screenshot-every needs a folder after the frame count"},
    {{"--screenshot-every", "0", "shots"}, "--screenshot-every: '0' is not a whole number of at least 1"},
    {{"--screenshot-every", "shots", "30"}, "--screenshot-every: 'shots'"},
    {{"--screenshot-every", "30", "--headless"}, "--screenshot-every: '--headless' looks like an option"},
    {{"--screenshot-every", "30", ""}, "--screenshot-every needs a folder"},
};

// The prefix "Table" can be used again because the suite name after it differs.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineRejects, testing::ValuesIn(kBadCases));

}  // namespace
}  // namespace app
