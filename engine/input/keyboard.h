#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Runtime;

// The few keys the app listens to: letters and the space bar. Touch is the app's real input;
// these are shortcuts for whoever sits at a desktop keyboard.
// clang-format off
enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Space,
};
// clang-format on

// The key a character names: 'a'-'z' or 'A'-'Z' and ' '. SDL's key codes for these keys are the
// same characters, so the desktop platform passes them straight in.
std::optional<Key> KeyFromCharacter(std::int32_t character);

// This runtime's keyboard (`runtime.Service<Keyboard>()`): keys held and keys pressed this frame.
// The platform, or a test, queues key events between frames; the first question of a frame (or
// the frame's after-update step, when nobody asks) takes them up, so a press shows for exactly
// one frame even when the key is let go again before the frame runs.
class Keyboard {
 public:
  explicit Keyboard(Runtime& runtime);

  void Enqueue(Key key, bool down) { queue_.push_back({key, down}); }
  // Lets go of every key, as when the window loses focus and the releases would never come.
  void ReleaseAll();

  bool GetKey(Key key);
  bool GetKeyDown(Key key);

 private:
  struct KeyEvent {
    Key key;
    bool down;
  };
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Space) + 1;

  void TakeUpQueue();

  Runtime& runtime_;
  std::vector<KeyEvent> queue_;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  std::uint64_t frame_ = 0;  // the frame whose events are taken up
};

}  // namespace engine
