/*
 * Runs a finger-painting canvas. Start swaps the shown sprite for one with a texture of its own
 * and loads the kept picture into it; Update then turns touches into pixels according to
 * drawingMode. Strokes, fills and clears write the pixels first and pass the changed rectangle to
 * Paint, which applies it, widens stroke_ and marks the canvas unsaved. Commit makes stroke_ one
 * undo step when the last finger lifts, the mode changes or another action begins. Saves run in
 * the background one at a time, and SaveNow waits for a running one before it writes.
 */
#include "drawing/me_drawing_sprite.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing/texture_extension.h"
#include "engine/camera/camera.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/utils.h"

namespace penny {
namespace {

// Far outside any canvas, near enough that a brush radius added stays in range; also where NaN goes.
constexpr double kFarPixel = 1 << 24;

// Casting a double that int cannot hold is undefined, so the value is limited first; the negated
// test is true for NaN as well. The cast cuts towards zero: 3.9 gives 3 and -0.7 gives 0.
int Truncated(double value) {
  if (!(value >= -kFarPixel)) return static_cast<int>(-kFarPixel);
  if (value > kFarPixel) return static_cast<int>(kFarPixel);
  return static_cast<int>(value);
}

// The largest s with s * s <= v, for v >= 0.
std::int64_t SquareRootDown(std::int64_t v) {
  // The floating-point root can be slightly off for a large v, so the loops settle it in whole
  // numbers. For v = 24 it starts at 4 and stays there, as 5 * 5 is more than 24.
  auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (s > 0 && s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

bool IsUp(engine::TouchPhase phase) {
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

}  // namespace

void MeDrawingSprite::Fields(engine::Schema& schema) {
  schema.Field("spriteRenderer", &MeDrawingSprite::spriteRenderer)
      .Field("_collider", &MeDrawingSprite::_collider)
      .Field("_colortDraw", &MeDrawingSprite::_colortDraw)
      .Field("brushSize", &MeDrawingSprite::brushSize)
      .Field("drawingMode", &MeDrawingSprite::drawingMode)
      .Field("ColorIndicator", &MeDrawingSprite::ColorIndicator)
      .Field("drawCircleScaler", &MeDrawingSprite::drawCircleScaler)
      .Field("Overlays", &MeDrawingSprite::Overlays)
      .Field("undoSteps", &MeDrawingSprite::undoSteps)
      .Field("saveDelay", &MeDrawingSprite::saveDelay);
}

void MeDrawingSprite::ColorToDraw(glm::vec4 value) {
  _colortDraw = value;
  if (ColorIndicator) ColorIndicator->color = value;
}

void MeDrawingSprite::Start() {
  if (ColorIndicator) ColorIndicator->color = _colortDraw;
  // Both lookups replace whatever the scene set in these fields with the components on this
  // object.
  _collider = GetComponent<engine::Collider2D>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  const std::string where = "MeDrawingSprite on \"" + gameObject()->Path() + "\": ";
  if (!_collider) engine::Log(where + "no 2D collider, the canvas cannot be touched");
  // Returning early leaves texture null, and Update, Clear, Undo and the saves then do nothing.
  if (!spriteRenderer || !spriteRenderer->sprite) {
    engine::Log(where + "no sprite to paint on");
    return;
  }
  const engine::Sprite& shown = *spriteRenderer->sprite;
  // A sprite's rect is x, y, width, height, so z and w are its size in pixels.
  const int w = static_cast<int>(std::lround(shown.rect.z));
  const int h = static_cast<int>(std::lround(shown.rect.w));
  // The fill's queue holds 16-bit positions.
  if (w < 1 || h < 1 || w >= 32768 || h >= 32768) {
    engine::Log(where + "the sprite \"" + shown.name + "\" is " + std::to_string(w) + " x " +
                std::to_string(h) + " pixels, no size for a canvas");
    return;
  }
  // A texture of our own, one texel a pixel: the scene's picture may be shared or held sharper.
  texture = std::make_shared<engine::Texture>(w, h);
  texture->SetFilter(engine::TextureFilter::Point);
  auto own = std::make_shared<engine::Sprite>();
  own->texture = texture;
  own->rect = glm::vec4(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
  // The same pivot and pixels per unit keep the canvas in the place and at the scale of the
  // picture it replaces.
  own->pivot = shown.pivot;
  own->pixelsPerUnit = shown.pixelsPerUnit;
  own->texelsPerPixel = 1.0f;
  own->name = shown.name + " (canvas)";
  sprite = own;
  spriteRenderer->sprite = own;
  history_ = CanvasHistory(std::max(undoSteps, 1));
  // White goes in first because a failed Load leaves the texture untouched. The history is reset
  // last, so that undo stops at the loaded picture and not at the white one.
  ClearPixels();
  file_.emplace(engine::CurrentPlatform() ? engine::CurrentPlatform()->dataDir() : std::string());
  file_->Load(*texture);
  texture->Apply();
  history_.Reset(*texture);
}

void MeDrawingSprite::Update() {
  if (!texture) return;
  const bool strokes =
      drawingMode == MeDrawingSpriteMode::PenDrawing || drawingMode == MeDrawingSpriteMode::EraseDrawing;
  // Leaving pen or eraser mode in the middle of a stroke has to end it here, as PenDrawing no
  // longer runs to see the finger lift.
  if (!strokes && fingerDown_) {
    Commit();
    fingers_.clear();
    fingerDown_ = false;
    isDragging = false;
    lastFramePosition.x = -1.0f;
  }
  switch (drawingMode) {
    case MeDrawingSpriteMode::PenDrawing:
      PenDrawing(_colortDraw, brushSize);
      break;
    case MeDrawingSpriteMode::FillDrawing:
      DrawBucket();
      break;
    case MeDrawingSpriteMode::EraseDrawing:
      // The eraser is the pen in white with twice the radius.
      PenDrawing(glm::vec4(1.0f), brushSize * 2);
      break;
    case MeDrawingSpriteMode::Clear:
      DrawClear();
      break;
    default:
      break;
  }
  // A wait of zero seconds only asks whether the background write is done, so the frame is not
  // held up by the disk.
  if (saving_.valid() && saving_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    FinishSaving();
  // A few seconds after the first change not yet saved, finger down or not: a save costs the
  // frame only a copy of the pixels.
  if (unsaved_ && !saving_.valid() && engine::Time::time() - unsavedSince_ >= saveDelay) SaveInBackground();
}

void MeDrawingSprite::OnDestroy() { SaveNow(); }

void MeDrawingSprite::SaveInBackground() {
  if (!unsaved_ || !texture || !file_) return;
  // Cleared before the write starts, so that a change made meanwhile sets it again and gets a save
  // of its own. FinishSaving sets it again if the write fails.
  unsaved_ = false;
  if (file_->path().empty()) {
    file_->Save(*texture);
    return;
  }
#ifdef __EMSCRIPTEN__
  // A browser build has no threads: the same write, made now.
  constexpr std::launch kPolicy = std::launch::deferred;
#else
  constexpr std::launch kPolicy = std::launch::async;
#endif
  // std::async copies the path and the pixels, so the canvas can be painted on while the other
  // thread encodes. The future must be kept in saving_: destroying it would wait for the thread.
  saving_ = std::async(kPolicy, &DrawingFile::WriteFile, file_->path(), texture->width(), texture->height(),
                       texture->pixels());
  // A deferred call runs only inside get(), and wait_for would never report it ready, so Update
  // could not finish it.
  if (kPolicy == std::launch::deferred) FinishSaving();
}

void MeDrawingSprite::FinishSaving() {
  if (!saving_.valid()) return;
  // get() blocks until the write has ended and leaves saving_ invalid, which is what allows the
  // next save to start.
  const std::string error = saving_.get();
  if (error.empty()) {
    saveFailing_ = false;
    return;
  }
  // The picture on disk is behind the canvas: tried again after the save delay and on leaving.
  // A full disk fails every time, so only the first of a run of failures is logged.
  if (!saveFailing_ && file_) engine::Log("Drawing " + file_->path() + ": not saved: " + error);
  saveFailing_ = true;
  NoteChange();
}

void MeDrawingSprite::SaveNow() {
  // A write still running could otherwise land after this one and put an older picture on disk. If
  // it failed, unsaved_ is set again and the save below retries at once.
  FinishSaving();
  if (!unsaved_ || !texture || !file_) return;
  unsaved_ = !file_->Save(*texture);
}

MeDrawingSprite::Rect MeDrawingSprite::WorldRect() const {
  const glm::vec3 p = transform()->position();
  const glm::vec3 s = transform()->localScale;
  glm::vec2 min(0.0f), max(0.0f);
  if (sprite && sprite->pixelsPerUnit > 0.0f) {
    // Corners are measured from the pivot: 800 pixels wide with the pivot at 400 and 100 pixels a
    // unit give -4 to 4 around the position at scale 1.
    min = -sprite->pivot / sprite->pixelsPerUnit;
    max = (glm::vec2(sprite->rect.z, sprite->rect.w) - sprite->pivot) / sprite->pixelsPerUnit;
  }
  return {p.x + min.x * s.x, p.x + max.x * s.x, p.y + min.y * s.y, p.y + max.y * s.y};
}

// The result is not held to the canvas, so a point beyond an edge can give a pixel beyond it,
// which DrawBrush clips. Halfway across a texture 800 wide is column 400. A canvas of no width
// divides by zero, and Truncated turns the infinity or NaN into a far-off pixel.
glm::ivec2 MeDrawingSprite::PixelAt(glm::vec2 world) const {
  if (!texture) return {0, 0};
  const Rect r = WorldRect();
  const double x =
      texture->width() * (static_cast<double>(world.x) - r.left) / (static_cast<double>(r.right) - r.left);
  const double y =
      texture->height() * (static_cast<double>(world.y) - r.bottom) / (static_cast<double>(r.top) - r.bottom);
  return {Truncated(x), Truncated(y)};
}

void MeDrawingSprite::Paint(engine::TexelRect rect) {
  if (!texture) return;
  rect = rect.ClippedTo({0, 0, texture->width(), texture->height()});
  // A brush that missed the canvas stops here and causes neither an undo step nor a save.
  if (rect.empty()) return;
  texture->Apply(rect);
  stroke_ = stroke_.United(rect);
  NoteChange();
}

void MeDrawingSprite::NoteChange() {
  // Keeps the time of the first unsaved change, not the latest, so that steady painting cannot put
  // the save off for ever.
  if (!unsaved_) unsavedSince_ = engine::Time::time();
  unsaved_ = true;
}

// Turns all that was painted since the last commit into one undo step. stroke_ must cover each
// pixel written, because the history copies just that rectangle. With nothing painted it does
// nothing, so callers may commit freely before they start something new.
void MeDrawingSprite::Commit() {
  if (!texture || stroke_.empty()) return;
  history_.Record(*texture, stroke_);
  stroke_ = {};
}

void MeDrawingSprite::PenDrawing(glm::vec4 c, int brSize) {
  if (!texture) return;
  struct Finger {
    std::int32_t id;
    glm::vec2 world;
  };
  std::vector<Finger> down;
  if (_collider && engine::Runtime::HasCurrent()) {
    engine::Runtime& runtime = engine::Runtime::Current();
    const engine::Camera* camera = engine::Camera::main();
    for (const engine::Touch& touch : runtime.input().touches()) {
      if (IsUp(touch.phase) || !camera) continue;
      const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(touch.position, 0.0f));
      // A finger counts only while the physics query answers with this canvas's collider. One that
      // slides off is dropped from fingers_, so on its return it starts with a disc and not with a
      // line across the gap.
      if (runtime.physics().OverlapPoint(glm::vec2(world)) == _collider.get())
        down.push_back({touch.fingerId, glm::vec2(world)});
    }
  }
  if (down.empty()) {
    lastFramePosition.x = -1.0f;
    isDragging = false;
    fingers_.clear();
    // Committed only once no finger is left, so strokes of several fingers that overlap in time
    // are undone together.
    if (fingerDown_) Commit();
    fingerDown_ = false;
    return;
  }
  isDragging = true;
  fingerDown_ = true;
  // Each finger goes on from where it painted last frame; a finger new on the canvas starts
  // with one disc. Two fingers draw two strokes, never a line from one to the other.
  std::map<std::int32_t, glm::ivec2> next;
  for (const Finger& finger : down) {
    const glm::ivec2 pixel = PixelAt(finger.world);
    // The brush calls below widen painted_, so it starts empty for each finger.
    painted_ = {};
    const auto last = fingers_.find(finger.id);
    if (last != fingers_.end())
      DrawBrushLine(last->second.x, last->second.y, pixel.x, pixel.y, c, *texture, brSize);
    else
      DrawBrush(pixel.x, pixel.y, c, *texture, brSize);
    Paint(painted_);
    next[finger.id] = pixel;
    lastFramePosition = glm::vec2(pixel);
  }
  // Replacing the whole map forgets lifted fingers; a later touch with the same id is not joined
  // to the old spot.
  fingers_ = std::move(next);
}

bool MeDrawingSprite::DrawBucket() {
  if (!texture) return false;
  engine::Touch touch;
  if (!Utils::InputDown(_collider, touch)) return false;
  t = touch;
  const glm::vec3 world = Utils::InputPosition(t);
  const Rect r = WorldRect();
  // NaN, as from a canvas of no size, is made 0 first, because clamp would not catch it and the
  // cast to int needs a real number.
  const auto fraction = [](double v) { return std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0); };
  const double fx =
      fraction((static_cast<double>(world.x) - r.left) / (static_cast<double>(r.right) - r.left));
  const double fy =
      fraction((static_cast<double>(world.y) - r.bottom) / (static_cast<double>(r.top) - r.bottom));
  // A tap on the very edge gives a fraction of 1, which on a width of 800 would be column 800; the
  // limit makes it 799.
  const int x = std::min(static_cast<int>(fx * texture->width()), texture->width() - 1);
  const int y = std::min(static_cast<int>(fy * texture->height()), texture->height() - 1);
  engine::Log(std::to_string(x) + " " + std::to_string(y));
  // Anything painted before is closed off first, so that the fill is an undo step of its own.
  Commit();
  Paint(TextureExtension::FloodFillArea(*texture, x, y, _colortDraw, OverlayWalls()));
  Commit();
  return true;
}

void MeDrawingSprite::DrawClear() {
  engine::Touch touch;
  if (!texture || !Utils::InputDown(_collider, touch)) return;
  t = touch;
  Clear();
}

// Writes the pixels only, with no Apply, undo step or save; Start does the applying and resets the
// history afterwards.
void MeDrawingSprite::ClearPixels() {
  if (texture) ClearTexture(*texture, kWhite);
}

void MeDrawingSprite::Clear() {
  if (!texture) return;
  // A stroke still open becomes its own step while its pixels are there to record.
  Commit();
  // Only what was not white changes, and only that is kept for undo.
  const int w = texture->width(), h = texture->height();
  const std::vector<engine::Color32>& pixels = texture->pixels();
  // The bounds start inside out, so the first row with colour sets all four, and maxX stays -1 if
  // the canvas is white already.
  int minX = w, maxX = -1, minY = h, maxY = -1;
  for (int y = 0; y < h; ++y) {
    const engine::Color32* row = pixels.data() + static_cast<std::size_t>(y) * w;
    int first = 0;
    while (first < w && row[first] == kWhite) ++first;
    // Past this test the row holds a pixel that is not white, so the scan from the right needs no
    // bounds check.
    if (first == w) continue;
    int last = w - 1;
    while (row[last] == kWhite) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  ClearTexture(*texture, kWhite);
  // Both ends count, so columns 3 to 7 are 5 wide. A canvas that was white already adds no undo
  // step.
  if (maxX >= 0) Paint({minX, minY, maxX - minX + 1, maxY - minY + 1});
  Commit();
}

bool MeDrawingSprite::ClearTexture(engine::Texture& aTexture, engine::Color32 clearColor) {
  std::vector<engine::Color32>& pixels = aTexture.pixels();
  std::fill(pixels.begin(), pixels.end(), clearColor);
  return true;
}

bool MeDrawingSprite::Undo() {
  if (!texture) return false;
  // A stroke under way is recorded first, so it is the one taken back.
  Commit();
  // A finger still down starts a new stroke rather than joining the picture taken back.
  fingers_.clear();
  const engine::TexelRect rect = history_.Undo(*texture);
  if (rect.empty()) return false;
  // Applied directly and not through Paint, which would add the restored rectangle to stroke_ and
  // make the undo a new undo step. It still has to be saved, hence the note below.
  texture->Apply(rect);
  NoteChange();
  return true;
}

// Fills a disc of radius brSize row by row and widens painted_; the caller passes that on to
// Paint. Radius 0 paints one pixel, a negative one nothing. With radius 5, the row 3 away from the
// centre has half = 4, the root of 25 - 9, so it is 9 pixels wide.
bool MeDrawingSprite::DrawBrush(int mouse_pixel_x, int mouse_pixel_y, glm::vec4 c, engine::Texture& aTexture,
                                int brSize) {
  // The sums are 64-bit because r * r no longer fits an int from a radius of 46341.
  const std::int64_t r = brSize;
  if (r < 0) return true;
  const std::int64_t x = mouse_pixel_x, y = mouse_pixel_y;
  const std::int64_t w = aTexture.width(), h = aTexture.height();
  // Only the rows and columns of the disc that lie on the texture.
  const std::int64_t iFrom = std::max(-r, -y), iTo = std::min(r, h - 1 - y);
  if (iFrom > iTo || x + r < 0 || x - r >= w) return true;
  const engine::Color32 color = TextureExtension::ToColor32(c);
  std::vector<engine::Color32>& pixels = aTexture.pixels();
  // Columns are tracked exactly, while the rows are reported as the whole range iFrom to iTo. The
  // rectangle may be larger than what was painted but never smaller.
  std::int64_t minX = w, maxX = -1;
  for (std::int64_t i = iFrom; i <= iTo; ++i) {
    const std::int64_t half = SquareRootDown(r * r - i * i);
    const std::int64_t from = std::max(x - half, std::int64_t{0}), to = std::min(x + half, w - 1);
    if (from > to) continue;
    engine::Color32* row = pixels.data() + (y + i) * w;
    std::fill(row + from, row + to + 1, color);
    minX = std::min(minX, from);
    maxX = std::max(maxX, to);
  }
  if (maxX >= 0)
    painted_ = painted_.United({static_cast<int>(minX), static_cast<int>(y + iFrom),
                                static_cast<int>(maxX - minX + 1), static_cast<int>(iTo - iFrom + 1)});
  return true;
}

// Bresenham's line with a disc stamped at each step, both ends included; equal ends give one disc.
// A steep line has x and y swapped so that the loop walks the longer axis and leaves no gaps, and
// they are swapped back for DrawBrush.
void MeDrawingSprite::DrawBrushLine(int x0, int y0, int x1, int y1, glm::vec4 c, engine::Texture& aTexture,
                                    int brSize) {
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  if (steep) {
    Swap(x0, y0);
    Swap(x1, y1);
  }
  if (x0 > x1) {
    Swap(x0, x1);
    Swap(y0, y1);
  }
  const int dx = x1 - x0;
  const int dy = std::abs(y1 - y0);
  // Counts down to the next step in y. From (0, 0) to (4, 2) it starts at 2, loses 2 a column and
  // gains 4 when it drops below zero, so y runs 0, 0, 1, 1, 2.
  int error = dx / 2;
  const int ystep = y0 < y1 ? 1 : -1;
  int y = y0;
  for (int x = x0; x <= x1; ++x) {
    if (steep)
      DrawBrush(y, x, c, aTexture, brSize);
    else
      DrawBrush(x, y, c, aTexture, brSize);
    error -= dy;
    if (error < 0) {
      y += ystep;
      error += dx;
    }
  }
}

// Any two opposite corners will do, in either order, since DrawBrushLine sorts its own ends. The
// result is gathered in painted_ and not applied here.
void MeDrawingSprite::DrawBrushRectangle(int x0, int y0, int x1, int y1, glm::vec4 c,
                                         engine::Texture& aTexture) {
  DrawBrushLine(x0, y0, x0, y1, c, aTexture, brushSize);
  DrawBrushLine(x0, y0, x1, y0, c, aTexture, brushSize);
  DrawBrushLine(x0, y1, x1, y1, c, aTexture, brushSize);
  DrawBrushLine(x1, y0, x1, y1, c, aTexture, brushSize);
}

void MeDrawingSprite::DrawBrushCircle(int x0, int y0, int x1, int y1, glm::vec4 c,
                                      engine::Texture& aTexture) {
  const int dx = std::abs(x0 - x1);
  const int dy = std::abs(y0 - y1);
  // A smaller box would give a radius of zero.
  if (dx < 2 || dy < 2) return;
  // A scaler of 0 would divide by zero.
  const int s = std::max(drawCircleScaler, 1);
  // The radii are divided by the scaler here and the offsets multiplied by it again in plotcircle,
  // so a larger scaler stamps fewer points further apart. A box 40 wide with a scaler of 2 gives a
  // radius of 10, which reaches 20 pixels from the centre.
  ellipse2((x0 + x1) / 2, (y0 + y1) / 2, (dx / 2) / s, (dy / 2) / s, c, aTexture, 0);
}

// Midpoint ellipse over one quarter, which plotcircle mirrors into four. The first loop steps x
// along the flat part and the second steps y down to 0 along the steep part. Radii 2 and 2 plot
// (0, 2), (1, 2), (2, 1) and (2, 0).
void MeDrawingSprite::ellipse2(int xc, int yc, int rx, int ry, glm::vec4 color, engine::Texture& aTexture,
                               int /*drawCircleStep*/) {
  const std::int64_t rx2 = static_cast<std::int64_t>(rx) * rx;
  const std::int64_t ry2 = static_cast<std::int64_t>(ry) * ry;
  std::int64_t x = 0;
  std::int64_t y = ry;
  const auto plot = [&] {
    plotcircle(xc, yc, static_cast<int>(x), static_cast<int>(y), color, aTexture, brushSize);
  };
  plot();
  // The sign of d tells whether the midpoint between two candidate rows lies outside the curve, in
  // which case y goes down. Radii 2 and 2 start at 4 - 8 + 1 = -3, so the first step keeps y.
  double d = static_cast<double>(ry2) - static_cast<double>(rx2) * ry + static_cast<double>(rx2) / 4.0;
  std::int64_t px = 0;
  std::int64_t py = 2 * rx2 * ry;
  // px and py are 2 * ry2 * x and 2 * rx2 * y, kept up by addition; they meet where the slope
  // passes 45 degrees.
  while (px < py) {
    ++x;
    px += 2 * ry2;
    if (d >= 0) {
      --y;
      py -= 2 * rx2;
      d += static_cast<double>(px - py + ry2);
    } else {
      d += static_cast<double>(px + ry2);
    }
    plot();
  }
  // The second loop chooses between two columns, so its decision value is taken half a column on
  // and one row down.
  const double xh = static_cast<double>(x) + 0.5;
  const double ym = static_cast<double>(y) - 1.0;
  // Rounded to the nearest integer, ties to even (the default rounding mode).
  auto d2 = static_cast<std::int64_t>(std::nearbyint(xh * xh * static_cast<double>(ry2) +
                                                     ym * ym * static_cast<double>(rx2) -
                                                     static_cast<double>(rx2) * static_cast<double>(ry2)));
  while (y > 0) {
    --y;
    py -= 2 * rx2;
    if (d2 > 0) {
      d2 += rx2 - py;
    } else {
      ++x;
      px += 2 * ry2;
      d2 += px - py + rx2;
    }
    plot();
  }
}

// Stamps the point and its mirror images around the centre. On an axis x or y is 0 and the stamps
// coincide in pairs.
void MeDrawingSprite::plotcircle(int xcen, int ycen, int x, int y, glm::vec4 color, engine::Texture& aTexture,
                                 int brSize) {
  const int s = drawCircleScaler;
  DrawBrush(xcen + x * s, ycen + y * s, color, aTexture, brSize);
  DrawBrush(xcen - x * s, ycen + y * s, color, aTexture, brSize);
  DrawBrush(xcen + x * s, ycen - y * s, color, aTexture, brSize);
  DrawBrush(xcen - x * s, ycen - y * s, color, aTexture, brSize);
}

// Builds a mask with one byte for each canvas pixel, in the canvas's row order, set to 1 where a
// visible overlay picture is opaque enough to be a wall for the fill. An empty span means no
// walls. The span looks into walls_, so it must not be kept past the next call, which may rebuild
// it.
std::span<const std::uint8_t> MeDrawingSprite::OverlayWalls() {
  if (!texture || !Overlays) return {};
  std::vector<engine::SpriteRenderer*> shown;
  for (engine::SpriteRenderer* renderer :
       Overlays->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
    if (renderer->isActiveAndEnabled() && renderer->sprite && renderer->sprite->texture)
      shown.push_back(renderer);
  if (shown.empty()) return {};
  const Rect canvas = WorldRect();
  // The key holds what decides the mask's placement: the canvas edges, then each picture's sprite
  // address and bounds in order. Floats go in as their bits, so even a tiny move rebuilds the
  // mask.
  std::vector<std::uintptr_t> key{
      std::bit_cast<std::uint32_t>(canvas.left), std::bit_cast<std::uint32_t>(canvas.right),
      std::bit_cast<std::uint32_t>(canvas.bottom), std::bit_cast<std::uint32_t>(canvas.top)};
  for (const engine::SpriteRenderer* renderer : shown) {
    const engine::Bounds b = renderer->bounds();
    key.push_back(reinterpret_cast<std::uintptr_t>(renderer->sprite.get()));
    for (const float v : {b.min().x, b.min().y, b.max().x, b.max().y})
      key.push_back(std::bit_cast<std::uint32_t>(v));
  }
  if (key == wallsKey_ && !walls_.empty()) return walls_;
  wallsKey_ = std::move(key);
  const int w = texture->width(), h = texture->height();
  walls_.assign(static_cast<std::size_t>(w) * h, 0);
  const float pixelW = (canvas.right - canvas.left) / w, pixelH = (canvas.top - canvas.bottom) / h;
  for (const engine::SpriteRenderer* renderer : shown) {
    const engine::Sprite& s = *renderer->sprite;
    const engine::Texture& picture = *s.texture;
    const engine::Bounds b = renderer->bounds();
    const glm::vec3 min = b.min(), size = b.size();
    // These sizes are divisors below, so a flat picture or canvas is skipped.
    if (size.x <= 0.0f || size.y <= 0.0f || pixelW == 0.0f || pixelH == 0.0f) continue;
    // The canvas pixels whose centres lie over the picture; each takes its nearest texel.
    const int x0 = std::clamp(Truncated((min.x - canvas.left) / pixelW) - 1, 0, w);
    // Truncation can land a pixel off, so the ranges are widened by one on each side; the tests on
    // u and v make the exact choice.
    const int x1 = std::clamp(Truncated((min.x + size.x - canvas.left) / pixelW) + 1, 0, w);
    const int y0 = std::clamp(Truncated((min.y - canvas.bottom) / pixelH) - 1, 0, h);
    const int y1 = std::clamp(Truncated((min.y + size.y - canvas.bottom) / pixelH) + 1, 0, h);
    // The rect is in sprite pixels and the texture may be finer: x = 10 at 2 texels a pixel starts
    // at texel 20.
    const float tx0 = s.rect.x * s.texelsPerPixel, ty0 = s.rect.y * s.texelsPerPixel;
    const float tw = s.rect.z * s.texelsPerPixel, th = s.rect.w * s.texelsPerPixel;
    for (int y = y0; y < y1; ++y) {
      // The half takes the pixel's centre. The range excludes 1, which would already be the row
      // above the picture.
      const float v = (canvas.bottom + (y + 0.5f) * pixelH - min.y) / size.y;
      if (v < 0.0f || v >= 1.0f) continue;
      const int ty = static_cast<int>(std::floor(ty0 + v * th));
      for (int x = x0; x < x1; ++x) {
        const float u = (canvas.left + (x + 0.5f) * pixelW - min.x) / size.x;
        if (u < 0.0f || u >= 1.0f) continue;
        const int tx = static_cast<int>(std::floor(tx0 + u * tw));
        // Alpha 128 makes a wall and 127 does not. Entries are set and not cleared here, so
        // overlapping pictures add up.
        if (picture.GetPixel(tx, ty).a >= 128) walls_[static_cast<std::size_t>(y) * w + x] = 1;
      }
    }
  }
  return walls_;
}

}  // namespace penny
