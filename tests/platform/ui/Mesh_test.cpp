// What the interface would draw, without OpenGL: filled images, texts, canvas-group alpha,
// control tints, sorting and clipping; and the console's `text`.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Mesh2D.h"
#include "platform/render/Texture.h"

namespace kc::test {
namespace {

// Builds the interface's geometry on the CPU and checks it by measuring: triangle areas, corner
// positions, vertex colours, batches and clip rectangles. The fill and layout tests call
// Image::FillTriangles and FontAtlas::LayoutInBox directly, while the Drawn tests place entities
// in the fixture's world, change their fields and ask the UI system for a mesh. Such a mesh is a
// snapshot, so a later change needs another Build(). Vertices come in threes, one triangle each,
// with y growing upwards. Areas are taken as absolute values, so winding does not matter.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Overlapping triangles count twice, so a match with the expected area also speaks against
// overlaps. The bound is written i + 2 < size because size() - 2 would wrap around for an empty
// list.
float Area(const std::vector<Vec2>& tris) {
  float s = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) s += TriangleArea(tris[i], tris[i + 1], tris[i + 2]);
  return s;
}

// Sums over the vertices of all batches and ignores their clip rectangles, so a masked widget
// would still count with its full size.
float MeshArea(const Mesh2D& m) {
  float s = 0;
  const auto& v = m.vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    s += TriangleArea(v[i].position, v[i + 1].position, v[i + 2].position);
  return s;
}

// Testing the corners is enough: a rectangle is convex, so a triangle with its corners inside lies
// inside entirely. An empty list passes, which is what the zero-amount cases rely on.
bool Inside(const std::vector<Vec2>& tris, UiRect r) {
  for (Vec2 p : tris)
    if (p.x < r.min.x - 1e-5f || p.y < r.min.y - 1e-5f || p.x > r.max.x + 1e-5f || p.y > r.max.y + 1e-5f)
      return false;
  return true;
}

TEST(ImageFill, TheFilledPartCoversItsShare) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;  // of the unit square
    // Bounds the fill must keep to. The area alone cannot tell a fill from the left from one from
    // the right: both cover 0.3, but the second has to lie in x 0.7 to 1.
    UiRect within;
  };
  const UiRect all{{0, 0}, {1, 1}};
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {{0, 0}, {0.3f, 1}}},
      {FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {{0.7f, 0}, {1, 1}}},
      {FillMethod::Vertical, 0, true, 0.6f, 0.6f, {{0, 0}, {1, 0.6f}}},
      {FillMethod::Vertical, 1, true, 0.6f, 0.6f, {{0, 0.4f}, {1, 1}}},
      // From the bottom edge's middle, clockwise: first the bottom-left quarter.
      {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {{0, 0}, {0.5f, 0.5f}}},
      {FillMethod::Radial360, 0, false, 0.25f, 0.25f, {{0.5f, 0}, {1, 0.5f}}},
      {FillMethod::Radial360, 2, true, 0.25f, 0.25f, {{0.5f, 0.5f}, {1, 1}}},
      {FillMethod::Radial360, 0, true, 0.125f, 0.125f, {{0, 0}, {0.5f, 0.5f}}},
      {FillMethod::Radial360, 1, true, 0.5f, 0.5f, {{0, 0}, {1, 0.5f}}},
      {FillMethod::Radial360, 3, true, 0.75f, 0.75f, all},
      {FillMethod::Radial360, 0, true, 1, 1, all},
      // From the bottom edge's middle over the top: the left half first.
      {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {{0, 0}, {0.5f, 1}}},
      {FillMethod::Radial180, 0, false, 0.5f, 0.5f, {{0.5f, 0}, {1, 1}}},
      {FillMethod::Radial180, 1, true, 1, 1, all},
      // From a corner: half the sweep is half the square.
      {FillMethod::Radial90, 0, true, 0.5f, 0.5f, all},
      {FillMethod::Radial90, 2, false, 1, 1, all},
      {FillMethod::Radial360, 0, true, 0, 0, all},
      {FillMethod::Horizontal, 0, true, 1.8f, 1, all},                   // clamped
      {FillMethod::Radial360, 0, true, -0.5f, 0, all},                   // clamped
      {FillMethod::Vertical, 5, true, 0.5f, 0.5f, {{0, 0.5f}, {1, 1}}},  // origin wraps
  };
  for (const Case& c : cases) {
    // In the last case origin 5 has to behave like origin 1 of the vertical fill: half the square,
    // lying in y 0.5 to 1.
    auto tris = Image::FillTriangles(c.method, c.origin, c.clockwise, c.amount);
    EXPECT_NEAR(Area(tris), c.area, 1e-4f)
        << int(c.method) << " origin " << c.origin << " amount " << c.amount;
    EXPECT_TRUE(Inside(tris, c.within)) << int(c.method) << " origin " << c.origin << " amount " << c.amount;
  }
  // Radial fills grow monotonically.
  float last = 0;
  // Starts at 1 because the comparison is strict and an amount of 0 also has area 0. The float
  // divisor keeps i / 20 from truncating to 0.
  for (int i = 1; i <= 20; ++i) {
    float a = Area(Image::FillTriangles(FillMethod::Radial360, 0, true, i / 20.0f));
    EXPECT_GT(a, last);
    last = a;
  }
}

class Drawn : public UiWorld {
 protected:
  // Starts from an empty mesh on each call and runs no frame, so it shows the components' fields
  // as they stand at that moment.
  Mesh2D Build() {
    Mesh2D m;
    ui().BuildMesh(m);
    return m;
  }
};

TEST_F(Drawn, AFilledImageDrawsItsFillAmountOfItsRectangle) {
  Entity* bar = Place("LoadingBar", {400, 300}, {200, 40});
  auto* img = bar->AddComponent<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  // The full bar is 200 x 40 = 8000, so 0.25 must give 2000. The last two amounts lie out of range
  // and must draw like 1 and 0.
  const float steps[] = {0, 0.25f, 0.5f, 1, 1.5f, -1};
  const float want[] = {0, 2000, 4000, 8000, 8000, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Run("set /Canvas/LoadingBar Image.fillAmount " + std::to_string(steps[i])), R"({"ok":true})");
    EXPECT_NEAR(MeshArea(Build()), want[i], 0.5f) << steps[i];
  }
  // The setter clamps the stored value itself, not just what is drawn.
  img->SetFillAmount(3);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
  // A simple image draws its whole rectangle whatever its fill amount.
  img->type = ImageType::Simple;
  // As a filled image this would draw 800 of the 8000.
  img->fillAmount = 0.1f;
  EXPECT_NEAR(MeshArea(Build()), 8000, 0.5f);
}

TEST_F(Drawn, CanvasGroupAlphaAndDisabledControlsTintTheColour) {
  Entity* panel = Fill("Panel", canvasEntity);
  auto* group = panel->AddComponent<CanvasGroup>();
  // A child of the panel, so the panel's group applies to it without a group of its own.
  Entity* b = Place("Button", {400, 300}, {100, 50}, panel);
  auto* img = b->AddComponent<Image>();
  img->color = Color(1, 0, 0, 0.8f);
  auto* button = b->AddComponent<Button>();
  group->alpha = 0.5f;
  Mesh2D m = Build();
  ASSERT_FALSE(m.empty());
  // The image's own alpha times the group's: 0.8 * 0.5 = 0.4. The red channel stays untouched.
  EXPECT_FLOAT_EQ(m.vertices()[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(m.vertices()[0].color.r, 1);
  button->interactable = false;
  m = Build();
  // The disabled tint multiplies the image's colour: red 1 becomes 0.784, and alpha 0.4 becomes
  // 0.4 * 0.502, about 0.2. The group's alpha still counts.
  EXPECT_NEAR(m.vertices()[0].color.r, 0.784f, 1e-3f);
  EXPECT_NEAR(m.vertices()[0].color.a, 0.4f * 0.502f, 1e-3f);
  group->alpha = 0;  // nothing to draw
  EXPECT_TRUE(Build().empty());
  EXPECT_EQ(Run("get /Canvas/Panel CanvasGroup.alpha"), R"({"ok":true,"value":0.0})");
}

TEST_F(Drawn, CanvasesDrawInSortingOrderAndMasksClip) {
  Entity* back = w.CreateEntity("Back");
  // Created after the fixture's canvas yet expected first in the mesh, so the order must come from
  // sortingOrder and not from creation.
  back->AddComponent<Canvas>()->sortingOrder = -1;
  Place("Far", {100, 100}, {10, 10}, back)->AddComponent<Image>()->color = Color(0, 0, 1, 1);
  Entity* masked = Place("Window", {400, 300}, {100, 100});
  masked->AddComponent<RectMask2D>();
  Place("Big", {400, 300}, {300, 300}, masked)->AddComponent<Image>()->color = Color(0, 1, 0, 1);
  Mesh2D m = Build();
  // The two images cannot share a batch, since one is clipped and the other is not.
  ASSERT_EQ(m.batches().size(), 2u);
  EXPECT_EQ(m.vertices()[0].color, Vec4(0, 0, 1, 1));  // the lower canvas first
  ASSERT_TRUE(m.batches()[1].clip.has_value());
  // The mask's own rectangle, 400 ± 50 by 300 ± 50, and not that of the 300 x 300 child inside it.
  EXPECT_EQ(*m.batches()[1].clip, (UiRect{{350, 250}, {450, 350}}));
  EXPECT_FALSE(m.batches()[0].clip.has_value());
}

TEST_F(Drawn, TextIsLaidOutInItsRectangle) {
  Entity* e = Place("Money", {400, 300}, {300, 100});
  auto* t = e->AddComponent<Text>();
  t->text = "50000 $";
  t->fontSize = 20;
  // The label's rectangle from its centre and size: 400 ± 150 by 300 ± 50.
  const UiRect box{{250, 250}, {550, 350}};
  const FontAtlas& font = ui().FontFor(false);
  if (font.isBuiltIn()) GTEST_SKIP() << "DejaVuSans is not installed";

  struct Case {
    TextAnchor anchor;
    bool left, right, top, bottom;  // which edges the glyphs keep to
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, true, false, true, false},
      {TextAnchor::MiddleCenter, false, false, false, false},
      {TextAnchor::LowerRight, false, true, false, true},
  };
  for (const Case& c : cases) {
    t->alignment = c.anchor;
    Mesh2D m = Build();
    ASSERT_EQ(m.vertices().size(), 6u * 6);  // six glyphs; the space draws nothing
    EXPECT_EQ(m.batches()[0].texture, font.texture());
    // Inverted start values, so the first vertex replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vertex2D& v : m.vertices()) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    EXPECT_TRUE(x0 >= box.min.x && x1 <= box.max.x && y0 >= box.min.y && y1 <= box.max.y);
    // Comparing two booleans checks both ways: the glyphs must be near an edge they keep to and
    // must not be near one they don't. The vertical margins below are wider, 6 instead of 4.
    EXPECT_EQ(x0 - box.min.x < 4, c.left) << int(c.anchor);
    EXPECT_EQ(box.max.x - x1 < 4, c.right) << int(c.anchor);
    EXPECT_EQ(box.max.y - y1 < 6, c.top) << int(c.anchor);
    EXPECT_EQ(y0 - box.min.y < 6, c.bottom) << int(c.anchor);
    // Horizontal centring matters just for the middle case; for the others the huge tolerance
    // switches the check off.
    EXPECT_NEAR((x0 + x1) / 2, 400, c.left || c.right ? 1e9f : 2.0f);
  }
  EXPECT_EQ(Run("text /Canvas/Money"), R"({"ok":true,"value":"50000 $"})");
  EXPECT_NE(Run("text /Canvas").find("nothing there answers it"), std::string::npos);
}

TEST(TextLayout, WrapsAtSpacesAndTruncatesBelowTheBox) {
  auto font = FontAtlas::FromFile(UiSystem::kDefaultFont, UiSystem::kFontEmPixels, nullptr, FontAtlas::SizeMeasure::Em);
  if (!font) GTEST_SKIP() << "DejaVuSans is not installed";
  const float size = 20;
  const float lineH = font->LineHeight(size);
  const float wordW = font->Measure("word", size);
  // Wide enough for two words and the space between them but not for three words, and two lines
  // high.
  const UiRect box{{0, 0}, {wordW * 2.5f, lineH * 2}};
  // Gives one entry per "word", the top of its 'w'. The same glyph at the same size sits equally
  // high on a line, so equal tops mean the same line.
  auto lines = [](const std::vector<FontAtlas::PlacedGlyph>& gs) {
    std::vector<float> tops;
    for (const auto& g : gs)
      if (g.codepoint == 'w') tops.push_back(g.quad.max.y);
    return tops;
  };
  // Two words fit a line; the third wraps.
  auto g = font->LayoutInBox("word word word", size, box, 0, 0, true, false);
  auto tops = lines(g);
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_FLOAT_EQ(tops[0], tops[1]);
  // The wrapped line lies lower, so its top is smaller by one line height.
  EXPECT_NEAR(tops[1] - tops[2], lineH, 1e-3f);
  // Without wrapping they stay on one line, past the box.
  tops = lines(font->LayoutInBox("word word word", size, box, 0, 0, false, false));
  EXPECT_FLOAT_EQ(tops[0], tops[2]);
  // Truncating keeps the lines that fit (two here); new lines break too.
  tops = lines(font->LayoutInBox("word\nword\nword", size, box, 0, 0, false, true));
  EXPECT_EQ(tops.size(), 2u);
  // A word longer than the box breaks inside itself.
  g = font->LayoutInBox("wwwwwwwwwwwwwwwwwwww", size, box, 0, 0, true, false);
  // The box is two and a half words wide, far too narrow for twenty letters without a space to
  // wrap at. One unit of slack allows for a glyph's quad reaching past its advance.
  for (const auto& pg : g) EXPECT_LE(pg.quad.max.x, box.max.x + 1);
  // Code points the font does not have become boxes.
  g = font->LayoutInBox(std::string("\xE4\xB8\xAD"), size, box, 0, 0, true, false);  // a CJK character
  // The three bytes are one UTF-8 code point, so they must give one box and not three.
  ASSERT_EQ(g.size(), 1u);
  EXPECT_GT(g[0].quad.width(), 0);
  // ... drawn from opaque pixels of the atlas.
  const Texture& atlas = *font->texture();
  auto alphaAt = [&](Vec2 uv) {
    return atlas.GetPixel(static_cast<int>(uv.x * atlas.width()), static_cast<int>(uv.y * atlas.height())).a;
  };
  // Half a texel in from the corner, so that the truncation in alphaAt does not land on a
  // neighbouring pixel.
  EXPECT_EQ(alphaAt(g[0].uv.min + Vec2(0.5f / atlas.width())), 1.0f);
  // Broken UTF-8 draws replacement boxes and never stalls.
  g = font->LayoutInBox(std::string("a\xFF\xC3"), size, box, 0, 0, true, false);
  // The letter, the invalid byte 0xFF and the lead byte 0xC3 with nothing after it each give one
  // glyph.
  EXPECT_EQ(g.size(), 3u);
}

TEST_F(Drawn, AMissingFontIsReportedAndTextDrawsInTheLineFont) {
  ui().SetFontPaths("/nonexistent/Font.ttf", "/nonexistent/Bold.ttf");
  auto* t = Place("Label", {400, 300}, {300, 100})->AddComponent<Text>();
  t->text = "AB C";
  Mesh2D m = Build();
  // Three visible characters at two triangles each; the space adds none here either.
  EXPECT_EQ(m.vertices().size(), 3u * 6);
  EXPECT_TRUE(ui().FontFor(false).isBuiltIn());
  bool logged = false;
  for (const LogLine& l : w.log().Lines())
    if (l.text.find("font unavailable") != std::string::npos &&
        l.text.find("/nonexistent/Font.ttf") != std::string::npos)
      logged = true;
  EXPECT_TRUE(logged);
  // Once: later frames do not repeat the line.
  size_t lines = w.log().Lines().size();
  Build();
  // The bold face has a path of its own, so its first use may log one more failure. The second
  // bold build must stay silent.
  t->fontStyle = FontStyle::Bold;
  Build();
  Build();
  EXPECT_EQ(w.log().Lines().size(), lines + 1);  // one more for the bold face
}

}  // namespace
}  // namespace kc::test
