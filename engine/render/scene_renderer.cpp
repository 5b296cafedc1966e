#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <SDL.h>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_order.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_render_context.h"
#include "engine/render/sdl_texture_cache.h"
#include "engine/render/sprite_mask.h"

namespace engine {
namespace {

// Where a camera draws on a screen of `screen` pixels, as Camera works it out for the platform's
// screen: the viewport in pixels from the bottom-left and the world-to-SDL matrix.
struct View {
  SDL_Rect sdlViewport;
  glm::mat3 sdlFromWorld;
};

View ViewOf(const Camera& camera, glm::ivec2 screenSize) {
  const glm::vec2 screen(screenSize);
  const glm::vec4 v = camera.viewportRect;
  const float left = std::clamp(v.x, 0.0f, 1.0f) * screen.x;
  const float bottom = std::clamp(v.y, 0.0f, 1.0f) * screen.y;
  const float right = std::clamp(v.x + v.z, 0.0f, 1.0f) * screen.x;
  const float top = std::clamp(v.y + v.w, 0.0f, 1.0f) * screen.y;
  const glm::vec2 size(std::max(right - left, 1.0f), std::max(top - bottom, 1.0f));
  const float scale = size.y / (2.0f * std::max(camera.orthographicSize, 1e-4f));
  const glm::vec2 centre = glm::vec2(left, bottom) + size * 0.5f;
  const glm::vec2 eye(camera.transform()->position());

  View view;
  const int x0 = static_cast<int>(std::lround(left));
  const int y0 = static_cast<int>(std::lround(bottom));
  const int x1 = std::max(static_cast<int>(std::lround(right)), x0 + 1);
  const int y1 = std::max(static_cast<int>(std::lround(top)), y0 + 1);
  // SDL counts rows from the top.
  view.sdlViewport = {x0, screenSize.y - y1, x1 - x0, y1 - y0};
  view.sdlFromWorld =
      glm::mat3(glm::vec3(scale, 0.0f, 0.0f), glm::vec3(0.0f, -scale, 0.0f),
                glm::vec3(centre.x - eye.x * scale, screen.y - (centre.y - eye.y * scale), 1.0f));
  return view;
}

Camera* MainCamera(const Runtime& runtime) {
  for (Camera* camera : runtime.FindObjectsOfType<Camera>())
    if (camera->enabled()) return camera;
  return nullptr;
}

Uint8 Byte(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

struct SceneRenderer::Impl {
  explicit Impl(SDL_Renderer* renderer) : target(renderer), textures(renderer), context(renderer, textures) {}

  SDL_Renderer* target;
  SdlTextureCache textures;
  SdlRenderContext context;
  bool reportedNoCamera = false;
  // Reused from frame to frame.
  std::vector<const SpriteMask*> masks;
  std::vector<Renderer*> renderers;
  std::vector<DrawOrderKey> keys;
  std::vector<std::size_t> order;
};

SceneRenderer::SceneRenderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}

SceneRenderer::~SceneRenderer() = default;

std::size_t SceneRenderer::cachedTextureCount() const { return impl_->textures.size(); }

std::size_t SceneRenderer::cachedTextureBytes() const { return impl_->textures.textureBytes(); }

std::size_t SceneRenderer::cachedFittedBytes() const { return impl_->textures.fittedBytes(); }

void SceneRenderer::Render(Runtime& runtime, glm::ivec2 screenSize) {
  Impl& m = *impl_;
  if (!m.target) return;
  SDL_RenderSetClipRect(m.target, nullptr);
  SDL_SetRenderDrawBlendMode(m.target, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m.target, 0, 0, 0, 255);
  SDL_RenderClear(m.target);

  Camera* camera = MainCamera(runtime);
  if (!camera || screenSize.x <= 0 || screenSize.y <= 0) {
    if (!camera && !m.reportedNoCamera) {
      m.reportedNoCamera = true;
      Log("SceneRenderer: no enabled camera in the scene, the screen stays black");
    }
    m.textures.EndFrame();
    return;
  }

  const View view = ViewOf(*camera, screenSize);
  // The background is opaque whatever its alpha: nothing lies behind it.
  const glm::vec4 background = camera->backgroundColor;
  SDL_SetRenderDrawColor(m.target, Byte(background.r), Byte(background.g), Byte(background.b), 255);
  SDL_RenderFillRect(m.target, &view.sdlViewport);
  SDL_RenderSetClipRect(m.target, &view.sdlViewport);
  SDL_SetRenderDrawBlendMode(m.target, SDL_BLENDMODE_BLEND);

  m.masks.clear();
  for (const SpriteMask* mask : runtime.FindObjectsOfType<SpriteMask>())
    if (mask->enabled()) m.masks.push_back(mask);

  m.renderers.clear();
  m.keys.clear();
  for (Renderer* renderer : runtime.FindObjectsOfType<Renderer>())
    if (renderer->enabled()) {
      m.renderers.push_back(renderer);
      m.keys.push_back(DrawOrderKey::ForRenderer(*renderer));
    }
  m.order.resize(m.renderers.size());
  std::iota(m.order.begin(), m.order.end(), std::size_t{0});
  // Stable: renderers of one object keep their attach order.
  std::stable_sort(m.order.begin(), m.order.end(),
                   [&m](std::size_t a, std::size_t b) { return m.keys[a] < m.keys[b]; });

  m.context.Begin(view.sdlFromWorld, m.masks);
  for (std::size_t index : m.order) m.renderers[index]->Draw(m.context);
  m.context.Begin(view.sdlFromWorld, {});

  SDL_RenderSetClipRect(m.target, nullptr);
  m.textures.EndFrame();
}

}  // namespace engine
