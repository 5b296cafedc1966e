/*
 * Runs the whole app loop without a window and checks what it leaves behind: exit code, error
 * line, JSON report and pictures. Each test fills in the options, calls the fixture's Run, then
 * reads the files back from a temporary folder of its own. Hooks point the run at the test scenes
 * and let a test act on the runtime, or look at it, after each frame. The last part is a table of
 * runs that must fail, each with the start of its error and whether a report is still written.
 */
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/app_loop.h"
#include "app/scene_tour.h"
#include "engine/core/runtime.h"
#include "engine/platform/file_settings_store.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

// Engine_a: a camera with a #336699 background over a few colliders; Other_a: one bare object.
class HeadlessRunTest : public testing::Test {
 protected:
  // The content folder is set before any test body runs; a test with scenes of its own replaces it
  // before calling Run.
  HeadlessRunTest() { hooks_.contentDir = PENNY_TEST_FIXTURES; }

  RunResult Run(Options options) {
    options.headless = true;
    return RunHeadless(options, hooks_);
  }

  // Named after the running test, so tests do not find each other's files. Names of table tests
  // contain a '/', which TempFolder replaces.
  TempFolder folder_{testing::UnitTest::GetInstance()->current_test_info()->name()};
  HeadlessHooks hooks_;
};

TEST_F(HeadlessRunTest, ReportHoldsTheCurrentSceneTheFramesAndTheStoredSettings) {
  {
    // The inner scope ends this store before the run opens the same folder, so the run has to find
    // the values on disk.
    engine::FileSettingsStore stored(engine::SettingsFileIn(folder_ / "data"));
    stored.SetInt("ServeAds", 0);
    stored.SetFloat("EffectsVolume", 0.25f);
    stored.SetFloat("VoiceVolume", 0.5f);
    stored.SetInt("SubstractionsStyle", 1);
  }
  const RunResult result =
      Run({.scene = "Engine", .frames = 4, .dataDir = folder_ / "data", .report = folder_ / "report.json"});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(ReadJson(folder_ / "report.json"), nlohmann::json::parse(R"({
    "scene": "Engine", "frames": 4,
    "settings": {"ServeAds": 0, "EffectsVolume": 0.25, "VoiceVolume": 0.5, "SubstractionsStyle": 1}})"));

  // Without a data folder the settings are the built-in ones, whatever an earlier run read.
  ASSERT_EQ(Run({.scene = "Engine", .report = folder_ / "report.json"}).exitCode, 0);
  // No frame count was asked for, and the report shows that one frame is the default.
  EXPECT_EQ(ReadJson(folder_ / "report.json"), nlohmann::json::parse(R"({
    "scene": "Engine", "frames": 1,
    "settings": {"ServeAds": 1, "EffectsVolume": 0.7, "VoiceVolume": 0.7, "SubstractionsStyle": 0}})"));
}

TEST_F(HeadlessRunTest, ReportFollowsTheSceneThePageMovedToAndAnEarlyQuit) {
  // The hook runs after each frame with the number of frames finished so far. The scene changes
  // after frame 1 and the quit comes after frame 3, so the report must say 3 although 10 were
  // asked for.
  hooks_.afterFrame = [](engine::Runtime& runtime, int framesRun) {
    if (framesRun == 1) runtime.scenes().LoadScene("Other_a");
    if (framesRun == 3) runtime.platform().Quit();
  };
  const RunResult result = Run({.scene = "Engine", .frames = 10, .report = folder_ / "report.json"});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto report = ReadJson(folder_ / "report.json");
  ASSERT_TRUE(report.has_value());
  // The report drops the "_a" that the file name passed to LoadScene carries.
  EXPECT_EQ(report->at("scene"), "Other");
  EXPECT_EQ(report->at("frames"), 3);
}

TEST_F(HeadlessRunTest, ReportSaysNoSceneWhenTheFirstOneDidNotLoad) {
  // A scene that cannot be loaded is not a failed run: the exit code stays 0, both frames run, and
  // the report holds null as the scene.
  const RunResult result = Run({.scene = "Nowhere", .frames = 2, .report = folder_ / "report.json"});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto report = ReadJson(folder_ / "report.json");
  ASSERT_TRUE(report.has_value());
  EXPECT_TRUE(report->at("scene").is_null());
  EXPECT_EQ(report->at("frames"), 2);
}

TEST_F(HeadlessRunTest, ScreenshotIsAPngOfTheScreenSizeShowingTheScene) {
  const RunResult result =
      Run({.scene = "Engine", .frames = 3, .size = {96, 54}, .screenshot = folder_ / "shot.png"});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto picture = ReadPng(folder_ / "shot.png");
  ASSERT_TRUE(picture.has_value()) << IMG_GetError();
  EXPECT_EQ(picture->size, glm::ivec2(96, 54));
  // A corner holds only the camera's background.
  const SDL_Color corner = picture->At(0, 0);
  // The channels are widened to int so that a mismatch prints numbers; SDL's 8-bit values would
  // print as characters.
  EXPECT_EQ((std::array<int, 4>{corner.r, corner.g, corner.b, corner.a}),
            (std::array<int, 4>{0x33, 0x66, 0x99, 0xFF}));
}

TEST_F(HeadlessRunTest, ScreenshotEveryNFramesNumbersThemByFramesRunInAFolderItMakes) {
  // Neither "shots" nor "deeper" exists yet, so the run has to make both levels.
  const std::string dir = folder_ / "shots/deeper";
  const RunResult result =
      Run({.scene = "Engine", .frames = 7, .size = {40, 30}, .screenshotEvery = 3, .screenshotDir = dir});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files.insert(entry.path().filename().string());
  // Frames are counted from 1, so 7 frames with a shot every 3 give shots after 3 and 6, and none
  // for the leftover seventh. Comparing the whole set also catches extra files.
  EXPECT_EQ(files, (std::set<std::string>{"frame_000003.png", "frame_000006.png"}));
  const auto picture = ReadPng(dir + "/frame_000006.png");
  ASSERT_TRUE(picture.has_value()) << IMG_GetError();
  EXPECT_EQ(picture->size, glm::ivec2(40, 30));
}

TEST_F(HeadlessRunTest, TouchScriptReachesTheInputAtTheStartOfItsFrames) {
  WriteText(folder_ / "taps.txt",
            "# finger 2 drags, finger 3 taps within one frame\n"
            "0 2 down 100 200\n"
            "2 2 move 150.5 200\n"
            "3 2 up 150.5 210\n"
            "1 3 down 10 20\n"
            "1 3 up 10 20\n");
  using P = engine::TouchPhase;
  // One touch as the game sees it in one frame. The defaulted comparison lets whole lists be
  // checked at once, order included.
  struct Seen {
    int frame;
    std::int32_t finger;
    P phase;
    glm::vec2 position;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // The script numbers frames from 0 while the hook counts finished frames from 1, hence framesRun
  // - 1.
  hooks_.afterFrame = [&](engine::Runtime& runtime, int framesRun) {
    for (const engine::Touch& t : runtime.input().touches())
      seen.push_back({framesRun - 1, t.fingerId, t.phase, t.position});
  };
  const RunResult result = Run({.scene = "Engine", .frames = 5, .touchScript = folder_ / "taps.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  // Finger 3 goes down and up within frame 1, yet the game sees Began in frame 1 and Ended in
  // frame 2, so a quick tap is not lost. Finger 2 has no script line for frame 1 and is Stationary
  // there. Its lift in frame 3 carries a new position, (150.5, 210), which shows in the Ended
  // touch. Frame 4 has no touches at all.
  const std::vector<Seen> expected = {
      {0, 2, P::Began, {100, 200}},    {1, 2, P::Stationary, {100, 200}}, {1, 3, P::Began, {10, 20}},
      {2, 2, P::Moved, {150.5f, 200}}, {2, 3, P::Ended, {10, 20}},        {3, 2, P::Ended, {150.5f, 210}},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(HeadlessRunTest, ProfiledRunReportsItsStartFramesLoadsAndPeakMemory) {
  hooks_.afterFrame = [](engine::Runtime& runtime, int framesRun) {
    // The same scene again: a reload is a load too.
    if (framesRun == 2) runtime.scenes().LoadScene("Engine_a");
  };
  const RunResult result = Run({.scene = "Engine",
                                .frames = 6,
                                .size = {320, 240},
                                .report = folder_ / "report.json",
                                .profile = true});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto report = ReadJson(folder_ / "report.json");
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->at("frames"), 6);

  // Each load counts its first frame, so those two frames are not among the timed ones.
  const nlohmann::json& loads = report->at("loads");
  // The first load falls in frame 1 and the reload asked for after frame 2 in a later one, which
  // leaves 6 - 2 = 4 timed frames.
  ASSERT_EQ(loads.size(), 2u) << loads;
  EXPECT_EQ(loads[0].at("scene"), "Engine");
  EXPECT_EQ(loads[1].at("scene"), "Engine");
  EXPECT_EQ(report->at("frames_timed"), 4);
  // The peak covers the whole run, so the memory noted at each load cannot be above it.
  const double peak = report->at("peak_rss_mb").get<double>();
  for (const nlohmann::json& load : loads) {
    EXPECT_GT(load.at("ms").get<double>(), 0.0) << load;
    EXPECT_GT(load.at("resident_mb").get<double>(), 0.0) << load;
    EXPECT_LE(load.at("resident_mb").get<double>(), peak) << load;
  }
  // The times differ from run to run, so the expected slowest load is worked out from the report
  // itself; on a tie it is the first.
  const bool firstSlower = loads[0].at("ms").get<double>() >= loads[1].at("ms").get<double>();
  EXPECT_EQ(report->at("slowest_load"), (nlohmann::json{{"scene", loads[firstSlower ? 0 : 1].at("scene")},
                                                        {"ms", loads[firstSlower ? 0 : 1].at("ms")}}));

  // The start runs to the end of the first frame, so it holds the first load; in a test that
  // start is the test program's own.
  EXPECT_EQ(report->at("start_scene"), "Engine");
  EXPECT_GE(report->at("start_ms").get<double>(), loads[0].at("ms").get<double>());
  for (const char* key : {"update_ms", "draw_ms"}) {
    const nlohmann::json& spread = report->at(key);
    ASSERT_TRUE(spread.is_object()) << key;
    // Every frame is drawn; even a bare scene's clear takes some time.
    EXPECT_GT(spread.at("median").get<double>(), 0.0) << key;
    EXPECT_LE(spread.at("median").get<double>(), spread.at("p95").get<double>()) << key;
    EXPECT_LE(spread.at("p95").get<double>(), spread.at("worst").get<double>()) << key;
  }
}

TEST_F(HeadlessRunTest, TourVisitsEverySceneFileInNameOrderForItsFramesThenEnds) {
  // The tour takes in all scene files of a content folder, so this test builds a small one with
  // known names.
  const TempFolder content("tour_content");
  std::filesystem::create_directories(content.path() / "scenes");
  WriteText(content / "scenes/Beta_a.json", R"({"objects": [{"name": "B"}]})");
  WriteText(content / "scenes/Alpha_a.json", R"({"objects": [{"name": "A"}]})");
  WriteText(content / "scenes/Gamma_a.json", R"({"objects": [{"name": "G")");  // broken: the tour goes on
  WriteText(content / "scenes/Base.json", R"({"objects": []})");               // not a scene of its own
  // Names come sorted and without "_a". Only file names count here: broken Gamma is listed, while
  // Base, which lacks the suffix, is not.
  EXPECT_EQ(SceneFilesIn(content.path().string()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

  hooks_.contentDir = content.path().string();
  // The run starts on Beta, the second name, so the result shows that the tour then visits the
  // others in name order without loading Beta again. Three scenes at 3 frames each make 9 frames.
  const RunResult result =
      Run({.scene = "Beta", .report = folder_ / "report.json", .profile = true, .tourFrames = 3});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto report = ReadJson(folder_ / "report.json");
  ASSERT_TRUE(report.has_value());
  // Beta, then Alpha, then the frames Gamma would have had, still on the last scene that loaded.
  EXPECT_EQ(report->at("frames"), 9);
  EXPECT_EQ(report->at("scene"), "Alpha");
  std::vector<std::string> loaded;
  // Gamma gets its frames but no entry here, since only scenes that really loaded count as loads.
  for (const nlohmann::json& load : report->at("loads")) loaded.push_back(load.at("scene"));
  EXPECT_EQ(loaded, (std::vector<std::string>{"Beta", "Alpha"}));
}

// One run that must fail. Options and error text are functions of the folder because the table is
// built before any test has a folder.
struct FailureCase {
  const char* what;
  std::function<Options(const TempFolder&)> options;
  int exitCode;
  std::function<std::string(const TempFolder&)> errorStart;
  // A run that got going still reports (stopping at a failed shot); one refused before its first
  // frame does not.
  std::optional<int> reportedFrames;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

// Joins the fixture above with a table parameter, so failing runs go through the same Run and the
// same test scenes.
class HeadlessRunFails : public HeadlessRunTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HeadlessRunFails, WithTheExitCodeAndOneLine) {
  const FailureCase& c = GetParam();
  WriteText(folder_ / "file", "not a folder");
  WriteText(folder_ / "bad_taps.txt", "0 1 down 5 5\n\n3 1 lift 5 5\n");
  // Building the options may also put files or folders in place, so it has to come before Run.
  // Scene and frame count are then the same for every case.
  Options options = c.options(folder_);
  options.scene = "Engine";
  options.frames = 4;
  const RunResult result = Run(options);
  EXPECT_EQ(result.exitCode, c.exitCode);
  // rfind with position 0 matches at the very start only, so this is a "starts with" test; the end
  // of the message is left open.
  EXPECT_EQ(result.error.rfind(c.errorStart(folder_), 0), 0u) << result.error;
  EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  const auto report = ReadJson(folder_ / "report.json");
  // A report must be there exactly when the case expects one, so a leftover report from a refused
  // run fails too.
  EXPECT_EQ(report.has_value(), c.reportedFrames.has_value());
  if (report && c.reportedFrames) {
    EXPECT_EQ(report->at("frames"), *c.reportedFrames);
  }
}

// Takes the options by value, so a case can name just the fields it needs in braces and still get
// the common report path.
Options WithReport(const TempFolder& f, Options options) {
  options.report = f / "report.json";
  return options;
}

// A touch script that cannot be used ends with code 2, and output that cannot be written with code
// 1.
const FailureCase kFailures[] = {
    {"touch script with a bad line",
     [](const TempFolder& f) { return WithReport(f, {.touchScript = f / "bad_taps.txt"}); }, 2,
     [](const TempFolder& f) {
       // The '/' of TempFolder binds tighter than '+', so the path is complete before the text is
       // joined around it.
       return "touch script '" + f / "bad_taps.txt" + "' line 3: phase 'lift' is not down, move or up";
     },
     std::nullopt},
    {"touch script missing",
     [](const TempFolder& f) { return WithReport(f, {.touchScript = f / "none.txt"}); }, 2,
     [](const TempFolder& f) {
       return "cannot read touch script '" + f / "none.txt" + "': No such file or directory";
     },
     std::nullopt},
    {"folder of numbered shots blocked by a file",
     [](const TempFolder& f) {
       // "file" is an ordinary file, so no folder can be made below it, and the run is refused
       // before its first frame.
       return WithReport(f, {.screenshotEvery = 2, .screenshotDir = f / "file/shots"});
     },
     1,
     [](const TempFolder& f) {
       return "--screenshot-every: cannot make the folder '" + f / "file/shots" + "': Not a directory";
     },
     std::nullopt},
    {"numbered shot that cannot be written",
     [](const TempFolder& f) {
       // With a folder holding its name, the shot after frame 2 cannot be written. The run stops
       // there, and its report says 2 frames and not 4.
       std::filesystem::create_directories(f / "shots/frame_000002.png");  // a folder where the file goes
       return WithReport(f, {.screenshotEvery = 2, .screenshotDir = f / "shots"});
     },
     1,
     [](const TempFolder& f) { return "--screenshot-every: cannot write " + f / "shots/frame_000002.png"; },
     2},
    {"last shot into a missing folder",
     [](const TempFolder& f) { return WithReport(f, {.screenshot = f / "none/shot.png"}); }, 1,
     [](const TempFolder& f) { return "--screenshot: cannot write " + f / "none/shot.png"; }, 4},
    {"report into a missing folder",
     [](const TempFolder& f) { return Options{.report = f / "none/report.json"}; }, 1,
     [](const TempFolder& f) {
       return "--report: cannot write '" + f / "none/report.json" + "': No such file or directory";
     },
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, HeadlessRunFails, testing::ValuesIn(kFailures));

}  // namespace
}  // namespace app
