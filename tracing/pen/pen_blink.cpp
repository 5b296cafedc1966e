/*
 * A single timer drives the blink: blinkTime first counts up to the next blink, then restarts and
 * measures how long the eyes stay closed.
 */
#include "tracing/pen/pen_blink.h"

#include "engine/assets/sprite_codec.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"

namespace penny {

void PenBlink::Fields(engine::Schema& schema) {
  schema.Field("SpriteOpen", &PenBlink::SpriteOpen)
      .Field("SpriteClosed", &PenBlink::SpriteClosed)
      .Field("blinkTime", &PenBlink::blinkTime)
      .Field("nextBlink", &PenBlink::nextBlink)
      .Field("nextBlinkMin", &PenBlink::nextBlinkMin)
      .Field("nextBlinkMax", &PenBlink::nextBlinkMax)
      .Field("BlinkDuration", &PenBlink::BlinkDuration)
      .Field("spr", &PenBlink::spr)
      .Field("sps", &PenBlink::sps)
      .Field("b", &PenBlink::b);
}

void PenBlink::Start() {
  spr = GetComponent<engine::SpriteRenderer>();
  nextBlink = engine::Random::Range(nextBlinkMin, nextBlinkMax);
}

void PenBlink::Update() {
  blinkTime += engine::Time::deltaTime();
  // With nextBlink at 3 and BlinkDuration at 0.1, the eyes close once the timer passes 3 s and
  // open once the restarted timer passes 0.1 s.
  if (blinkTime > nextBlink) {
    nextBlink = engine::Random::Range(nextBlinkMin, nextBlinkMax);
    blinkTime = 0.0f;
    b = true;
    Show(SpriteClosed);
  }
  // Testing b writes the open sprite once per blink, not every frame.
  if (blinkTime > BlinkDuration && b) {
    b = false;
    Show(SpriteOpen);
  }
}

void PenBlink::Show(const std::shared_ptr<engine::Sprite>& sprite) {
  if (engine::SpriteRenderer* renderer = spr.get()) renderer->sprite = sprite;
}

}  // namespace penny
