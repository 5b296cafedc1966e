#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/input/touch.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class AudioSource;
class Schema;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace penny {

class FireWorks;
class LetterTracerAuto;
class LetterTracerDrag;
class LetterTracerSection;
class LetterTracerStar;
class PlaySound;
class SimpleBezierCurve;
class SoundEffects;

// What the letter and the word tracing pages do alike: the handle walking the sections' paths,
// the stars, the buttons and the completion. A page brings its own items (glyphs or words), its
// sections and stars, where the mask is painted and how it looks when done.
//
// For a watcher: the handle is `drag` (its transform); it takes a press while `DragReady` is true
// and stands on curve point `curvePosition` of `curve` (none on a dot) of section
// `currentSectionIndex`. The item is complete from the frame `_Tracecoroutine` starts until the
// next Reset: that handle is then neither empty nor stopped (running or finished), and
// `currentSection` is none.
class TracerPage : public INextPrevious {
 public:
  engine::Ref<engine::SpriteRenderer> Clipart;
  engine::AnimationCurve StarCurveScaleAnimation;
  engine::Ref<LetterTracerDrag> drag;
  int curvePosition = 0;
  engine::Ref<SimpleBezierCurve> curve;
  int AutoTracerCycles = 2;
  glm::vec3 dragLocalScale{1.0f};
  engine::Ref<LetterTracerAuto> auto_;  // "auto" in scene files
  engine::Ref<FireWorks> fireWorks;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> collectStarSound;
  engine::Ref<SoundEffects> soundEffects;
  engine::Ref<PlaySound> playSound;
  engine::Ref<LetterTracerSection> currentSection;
  int currentSectionIndex = 0;
  bool mouseCollission = false;
  glm::vec2 mousePos{0.0f};
  bool dragging = false;
  bool DragReady = false;
  engine::Touch touch;
  engine::SequenceHandle _Tracecoroutine;
  engine::Ref<engine::Transform> LetterTracerStarParent;
  engine::Ref<LetterTracerStar> starPrefab;

  // The shared fields and the buttons' methods; a page calls this first from its own Fields.
  static void Fields(engine::Schema& schema);

  void Update() override;

  void GoNext() override;
  void GoPrevious() override;
  void Restart() override;

  void Reset();
  void Init();
  void IncrementSection();
  void DragMove();
  int SnapToCurve(glm::vec2 mousePos);
  void CheckStar(int currentSectionIndex, int curvePosition,
                 const engine::AnimationCurve& starCurveScaleAnimation);
  void OnComplete();
  void GenerateStars();
  void CreateStar(int sectionIndex, glm::vec3 position, int curveIndex);
  void PlayStarPopSound();
  // For scene events; nothing in the page calls these two.
  void MoveDrag(glm::vec3 position);
  virtual void CompleteAnimate();

  engine::Sequence Begin();
  engine::Sequence MoveDragCoroutine(glm::vec3 position);
  engine::Sequence RescaleCoroutine(engine::Ref<engine::Transform> transform, glm::vec3 ScaleFrom,
                                    glm::vec3 ScaleTo, float scalePeriod);
  virtual engine::Sequence Tracecoroutine() = 0;

 protected:
  // The fixed rules in which the pages differ.
  struct Rules {
    const char* pageName;     // leads its log lines
    float snapDistance;       // see SnapToCurveIndex
    int framesBeforeStart;    // Begin waits this many frames before the first Reset
    bool dragGoesOnAfterDot;  // a press that ends a dot keeps dragging into the next section
  };

  explicit TracerPage(Rules rules) : rules_(rules) {}

  // The page's sections in tracing order and its stars, sorted.
  virtual std::vector<engine::Ref<LetterTracerSection>>& Sections() = 0;
  virtual std::vector<engine::Ref<LetterTracerStar>>& Stars() = 0;
  // The index of the item in play and how many items there are.
  virtual int& ItemIndex() = 0;
  virtual int ItemCount() const = 0;
  // Takes the item at ItemIndex() (already in range); false, said in the log, when it is gone.
  virtual bool TakeItem() = 0;
  virtual void ShowClipart() = 0;
  // Lays the taken item out with its sections and stars.
  virtual void InitItem() = 0;
  // Multiplies path points and dot positions.
  virtual float PathScale() const { return 1.0f; }
  // Called once `currentSection` is taken.
  virtual void TakeSectionParts() {}
  virtual void StampMask(glm::vec3 position) = 0;
  virtual void HideDashed() = 0;

  // Start-up shared by the pages: scene sounds, fireworks, Clipart, the handle, the stars' parent
  // and the demonstration tracer.
  void FindSharedParts();
  // Logs what is missing and stays idle, or begins.
  void StartWhenReady(const std::string& missing);
  void SayAfterDelay(std::vector<std::shared_ptr<engine::AudioClip>> clips);
  void StopAnimator();
  // GenerateStars, then Stars() from the stars' parent with the first one prepared.
  void CollectStars();

  bool ready_ = false;  // the required parts were found at start
  int moves_ = 0;       // handle moves started; only the newest one readies the handle

 private:
  Rules rules_;
};

}  // namespace penny
