/*
 * Builds a small headless scene and reads single pixels back from it, so that tests can state what
 * should be on the screen as colours at world points. The texture and sprite helpers make pictures
 * of known colour and size, and the fixture hangs them on game objects in its runtime. A test then
 * calls Render, which draws the runtime into the offscreen target, and compares pixels through At
 * and Near. A change to the scene shows in the target only after the next Render.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/engine_components.h"

namespace engine::testing {

inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kGreen{0, 255, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};
inline constexpr Color32 kYellow{255, 255, 0, 255};
inline constexpr Color32 kWhite{255, 255, 255, 255};
inline constexpr Color32 kBlack{0, 0, 0, 255};
inline constexpr Color32 kBackground{51, 51, 51, 255};  // the test camera's

inline std::string Describe(Color32 c) {
  // Appended piece by piece: GCC 12 warns falsely about "(" + std::string inlined here.
  std::string text = "(";
  // The int loop variable makes to_string print each channel as a number; every channel leaves a
  // ", " behind, and the last one is cut off below.
  for (const int channel : {c.r, c.g, c.b, c.a}) text.append(std::to_string(channel)).append(", ");
  text.resize(text.size() - 2);
  return text + ")";
}

// Colours equal up to the rounding of the software rasteriser.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
  // Alpha counts like the other channels, and the first channel too far off ends the check with
  // both whole colours in the message.
  for (int i = 0; i < 4; ++i)
    if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
      return ::testing::AssertionFailure()
             << "got " << Describe(actual) << ", expected " << Describe(expected);
  return ::testing::AssertionSuccess();
}

inline std::shared_ptr<Texture> SolidTexture(int width, int height, Color32 color) {
  auto texture = std::make_shared<Texture>(width, height);
  for (Color32& p : texture->pixels()) p = color;
  // Writes through pixels() reach the screen only after Apply, so it has to follow the last write.
  texture->Apply();
  return texture;
}

// A sprite over the whole texture, pivot at its centre.
inline std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> texture, float pixelsPerUnit = 10.0f,
                                        float texelsPerPixel = 1.0f) {
  auto sprite = std::make_shared<Sprite>();
  // Size in logical pixels: 40 texels at 2 texels per pixel make 20, so the pivot lies at 10 and
  // the sprite is 2 units wide at 10 pixels per unit. It is read before the texture is moved away
  // below.
  const glm::vec2 logical = glm::vec2(texture->width(), texture->height()) / texelsPerPixel;
  sprite->rect = {0.0f, 0.0f, logical.x, logical.y};
  sprite->pivot = logical * 0.5f;
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->texelsPerPixel = texelsPerPixel;
  sprite->texture = std::move(texture);
  return sprite;
}

// Quarters that show which way up and round a picture is drawn: red bottom-left, green
// bottom-right, blue top-left, yellow top-right.
inline std::shared_ptr<Texture> QuartersTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Row 0 is the bottom row. With size 20, columns and rows 0-9 are left and bottom, 10-19
      // right and top.
      const bool right = x >= size / 2;
      const bool top = y >= size / 2;
      texture->SetPixel(x, y, top ? (right ? kYellow : kBlue) : (right ? kGreen : kRed));
    }
  texture->Apply();
  return texture;
}

// A 200 x 100 screen through a camera of orthographic size 5: ten pixels per world unit, the
// world's origin at pixel (100, 50), x from -10 to 10 and y from -5 to 5.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kScreen{200, 100};

  RenderTest() {
    platform.SetQuiet(true);
    platform.SetScreenSize(kScreen);
    RegisterEngineComponents(runtime.registry());
    GameObject* eye = runtime.CreateGameObject("Camera");
    eye->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    // Has to stay the same colour as kBackground, which the tests expect wherever nothing is
    // drawn.
    camera->backgroundColor = glm::vec4(glm::vec3(51.0f / 255.0f), 1.0f);
  }

  void Render() { scene.Render(runtime, kScreen); }
  // The pixel under a world point.
  Color32 At(glm::vec2 world) const {
    // Holds only for the camera as the constructor sets it; tests that move or resize it read
    // target pixels directly. Floor, unlike a plain cast, keeps points just left of or below the
    // screen outside it: -0.5 becomes -1, not 0.
    const glm::vec2 pixel = glm::vec2(100.0f, 50.0f) + world * 10.0f;
    return target.PixelAt(static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y)));
  }

  SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite, glm::vec3 position = {},
                            Transform* parent = nullptr) {
    GameObject* object = runtime.CreateGameObject(name, parent);
    object->transform()->localPosition = position;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    return renderer;
  }
  SpriteMask* AddMask(const std::string& name, std::shared_ptr<Sprite> sprite, glm::vec3 position = {}) {
    GameObject* object = runtime.CreateGameObject(name);
    object->transform()->localPosition = position;
    auto* mask = object->AddComponent<SpriteMask>();
    mask->sprite = std::move(sprite);
    return mask;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : platform.logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // The order of these members matters: the runtime is built on the platform and the scene
  // renderer on the target's SDL renderer, so each must be declared after what it uses.
  HeadlessPlatform platform;
  Runtime runtime{platform};
  Camera* camera = nullptr;
  OffscreenTarget target{kScreen};
  SceneRenderer scene{target.renderer()};
};

}  // namespace engine::testing
