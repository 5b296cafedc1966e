#include "engine/input/keyboard.h"

#include "engine/core/runtime.h"

namespace engine {

std::optional<Key> KeyFromCharacter(std::int32_t character) {
  if (character == ' ') return Key::Space;
  if (character >= 'a' && character <= 'z') return static_cast<Key>(character - 'a');
  if (character >= 'A' && character <= 'Z') return static_cast<Key>(character - 'A');
  return std::nullopt;
}

Keyboard::Keyboard(Runtime& runtime) : runtime_(runtime) {
  frame_ = runtime_.clock().frameCount;
  // Presses queued in a frame where nobody asked must not surface frames later as new ones.
  runtime_.AddAfterUpdateStep([this] { TakeUpQueue(); });
}

void Keyboard::ReleaseAll() {
  // Keys that will be down once the queue is taken up: those held now and those still on their way.
  std::array<bool, kKeyCount> down = held_;
  for (const KeyEvent& event : queue_) down[static_cast<std::size_t>(event.key)] = event.down;
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (down[i]) queue_.push_back({static_cast<Key>(i), false});
}

bool Keyboard::GetKey(Key key) {
  TakeUpQueue();
  return held_[static_cast<std::size_t>(key)];
}

bool Keyboard::GetKeyDown(Key key) {
  TakeUpQueue();
  return pressed_[static_cast<std::size_t>(key)];
}

void Keyboard::TakeUpQueue() {
  const std::uint64_t frame = runtime_.clock().frameCount;
  if (frame == frame_) return;
  frame_ = frame;
  pressed_.fill(false);
  for (const KeyEvent& event : queue_) {
    const auto i = static_cast<std::size_t>(event.key);
    // Auto-repeat of a held key is not a new press.
    if (event.down && !held_[i]) pressed_[i] = true;
    held_[i] = event.down;
  }
  queue_.clear();
}

}  // namespace engine
