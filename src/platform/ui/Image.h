// A picture or a plain coloured rectangle; a filled image shows only a part of itself,
// fillAmount (0..1) of its width, height or sweep (a progress bar, a radial gauge).
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace kc {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Widget {
 public:
  std::shared_ptr<Texture> sprite;  // none: a plain rectangle of the colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90: the corner, 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  // Radial180: the edge, 0 bottom, 1 left, 2 top, 3 right. Radial360: the edge the sweep
  // starts from, 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  bool preserveAspect = false;

  void SetFillAmount(float v);
  float clampedFillAmount() const;

  void Populate(UiDrawContext& ctx) const override;

  // The filled part of a unit square (0,0 bottom-left) as a list of triangles.
  static std::vector<Vec2> FillTriangles(FillMethod method, int origin, bool clockwise, float amount);

  static void Describe(Schema<Image>& s);
};

}  // namespace kc
