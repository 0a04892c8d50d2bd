// The decal painter's canvas: a square livery picture laid out like the car body's
// texture (u from the tail to the nose across, rows from the left flank's foot at the top
// over the roof line in the middle to the right flank's foot at the bottom: see the
// garage's art), with the brush, the eraser and the sticker stamp, and undo.
//
// A pixel's colour is what the picture puts on the body; its alpha says how much of the
// body paint shows through: 1 (bare canvas: white, alpha 1) keeps the paint, as the
// built-in liveries do where they are white; 0 is the picture's own colour. The car
// paint shader mixes the two by alpha, so a sticker shows on a car of any colour.
//
// Pixel coordinates have (0, 0) at the top-left corner; a pixel's centre is at +0.5.
// Rotations are in degrees, clockwise as the picture is seen.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Types.h"

namespace kc {

class Texture;

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect United(const PixelRect& o) const;
};

// Where a sticker goes: its centre, its scale (1: one sticker pixel per canvas pixel),
// its turn, and whether it is flipped left-right (mirror) and upside down (flip).
struct StampPlacement {
  Vec2 centre{0, 0};
  float scale = 1;
  float rotation = 0;
  bool mirror = false;
  bool flip = false;
};

// The copy of a placement on the car's other flank: at the same place along the car,
// mirrored across the roof line. A picture that must read the same on both sides (a
// number, a logo, text) is turned half round there; one that points along the car (a
// flame, a stripe) is mirrored, so it points to the nose on both sides.
StampPlacement OtherSide(const StampPlacement& p, int canvasSize, bool readable);

class LiveryCanvas {
 public:
  static constexpr int kTile = 64;  // undo keeps tiles of this many pixels a side
  static constexpr int kMaxUndoSteps = 30;

  explicit LiveryCanvas(int size);
  ~LiveryCanvas();

  int size() const { return size_; }
  const std::shared_ptr<Texture>& picture() const { return picture_; }

  // Every pixel bare; forgets the undo steps when `forget`, else the clearing is a step.
  void Clear(bool forget);
  // Takes another picture (any size, resampled to the canvas); forgets the undo steps.
  void Load(const Texture& from);

  // An edit between Begin and End is one undo step (a whole brush stroke).
  void Begin();
  // Opens the last step again (the stamp that follows the controls changes it further).
  void Resume();
  void End();
  bool Undo();
  int undoSteps() const { return static_cast<int>(steps_.size()); }

  // A round brush dab of that radius (soft at its rim) in colour c, or the eraser
  // (bare canvas) when erase. Returns the pixels it changed.
  PixelRect Dab(Vec2 centre, float radius, const Color& c, bool erase);
  // Dabs all along the line, close enough to leave no gaps.
  PixelRect Line(Vec2 from, Vec2 to, float radius, const Color& c, bool erase);
  // The sticker (its alpha is its shape) tinted by c, placed as p.
  PixelRect Stamp(const Texture& sticker, const StampPlacement& p, const Color& tint);

  Color Pixel(int x, int y) const;
  // Edits change the pixels only; this hands them to what shows the picture (the GPU copy
  // refreshes). True when there was a change to hand over.
  bool Publish();
  bool changed() const { return changed_; }
  // Puts the pixels of r back as they were before the current step began changing them
  // (the sticker being moved is taken off before it is stamped again).
  void RestoreStepArea();

 private:
  struct Step {
    std::unordered_map<int, std::vector<uint8_t>> tiles;  // tile index -> pixels before
  };
  void Touch(const PixelRect& r);
  void Mix(int x, int y, const Color& c, float amount);
  PixelRect Clip(PixelRect r) const;

  int size_;
  std::shared_ptr<Texture> picture_;
  std::vector<Step> steps_;
  bool open_ = false;
  bool changed_ = false;
};

}  // namespace kc
