#pragma once

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/physics/collider2d.h"
#include "shell/navigation/i_next_previous.h"

namespace engine {
class Schema;
}

namespace penny {

// What the next and previous buttons share: a press gives the advert its chance, then two frames
// later steps the scene's page. Every press starts its own follow-up, so two quick presses step
// twice.
class PageButton : public engine::Component {
 public:
  engine::Ref<INextPrevious> nextPrevious;
  engine::Ref<engine::Collider2D> collider2;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

 protected:
  virtual void Step(INextPrevious& page) = 0;

 private:
  engine::Sequence FollowUp();
};

class GoNextButton : public PageButton {
 public:
  static void Fields(engine::Schema& schema);

 protected:
  void Step(INextPrevious& page) override { page.GoNext(); }
};

class GoPreviousButton : public PageButton {
 public:
  static void Fields(engine::Schema& schema);

 protected:
  void Step(INextPrevious& page) override { page.GoPrevious(); }
};

}  // namespace penny
