/*
 * Puts one house advert on screen as three sprite parts with colliders, keeps them fitted to the
 * main camera and turns touches into closing the card or opening its page. Build makes the parts
 * from pictures set beforehand; after that Update counts the time and reads touches, and
 * LateUpdate lays the parts out again. Close, Follow and destruction all end in Gone, where one
 * flag keeps onGone from running twice.
 */
#include "engine/ads/house_advert_card.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {

// World size of a picture at scale 1; an empty one counts as a unit square so that the
// layout stays finite and the card still covers the page.
glm::vec2 SizeOf(const std::shared_ptr<Sprite>& sprite) {
  const glm::vec2 size = sprite ? sprite->worldSize() : glm::vec2(0.0f);
  return size.x > 0.0f && size.y > 0.0f ? size : glm::vec2(1.0f);
}

}  // namespace

GameObject* HouseAdvertCard::MakePart(const char* name, const std::shared_ptr<Sprite>& sprite, int order) {
  GameObject* part = gameObject()->runtime()->CreateGameObject(name, transform());
  auto* renderer = part->AddComponent<SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->sortingOrder = kSortingOrder + order;
  return part;
}

// Colliders get the picture's size at scale 1; Layout then scales the part objects. The pictures
// and closeDelay must be set before this runs.
void HouseAdvertCard::Build() {
  backdrop_ = MakePart("Backdrop", backdropPicture, 0);
  backdrop_->AddComponent<BoxCollider2D>()->size = SizeOf(backdropPicture);
  card_ = MakePart("Card", picture, 1);
  cardCollider_ = card_->AddComponent<BoxCollider2D>();
  cardCollider_->size = SizeOf(picture);
  close_ = MakePart("Close", closePicture, 2);
  closeRenderer_ = close_->GetComponent<SpriteRenderer>();
  closeCollider_ = close_->AddComponent<CircleCollider2D>();
  closeCollider_->radius = SizeOf(closePicture).x * 0.5f;
  closeRenderer_->color.a = ready() ? 1.0f : kWaitingAlpha;
  Layout();
}

GameObject* HouseAdvertCard::card() const { return card_.get(); }
GameObject* HouseAdvertCard::closeButton() const { return close_.get(); }

void HouseAdvertCard::Layout() {
  // LateUpdate can come here before Build has made the parts.
  if (!backdrop_ || !card_ || !close_) return;
  const Camera* camera = Camera::main();
  const glm::vec3 centre = camera ? camera->transform()->position() : glm::vec3(0.0f);
  // orthographicSize is half the view's height, so 5 gives a view 10 units high.
  const float viewHeight = camera ? 2.0f * camera->orthographicSize : 10.0f;
  const glm::vec2 view(viewHeight * (camera ? camera->aspect() : 16.0f / 9.0f), viewHeight);
  transform()->localPosition = {centre.x, centre.y, 0.0f};

  const glm::vec2 backdropSize = SizeOf(backdropPicture);
  backdrop_->transform()->localScale = {view.x / backdropSize.x, view.y / backdropSize.y, 1.0f};

  const glm::vec2 cardSize = SizeOf(picture);
  // The smaller ratio keeps the whole picture in view: a 4 by 5 card in a 16 by 10 view gets 0.86
  // * min(4, 2) = 1.72 and becomes 6.88 by 8.6.
  const float cardScale = kCardFill * std::min(view.x / cardSize.x, view.y / cardSize.y);
  card_->transform()->localScale = {cardScale, cardScale, 1.0f};

  // The button sits on the card's top-right corner, a little inside it.
  const float button = kCloseHeight * view.y;
  // In a view 10 high the button is 1.6 high and its centre lies 0.48 in from both edges.
  const glm::vec2 corner = cardSize * cardScale * 0.5f - glm::vec2(0.3f * button);
  const float buttonScale = button / SizeOf(closePicture).y;
  close_->transform()->localScale = {buttonScale, buttonScale, 1.0f};
  close_->transform()->localPosition = {corner.x, corner.y, 0.0f};
}

void HouseAdvertCard::Update() {
  Runtime& runtime = *gameObject()->runtime();
  shownFor_ += runtime.clock().unscaledDeltaTime;
  if (closeRenderer_) closeRenderer_->color.a = ready() ? 1.0f : kWaitingAlpha;
  if (!ready()) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  for (const Touch& touch : runtime.input().touches()) {
    // Only a new touch counts, so a finger already down when the delay ends does nothing.
    if (touch.phase != TouchPhase::Began) continue;
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(touch.position, 0.0f));
    const Collider2D* hit = runtime.physics().OverlapPoint(glm::vec2(world));
    // A hit on the backdrop matches neither collider and is ignored.
    if (hit && hit == closeCollider_.get()) {
      Close();
      return;
    }
    if (hit && hit == cardCollider_.get()) {
      Follow();
      return;
    }
  }
}

// After the page's own LateUpdate may have moved the camera.
void HouseAdvertCard::LateUpdate() { Layout(); }

void HouseAdvertCard::Close() {
  if (gone_) return;
  // Gone runs now and sets the flag, so the OnDestroy that follows raises nothing more.
  Destroy(gameObject());
  Gone();
}

void HouseAdvertCard::Follow() {
  if (gone_) return;
  // "Drawing" loads the scene "Drawing_a". The check above keeps a second call from loading it
  // again.
  if (!page.empty()) gameObject()->runtime()->scenes().LoadScene(page + "_a");
  Close();
}

// Covers an object destroyed without Close; the advert still hears that its card has left.
void HouseAdvertCard::OnDestroy() { Gone(); }

void HouseAdvertCard::Gone() {
  if (gone_) return;
  // Set before the handler runs, so a handler that calls Close or Follow returns at once.
  gone_ = true;
  // The handler may be the last owner of what it captured.
  const std::function<void()> handler = std::move(onGone);
  onGone = nullptr;
  if (handler) handler();
}

}  // namespace engine
