#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {

class BoxCollider2D;
class CircleCollider2D;
class SpriteRenderer;
struct Sprite;

// A house advert on screen: a backdrop over the whole camera view (so the page underneath
// gets no touches), the card in the middle and a big close button on its top-right corner.
// It keeps across scene loads and follows the main camera. Neither the button nor the card
// answers before `closeDelay` seconds of real time, so a child tapping "next" twice does not
// leave the page by accident; then the button closes the card and the card opens its page.
class HouseAdvertCard : public Component {
 public:
  // Above anything a page draws.
  static constexpr int kSortingOrder = 30000;
  // Parts of the camera view the card and the button fill.
  static constexpr float kCardFill = 0.86f;
  static constexpr float kCloseHeight = 0.16f;
  static constexpr float kWaitingAlpha = 0.35f;

  // What HouseAdverts gives it before Build.
  std::shared_ptr<Sprite> picture;
  std::shared_ptr<Sprite> closePicture;
  std::shared_ptr<Sprite> backdropPicture;
  std::string page;  // logical scene name; "" opens nothing
  float closeDelay = 3.0f;
  // Called once when it leaves the screen, however that happens.
  std::function<void()> onGone;

  // Makes the backdrop, card and button under this object and lays them out.
  void Build();

  // Summed frame times: three seconds of 1/30 s frames must count as three seconds.
  // Closed, or followed: it leaves at the end of the frame.
  bool gone() const { return gone_; }
  bool ready() const { return shownFor_ + 1e-4f >= closeDelay; }
  float shownFor() const { return shownFor_; }
  GameObject* card() const;
  GameObject* closeButton() const;

  // Off the screen now; the closed event follows at once.
  void Close();
  // Opens the card's page (from the next frame) and closes.
  void Follow();

  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  GameObject* MakePart(const char* name, const std::shared_ptr<Sprite>& sprite, int order);
  void Layout();
  void Gone();

  Ref<SpriteRenderer> closeRenderer_;
  Ref<BoxCollider2D> cardCollider_;
  Ref<CircleCollider2D> closeCollider_;
  Ref<GameObject> card_;
  Ref<GameObject> close_;
  Ref<GameObject> backdrop_;
  float shownFor_ = 0.0f;
  bool gone_ = false;
};

}  // namespace engine
