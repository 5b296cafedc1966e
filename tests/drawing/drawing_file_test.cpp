/*
 * Exercises keeping a drawing on disk and bringing it back, first through DrawingFile alone, then
 * through a live canvas that loads when it starts and saves as frames pass. The file tests write
 * good, damaged or wrong-sized bytes to drawing.png in a temporary folder and call Load. The
 * canvas tests call SetDataDir before MakeCanvas, because the canvas loads its picture as it
 * starts. They then step frames past saveDelay, and call FinishSaving before reading the file with
 * a separate DrawingFile, so the check is against the disk and not the canvas's own texture.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/drawing/drawing_fixture.h"
#include "tests/engine/platform/temp_folder.h"

namespace penny {
namespace {

using engine::Color32;
using engine::Texture;

// Colours alternate in runs of three pixels and swap on each row: at y 0, x 0 to 2 take b and x 3
// to 5 take a, and at y 1 the other way round. A picture flipped or shifted by a row on its way
// through the file would therefore not compare equal.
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
  // The empty braces make the end iterator, so this counts the folder's entries: the picture
  // alone, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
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
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before Load opens it.
    std::ofstream(folder / "drawing.png", std::ios::binary) << c.bytes;
    // Emptied for each case, so the count of one below belongs to this Load alone.
    runner.platform().ClearLog();
    EXPECT_FALSE(DrawingFile(folder.path()).Load(canvas)) << c.name;
    ASSERT_EQ(runner.platform().logLines().size(), 1u) << c.name;
    EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << runner.platform().logLines()[0];
  }
}

TEST_F(DrawingFileTest, ACanvasOverADamagedFileStartsWhite) {
  runner.platform().SetDataDir(folder.path());
  // The file starts like a PNG and then breaks off. The hex escape ends at P, which is no hex
  // digit.
  std::ofstream(folder / "drawing.png", std::ios::binary) << "\x89PNG broken";
  MakeCanvas();
  EXPECT_EQ(CountOf(kWhite), kWidth * kHeight);
  EXPECT_TRUE(Logged("drawing.png"));
}

TEST_F(DrawingFileTest, TheCanvasKeepsItsPictureAcrossVisits) {
  runner.platform().SetDataDir(folder.path());
  MakeCanvas();
  canvas->brushSize = 2;
  Stroke({{10, 10}, {40, 20}});
  const std::vector<Color32> drawn = Pixels();
  // Saved a few seconds after the first change, beside the frames.
  EXPECT_TRUE(canvas->unsaved());
  // The stroke has already taken three frames, so stopping five short of the delay at 30 frames a
  // second leaves the save about two frames away. The eight frames after that go past it.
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
  // From here until MakeCanvas sets it again, canvas points at a destroyed component and must not
  // be used.
  runner.Step();
  MakeCanvas();
  EXPECT_EQ(Pixels(), more);
  // The timed save held drawn, so a difference here shows that the second stroke was kept by the
  // save on leaving.
  EXPECT_NE(Pixels(), drawn);
}

TEST_F(DrawingFileTest, OpeningTheCanvasRemovesWhatAKilledSaveLeft) {
  runner.platform().SetDataDir(folder.path());
  const Texture kept = Striped(kWidth, kHeight, kRed, kWhite);
  ASSERT_TRUE(DrawingFile(folder.path()).Save(kept));
  const pid_t ended = ::fork();
  // The child ends at once, and with _exit it does not flush the test's buffered output a second
  // time or run its exit handlers. Once waitpid has returned, the number belongs to a process that
  // has ended, as that of a killed save would.
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string stray = "drawing.png.tmp-" + std::to_string(ended) + "-0";
  std::ofstream(folder / stray, std::ios::binary) << "\x89PNG cut";
  MakeCanvas();
  EXPECT_EQ(Pixels(), kept.pixels());
  EXPECT_TRUE(Logged(stray));
  EXPECT_FALSE(std::filesystem::exists(folder / stray));
}

TEST_F(DrawingFileTest, AFailedSaveIsTriedAgainLaterAndLoggedOnce) {
  runner.platform().SetDataDir(folder.path());
  MakeCanvas();
  // A folder in the picture's place: every save is written, then cannot replace it.
  std::filesystem::create_directories(folder / "drawing.png/inside");
  Stroke({{10, 10}, {40, 20}});
  const std::vector<Color32> drawn = Pixels();
  const int delayFrames = static_cast<int>(canvas->saveDelay * 30) + 5;
  // Counts in the live log at every call, so the result covers all attempts so far.
  auto notSaved = [&] {
    return std::count_if(runner.platform().logLines().begin(), runner.platform().logLines().end(),
                         [](const std::string& line) { return line.find("not saved") != std::string::npos; });
  };
  // Each round waits out a whole delay and lets the save fail; the picture has to stay unsaved for
  // the next try to happen.
  for (int attempt = 0; attempt < 2; ++attempt) {
    runner.Step(delayFrames);
    canvas->FinishSaving();
    EXPECT_TRUE(canvas->unsaved()) << "attempt " << attempt;
  }
  EXPECT_EQ(notSaved(), 1);

  // With the folder gone the next try can succeed, and no new stroke is needed to set it off.
  std::filesystem::remove_all(folder / "drawing.png");
  runner.Step(delayFrames);
  canvas->FinishSaving();
  EXPECT_FALSE(canvas->unsaved());
  Texture loaded(kWidth, kHeight);
  ASSERT_TRUE(DrawingFile(folder.path()).Load(loaded));
  EXPECT_EQ(loaded.pixels(), drawn);
}

TEST_F(DrawingFileTest, ALongStrokeIsSavedWhileTheFingerIsStillDown) {
  runner.platform().SetDataDir(folder.path());
  MakeCanvas();
  canvas->brushSize = 1;
  runner.TouchDownAt(World(2, 2));
  runner.Step();
  for (int frame = 0; frame < static_cast<int>(canvas->saveDelay * 30) + 5; ++frame) {
    // The finger sweeps x from 2 to 61 and then starts again one row higher: frame 59 is at (61,
    // 2), frame 60 at (2, 3). It stays on the 64-pixel canvas however long the delay is.
    runner.TouchMoveAt(World(2 + frame % 60, 2 + frame / 60));
    runner.Step();
  }
  canvas->FinishSaving();
  Texture kept(kWidth, kHeight);
  ASSERT_TRUE(DrawingFile(folder.path()).Load(kept));
  // One full sweep at brush size 1 covers 62 + 60 + 60 = 182 pixels, while the first disc has 5,
  // so more than 100 means the file was written well into the stroke.
  EXPECT_GT(std::count(kept.pixels().begin(), kept.pixels().end(), kRed), 100);
}

TEST_F(DrawingFileTest, WithoutADataFolderThePictureLastsThePageVisitsOfTheRun) {
  MakeCanvas();
  Stroke({{10, 10}, {40, 20}});
  const std::vector<Color32> drawn = Pixels();
  engine::Destroy(canvas->gameObject());
  runner.Step();
  // No SetDataDir here, so the picture can come back only from memory, which the fixture empties
  // between tests.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  MakeCanvas();
  EXPECT_EQ(Pixels(), drawn);
}

}  // namespace
}  // namespace penny
