#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// The logical names of the scene files in `contentDir`/scenes (NAME_a.json), in name order.
std::vector<std::string> SceneFilesIn(const std::string& contentDir);

// --tour: one process visits every scene in turn, for figures that only a whole session shows
// (the peak memory after every page, each page's load time). Each scene gets its frames from the
// load on, whatever it does in them (the start-up scene hands over at once, a robot opens a page).
class SceneTour {
 public:
  // `scenes` in the order visited, after the one the run started with.
  SceneTour(std::vector<std::string> scenes, int framesEach);

  // Asks for the next scene once the current one has had its frames.
  void BeforeFrame(engine::Runtime& runtime);
  void AfterFrame() { ++framesHere_; }
  // Every scene has had its frames.
  bool Done() const { return next_ >= scenes_.size() && framesHere_ >= framesEach_; }

 private:
  std::vector<std::string> scenes_;
  int framesEach_;
  std::size_t next_ = 0;
  int framesHere_ = 0;
};

}  // namespace app
