/*
 * Loads the real mascot prefab instead of a rig built in code, and checks it in two ways. One test
 * walks its list of faces and asks that the needed pictures have textures and that nothing was
 * logged. The other places fourteen mascots, forces a different look on each, renders one frame
 * offscreen and compares sampled pixels pair by pair. In that test the order matters: start, play
 * the faces, let the shock pass, swap the sprites, freeze movement, then draw without another
 * step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "shell/menu/floater.h"
#include "tests/tracing/pen/pen_fixture.h"
#include "tracing/pen/pen_animator.h"
#include "tracing/pen/pen_face.h"

namespace penny {
namespace {

// The shipped mascot, as every page places it.
class PennyPrefabTest : public testing::PenTest {
 protected:
  // Returns null, with a failed expectation, when the prefab cannot be instantiated. Only x and y
  // are scaled; z stays at 1.
  PenAnimator* Place(glm::vec3 position, float scale) {
    engine::GameObject* penny = engine::Instantiate(runtime().scenes().LoadPrefab("Penny"));
    EXPECT_NE(penny, nullptr);
    if (!penny) return nullptr;
    penny->transform()->localPosition = position;
    penny->transform()->localScale = glm::vec3(scale, scale, 1);
    return penny->GetComponent<PenAnimator>();
  }
  // A sprite record alone is not enough: without a texture there would be no picture to draw.
  static bool Drawn(const std::shared_ptr<engine::Sprite>& sprite) { return sprite && sprite->texture; }
};

TEST_F(PennyPrefabTest, CarriesOneIdleThreeGoodAndThreeBadFacesWithAllTheirPictures) {
  PenAnimator* pen = Place({0, 0, 0}, 1);
  ASSERT_NE(pen, nullptr);
  runner.Step(30);
  std::map<PenFaceType, int> count;
  for (const engine::Ref<PenFace>& face : pen->Faces) {
    const std::string name = face->gameObject()->name;
    ++count[face->type];
    EXPECT_TRUE(Drawn(face->StateSprite)) << name;
    EXPECT_TRUE(Drawn(face->BlinkSprite)) << name;
    EXPECT_TRUE(Drawn(face->StateArm_L) && Drawn(face->StateArm_R)) << name;
    ASSERT_FALSE(face->RightSprites.empty()) << name;
    for (const auto& look : face->RightSprites) EXPECT_TRUE(Drawn(look) && look != face->StateSprite) << name;
    // These two lines are implications written with "or": a Bad face must have a shocked picture,
    // and a face of whatever type that has one must also have both shocked arms.
    EXPECT_TRUE(face->type != PenFaceType::Bad || Drawn(face->ShockedSprite)) << name;
    EXPECT_TRUE(!face->ShockedSprite || (Drawn(face->ShockedArm_L) && Drawn(face->ShockedArm_R))) << name;
  }
  EXPECT_EQ(count, (std::map<PenFaceType, int>{
                       {PenFaceType::Idle, 1}, {PenFaceType::Good, 3}, {PenFaceType::Bad, 3}}));
  EXPECT_EQ(pen->currentFace->type, PenFaceType::Idle);
  ASSERT_NE(pen->anim.get(), nullptr);
  pen->PlayFace(PenFaceType::Bad);
  // 40 frames are 1.33 s, long enough to get past the shocked second, so a problem logged on the
  // way is caught by the check below.
  runner.Step(40);
  EXPECT_EQ(runner.platform().logLines(), std::vector<std::string>{})
      << "pictures and the Lean parameter exist";
}

// Every face in a row, upright and glancing aside, drawn as the app draws them; each must look
// unlike the others. The picture is left in the test temp folder for a look.
TEST_F(PennyPrefabTest, EveryFaceAndEveryLookDrawsDifferently) {
  const glm::ivec2 screen{1400, 800};
  engine::GameObject* cameraObject = Object("Camera");
  cameraObject->transform()->localPosition = {0, 0, -10};
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = {0.56f, 0.83f, 1.0f, 1.0f};

  // Matches the 1 + 3 + 3 faces counted in the test above, and is used to index Faces. The columns
  // run from x = -6 to x = 6, two units apart.
  constexpr int kFaces = 7;
  std::vector<PenAnimator*> upright, aside;
  for (int i = 0; i < kFaces; ++i) {
    upright.push_back(Place({-6 + 2.0f * i, 2.3f, 0}, 0.5f));
    aside.push_back(Place({-6 + 2.0f * i, -2.5f, 0}, 0.5f));
  }
  runner.Step();
  for (int i = 0; i < kFaces; ++i) {
    upright[i]->PlayFace(upright[i]->Faces[i].get());
    aside[i]->PlayFace(aside[i]->Faces[i].get());
  }
  runner.Step(31);  // past the shocked second, before any blink or lean
  for (int i = 0; i < kFaces; ++i) {
    engine::SpriteRenderer* face =
        aside[i]->FaceSlot->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
    // Confirms that the slot's first child shows the plain picture of face i, neither shocked nor
    // blinking, before it is replaced by the sideways look. No step follows, so the component
    // cannot put another sprite back.
    ASSERT_EQ(face->sprite, aside[i]->Faces[i]->StateSprite);
    face->sprite = aside[i]->Faces[i]->RightSprites[0];
  }
  // Floater and lean would move the heads between the draw and the samples; hold them still.
  for (auto* pens : {&upright, &aside})
    for (PenAnimator* pen : *pens) pen->gameObject()->GetComponent<Floater>()->SetEnabled(false);

  engine::OffscreenTarget target(screen);
  ASSERT_TRUE(target.ok());
  engine::SceneRenderer renderer(target.renderer());
  renderer.Render(runtime(), screen);
  std::string error;
  EXPECT_TRUE(target.SavePNG(::testing::TempDir() + "pen_faces.png", error)) << error;

  // The pixels over the face picture (1 x 0.8 units at this scale) around each face slot.
  const auto facePixels = [&](PenAnimator* pen) {
    // Samples 47 x 35 = 1645 points, 0.02 units apart, relative to the mascot's own face slot.
    // Sample k therefore means the same spot on each face, wherever the mascot stands.
    std::vector<engine::Color32> pixels;
    const glm::vec3 centre = pen->FaceSlot->position();
    for (int y = -12; y <= 22; ++y)
      for (int x = -23; x <= 23; ++x) {
        const glm::vec3 p = camera->WorldToScreenPoint(centre + glm::vec3(x * 0.02f, y * 0.02f, 0));
        pixels.push_back(target.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)));
      }
    return pixels;
  };
  std::vector<std::vector<engine::Color32>> looks;
  for (auto* pens : {&upright, &aside})
    for (PenAnimator* pen : *pens) looks.push_back(facePixels(pen));
  // Compares each pair once: 14 looks give 91 pairs. A pair passes with more than 20 differing
  // samples, a little over 1% of the 1645.
  for (std::size_t a = 0; a < looks.size(); ++a)
    for (std::size_t b = a + 1; b < looks.size(); ++b) {
      int differing = 0;
      for (std::size_t k = 0; k < looks[a].size(); ++k) differing += looks[a][k] != looks[b][k];
      EXPECT_GT(differing, 20) << "looks " << a << " and " << b << " are drawn alike";
    }
}

}  // namespace
}  // namespace penny
