#pragma once

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "arithmetic/answer/letter_border_status.h"
#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/input/touch.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {
class AudioSource;
class Collider2D;
class ParticleSystem;
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class Digits;
class LetterSlotStatusDetails;

// A place a tile is dropped into (or, in a card row, a card that is pressed). It checks nothing
// itself: it holds the value it expects, shows its status with a tint, a scale pulse, particles
// and a sound, and shows what was put into it.
class LetterSlot : public engine::Component {
 public:
  engine::Ref<engine::GameObject> carryPosition;        // where a carried digit lands (optional)
  engine::Ref<engine::GameObject> carrySpritePosition;  // a second carry place; unused
  int Index = 0;
  int NumberValue = 0;
  engine::Ref<engine::SpriteRenderer> ExlamtionPoint;
  engine::AnimationCurve PopToCurveScale = DefaultPopCurve();
  engine::Ref<engine::SpriteRenderer> HighLightSprite;
  engine::Ref<engine::ParticleSystem> PopParticlesEffect;
  engine::Ref<LetterSlotStatusDetails> IdleStatusDetails;
  engine::Ref<LetterSlotStatusDetails> ErrorStatusDetails;
  engine::Ref<LetterSlotStatusDetails> CorrectStatusDetails;
  engine::Ref<LetterSlotStatusDetails> DisabledStatusDetails;
  engine::Ref<engine::SpriteRenderer> spr;
  glm::vec3 originalScale{1.0f};
  engine::Ref<engine::GameObject> SpritesParent;
  bool statusPending = false;
  LetterBorderStatus status = LetterBorderStatus::Disabled;
  engine::Ref<engine::Collider2D> _collider2D;
  std::shared_ptr<engine::AudioClip> Aud_popToCorrect;
  std::shared_ptr<engine::AudioClip> Aud_popToError;
  std::shared_ptr<engine::AudioClip> Aud_popToIdle;
  engine::Ref<engine::AudioSource> audioSource;
  glm::vec3 Original_scale{1.0f};
  bool originalScaleTakenFlg = false;
  float popToAnimationDurtion = 0.5f;
  float popToAnimationSale = 0.2f;
  engine::SequenceHandle popCoroutine;
  bool ShowExlamtionPoint = true;
  glm::vec4 DigitFillColor{1.0f};
  std::shared_ptr<engine::Material> DigitMaterial;
  float DigitScale = 0.8f;
  float Carryscale = 0.6f;
  float DigitDistance = 0.2f;
  engine::Ref<Digits> digits;
  engine::Touch t;

  static constexpr float kCarryFlightSeconds = 0.4f;

  static void Fields(engine::Schema& schema);
  // Up, then back: the pulse of a pop when the scene gives none.
  static engine::AnimationCurve DefaultPopCurve();

  LetterBorderStatus Status() const { return status; }
  bool StatusPending() const { return statusPending; }
  // What the slot will be once its running pop ends (its status when none runs).
  LetterBorderStatus PendingStatus() const { return statusPending ? pendingStatus : status; }

  void Start() override;
  void Update() override;

  // Empty and disabled; carried digits of the last exercise go.
  void Initialise();
  // At once, no pop.
  void ApplyStatus(LetterBorderStatus newStatus, LetterSlotStatusDetails* details);
  // Animated: the status changes at the end of the pop. A running pop swallows requests, except
  // that Correct takes over from an Idle or Error pop: an accepted answer always shows as right.
  // Only Error re-pops a slot already in that status.
  void PopTo(LetterBorderStatus stat, LetterSlotStatusDetails* details);
  void PopToCorect();
  void PopToError();
  void PopToIdle();
  void ForceDisabled();
  void SetOriginalScale();
  bool CanAcceptDrop() const;
  void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch);

  // What the slot shows, under SpritesParent.
  void GenerateDigit();
  void GenerateDigitSplit();
  void SplitNumber();
  engine::Sequence MoveCarry(engine::Ref<engine::Transform> carry,
                             engine::Ref<engine::Transform> carryTarget);
  void GenerateSprite(const std::shared_ptr<engine::Sprite>& sprite);
  void GenerateSprite(const std::shared_ptr<engine::Sprite>& sprite,
                      const std::shared_ptr<engine::Material>& material, float scale, const glm::vec4& color);
  std::shared_ptr<engine::Sprite> GetSprite() const;

 private:
  LetterBorderStatus pendingStatus = LetterBorderStatus::Disabled;  // where the running pop goes

  engine::Sequence PopSequence(LetterBorderStatus stat, engine::Ref<LetterSlotStatusDetails> details);
  void ShowExclamationFor(LetterBorderStatus stat);
  Digits* FindDigits();
  void ClearShown();
  int ShownSortingOrder() const;
  // A sprite under `parent` with the slot's look; placed by the caller.
  engine::SpriteRenderer* MakeShown(engine::Transform* parent, const std::shared_ptr<engine::Sprite>& sprite,
                                    const std::shared_ptr<engine::Material>& material, float scale,
                                    const glm::vec4& color, const char* name);
  std::shared_ptr<engine::Sprite> DigitSprite(int digit);
};

}  // namespace penny
