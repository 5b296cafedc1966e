/*
 * Collects the poses and the body below this object, then turns key presses into a pose type,
 * picks a random pose of that type and hands it to the body, which does the switching.
 */
#include "tracing/pen/pen_pose_manager.h"

#include <utility>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/keyboard.h"
#include "engine/scene/schema.h"
#include "tracing/pen/pen_body.h"

namespace penny {

void PenPoseManager::Fields(engine::Schema& schema) {
  schema.Field("poses", &PenPoseManager::poses)
      .Field("body", &PenPoseManager::body)
      .Field("count", &PenPoseManager::count);
}

void PenPoseManager::Start() {
  body = GetComponentInChildren<PenBody>();
  poses.clear();
  for (PenPose* pose : GetComponentsInChildren<PenPose>(true)) poses.emplace_back(pose);
  // The body hides only the pose it showed last, so the rest must be hidden here before the first
  // one is applied.
  DisableAllPoses();
  ApplyPose(PenPoseType::Idle);
}

void PenPoseManager::Update() {
  static constexpr std::pair<engine::Key, PenPoseType> kShortcuts[] = {
      {engine::Key::A, PenPoseType::Angry},   {engine::Key::H, PenPoseType::Happy},
      {engine::Key::E, PenPoseType::Excited}, {engine::Key::S, PenPoseType::Chocked},
      {engine::Key::C, PenPoseType::Curios},  {engine::Key::Q, PenPoseType::Sad}};
  engine::Keyboard& keyboard = gameObject()->runtime()->Service<engine::Keyboard>();
  // Tests for a held key, unlike the shortcuts, so count returns to 0 on every frame Space is
  // down.
  if (keyboard.GetKey(engine::Key::Space)) count = 0;
  // If several shortcuts go down in one frame, they are applied in table order and the last one
  // with a matching pose stays.
  for (const auto& [key, type] : kShortcuts)
    if (keyboard.GetKeyDown(key)) {
      ApplyPose(type);
      ++count;
    }
}

void PenPoseManager::DisableAllPoses() {
  for (const engine::Ref<PenPose>& pose : poses)
    if (pose) pose->gameObject()->SetActive(false);
}

void PenPoseManager::ApplyPose(PenPoseType type) {
  std::vector<PenPose*> matching;
  for (const engine::Ref<PenPose>& pose : poses)
    if (pose && pose->type == type) matching.push_back(pose.get());
  if (matching.empty()) return;
  PenPose* chosen =
      matching[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(matching.size())))];
  if (PenBody* target = body.get()) target->ApplyPose(chosen);
}

}  // namespace penny
