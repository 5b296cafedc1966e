/*
 * Plays one clip on an audio source, either at start or after a delay, once or repeatedly. Start
 * finds the source and may play straight away; Update runs the timers and plays when they allow
 * it. Both go through PlayClip, which rearms the loop timer or retires the component.
 */
#include "shell/decoration/sound_play_time.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace penny {

void SoundPlayTime::Fields(engine::Schema& schema) {
  schema.Field("playOnAwake", &SoundPlayTime::playOnAwake)
      .Field("loopCheck", &SoundPlayTime::loopCheck)
      .Field("timer", &SoundPlayTime::timer)
      .Field("waitTime", &SoundPlayTime::waitTime)
      .Field("loopTime", &SoundPlayTime::loopTime)
      .Field("loopWaitTime", &SoundPlayTime::loopWaitTime)
      .Field("flag", &SoundPlayTime::flag)
      .Field("sound01", &SoundPlayTime::sound01)
      .Field("audioSource", &SoundPlayTime::audioSource);
}

void SoundPlayTime::Start() {
  loopTime = loopWaitTime;
  // A source set by the scene wins over one on the same object.
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) {
    engine::Log("SoundPlayTime on \"" + gameObject()->Path() + "\": no AudioSource to play on");
    Remove();
    return;
  }
  audioSource->playOnAwake = playOnAwake;
  if (!audioSource->playOnAwake) {
    // With no loop wait pending, the first play depends on waitTime and flag alone.
    loopTime = 0.0f;
    return;
  }
  // This play ignores both waitTime and flag.
  PlayClip();
}

void SoundPlayTime::Update() {
  loopTime -= engine::Time::deltaTime();
  timer += engine::Time::deltaTime();
  // With playOnAwake off, looping on, waitTime 2 and loopWaitTime 5, the clip plays at about 2, 7
  // and 12 seconds. The timers run on while flag is set, so an overdue play follows as soon as it
  // clears.
  if (timer < waitTime || flag || loopTime > 0.0f) return;
  PlayClip();
}

void SoundPlayTime::PlayClip() {
  audioSource->clip = sound01;
  audioSource->Play();
  loopTime = loopWaitTime;
  // Without looping, one play is all this component is for.
  if (!loopCheck) Remove();
}

void SoundPlayTime::Remove() {
  // Destroying waits for the frame's end; disabled, it cannot play again in this frame's Update.
  SetEnabled(false);
  engine::Destroy(this);
}

}  // namespace penny
