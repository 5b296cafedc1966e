/*
 * Demonstrates a glyph by moving this object along its sections in order, with a particle trail on
 * strokes and a burst on dots. Trace refills the section list, replaces a running demonstration
 * and waits for the new one, while TraceCoroutine does the travelling frame by frame. Start, Stop
 * and the end of a stroke switch the trail's object off, so it shows only while a stroke is
 * travelled.
 */
#include "tracing/pages/letter_tracer_auto.h"

#include <glm/geometric.hpp>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "records/letter_tracer_letter.h"
#include "tracing/path/simple_bezier_curve.h"
#include "tracing/pages/tracer_stars.h"

namespace penny {

void LetterTracerAuto::Fields(engine::Schema& schema) {
  schema.Field("_letter", &LetterTracerAuto::_letter)
      .Field("effects", &LetterTracerAuto::effects)
      .Field("PointParticles", &LetterTracerAuto::PointParticles)
      .Field("sections", &LetterTracerAuto::sections);
}

void LetterTracerAuto::Start() {
  if (!effects)
    engine::Log("LetterTracerAuto on \"" + gameObject()->Path() +
                "\": no effects trail, it travels without one");
  SetEffects(false);
}

engine::Sequence LetterTracerAuto::Trace(engine::Ref<LetterTracerLetter> letter, float scale) {
  _letter = letter;
  sections.clear();
  if (letter) sections = SortedSections(*letter->gameObject());
  // One demonstration at a time: a new one takes over from a running one.
  StopSequence(_TraceCoroutine);
  // Run on this component, so that Stop() ends it; the awaiting caller then ends with it.
  _TraceCoroutine = StartSequence(TraceCoroutine(scale));
  co_await _TraceCoroutine;
}

engine::Sequence LetterTracerAuto::TraceCoroutine(float scale) {
  SetEffects(false);
  const glm::vec3 scale3(scale);
  // A copy: a later Trace refills the list.
  const std::vector<engine::Ref<LetterTracerSection>> order = sections;
  for (const engine::Ref<LetterTracerSection>& section : order) {
    // The copied list is walked over many frames, so a section may be gone by the time its turn
    // comes.
    if (!section) continue;
    if (section->isDot) {
      transform()->SetPosition(section->transform()->position() * scale);
      SetEffects(false);
      if (PointParticles) PointParticles->Play();
      co_await engine::Seconds(kDotPause);
      co_await engine::NextFrame{};
      continue;
    }
    const engine::Ref<SimpleBezierCurve> curve = section->GetComponent<SimpleBezierCurve>();
    if (!curve || curve->CurvePoints.empty()) continue;
    if (PointParticles) PointParticles->Stop(true, false);
    // Placed on the first point before the trail goes on, so that the trail does not begin where
    // the previous section ended.
    transform()->SetPosition(curve->GetCurvePointWorldPosition(0, scale3));
    SetEffects(true);
    const int count = static_cast<int>(curve->CurvePoints.size());
    for (int i = 0; i + 1 < count; ++i) {
      const glm::vec3 p = curve->GetCurvePointWorldPosition(i, scale3);
      const glm::vec3 q = curve->GetCurvePointWorldPosition(i + 1, scale3);
      // Time follows length: a segment of 0.4 units takes 0.2 seconds. Two coinciding points give
      // 0, which skips the loop below and with it the division by duration.
      const float duration = glm::length(q - p) * kSecondsPerUnit;
      float t = 0.0f;
      while (t < duration) {
        // The share stays below 1, so the last step falls just short of q; time left over is not
        // carried into the next segment.
        transform()->SetPosition(p + (q - p) * (t / duration));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
        if (!curve) {  // the stroke went away under the traveller
          SetEffects(false);
          co_return;
        }
      }
    }
    SetEffects(false);
    co_await engine::NextFrame{};
  }
}

void LetterTracerAuto::Stop() {
  StopSequence(_TraceCoroutine);
  SetEffects(false);
}

void LetterTracerAuto::SetEffects(bool on) {
  if (effects) effects->gameObject()->SetActive(on);
}

}  // namespace penny
