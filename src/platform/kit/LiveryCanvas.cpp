/*
 * Paints a square RGBA picture in memory and keeps undo steps as copies of the tiles each step
 * changed. Begin or Resume opens a step; Dab, Line and Stamp clip their area, let Touch save its
 * tiles, then blend pixels through Mix; End closes the step. Painting with no open step still
 * changes the picture but cannot be undone. Edits only raise changed_, and Publish passes them on
 * to the texture in one go.
 */
#include "platform/kit/LiveryCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Texture.h"

namespace kc {

namespace {

constexpr float kPi = 3.14159265358979f;
// Alpha runs backwards here: 1 is bare canvas and 0 is full paint.
const Color kBare{1, 1, 1, 1};
// The brush's rim: the outer share of its radius fades out.
constexpr float kSoftRim = 0.25f;
// Dabs along a line sit this share of the radius apart.
constexpr float kDabSpacing = 0.3f;
// Above zero because Line divides by the dab spacing made from the radius.
constexpr float kMinRadius = 0.5f;
// Above zero because Stamp divides by the scale on its way back to the sticker.
constexpr float kMinScale = 0.01f;

// Rounds instead of cutting off, so a byte turned into a float and back keeps its value.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// An empty rectangle adds nothing, which lets Line start from a default one and skip dabs that
// missed the canvas.
PixelRect PixelRect::United(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Reflects the placement across the canvas's horizontal middle: on a 1024 canvas, y 200 becomes
// 824. A plain sticker turned 30 degrees gets -30 and the opposite flip, an exact mirror image; a
// readable one gets 210 and no flip, so lettering is not reversed.
StampPlacement OtherSide(const StampPlacement& p, int canvasSize, bool readable) {
  StampPlacement o = p;
  o.centre.y = static_cast<float>(canvasSize) - p.centre.y;
  if (readable) {
    o.rotation = p.rotation + 180;
  } else {
    o.rotation = -p.rotation;
    o.flip = !p.flip;
  }
  return o;
}

LiveryCanvas::LiveryCanvas(int size)
    : size_(std::max(size, 1)),
      picture_(std::make_shared<Texture>(size_, size_, Texture::Format::RGBA8, kBare)) {
  picture_->wrap = Texture::Wrap::Clamp;
  // No mipmaps: the picture changes while it is painted, and each change would make them
  // again.
  picture_->filter = Texture::Filter::Bilinear;
}

bool LiveryCanvas::Publish() {
  if (!changed_) return false;
  changed_ = false;
  picture_->Apply();
  return true;
}

LiveryCanvas::~LiveryCanvas() = default;

void LiveryCanvas::Clear(bool forget) {
  if (forget) {
    steps_.clear();
    open_ = false;
  } else {
    // If a step is already open, Begin does nothing and the clearing joins that step. Touch has to
    // run before Fill, while the old pixels are still there to save.
    Begin();
    Touch({0, 0, size_, size_});
    End();
  }
  picture_->Fill(kBare);
  changed_ = true;
}

void LiveryCanvas::Load(const Texture& from) {
  // The saved tiles belong to the picture being replaced, so undo starts afresh.
  steps_.clear();
  open_ = false;
  const int w = from.width(), h = from.height();
  if (w <= 0 || h <= 0) return Clear(true);
  std::vector<uint8_t>& px = picture_->mutableData();
  for (int y = 0; y < size_; ++y) {
    // Nearest row, without smoothing: a 512 high source on a 1024 canvas gives each row twice.
    const int sy = std::min(h - 1, y * h / size_);
    for (int x = 0; x < size_; ++x) {
      const int sx = std::min(w - 1, x * w / size_);
      const Color c = from.GetPixel(sx, sy);
      uint8_t* d = &px[(static_cast<size_t>(y) * size_ + x) * 4];
      d[0] = Byte(c.r), d[1] = Byte(c.g), d[2] = Byte(c.b), d[3] = Byte(c.a);
    }
  }
  changed_ = true;
}

void LiveryCanvas::Begin() {
  if (open_) return;
  steps_.emplace_back();
  // Trimmed after adding, so the limit counts the new step and the oldest one is lost.
  if (static_cast<int>(steps_.size()) > kMaxUndoSteps) steps_.erase(steps_.begin());
  open_ = true;
}

// Reopens the last step, so further changes are undone together with it; tiles it already holds
// keep their earlier content.
void LiveryCanvas::Resume() {
  if (open_) return;
  if (steps_.empty()) return Begin();
  open_ = true;
}

void LiveryCanvas::End() {
  if (!open_) return;
  open_ = false;
  // A step that touched nothing is dropped, or Undo would use it up with no visible effect.
  if (!steps_.empty() && steps_.back().tiles.empty()) steps_.pop_back();
}

bool LiveryCanvas::Undo() {
  End();
  if (steps_.empty()) return false;
  RestoreStepArea();
  steps_.pop_back();
  return true;
}

// Puts the pixels back but keeps the step and its tiles, so the same step can be painted again and
// still be undone to the same start.
void LiveryCanvas::RestoreStepArea() {
  if (steps_.empty()) return;
  const int tilesPerRow = (size_ + kTile - 1) / kTile;
  std::vector<uint8_t>& px = picture_->mutableData();
  for (const auto& [index, saved] : steps_.back().tiles) {
    // If tiles were 64 wide on a canvas of 100, a row would hold 2, and index 3 would be the tile
    // at (64, 64), cut to 36 by 36.
    const int tx = index % tilesPerRow, ty = index / tilesPerRow;
    const int x0 = tx * kTile, y0 = ty * kTile;
    const int w = std::min(kTile, size_ - x0), h = std::min(kTile, size_ - y0);
    for (int y = 0; y < h; ++y)
      std::memcpy(&px[(static_cast<size_t>(y0 + y) * size_ + x0) * 4], &saved[static_cast<size_t>(y) * w * 4],
                  static_cast<size_t>(w) * 4);
  }
  changed_ = true;
}

// A rectangle wholly outside collapses to an empty one, which callers take as nothing to paint.
PixelRect LiveryCanvas::Clip(PixelRect r) const {
  r.x0 = std::clamp(r.x0, 0, size_);
  r.y0 = std::clamp(r.y0, 0, size_);
  r.x1 = std::clamp(r.x1, 0, size_);
  r.y1 = std::clamp(r.y1, 0, size_);
  return r;
}

// Keeps the tiles of r as they are now in the open step (once per step), so Undo can put
// them back.
void LiveryCanvas::Touch(const PixelRect& r) {
  // The rectangle must already be clipped, since its tiles are read without further checks.
  if (!open_ || steps_.empty() || r.empty()) return;
  Step& step = steps_.back();
  const int tilesPerRow = (size_ + kTile - 1) / kTile;
  const std::vector<uint8_t>& px = picture_->data();
  for (int ty = r.y0 / kTile; ty <= (r.y1 - 1) / kTile; ++ty)
    for (int tx = r.x0 / kTile; tx <= (r.x1 - 1) / kTile; ++tx) {
      const int index = ty * tilesPerRow + tx;
      // The first copy is the state before the step; a later one would hold half-finished paint.
      if (step.tiles.count(index)) continue;
      const int x0 = tx * kTile, y0 = ty * kTile;
      const int w = std::min(kTile, size_ - x0), h = std::min(kTile, size_ - y0);
      std::vector<uint8_t> saved(static_cast<size_t>(w) * h * 4);
      for (int y = 0; y < h; ++y)
        std::memcpy(&saved[static_cast<size_t>(y) * w * 4], &px[(static_cast<size_t>(y0 + y) * size_ + x0) * 4],
                    static_cast<size_t>(w) * 4);
      step.tiles.emplace(index, std::move(saved));
    }
}

// Moves all four channels, alpha included, towards the target: 255 heading for 0 by one half
// becomes 128. The caller keeps x and y inside the canvas.
void LiveryCanvas::Mix(int x, int y, const Color& c, float amount) {
  if (amount <= 0) return;
  uint8_t* d = &picture_->mutableData()[(static_cast<size_t>(y) * size_ + x) * 4];
  const float k = std::min(amount, 1.0f);
  const float target[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i) {
    const float old = d[i] / 255.0f;
    d[i] = Byte(old + (target[i] - old) * k);
  }
}

Color LiveryCanvas::Pixel(int x, int y) const { return picture_->GetPixel(x, y); }

PixelRect LiveryCanvas::Dab(Vec2 centre, float radius, const Color& c, bool erase) {
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius)) return {};
  radius = std::max(radius, kMinRadius);
  PixelRect r = Clip({static_cast<int>(std::floor(centre.x - radius)), static_cast<int>(std::floor(centre.y - radius)),
                      static_cast<int>(std::ceil(centre.x + radius)) + 1,
                      static_cast<int>(std::ceil(centre.y + radius)) + 1});
  if (r.empty()) return {};
  Touch(r);
  // Painted pixels carry their own colour (alpha 0); the eraser brings the bare canvas back.
  const Color target = erase ? kBare : Color(c.r, c.g, c.b, 1 - std::clamp(c.a, 0.0f, 1.0f));
  // With radius 10 the rim is 2.5: full strength up to 7.5 from the centre, 0.4 at 9, nothing from
  // 10 on.
  const float rim = std::max(radius * kSoftRim, 0.75f);
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - centre);
      Mix(x, y, target, std::clamp((radius - d) / rim, 0.0f, 1.0f));
    }
  changed_ = true;
  return r;
}

PixelRect LiveryCanvas::Line(Vec2 from, Vec2 to, float radius, const Color& c, bool erase) {
  radius = std::max(std::isfinite(radius) ? radius : kMinRadius, kMinRadius);
  const float length = glm::length(to - from);
  if (!std::isfinite(length)) return {};
  // Radius 10 spaces dabs 3 apart, so a length of 31 takes 11. A zero length still gives one dab,
  // and the cap bounds the work on very long lines by spacing dabs wider.
  const int dabs = std::min(4096, std::max(1, static_cast<int>(std::ceil(length / (radius * kDabSpacing)))));
  PixelRect changed;
  // Starts at 1, so the point from gets no dab of its own; consecutive lines do not paint their
  // joint twice.
  for (int i = 1; i <= dabs; ++i) changed = changed.United(Dab(from + (to - from) * (float(i) / dabs), radius, c, erase));
  return changed;
}

// Finds the turned sticker's bounding box, then maps each canvas pixel in it back to the sticker,
// so enlarging leaves no holes. The returned box can include pixels that were not painted.
PixelRect LiveryCanvas::Stamp(const Texture& sticker, const StampPlacement& p, const Color& tint) {
  const int sw = sticker.width(), sh = sticker.height();
  if (sw <= 0 || sh <= 0 || !std::isfinite(p.scale) || !std::isfinite(p.rotation) || !std::isfinite(p.centre.x) ||
      !std::isfinite(p.centre.y))
    return {};
  const float scale = std::max(p.scale, kMinScale);
  const float a = p.rotation * kPi / 180.0f;
  const float cs = std::cos(a), sn = std::sin(a);
  const float mx = p.mirror ? -1.0f : 1.0f, my = p.flip ? -1.0f : 1.0f;
  const Vec2 half(sw * 0.5f, sh * 0.5f);
  // The sticker's corners on the canvas: centre + turn(scale * flips * (corner - half)).
  auto forward = [&](Vec2 s) {
    // The flips come before the turn; OtherSide counts on this order when it negates the rotation.
    Vec2 q = (s - half) * scale * Vec2(mx, my);
    return p.centre + Vec2(cs * q.x - sn * q.y, sn * q.x + cs * q.y);
  };
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 corner : {Vec2(0, 0), Vec2(sw, 0), Vec2(0, sh), Vec2(sw, sh)}) {
    Vec2 q = forward(corner);
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  PixelRect r = Clip({static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                      static_cast<int>(std::ceil(hi.x)) + 1, static_cast<int>(std::ceil(hi.y)) + 1});
  if (r.empty()) return {};
  Touch(r);
  const std::vector<uint8_t>& src = sticker.data();
  const int ch = sticker.channels();
  const float tintA = std::clamp(tint.a, 0.0f, 1.0f);
  // One texel, premultiplied by its alpha, outside the sticker clamped to its edge.
  auto texel = [&](int x, int y, float out[4]) {
    x = std::clamp(x, 0, sw - 1);
    y = std::clamp(y, 0, sh - 1);
    const uint8_t* t = &src[(static_cast<size_t>(y) * sw + x) * ch];
    // Without a fourth channel the sticker is opaque all over.
    const float a = ch == 4 ? t[3] / 255.0f : 1.0f;
    out[0] = t[0] / 255.0f * a, out[1] = t[1] / 255.0f * a, out[2] = t[2] / 255.0f * a, out[3] = a;
  };
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      // Back from the canvas pixel's centre to the sticker: the inverse turn, scale and flips.
      const Vec2 d = Vec2(x + 0.5f, y + 0.5f) - p.centre;
      const Vec2 q(cs * d.x + sn * d.y, -sn * d.x + cs * d.y);
      const Vec2 s = q / scale * Vec2(mx, my) + half;
      if (s.x < 0 || s.y < 0 || s.x >= sw || s.y >= sh) continue;
      // Bilinear between the four texels round s, premultiplied, so a transparent
      // neighbour does not darken the rim.
      const float fx = s.x - 0.5f, fy = s.y - 0.5f;
      const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
      const float tx = fx - x0, ty = fy - y0;
      float a[4], b[4], c[4], e[4], v[4];
      texel(x0, y0, a);
      texel(x0 + 1, y0, b);
      texel(x0, y0 + 1, c);
      texel(x0 + 1, y0 + 1, e);
      for (int i = 0; i < 4; ++i) v[i] = (a[i] * (1 - tx) + b[i] * tx) * (1 - ty) + (c[i] * (1 - tx) + e[i] * tx) * ty;
      const float coverage = v[3] * tintA;
      if (coverage <= 0) continue;
      // Divides the alpha out again because Mix applies coverage itself; otherwise soft edges
      // would darken. The tint multiplies, so white takes its colour and black stays black.
      const float inv = 1.0f / std::max(v[3], 1e-6f);
      Mix(x, y, Color(v[0] * inv * tint.r, v[1] * inv * tint.g, v[2] * inv * tint.b, 0), coverage);
    }
  changed_ = true;
  return r;
}

}  // namespace kc
