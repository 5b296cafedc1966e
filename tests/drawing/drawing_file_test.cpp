#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "tests/drawing/drawing_fixture.h"
#include "tests/engine/platform/temp_folder.h"

namespace penny {
namespace {

using engine::Color32;
using engine::Texture;

Texture Striped(int width, int height, Color32 a, Color32 b) {
  Texture t(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) t.SetPixel(x, y, (x / 3 + y) % 2 ? a : b);
  return t;
}

class DrawingFileTest : public DrawingFixture {
 protected:
  engine::testing::TempFolder folder;
};

TEST_F(DrawingFileTest, SavedPictureComesBackPixelForPixel) {
  const DrawingFile file(folder.path());
  EXPECT_EQ(file.path(), folder / "drawing.png");
  const Texture saved = Striped(kWidth, kHeight, Color32(255, 0, 0, 255), Color32(10, 200, 30, 255));
  ASSERT_TRUE(file.Save(saved));
  Texture loaded(kWidth, kHeight);
  ASSERT_TRUE(file.Load(loaded));
  EXPECT_EQ(loaded.pixels(), saved.pixels());
  EXPECT_FALSE(std::filesystem::exists(folder / "drawing.png.tmp"));
}

TEST_F(DrawingFileTest, MissingDamagedOrWrongSizedIsOneLogLine) {
  Texture canvas(kWidth, kHeight);
  EXPECT_FALSE(DrawingFile(folder.path()).Load(canvas));
  ASSERT_EQ(runner.platform().logLines().size(), 1u);
  EXPECT_TRUE(Logged("none kept yet"));

  std::string error;
  const struct {
    const char* name;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"not a picture", "hello", "not a readable PNG"},
      {"cut short", DrawingFile::EncodePng(Striped(kWidth, kHeight, kRed, kWhite), error).substr(0, 60),
       "not a readable PNG"},
      {"another size", DrawingFile::EncodePng(Striped(8, 8, kRed, kWhite), error), "the picture is 8x8"},
  };
  for (const auto& c : cases) {
    std::ofstream(folder / "drawing.png", std::ios::binary) << c.bytes;
    runner.platform().ClearLog();
    EXPECT_FALSE(DrawingFile(folder.path()).Load(canvas)) << c.name;
    ASSERT_EQ(runner.platform().logLines().size(), 1u) << c.name;
    EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << runner.platform().logLines()[0];
  }
}

TEST_F(DrawingFileTest, ACanvasOverADamagedFileStartsWhite) {
  runner.platform().SetDataDir(folder.path());
  std::ofstream(folder / "drawing.png", std::ios::binary) << "\x89PNG broken";
  MakeCanvas();
  EXPECT_EQ(CountOf(kWhite), kWidth * kHeight);
  EXPECT_TRUE(Logged("drawing.png"));
}

// A child process saves two pictures by turns until it is killed mid-way; whatever moment the
// kill comes, the file holds one of the two whole.
TEST_F(DrawingFileTest, AKillDuringASaveLeavesTheLastPictureReadable) {
  const DrawingFile file(folder.path());
  const Texture first = Striped(kWidth, kHeight, kRed, kWhite);
  const Texture second = Striped(kWidth, kHeight, Color32(0, 0, 255, 255), Color32(255, 255, 0, 255));
  ASSERT_TRUE(file.Save(first));
  for (int round = 0; round < 8; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) file.Save(i % 2 ? first : second);
    }
    ::usleep(static_cast<useconds_t>(2000 + round * 1700));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    Texture loaded(kWidth, kHeight);
    ASSERT_TRUE(file.Load(loaded)) << "round " << round;
    EXPECT_TRUE(loaded.pixels() == first.pixels() || loaded.pixels() == second.pixels()) << "round " << round;
  }
}

TEST_F(DrawingFileTest, TheCanvasKeepsItsPictureAcrossVisits) {
  runner.platform().SetDataDir(folder.path());
  MakeCanvas();
  canvas->brushSize = 2;
  Stroke({{10, 10}, {40, 20}});
  const std::vector<Color32> drawn = Pixels();
  // Saved a few seconds after the first change, beside the frames.
  EXPECT_TRUE(canvas->unsaved());
  runner.Step(static_cast<int>(canvas->saveDelay * 30) - 5);
  EXPECT_TRUE(canvas->unsaved());
  runner.Step(8);
  EXPECT_FALSE(canvas->unsaved());
  canvas->FinishSaving();
  Texture kept(kWidth, kHeight);
  ASSERT_TRUE(DrawingFile(folder.path()).Load(kept));
  EXPECT_EQ(kept.pixels(), drawn);
  Stroke({{10, 40}});
  const std::vector<Color32> more = Pixels();
  // Leaving the page saves at once.
  engine::Destroy(canvas->gameObject());
  runner.Step();
  MakeCanvas();
  EXPECT_EQ(Pixels(), more);
  EXPECT_NE(Pixels(), drawn);
}

TEST_F(DrawingFileTest, ALongStrokeIsSavedWhileTheFingerIsStillDown) {
  runner.platform().SetDataDir(folder.path());
  MakeCanvas();
  canvas->brushSize = 1;
  runner.TouchDownAt(World(2, 2));
  runner.Step();
  for (int frame = 0; frame < static_cast<int>(canvas->saveDelay * 30) + 5; ++frame) {
    runner.TouchMoveAt(World(2 + frame % 60, 2 + frame / 60));
    runner.Step();
  }
  canvas->FinishSaving();
  Texture kept(kWidth, kHeight);
  ASSERT_TRUE(DrawingFile(folder.path()).Load(kept));
  EXPECT_GT(std::count(kept.pixels().begin(), kept.pixels().end(), kRed), 100);
}

TEST_F(DrawingFileTest, WithoutADataFolderThePictureLastsThePageVisitsOfTheRun) {
  MakeCanvas();
  Stroke({{10, 10}, {40, 20}});
  const std::vector<Color32> drawn = Pixels();
  engine::Destroy(canvas->gameObject());
  runner.Step();
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  MakeCanvas();
  EXPECT_EQ(Pixels(), drawn);
}

}  // namespace
}  // namespace penny
