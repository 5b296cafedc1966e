/*
 * Drags a knob by adding the finger's movement in world space and projecting the result back onto
 * the line between two transforms. The value is not stored: GetValue derives it from the knob's
 * place and the track length kept in distance. Update and SetValue refresh that length before the
 * knob is placed. Press, drag and release are checked in that order within one Update, and the
 * release tells the listeners.
 */
#include "shell/settings_controls/settings_slider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/utils.h"

namespace penny {
namespace {

// A track shorter than this has no direction to move along.
constexpr float kShortestTrack = 1e-6f;

}  // namespace

void SettingsSlider::Fields(engine::Schema& schema) {
  schema.Field("min", &SettingsSlider::min)
      .Field("max", &SettingsSlider::max)
      .Field("collider2", &SettingsSlider::collider2)
      .Field("distance", &SettingsSlider::distance)
      .Field("prevPosition", &SettingsSlider::prevPosition)
      .Field("currentPosition", &SettingsSlider::currentPosition)
      .Field("isDragging", &SettingsSlider::isDragging);
}

void SettingsSlider::Awake() {
  if (!collider2) collider2 = GetComponent<engine::Collider2D>();
  if (!min || !max || !collider2)
    engine::Log("SettingsSlider on \"" + gameObject()->Path() +
                "\" needs min, max and a knob collider; it stays put");
}

void SettingsSlider::Update() {
  if (!min || !max || !collider2) return;
  distance = glm::length(max->position() - min->position());

  // InputDown overwrites its argument even when nothing was pressed, so the dragging finger is
  // kept apart in touch.
  if (Utils::InputDown(collider2, t)) {
    touch = t;
    isDragging = true;
    // Taken at the press, so the first drag step measures from here and not from where an earlier
    // drag ended.
    currentPosition = Utils::InputPosition(touch);
  }

  if (Utils::InputPressed(touch) && isDragging) {
    prevPosition = currentPosition;
    currentPosition = Utils::InputPosition(touch);
    engine::Transform& knob = *collider2->transform();
    knob.SetPosition(knob.position() + currentPosition - prevPosition);
    KeepOnTrack(knob);
  }

  if (Utils::InputUp(touch) && isDragging) {
    // The drag is closed before the notice goes out, so a listener sees a slider at rest.
    isDragging = false;
    touch = engine::Touch{};
    ValueChanged.Raise(this, engine::EventArgs{});
  }
}

void SettingsSlider::KeepOnTrack(engine::Transform& knob) const {
  const glm::vec3 from = min->position();
  const glm::vec3 track = max->position() - from;
  if (distance < kShortestTrack) {
    knob.SetPosition(from);
    return;
  }
  const glm::vec3 offset = knob.position() - from;
  // Drops the sideways part of the offset. With track (4, 0, 0) and offset (1, 2, 0) the factor is
  // 4 / 16 = 0.25, which gives (1, 0, 0).
  const glm::vec3 along = track * (glm::dot(offset, track) / glm::dot(track, track));
  knob.SetPosition(from + along);
  // A negative product means the knob lies before min; a projection longer than the track lies
  // beyond max.
  if (glm::dot(track, along) < 0.0f)
    knob.SetPosition(from);
  else if (glm::length(along) > distance)
    knob.SetPosition(max->position());
}

void SettingsSlider::SetValue(float f) {
  if (!min || !max || !collider2) return;
  // NaN compares false with both bounds, so clamp alone would pass it on into the knob's position.
  f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
  const glm::vec3 from = min->position();
  const glm::vec3 track = max->position() - from;
  // Stored here as well, so that GetValue works before the first Update.
  distance = glm::length(track);
  if (distance < kShortestTrack) {
    collider2->transform()->SetPosition(from);
    return;
  }
  collider2->transform()->SetPosition(from + track * f);
}

float SettingsSlider::GetValue() const {
  if (!min || !collider2 || distance < kShortestTrack) return 0.0f;
  return std::clamp(glm::length(collider2->transform()->position() - min->position()) / distance, 0.0f, 1.0f);
}

}  // namespace penny
