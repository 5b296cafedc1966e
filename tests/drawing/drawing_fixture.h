/*
 * Sets up a headless engine with one camera and, on request, one drawing canvas, and gives tests
 * the means to touch it and read its pixels. MakeCanvas builds the sprite, collider and component,
 * runs a frame and stores the result in canvas. Stroke and Tap turn canvas pixels into world
 * points through World and send them to the runner as touches. Pixel, Pixels and CountOf read the
 * canvas's texture through that stored pointer, so MakeCanvas has to come before them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "drawing/drawing_file.h"
#include "drawing/me_drawing_sprite.h"
#include "drawing/register_components.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "records/register_components.h"
#include "shell/register_components.h"
#include "tracing/register_components.h"

namespace penny {

// A canvas of kWidth x kHeight pixels, ten to a world unit, centred on the camera, under a finger.
class DrawingFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;
  // At ten pixels a unit the canvas measures 6.4 by 4.8 world units, reaching from -3.2 to 3.2 and
  // from -2.4 to 2.4.
  static constexpr float kPixelsPerUnit = 10.0f;

  DrawingFixture() {
    runner.platform().SetQuiet(true);
    // The remembered picture outlives a fixture, so it is dropped at both ends of a test. The
    // destructor's body runs before runner is torn down, so this call is the last one ahead of the
    // next test.
    DrawingFile::ForgetMemory();
    RegisterShellComponents(rt().registry());
    RegisterRecordsComponents(rt().registry());
    RegisterTracingComponents(rt().registry());
    RegisterDrawingComponents(rt().registry());
    engine::GameObject* camera = rt().CreateGameObject("Camera");
    camera->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    camera->AddComponent<engine::Camera>();
  }
  ~DrawingFixture() override { DrawingFile::ForgetMemory(); }

  engine::Runtime& rt() { return runner.runtime(); }

  // The canvas, started. The collider reaches a little past the picture, as a finger does.
  MeDrawingSprite* MakeCanvas(float colliderMargin = 1.0f) {
    engine::GameObject* object = rt().CreateGameObject("Canvas");
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    auto picture = std::make_shared<engine::Sprite>();
    picture->texture = std::make_shared<engine::Texture>(kWidth, kHeight);
    picture->rect = {0.0f, 0.0f, float(kWidth), float(kHeight)};
    // The pivot in the middle puts the picture's centre on the object's origin, which World relies
    // on.
    picture->pivot = {kWidth / 2.0f, kHeight / 2.0f};
    picture->pixelsPerUnit = kPixelsPerUnit;
    renderer->sprite = picture;
    // Margin 1 gives a box of 6.4 by 4.8 units, exactly the picture; 1.2 gives 7.68 by 5.76, so
    // touches just outside the picture still land.
    object->AddComponent<engine::BoxCollider2D>()->size =
        glm::vec2(kWidth, kHeight) / kPixelsPerUnit * colliderMargin;
    canvas = object->AddComponent<MeDrawingSprite>();
    // Runs the canvas's start, after which its texture can be read.
    runner.Step();
    return canvas;
  }

  // The world point at the centre of a canvas pixel.
  static glm::vec2 World(int x, int y) {
    // The half pixel aims at the middle of the pixel and not its corner: pixel (32, 24) gives
    // (0.05, 0.05).
    return (glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(kWidth, kHeight) * 0.5f) / kPixelsPerUnit;
  }

  engine::Color32 Pixel(int x, int y) const { return canvas->texture->GetPixel(x, y); }
  // Returns a copy, so a test can hold it and compare after further painting.
  std::vector<engine::Color32> Pixels() const { return canvas->texture->pixels(); }
  int CountOf(engine::Color32 color) const {
    int n = 0;
    for (const engine::Color32& p : canvas->texture->pixels()) n += p == color;
    return n;
  }
  // Matches a part of any line logged since the last ClearLog.
  bool Logged(const std::string& text) {
    for (const std::string& line : runner.platform().logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // A stroke through canvas pixels, one point a frame, then the finger lifts.
  void Stroke(const std::vector<glm::ivec2>& points, int finger = 2) {
    // A stroke of n points takes n + 1 frames, the last for the lift. The list must not be empty,
    // as its last point is read for lifting.
    for (std::size_t i = 0; i < points.size(); ++i) {
      const glm::vec2 at = World(points[i].x, points[i].y);
      if (i == 0)
        runner.TouchDownAt(at, finger);
      else
        runner.TouchMoveAt(at, finger);
      runner.Step();
    }
    runner.TouchUpAt(World(points.back().x, points.back().y), finger);
    runner.Step();
  }
  void Tap(int x, int y) { runner.TapAt(World(x, y)); }

  static constexpr engine::Color32 kWhite{255, 255, 255, 255};
  static constexpr engine::Color32 kRed{255, 0, 0, 255};

  engine::HeadlessRunner runner{{640, 480}, PENNY_TEST_FIXTURES};
  // Null until MakeCanvas. The object belongs to the runtime, so nothing here deletes it.
  MeDrawingSprite* canvas = nullptr;
};

}  // namespace penny
