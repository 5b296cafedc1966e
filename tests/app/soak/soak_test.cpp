/*
 * Checks the soak run, which tours scenes while sending random touches and looks for hangs and
 * growing object counts. The first tests take its parts one by one: choosing scenes, judging
 * growth and hangs, and writing touches as a script that can be replayed. Then the touch generator
 * is run against a small scene with two buttons, and every event is checked against what was sent
 * before. The last test runs a whole short soak on scenes written for it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/soak/monkey.h"
#include "app/soak/soak_scenes.h"
#include "app/soak/soak_tour.h"
#include "app/touch_script.h"
#include "engine/camera/camera.h"
#include "engine/headless/headless_runner.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Kind = engine::TouchEvent::Kind;

// A content folder of its own, removed afterwards.
class ContentDir {
 public:
  // The name depends on the process id alone, so a process should hold only one of these at a
  // time: a second would share the folder, and the first to go would delete it.
  ContentDir() : path_(fs::temp_directory_path() / ("penny-soak-" + std::to_string(::getpid()))) {
    fs::create_directories(path_ / "scenes");
  }
  ~ContentDir() { fs::remove_all(path_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(path_ / "scenes" / name) << text;
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// A camera and two buttons, left and right of the middle.
constexpr const char* kPadScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Left", "position": [-4, 0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
  {"name": "Right", "position": [4, 0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]}
]})";

// Besides galleries, this leaves out names without "_a", a bare "_a.json", files that are not
// JSON, and a folder named like a scene. A missing content folder gives an empty list.
TEST(SoakScenes, EveryLoadableSceneButTheGalleries) {
  ContentDir content;
  for (const char* file :
       {"Menu_a.json", "Intro_a.json", "ReviewGallery_a.json", "MathBase.json", "_a.json", "notes.txt"})
    content.Write(file, "{}");
  fs::create_directories(fs::path(content.path()) / "scenes" / "Folder_a.json");
  EXPECT_EQ(SoakScenes(content.path()), (std::vector<std::string>{"Intro", "Menu"}));
  EXPECT_TRUE(SoakScenes(content.path() + "/missing").empty());

  // The real content is only spot-checked, so adding a scene does not break the test.
  const std::vector<std::string> shipped = SoakScenes(PENNY_CONTENT_DIR);
  for (const char* scene :
       {"Startup", "IntroScene", "MenuScene", "Settings", "TraceLetters", "Math_Div_Level3", "Puzzle"})
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), scene), shipped.end()) << scene;
  EXPECT_EQ(std::find(shipped.begin(), shipped.end(), "Gallery"), shipped.end());
}

TEST(GrowthFinding, OnlyGrowthBeyondTheAllowanceFails) {
  struct Case {
    std::vector<LiveCounts> counts;
    std::string expected;  // a part of the finding; "" for none
  };
  // The last visit is measured against the first. In the third row the middle visit reaches 600,
  // but the finding reads "500 -> 565", first to last. The final row climbs from 100 to 400 and
  // still passes, being below its first count of 500.
  const std::vector<Case> cases = {
      {{{500, 900, 10}}, ""},  // one visit: nothing to compare
      {{{500, 900, 10}, {530, 950, 12}, {500 + kGrowthAllowance, 900, 10}},
       ""},  // random content, within allowance
      {{{500, 900, 10}, {600, 900, 10}, {500 + kGrowthAllowance + 1, 900, 10}}, "objects 500 -> 565"},
      {{{500, 900, 10}, {500, 900, 10}, {500, 1100, 10}}, "components 900 -> 1100"},
      {{{500, 900, 10}, {500, 900, 90}, {500, 900, 100}}, "running sequences 10 -> 100"},
      {{{4000, 9000, 0}, {4150, 9400, 0}, {4190, 9440, 0}}, ""},  // a big scene: the share allows more
      {{{4000, 9000, 0}, {4000, 9000, 0}, {4300, 9000, 0}}, "objects 4000 -> 4300"},
      {{{500, 900, 10}, {100, 100, 0}, {400, 800, 5}}, ""},  // shrinking is fine
  };
  for (const Case& c : cases) {
    const std::string finding = GrowthFinding({"Page", c.counts});
    if (c.expected.empty()) {
      EXPECT_EQ(finding, "") << c.counts.size();
    } else {
      EXPECT_NE(finding.find(c.expected), std::string::npos) << finding;
      // The finding must also name the scene, or it would not tell where to look.
      EXPECT_NE(finding.find("Page"), std::string::npos) << finding;
    }
  }
}

TEST(IsHang, SpentOnTheProcessorOrStandingStill) {
  constexpr std::int64_t kMs = 1000000;
  struct Case {
    std::int64_t cpuMs, stuckMs;
    bool hang;
  };
  // With a limit of 1000 ms, processor time decides first: 900 passes and 1001 is a hang. A frame
  // using little of it is a hang only after standing still far longer, here at 10001 ms but not at
  // 9999.
  const Case cases[] = {
      {900, 0, false},     // slow, under the limit
      {1001, 0, true},     // busy past the limit
      {600, 9999, false},  // a machine busy with other work gives the frame little time
      {50, 10001, true},   // a wait that never ends
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsHang(c.cpuMs * kMs, c.stuckMs * kMs, 1000 * kMs), c.hang)
        << c.cpuMs << " ms, " << c.stuckMs << " ms";
}

TEST(FormatTouchScript, ReadsBackAsTheSameTouchesFromTheFirstFrame) {
  // Two touches share a frame, positions have fractions, and finger 5 is never lifted: all of this
  // has to survive the round trip.
  const std::vector<ScriptedTouch> events = {{100, {Kind::Down, 4, {640.5f, 360.0f}}},
                                             {100, {Kind::Down, 5, {0.0f, 719.0f}}},
                                             {103, {Kind::Move, 4, {700.0f, 361.5f}}},
                                             {104, {Kind::Up, 4, {700.0f, 361.5f}}}};
  const ParsedTouchScript parsed = ParseTouchScript(FormatTouchScript(events, 100), "replay.touches");
  ASSERT_TRUE(parsed.events) << parsed.error;
  std::vector<ScriptedTouch> expected = events;
  // The script was written from frame 100 on, so frame 103, for example, reads back as frame 3.
  for (ScriptedTouch& e : expected) e.frame -= 100;
  EXPECT_EQ(*parsed.events, expected);
}

// Every finger's events make whole gestures on the screen: down, moves, up, and the drags and
// taps go where the buttons are often enough to press them.
TEST(Monkey, SendsWholeGesturesOnScreenAimedAtColliders) {
  ContentDir content;
  content.Write("Pad_a.json", kPadScene);
  engine::HeadlessRunner pad({1280, 720}, content.path());
  pad.platform().SetQuiet(true);
  ASSERT_TRUE(pad.LoadScene("Pad_a"));
  const glm::vec2 left = pad.ToScreen({-4, 0});
  const glm::vec2 right = pad.ToScreen({4, 0});
  // A button is 2 units wide, so half its width on screen is the distance between two points one
  // unit apart.
  const float half = pad.ToScreen({1, 0}).x - pad.ToScreen({0, 0}).x;

  // The ids have a gap on purpose: the generator must use just the ones it was given.
  const std::vector<int> ids = {1, 4, 5};
  Monkey monkey(7, ids, 0.5f);
  // A finger not seen before gets false from the map, so its first event must be a press.
  std::map<int, bool> down;
  int downs = 0;
  int onButtons = 0;
  std::vector<ScriptedTouch> sent;
  for (int frame = 0; frame < 3000; ++frame) {
    sent.clear();
    // The last frame lifts whatever is still down, which is why the check after the loop can ask
    // for no finger left down.
    if (frame == 2999)
      monkey.LiftAll(pad.runtime(), frame, sent);
    else
      monkey.BeforeFrame(pad.runtime(), frame, sent);
    // Events are checked in the order sent, since a finger may have more than one within a frame.
    for (const ScriptedTouch& e : sent) {
      ASSERT_NE(std::find(ids.begin(), ids.end(), e.event.fingerId), ids.end());
      ASSERT_GE(e.event.position.x, 0.0f);
      ASSERT_GE(e.event.position.y, 0.0f);
      ASSERT_LT(e.event.position.x, 1280.0f);
      ASSERT_LT(e.event.position.y, 720.0f);
      bool& isDown = down[e.event.fingerId];
      if (e.event.kind == Kind::Down) {
        ASSERT_FALSE(isDown) << "finger " << e.event.fingerId << " pressed twice at frame " << frame;
        ++downs;
        // The buttons lie apart, so one press is counted at most once.
        for (const glm::vec2 button : {left, right})
          if (std::abs(e.event.position.x - button.x) <= half &&
              std::abs(e.event.position.y - button.y) <= half)
            ++onButtons;
      } else {
        ASSERT_TRUE(isDown) << "finger " << e.event.fingerId << " moved or lifted while up at frame "
                            << frame;
      }
      // Held after a press or a move, free only after a lift.
      isDown = e.event.kind != Kind::Up;
    }
    pad.Step();
  }
  for (const auto& [finger, isDown] : down) EXPECT_FALSE(isDown) << "finger " << finger << " left down";
  EXPECT_TRUE(monkey.Held(0).empty());
  // Enough presses are needed for the share below to mean something: with 300 of them, more than
  // 100 must hit a button.
  ASSERT_GT(downs, 200);
  // The buttons cover under a tenth of the screen; aimed presses land on them far more often.
  EXPECT_GT(onButtons * 3, downs);
}

TEST(RunSoak, ToursEveryVisitAndCountsWhatItOwns) {
  ContentDir content;
  content.Write("Pad_a.json", kPadScene);
  content.Write("Other_a.json", kPadScene);
  SoakOptions options;
  options.contentDir = content.path();
  // The run may send more than this, so the count is checked as a lower bound.
  options.events = 3000;
  // Replays would go into the content folder, which is removed at the end.
  options.replayDir = content.path();
  std::ostringstream out;
  const SoakResult result = RunSoak(options, out);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(result.findings.empty()) << result.findings.front();
  EXPECT_GE(result.events, 3000);
  ASSERT_EQ(result.visits.size(), 2u);
  for (const SceneVisits& v : result.visits) {
    // Each scene is visited three times, and its first and last counts must agree, as nothing in
    // it creates objects.
    ASSERT_EQ(v.afterVisit.size(), 3u) << v.scene;
    // Camera, two buttons: the same on every fresh load.
    EXPECT_EQ(v.afterVisit.front().objects, 3u) << v.scene;
    EXPECT_EQ(v.afterVisit.back().objects, 3u) << v.scene;
  }

  // With no scenes at all, even for one shard of three, the run must report a finding; an empty
  // tour must not pass as a success.
  options.shard = 1;
  options.shards = 3;
  options.contentDir = content.path() + "/none";
  const SoakResult none = RunSoak(options, out);
  ASSERT_EQ(none.findings.size(), 1u);
  EXPECT_NE(none.findings.front().find("no scenes"), std::string::npos);
}

}  // namespace
}  // namespace app
