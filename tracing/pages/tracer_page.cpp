/*
 * Runs a tracing page: sets up an item, leads the handle through its sections and celebrates at
 * the end. StartWhenReady starts Begin, which waits some frames and calls Reset; Reset ends the
 * old run, has the subclass take the item and enters IncrementSection. MoveDragCoroutine then
 * places the handle and sets DragReady, which lets Update call DragMove to follow the finger. A
 * finished stroke or pressed dot raises currentSectionIndex and calls IncrementSection again,
 * until none is left and OnComplete runs. The counter moves_ tells the newest handle move from
 * older ones.
 */
#include "tracing/pages/tracer_page.h"

#include <utility>

#include "engine/animation/animation_curve_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "records/letter_tracer_letter.h"
#include "records/record_codecs.h"
#include "shell/game_settings.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/play_sound.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"
#include "tracing/pages/letter_tracer_animator.h"
#include "tracing/pages/letter_tracer_auto.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/pages/letter_tracer_star.h"
#include "tracing/pages/tracer_stars.h"
#include "tracing/path/simple_bezier_curve.h"
#include "tracing/path/tracer_path.h"

namespace penny {
namespace {

constexpr float kVoiceDelay = 0.5f;
constexpr float kCheerDelay = 0.1f;
constexpr float kFireWorksTime = 10.0f;

}  // namespace

void TracerPage::Fields(engine::Schema& schema) {
  INextPrevious::Fields(schema);
  schema.Field("Clipart", &TracerPage::Clipart)
      .Field("StarCurveScaleAnimation", &TracerPage::StarCurveScaleAnimation)
      .Field("AutoTracerCycles", &TracerPage::AutoTracerCycles)
      .Field("auto", &TracerPage::auto_)
      .Field("collectStarSound", &TracerPage::collectStarSound)
      .Field("LetterTracerStarParent", &TracerPage::LetterTracerStarParent)
      .Field("starPrefab", &TracerPage::starPrefab)
      .Method("GoNext", &TracerPage::GoNext)
      .Method("GoPrevious", &TracerPage::GoPrevious)
      .Method("Restart", &TracerPage::Restart)
      .Method("CompleteAnimate", &TracerPage::CompleteAnimate);
}

void TracerPage::FindSharedParts() {
  engine::Runtime& runtime = *gameObject()->runtime();
  playSound = runtime.FindFirstObjectOfType<PlaySound>();
  if (playSound) playSound->Initialise();
  soundEffects = runtime.FindFirstObjectOfType<SoundEffects>();
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->SetVolume(GameSettings::EffectsVolume);
  fireWorks = runtime.FindFirstObjectOfType<FireWorks>();

  // A reference set in the scene wins; the search by name only fills a gap, here and for the star
  // parent below.
  if (!Clipart)
    if (engine::Transform* found = Utils::GetChildByName(transform(), "Clipart"))
      Clipart = found->GetComponent<engine::SpriteRenderer>();
  drag = GetComponentInChildren<LetterTracerDrag>(true);
  if (drag) {
    drag->Initialize();
    // The full size that Init restores and that handle moves shrink from and grow back to.
    dragLocalScale = drag->transform()->localScale;
  }
  if (!LetterTracerStarParent) LetterTracerStarParent = Utils::GetChildByName(transform(), "Stars");
  auto_ = GetComponentInChildren<LetterTracerAuto>(true);
}

void TracerPage::StartWhenReady(const std::string& missing) {
  // The page cannot run without these; say so once and stay idle.
  if (!missing.empty()) {
    engine::Log(std::string(rules_.pageName) + " " + gameObject()->Path() + ": missing" + missing +
                "; the page stays idle");
    return;
  }
  // From here on Reset, Init and OnComplete use drag without a null test, so the caller has to
  // name an absent handle in `missing`.
  ready_ = true;
  StartSequence(Begin());
}

void TracerPage::Update() {
  if (DragReady && drag && drag->isActiveAndEnabled()) DragMove();
}

void TracerPage::GoNext() {
  if (!ready_) return;
  int& index = ItemIndex();
  // Wraps around: with 26 items, index 25 goes on to 0, and in GoPrevious index 0 goes back to 25.
  index = index + 1 >= ItemCount() ? 0 : index + 1;
  Reset();
}

void TracerPage::GoPrevious() {
  if (!ready_) return;
  int& index = ItemIndex();
  // With no items this gives -1, which Reset turns back into 0.
  index = index - 1 < 0 ? ItemCount() - 1 : index - 1;
  Reset();
}

void TracerPage::Restart() {
  if (ready_) Reset();
}

void TracerPage::Reset() {
  if (!ready_) return;
  // This is the sequence OnComplete started. It ends before the new item is set up, or it would
  // run on over the next glyph.
  StopSequence(_Tracecoroutine);
  if (soundEffects) soundEffects->Stop();
  drag->PlaySound();
  if (auto_) auto_->Stop();
  if (fireWorks) fireWorks->Stop(true);

  int& index = ItemIndex();
  if (index < 0 || index >= ItemCount()) index = 0;
  // On false the page stops here, with the old run already ended.
  if (!TakeItem()) return;
  // Comes before IncrementSection, which starts a handle move: Init hides the handle and would
  // otherwise undo that move.
  Init();
  InitItem();
  IncrementSection();
}

void TracerPage::Init() {
  // Outdates a handle move still in progress, so that it cannot set DragReady for the glyph just
  // left.
  ++moves_;
  drag->transform()->localScale = dragLocalScale;
  drag->gameObject()->SetActive(false);
  ShowClipart();
  curvePosition = 0;
  drag->EnableEffects();
  dragging = false;
}

void TracerPage::SayAfterDelay(std::vector<std::shared_ptr<engine::AudioClip>> clips) {
  if (!playSound) return;
  playSound->Sounds = std::move(clips);
  playSound->GOPlaySound(kVoiceDelay);
}

void TracerPage::StopAnimator() {
  if (auto* animator = GetComponentInChildren<LetterTracerAnimator>(true)) animator->Stop();
}

void TracerPage::CollectStars() {
  // Does nothing without a prefab or a parent; stars already under the parent are then collected
  // as they are. The places come from Sections() and PathScale(), so both must already describe
  // the new glyph.
  GenerateStars();
  std::vector<engine::Ref<LetterTracerStar>>& stars = Stars();
  stars.clear();
  if (LetterTracerStarParent) stars = SortedStars(*LetterTracerStarParent);
  if (!stars.empty() && stars.front()) stars.front()->Prepare();
}

void TracerPage::GenerateStars() {
  if (!starPrefab || !LetterTracerStarParent) return;
  Utils::ClearChilds(LetterTracerStarParent);
  for (const TracerStarPlace& place : StarPlaces(Sections(), PathScale()))
    CreateStar(place.sectionIndex, place.position, place.curveIndex);
}

void TracerPage::CreateStar(int sectionIndex, glm::vec3 position, int curveIndex) {
  if (!starPrefab || !LetterTracerStarParent) return;
  CreateTracerStar(*starPrefab, *LetterTracerStarParent, {sectionIndex, position, curveIndex});
}

void TracerPage::IncrementSection() {
  // Lets go of the finger that finished the last section, so the next one needs a new press on the
  // handle, unless DragMove hands the finger back after a dot.
  touch = engine::Touch{};
  dragging = false;
  curvePosition = 0;
  const std::vector<engine::Ref<LetterTracerSection>>& sections = Sections();
  // With 3 sections, index 3 means the glyph is done; an empty list is done at once. The index
  // returns to 0 before OnComplete.
  if (currentSectionIndex >= static_cast<int>(sections.size())) {
    currentSectionIndex = 0;
    currentSection = nullptr;
    curve = nullptr;
    OnComplete();
    return;
  }
  currentSection = sections[currentSectionIndex];
  if (!currentSection) return;
  TakeSectionParts();
  const glm::vec3 scale(PathScale());
  if (currentSection->isDot) {
    curve = nullptr;
    StartSequence(MoveDragCoroutine(currentSection->transform()->position() * scale));
    return;
  }
  curve = currentSection->GetComponent<SimpleBezierCurve>();
  if (!curve) return;
  const int count = static_cast<int>(curve->CurvePoints.size());
  // A curve with a single point still gets the handle, but has no second point to turn it toward.
  if (count >= 1) StartSequence(MoveDragCoroutine(curve->GetCurvePointWorldPosition(0, scale)));
  if (count >= 2) Utils::LookAt2D(drag->transform(), curve->GetCurvePointWorldPosition(1, scale));
}

void TracerPage::DragMove() {
  mousePos = glm::vec2(Utils::InputPosition(touch));
  const glm::vec3 scale(PathScale());

  engine::Touch pressed;
  if (drag->collider2d && Utils::InputDown(drag->collider2d, pressed)) {
    touch = pressed;
    dragging = true;
    // The press alone can collect a star at the current point. For a dot this is the one check,
    // since it has no curve to follow.
    CheckStar(currentSectionIndex, curvePosition, StarCurveScaleAnimation);
    if (currentSection && currentSection->isDot) {
      drag->PressEffectPlay();
      // Painted where the handle stands, as a stroke is.
      StampMask(currentSection->transform()->position() * scale);
      // Star check and stamp come before this step because IncrementSection replaces
      // currentSection and curve; the rest of this frame already works on the next section.
      ++currentSectionIndex;
      IncrementSection();
      // The finger that pressed the dot may carry on into the next stroke without lifting, so it
      // stays the one followed.
      if (rules_.dragGoesOnAfterDot) {
        touch = pressed;
        dragging = true;
      }
    }
  }

  if (Utils::InputPressed(touch) && dragging && curve && !curve->CurvePoints.empty()) {
    const int count = static_cast<int>(curve->CurvePoints.size());
    const int old = curvePosition;
    curvePosition = SnapToCurve(mousePos);
    engine::Transform* handle = drag->transform();
    const glm::vec3 target = curve->GetCurvePointWorldPosition(curvePosition, scale);
    handle->SetPosition(ApproachPoint(handle->position(), target, engine::Time::deltaTime()));
    CheckStar(currentSectionIndex, curvePosition, StarCurveScaleAnimation);
    // Both places are painted because the handle may still be short of the target. At the end of a
    // stroke the handle is led away at once, and the target's stamp covers the last point.
    StampMask(handle->position());
    StampMask(target);
    // Turns only when a point was gained and another follows: with 10 points, index 8 looks at 9,
    // while index 9 ends the stroke below.
    if (curvePosition > old && curvePosition < count - 1)
      Utils::LookAt2D(handle, curve->GetCurvePointWorldPosition(curvePosition + 1, scale));
    if (curvePosition == count - 1) {
      ++currentSectionIndex;
      IncrementSection();
    }
  }

  // curvePosition is kept, so a new press on the handle takes up the stroke where it was left.
  if (Utils::InputUp(touch)) dragging = false;
}

int TracerPage::SnapToCurve(glm::vec2 finger) {
  if (!curve) return curvePosition;
  return SnapToCurveIndex(*curve, curvePosition, finger, PathScale(), rules_.snapDistance);
}

void TracerPage::CheckStar(int sectionIndex, int position,
                           const engine::AnimationCurve& starCurveScaleAnimation) {
  const std::vector<engine::Ref<LetterTracerStar>>& stars = Stars();
  if (stars.empty() || Sections().empty()) return;
  const bool onDot = currentSection && currentSection->isDot;
  const int pops = CheckStars(stars, sectionIndex, position, onDot, starCurveScaleAnimation);
  for (int i = 0; i < pops; ++i) PlayStarPopSound();
}

void TracerPage::PlayStarPopSound() {
  if (!audioSource) return;
  // Set on every pop, so the clip, pitch or loop of an earlier use of this source does not carry
  // over.
  audioSource->clip = collectStarSound;
  audioSource->loop = false;
  audioSource->playOnAwake = false;
  audioSource->SetVolume(GameSettings::EffectsVolume);
  audioSource->SetPitch(1.0f);
  audioSource->Play();
}

void TracerPage::OnComplete() {
  HideDashed();
  DragReady = false;
  // Together with DragReady off, this keeps a move still in progress from making the handle
  // draggable again during the celebration.
  ++moves_;
  drag->DisableEffects();
  drag->StopSound();
  if (soundEffects) soundEffects->PlayOnce(soundEffects->CompleteCheering, 1.0f, kCheerDelay);
  // The handle shrinks to nothing but its object stays active; Init gives it back its scale for
  // the next item.
  StartSequence(RescaleCoroutine(drag->transform(), dragLocalScale, glm::vec3(0.0f), kHandleRescalePeriod));
  if (fireWorks) fireWorks->Play(kFireWorksTime);
  _Tracecoroutine = StartSequence(Tracecoroutine());
}

void TracerPage::MoveDrag(glm::vec3 position) { StartSequence(MoveDragCoroutine(position)); }

void TracerPage::CompleteAnimate() {
  if (auto* animator = GetComponentInChildren<LetterTracerAnimator>(true)) animator->Animate();
}

engine::Sequence TracerPage::Begin() {
  for (int i = 0; i < rules_.framesBeforeStart; ++i) co_await engine::NextFrame{};
  Reset();
}

engine::Sequence TracerPage::MoveDragCoroutine(glm::vec3 position) {
  // A move still running when a newer one starts finishes its animation, but only the newest
  // move hands the handle back to the child.
  const int move = ++moves_;
  DragReady = false;
  const engine::Ref<LetterTracerDrag> handle = drag;
  if (!handle) co_return;
  co_await RescaleCoroutine(handle->transform(), dragLocalScale, glm::vec3(0.0f), kHandleRescalePeriod);
  // Tested again because the handle may have gone during the frames spent waiting.
  if (!handle) co_return;
  // Off and on again around the jump: switching on runs the handle's OnEnable, which clears
  // placed_, so its scribble sound does not take the jump for a fast stroke.
  handle->gameObject()->SetActive(false);
  handle->transform()->SetPosition(position);
  handle->gameObject()->SetActive(true);
  handle->PressEffectPlay();
  co_await RescaleCoroutine(handle->transform(), glm::vec3(0.0f), dragLocalScale, kHandleRescalePeriod);
  if (move != moves_) co_return;
  DragReady = true;
  // The handle's sound stopped with its object while it moved; it goes on with the live handle.
  handle->PlaySound();
}

engine::Sequence TracerPage::RescaleCoroutine(engine::Ref<engine::Transform> target, glm::vec3 ScaleFrom,
                                              glm::vec3 ScaleTo, float scalePeriod) {
  return Utils::AnimateScale(target, ScaleFrom, ScaleTo, scalePeriod);
}

}  // namespace penny
