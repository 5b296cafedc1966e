#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_order.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_render_context.h"
#include "engine/render/sdl_texture_cache.h"
#include "engine/render/sprite_mask.h"
#include "engine/scene/scene_manager.h"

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

// A software renderer of no window: its pixels stay as drawn from one frame to the next.
bool KeepsItsPixels(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  return std::strcmp(info.name, "software") == 0 && SDL_RenderGetWindow(renderer) == nullptr;
}

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// Past this share of the viewport a frame is drawn whole: one pass is cheaper than many.
constexpr double kWholeFrameShare = 0.6;

}  // namespace

struct SceneRenderer::Impl {
  explicit Impl(SDL_Renderer* renderer)
      : target(renderer),
        textures(renderer),
        context(renderer, textures),
        incremental(KeepsItsPixels(renderer)) {
    context.SetTargetSurface(OffscreenTarget::SurfaceOf(renderer));
  }

  void DrawWhole(const View& view, SDL_Color background);
  void DrawParts(const View& view, SDL_Color background, std::span<const PixelRect> parts);

  SDL_Renderer* target;
  SdlTextureCache textures;
  SdlRenderContext context;
  bool incremental;
  bool reportedNoCamera = false;
  // The last frame drawn, to compare the next one with; `recorders[current]` is the newest.
  DrawRecorder recorders[2];
  int current = 0;
  bool haveLast = false;
  int loadsDrawn = -1;  // the scene manager's load count at the last frame drawn
  glm::ivec2 lastScreen{0};
  SDL_Rect lastViewport{};
  glm::mat3 lastMatrix{1.0f};
  SDL_Color lastBackground{};
  // The fitted copies each renderer drew from when it was last drawn, kept while it stays on the
  // screen undrawn; `uses[current]` is this frame's.
  using Uses = std::unordered_map<const Renderer*, std::vector<SdlTextureCache::FittedKey>>;
  Uses uses[2];
  void Replay(const DrawnItem& item, bool first);
  std::uint64_t wholeFrames = 0;
  std::uint64_t partialFrames = 0;
  long long lastDrawnPixels = 0;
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

void SceneRenderer::SetIncremental(bool on) {
  impl_->incremental = on;
  impl_->haveLast = false;
}

bool SceneRenderer::incremental() const { return impl_->incremental; }

void SceneRenderer::Invalidate() { impl_->haveLast = false; }

std::uint64_t SceneRenderer::wholeFrames() const { return impl_->wholeFrames; }

std::uint64_t SceneRenderer::partialFrames() const { return impl_->partialFrames; }

long long SceneRenderer::lastDrawnPixels() const { return impl_->lastDrawnPixels; }

void SceneRenderer::Impl::Replay(const DrawnItem& item, bool first) {
  std::vector<SdlTextureCache::FittedKey>& used = uses[current][item.renderer];
  if (first) used.clear();
  textures.RecordUses(&used);
  recorders[current].Replay(item, context);
  textures.RecordUses(nullptr);
}

void SceneRenderer::Impl::DrawWhole(const View& view, SDL_Color background) {
  SDL_RenderSetClipRect(target, nullptr);
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
  SDL_RenderClear(target);
  SDL_SetRenderDrawColor(target, background.r, background.g, background.b, 255);
  SDL_RenderFillRect(target, &view.sdlViewport);
  SDL_RenderSetClipRect(target, &view.sdlViewport);
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
  const DrawRecorder& frame = recorders[current];
  for (const DrawnItem& item : frame.items()) Replay(item, true);
  lastDrawnPixels = static_cast<long long>(view.sdlViewport.w) * view.sdlViewport.h;
  ++wholeFrames;
}

void SceneRenderer::Impl::DrawParts(const View& view, SDL_Color background,
                                    std::span<const PixelRect> parts) {
  const DrawRecorder& frame = recorders[current];
  const PixelRect viewport{view.sdlViewport.x, view.sdlViewport.y, view.sdlViewport.w, view.sdlViewport.h};
  lastDrawnPixels = 0;
  for (const PixelRect& part : parts) {
    const SDL_Rect clip = ToSdl(part.ClippedTo(viewport));
    if (clip.w <= 0 || clip.h <= 0) continue;
    lastDrawnPixels += static_cast<long long>(clip.w) * clip.h;
    // Each part is drawn from the background up, as a whole frame draws it there.
    SDL_RenderSetClipRect(target, &clip);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(target, &clip);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    for (const DrawnItem& item : frame.items())
      if (item.box.Intersects(part)) Replay(item, !uses[current].contains(item.renderer));
  }
  // What was not drawn again is still on the screen: its pictures stay in the cache.
  frame.ForEachTexture([this](const Texture& texture) { textures.Keep(texture); });
  Uses& now = uses[current];
  Uses& last = uses[current ^ 1];
  for (const DrawnItem& item : frame.items()) {
    if (now.contains(item.renderer)) continue;
    auto it = last.find(item.renderer);
    if (it == last.end()) continue;
    textures.Keep(it->second);
    now.emplace(item.renderer, std::move(it->second));
  }
  ++partialFrames;
}

void SceneRenderer::Render(Runtime& runtime, glm::ivec2 screenSize) {
  Impl& m = *impl_;
  if (!m.target) return;

  Camera* camera = MainCamera(runtime);
  if (!camera || screenSize.x <= 0 || screenSize.y <= 0) {
    if (!camera && !m.reportedNoCamera) {
      m.reportedNoCamera = true;
      Log("SceneRenderer: no enabled camera in the scene, the screen stays black");
    }
    SDL_RenderSetClipRect(m.target, nullptr);
    SDL_SetRenderDrawColor(m.target, 0, 0, 0, 255);
    SDL_RenderClear(m.target);
    m.haveLast = false;
    m.textures.EndFrame();
    return;
  }

  const View view = ViewOf(*camera, screenSize);
  // The background is opaque whatever its alpha: nothing lies behind it.
  const glm::vec4 backgroundColour = camera->backgroundColor;
  const SDL_Color background{Byte(backgroundColour.r), Byte(backgroundColour.g), Byte(backgroundColour.b),
                             255};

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

  // The renderers draw into a recording first; what reaches the target is then the whole frame,
  // or, when the last frame is still there, only the parts that differ from it.
  m.current ^= 1;
  m.uses[m.current].clear();
  DrawRecorder& frame = m.recorders[m.current];
  const PixelRect viewport{view.sdlViewport.x, view.sdlViewport.y, view.sdlViewport.w, view.sdlViewport.h};
  frame.Begin(view.sdlFromWorld, m.masks, viewport);
  for (std::size_t index : m.order) {
    frame.BeginItem(m.renderers[index]);
    m.renderers[index]->Draw(frame);
    frame.EndItem();
  }
  frame.Finish();

  const bool sameView = m.haveLast && m.lastScreen == screenSize &&
                        std::memcmp(&m.lastViewport, &view.sdlViewport, sizeof(SDL_Rect)) == 0 &&
                        m.lastMatrix == view.sdlFromWorld && m.lastBackground.r == background.r &&
                        m.lastBackground.g == background.g && m.lastBackground.b == background.b;
  m.context.Begin(view.sdlFromWorld, m.masks);
  bool whole = true;
  if (m.incremental && sameView) {
    const DrawRecorder& last = m.recorders[m.current ^ 1];
    const std::vector<PixelRect> parts =
        DamageBetween(last.items(), frame.items(), 16,
                      [&](const DrawnItem& before, const DrawnItem& now, std::vector<PixelRect>& changed) {
                        return frame.ChangedParts(last, before, now, changed);
                      });
    long long area = 0;
    for (const PixelRect& part : parts) area += part.area();
    if (area < kWholeFrameShare * viewport.area()) {
      m.DrawParts(view, background, parts);
      whole = false;
    }
  }
  if (whole) m.DrawWhole(view, background);
  m.context.Begin(view.sdlFromWorld, {});

  m.haveLast = true;
  m.lastScreen = screenSize;
  m.lastViewport = view.sdlViewport;
  m.lastMatrix = view.sdlFromWorld;
  m.lastBackground = background;
  SDL_RenderSetClipRect(m.target, nullptr);
  // The first frame of a new scene: what it did not draw belongs to the one left.
  if (const int loads = runtime.scenes().loadsDone(); loads != m.loadsDrawn) {
    if (m.loadsDrawn >= 0) m.textures.DropUnusedThisFrame();
    m.loadsDrawn = loads;
  }
  m.textures.EndFrame();
}

}  // namespace engine
