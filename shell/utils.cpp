/*
 * Answers questions about the current frame's touches and offers helpers for rotation, hierarchy,
 * textures and animation. The touch queries read the current runtime's touch list afresh on each
 * call and keep no state, so a caller follows a finger by holding on to the Touch it got from
 * InputDown and passing it back. Screen positions are turned into world points through the main
 * camera and then tested against 2D colliders. The two animations are sequences that advance once
 * per frame.
 */
#include "shell/utils.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace penny {
namespace {

using engine::Touch;
using engine::TouchPhase;

const std::vector<Touch>& Touches() { return engine::Runtime::Current().input().touches(); }

// Without a main camera every screen point maps to the world origin.
glm::vec3 WorldOf(const glm::vec2& screen) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return glm::vec3(0.0f);
  return camera->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
}

bool Hits(engine::Collider2D* collider, const glm::vec3& world) {
  // Only the collider that OverlapPoint returns counts as hit; another one overlapping it at the
  // same point does not.
  return collider && engine::Runtime::Current().physics().OverlapPoint(glm::vec2(world)) == collider;
}

// Began is left out, so the first frame of a touch answers to InputDown and not to InputPressed.
bool IsDown(TouchPhase p) { return p == TouchPhase::Moved || p == TouchPhase::Stationary; }
bool IsUp(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Gives the turn about z that points the local x axis along the direction: (0, 2, 0) normalises to
// (0, 1), which is 90 degrees. The x and y parts must not both be 0, since that cannot be
// normalised.
glm::quat ZRotation(const glm::vec3& direction) {
  const glm::vec2 d = glm::normalize(glm::vec2(direction));
  const float degrees = std::atan2(d.y, d.x) * 57.29578f;
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

}  // namespace

bool Utils::InputDown(engine::Collider2D* collider, Touch& touch) {
  // Cleared first, so a miss leaves a default touch and not one from an earlier call.
  touch = Touch{};
  bool down = false;
  for (const Touch& t : Touches())
    if (t.phase == TouchPhase::Began && Hits(collider, WorldOf(t.position))) {
      // The loop runs on, so if several fingers land on the collider in one frame the last in the
      // list is returned.
      touch = t;
      down = true;
    }
  return down;
}

bool Utils::InputPressed(const Touch& touch) {
  // The caller's touch is a copy from an earlier frame. Only its fingerId is used, to find the
  // finger's present phase.
  for (const Touch& t : Touches())
    if (t.fingerId == touch.fingerId && IsDown(t.phase)) return true;
  return false;
}

bool Utils::InputUp(const Touch& touch) {
  // A finger that has left the list gives false here too, so a lift has to be polled in the frame
  // that reports it.
  for (const Touch& t : Touches())
    if (t.fingerId == touch.fingerId && IsUp(t.phase)) return true;
  return false;
}

glm::vec3 Utils::InputPosition(const Touch& touch) {
  const auto& touches = Touches();
  const Touch* match = nullptr;
  for (const Touch& t : touches)
    if (t.fingerId == touch.fingerId) match = &t;
  if (match) return WorldOf(match->position);
  // When the finger is no longer listed, the first touch stands in for it, or the origin if there
  // is none.
  return InputPosition();
}

glm::vec3 Utils::InputPosition() {
  const auto& touches = Touches();
  return touches.empty() ? glm::vec3(0.0f) : WorldOf(touches.front().position);
}

std::vector<glm::vec3> Utils::MultipleInputPressed(engine::Collider2D* collider) {
  std::vector<glm::vec3> points;
  for (const Touch& t : Touches()) {
    // Began counts here, unlike in InputPressed, so a finger is included from its first frame.
    if (IsUp(t.phase)) continue;
    const glm::vec3 world = WorldOf(t.position);
    if (Hits(collider, world)) points.emplace_back(world.x, world.y, 0.0f);
  }
  return points;
}

bool Utils::InputDown() {
  // The overloads without arguments look at the first touch alone; further fingers do not affect
  // them.
  const auto& touches = Touches();
  return !touches.empty() && touches.front().phase == TouchPhase::Began;
}

bool Utils::InputPressed() {
  const auto& touches = Touches();
  return !touches.empty() && IsDown(touches.front().phase);
}

bool Utils::InputUp() {
  const auto& touches = Touches();
  return !touches.empty() && IsUp(touches.front().phase);
}

std::optional<Touch> Utils::GetTouch(engine::Collider2D* collider) {
  // The phase is not checked, so a finger just lifting over the collider is returned as well.
  for (const Touch& t : Touches())
    if (Hits(collider, WorldOf(t.position))) return t;
  return std::nullopt;
}

glm::vec2 Utils::InputDrag() {
  for (const Touch& t : Touches())
    if (t.phase == TouchPhase::Moved) return glm::vec2(WorldOf(t.deltaPosition));
  return glm::vec2(0.0f);
}

glm::vec2 Utils::InputDrag(engine::Collider2D* collider) {
  for (const Touch& t : Touches())
    if (t.phase == TouchPhase::Moved && Hits(collider, WorldOf(t.position)))
      return glm::vec2(WorldOf(t.deltaPosition));
  return glm::vec2(0.0f);
}

void Utils::Shuffle(std::span<int> array) {
  // Walks down from the last element and stops at index 1. An empty span starts at -1 and a single
  // element at 0, so neither is touched.
  for (int i = static_cast<int>(array.size()) - 1; i >= 1; --i) std::swap(array[i], array[engine::Random::Range(0, i)]);
}

void Utils::LookAt2D(engine::Transform* transform, const glm::vec3& point) {
  const glm::vec3 position = transform->position();
  if (point == position) return;
  transform->SetRotation(ZRotation(point - position));
}

void Utils::LookAt2DDirection(engine::Transform* transform, const glm::vec3& direction) {
  // A zero direction has no angle; leave the rotation as it is.
  if (glm::vec2(direction) == glm::vec2(0.0f)) return;
  transform->SetRotation(ZRotation(direction));
}

// Whole turns come off first, then the rest is folded: 750 becomes 390, then 30, while 270 becomes
// -90. Exactly 180 and -180 stay as they are.
float Utils::ConvertToAngle180(float angle) {
  while (angle > 360.0f) angle -= 360.0f;
  while (angle < -360.0f) angle += 360.0f;
  if (angle > 180.0f) return angle - 360.0f;
  if (angle < -180.0f) return angle + 360.0f;
  return angle;
}

void Utils::ClearChilds(engine::Transform* parent) {
  // A copy is walked, because destroying a child can change the parent's own list.
  const std::vector<engine::GameObject*> children = parent->gameObject()->children();
  for (engine::GameObject* child : children) engine::DestroyImmediate(child);
}

engine::Transform* Utils::GetChildByName(engine::Transform* transform, const std::string& name) {
  engine::GameObject* found = transform->gameObject()->FindInDescendants(name);
  return found ? found->transform() : nullptr;
}

glm::vec2 Utils::GetPivot(const engine::Sprite& sprite) {
  // Divides by the sprite's size to get a fraction: a pivot of (50, 50) in a 200 by 100 rect gives
  // (0.25, 0.5). Neither side of the rect may be 0.
  return {sprite.pivot.x / sprite.rect.z, sprite.pivot.y / sprite.rect.w};
}

std::shared_ptr<engine::Texture> Utils::ScaleTexture(const engine::Texture& source, int width, int height) {
  auto scaled = std::make_shared<engine::Texture>(width, height, source.format());
  for (int y = 0; y < scaled->height(); ++y)
    for (int x = 0; x < scaled->width(); ++x) {
      // Samples start at 0 and stop one step short of 1: a width of 4 reads at 0, 0.25, 0.5 and
      // 0.75.
      const glm::vec4 c = source.GetPixelBilinear(static_cast<float>(x) / width, static_cast<float>(y) / height);
      // Rounded instead of cut off, so 0.25 * 255 = 63.75 is stored as 64.
      scaled->SetPixel(x, y, engine::Color32(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)));
    }
  scaled->Apply();
  return scaled;
}

engine::Sequence Utils::AnimateScale(engine::Ref<engine::Transform> transform, glm::vec3 from, glm::vec3 to,
                                     float period) {
  float t = 0.0f;
  // The reference is tested again after each wait, since the object may be destroyed between
  // frames. A period of 0 or less changes nothing, not even to the end scale.
  while (t < period && transform) {
    t += engine::Time::deltaTime();
    // The cap makes the last step land exactly on the target: a period of 0.5 with frames of 0.2
    // gives 0.4, 0.8 and then 1 instead of 1.2.
    transform->localScale = glm::mix(from, to, std::min(t / period, 1.0f));
    co_await engine::NextFrame();
  }
}

engine::Sequence Utils::AnimateTransform(engine::Ref<engine::Transform> transform, glm::vec3 fromScale,
                                         glm::vec3 toScale, glm::vec3 fromPosition, glm::vec3 toPosition,
                                         glm::quat fromRotation, glm::quat toRotation, float period) {
  float t = 0.0f;
  while (t < period && transform) {
    t += engine::Time::deltaTime();
    // One shared fraction drives scale, rotation and position, so all three arrive in the same
    // frame.
    const float k = std::min(t / period, 1.0f);
    transform->localScale = glm::mix(fromScale, toScale, k);
    transform->SetRotation(glm::slerp(fromRotation, toRotation, k));
    transform->SetPosition(glm::mix(fromPosition, toPosition, k));
    co_await engine::NextFrame();
  }
}

}  // namespace penny
