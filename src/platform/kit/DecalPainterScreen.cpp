/*
 * Runs a screen on which the player paints a car's livery, and the pad that feeds it pointer
 * input. The pad turns screen positions into 0..1 picture points and calls PressAt, DragTo and
 * Release, which draw on a shared canvas with the current tool. While the screen is open, the
 * canvas picture replaces the body material's main texture, and Close puts the old one back. The
 * newest sticker or text stays live, so changing a control stamps it again in place. Each edit
 * redraws part of a half-size view, while Update passes the canvas on to the car and collects
 * finished saves.
 */
#include "platform/kit/DecalPainterScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/kit/LiveryFiles.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace kc {

void DecalSticker::Describe(Schema<DecalSticker>& s) {
  s.Field("Name", &DecalSticker::Name);
  s.Field("Picture", &DecalSticker::Picture);
  s.Field("Readable", &DecalSticker::Readable);
}

void DecalPainterScreen::Describe(Schema<DecalPainterScreen>& s) {
  DescribeShared(s);
  s.Field("BodyMaterials", &DecalPainterScreen::BodyMaterials);
  s.Field("CarRoots", &DecalPainterScreen::CarRoots);
  s.Field("Stickers", &DecalPainterScreen::Stickers);
  // EnsureCanvas clamps to the same limits again, so change both together.
  s.Field("CanvasSize", &DecalPainterScreen::CanvasSize).Range(16, 4096);
  s.Field("CanvasView", &DecalPainterScreen::CanvasView);
  s.Field("ToolIndicators", &DecalPainterScreen::ToolIndicators);
  s.Field("SlotIndicators", &DecalPainterScreen::SlotIndicators);
  s.Field("SlotTexts", &DecalPainterScreen::SlotTexts);
  s.Field("StickerView", &DecalPainterScreen::StickerView);
  s.Field("StickerName", &DecalPainterScreen::StickerName);
  s.Field("ColorSwatch", &DecalPainterScreen::ColorSwatch);
  s.Field("MirrorIndicator", &DecalPainterScreen::MirrorIndicator);
  s.Field("BothSidesIndicator", &DecalPainterScreen::BothSidesIndicator);
  s.Field("BrushSizeText", &DecalPainterScreen::BrushSizeText);
  s.Field("ScaleText", &DecalPainterScreen::ScaleText);
  s.Field("RotationText", &DecalPainterScreen::RotationText);
  s.Field("Tool", &DecalPainterScreen::Tool);
  s.Field("PaintColor", &DecalPainterScreen::PaintColor);
  s.Field("BrushSize", &DecalPainterScreen::BrushSize).Unit("canvas pixels");
  s.Field("Sticker", &DecalPainterScreen::Sticker);
  s.Field("StickerScale", &DecalPainterScreen::StickerScale);
  s.Field("StickerRotation", &DecalPainterScreen::StickerRotation).Unit("degrees");
  s.Field("Mirror", &DecalPainterScreen::Mirror);
  s.Field("BothSides", &DecalPainterScreen::BothSides);
  s.Field("Lettering", &DecalPainterScreen::Lettering);
  s.Field("Slot", &DecalPainterScreen::Slot);
  s.Op("SetCarSelected", &DecalPainterScreen::SetCarSelected);
  s.Op("Open", &DecalPainterScreen::Open);
  s.Op("Close", &DecalPainterScreen::Close);
  s.Op("SetTool", &DecalPainterScreen::SetTool);
  s.Op("SetColor", &DecalPainterScreen::SetColor);
  s.Op("SetBrushSize", &DecalPainterScreen::SetBrushSize);
  s.Op("SelectSticker", &DecalPainterScreen::SelectSticker);
  s.Op("NextSticker", &DecalPainterScreen::NextSticker);
  s.Op("PreviousSticker", &DecalPainterScreen::PreviousSticker);
  s.Op("SetStickerScale", &DecalPainterScreen::SetStickerScale);
  s.Op("SetStickerRotation", &DecalPainterScreen::SetStickerRotation);
  s.Op("ToggleMirror", &DecalPainterScreen::ToggleMirror);
  s.Op("ToggleBothSides", &DecalPainterScreen::ToggleBothSides);
  s.Op("SetText", &DecalPainterScreen::SetText);
  s.Op("SelectSlot", &DecalPainterScreen::SelectSlot);
  s.Op("Save", &DecalPainterScreen::Save);
  s.Op("LoadSlot", &DecalPainterScreen::LoadSlot);
  s.Op("Undo", &DecalPainterScreen::Undo);
  s.Op("ClearCanvas", &DecalPainterScreen::ClearCanvas);
  s.Op("Refresh", &DecalPainterScreen::Refresh);
}
KC_COMPONENT(DecalPainterScreen);

namespace {

// Limits of the brush radius, in canvas pixels.
constexpr float kMinBrush = 1, kMaxBrush = 96;
constexpr float kMinStickerScale = 0.1f, kMaxStickerScale = 6;
constexpr size_t kMaxLettering = 24;  // characters
constexpr float kLetteringEm = 96;    // pixels the text is drawn at before its scale
// Seconds between two hand-overs of the canvas to the car while a stroke is going on.
constexpr float kPublishEvery = 0.25f;
const Color kSavedSlot{0.35f, 0.9f, 0.45f, 1};
const Color kEmptySlot{0.55f, 0.57f, 0.62f, 1};
// The car's panel outlines are drawn over the canvas in this grey, this strongly.
constexpr float kOutline = 0.7f;
const Color kVeil{0.55f, 0.57f, 0.62f, 1};  // seconds between the car's updates during a stroke
// An untouched pixel: white with alpha 1. UpdateView multiplies the colour by the car's paint in
// proportion to alpha, so such a pixel shows the paint alone.
const Color kBare{1, 1, 1, 1};

// Clamps, then rounds to the nearest step: 0.5 becomes 127.5 and so 128, and 1.2 becomes 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void SetShown(const EntityRef& e, bool on) {
  if (Entity* x = e.get()) x->SetActive(on);
}

void ShowText(const Ref<Text>& t, std::string s) {
  if (Text* x = t.get()) x->text = std::move(s);
}

std::string Number(float v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

// The lettering as a sticker: white glyphs, their coverage in alpha, from a font baked
// large enough for the canvas (the interface's bold font when the file is missing).
std::shared_ptr<Texture> Letter(World& world, const std::string& text) {
  // The large font is tried once per thread. A failed load is remembered in tried as well, so the
  // file is not looked for again each time the text changes.
  static thread_local std::unique_ptr<FontAtlas> big;
  static thread_local bool tried = false;
  if (!tried) {
    tried = true;
    big = FontAtlas::FromFile(UiSystem::kDefaultBoldFont, kLetteringEm);
  }
  const FontAtlas& font = big ? *big : world.System<UiSystem>().FontFor(true);
  const float size = kLetteringEm;
  std::vector<FontAtlas::Quad> quads;
  const float width = font.Layout(text, size, {0, 0}, &quads);
  const float line = font.LineHeight(size);
  // Leaves four pixels free on each side of the text, and the same above and below the line. The
  // offsets of 4 used for the glyphs further down must match this margin. The lower bound of 1
  // keeps the texture from having no size.
  const int w = std::max(1, static_cast<int>(std::ceil(width)) + 8);
  const int h = std::max(1, static_cast<int>(std::ceil(line)) + 8);
  auto out = std::make_shared<Texture>(w, h, Texture::Format::RGBA8, Color(1, 1, 1, 0));
  const Texture& atlas = *font.texture();
  // Puts the baseline 78% of the line height below the top margin; the quads' y values are
  // measured from it.
  const float baseline = 4 + line * 0.78f;
  for (const FontAtlas::Quad& q : quads) {
    const int x0 = static_cast<int>(std::floor(q.p0.x)) + 4, x1 = static_cast<int>(std::ceil(q.p1.x)) + 4;
    const int y0 = static_cast<int>(std::floor(q.p0.y + baseline)), y1 = static_cast<int>(std::ceil(q.p1.y + baseline));
    const float qw = std::max(q.p1.x - q.p0.x, 1e-3f), qh = std::max(q.p1.y - q.p0.y, 1e-3f);
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        // Maps the pixel's centre back into the glyph's quad. For a quad from x 10 to 30, pixel 24
        // gives (24.5 - 4 - 10) / 20 = 0.525, just right of the middle. Rounding the quad outwards
        // adds pixels whose centres lie outside it, and the next line drops those.
        const float fu = (x + 0.5f - 4 - q.p0.x) / qw, fv = (y + 0.5f - baseline - q.p0.y) / qh;
        if (fu < 0 || fu > 1 || fv < 0 || fv > 1) continue;
        const float u = q.uv0.x + (q.uv1.x - q.uv0.x) * fu, v = q.uv0.y + (q.uv1.y - q.uv0.y) * fv;
        const Color a = atlas.GetPixel(static_cast<int>(u * atlas.width()), static_cast<int>(v * atlas.height()));
        // Keeps the stronger coverage where the quads of neighbouring glyphs overlap; plain
        // writing would let the empty border of one glyph cut into the other.
        const float cover = std::max(out->GetPixel(x, y).a, a.a);
        out->SetPixel(x, y, Color(1, 1, 1, cover));
      }
  }
  return out;
}

}  // namespace

DecalPainterScreen::DecalPainterScreen() = default;

DecalPainterScreen::~DecalPainterScreen() {
  // A save still encoding finishes first (the future waits); its file is not written,
  // as the World may be going.
  if (saving_.valid()) saving_.wait();
}

// Unlike the destructor, this waits for a running save and also writes its file, since the World
// is still in use here. Close then gives the car its own texture back.
void DecalPainterScreen::OnDisable() {
  FinishSave();
  Close();
}

// While the screen is open this is the car that Open started on, whatever CarSelected says by now,
// so Close restores the same material that Open changed. Returns null for a car without an entry,
// and callers must check for that.
Material* DecalPainterScreen::body() {
  const int car = open_ ? paintingCar_ : CarSelected;
  if (car < 0 || car >= static_cast<int>(BodyMaterials.size())) return nullptr;
  return BodyMaterials[static_cast<size_t>(car)].get();
}

void DecalPainterScreen::EnsureCanvas() {
  const int size = std::clamp(CanvasSize, 16, 4096);
  // Does nothing while the size is unchanged, so it can be called at the start of any operation. A
  // new size makes a new, bare canvas and drops the drawing and its undo steps.
  if (canvas_ && canvas_->size() == size) return;
  canvas_ = std::make_unique<LiveryCanvas>(size);
  // The view has half the canvas's side, so one view pixel stands for a block of 2 by 2 canvas
  // pixels.
  view_ = std::make_shared<Texture>(std::max(size / 2, 1), std::max(size / 2, 1), Texture::Format::RGBA8, kBare);
  view_->wrap = Texture::Wrap::Clamp;
  view_->filter = Texture::Filter::Bilinear;
  UpdateView({0, 0, size, size});
}

// Closing and opening again moves the canvas from the old car's material to the new one's. The
// canvas itself is kept, so the drawing goes along to the new car.
void DecalPainterScreen::SetCarSelected(int car) {
  RecordHandedCar(car);
  const bool wasOpen = open_;
  if (wasOpen) Close();
  CarSelected = car;
  if (wasOpen) Open();
  Refresh();
}

void DecalPainterScreen::Open() {
  EnsureCanvas();
  // A second Open must stop here: it would store the canvas's own picture as the previous texture,
  // and Close could no longer restore the original.
  if (open_) return;
  open_ = true;
  paintingCar_ = CarSelected;
  if (Material* m = body()) {
    previous_ = m->GetTexture("_MainTex");
    m->SetTexture("_MainTex", canvas_->picture());
  }
  live_.reset();
  BuildGuide();
  UpdateView({0, 0, canvas_->size(), canvas_->size()});
  Say("");
  Refresh();
}

// The outlines of the car's panels that wear the body material (doors, bonnet, boot,
// the wheel arches' cut-outs), laid on the picture by their texture coordinates: the edges
// that only one triangle of a panel has. The screen draws them over the canvas.
void DecalPainterScreen::BuildGuide() {
  guide_.clear();
  Material* m = body();
  const int car = paintingCar_;
  Entity* root = car >= 0 && car < static_cast<int>(CarRoots.size()) ? CarRoots[static_cast<size_t>(car)].get()
                                                                      : nullptr;
  if (!m || !root || !view_) return;
  const int n = view_->width();
  // One byte per view pixel, laid out as the canvas is, without the half turn of the upper flank.
  // UpdateView looks it up after undoing that turn.
  std::vector<uint8_t> mask(static_cast<size_t>(n) * n, 0);
  bool any = false;
  auto line = [&](Vec2 a, Vec2 b) {
    // Steps about half a pixel at a time so that the line has no gaps: a length of 10 gives 20
    // steps and 21 points. At least one step avoids dividing by zero, and the upper limit bounds
    // the work for texture coordinates far outside the picture.
    const int steps = std::min(4 * n, std::max(1, static_cast<int>(glm::length(b - a) * 2)));
    for (int i = 0; i <= steps; ++i) {
      const Vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      if (x >= 0 && y >= 0 && x < n && y < n) mask[static_cast<size_t>(y) * n + x] = 1;
    }
    any = true;
  };
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
    bool wears = false;
    // The material must be the very same object as the body's; one that merely looks the same does
    // not count.
    for (const auto& sm : r->sharedMaterials()) wears = wears || sm.get() == m;
    std::shared_ptr<Mesh> mesh = wears ? r->resolvedMesh() : nullptr;
    if (!mesh || mesh->uv.size() != mesh->vertices.size()) continue;
    // Edges by their ends' picture pixels (vertices are split where normals differ).
    auto at = [&](uint32_t i) { return Vec2(mesh->uv[i].x, 1 - mesh->uv[i].y) * static_cast<float>(n); };
    // Rounds to quarter pixels and packs both coordinates into one number: (10.25, 3.5) becomes 41
    // * 1000003 + 14 = 41000137. Vertices that were split but share a place in the picture thus
    // get the same key.
    auto key = [&](Vec2 p) { return static_cast<int64_t>(std::lround(p.x * 4)) * 1000003 + std::lround(p.y * 4); };
    std::unordered_map<int64_t, std::pair<int, std::pair<Vec2, Vec2>>> edges;
    const auto& tri = mesh->triangles;
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
      if (tri[t] >= mesh->uv.size() || tri[t + 1] >= mesh->uv.size() || tri[t + 2] >= mesh->uv.size()) continue;
      for (int k = 0; k < 3; ++k) {
        Vec2 a = at(tri[t + k]), b = at(tri[t + (k + 1) % 3]);
        int64_t ka = key(a), kb = key(b);
        // Two neighbouring triangles usually run along their common edge in opposite directions.
        // Ordering the ends makes both count towards the same entry.
        if (ka > kb) std::swap(ka, kb), std::swap(a, b);
        auto& e = edges[ka * 7919 + kb];
        ++e.first;
        e.second = {a, b};
      }
    }
    // An edge counted twice lies inside the panel. A square of two triangles has five edges: the
    // diagonal is counted twice and left out, and the four sides are drawn.
    for (const auto& [k, e] : edges)
      if (e.first == 1) line(e.second.first, e.second.second);
  }
  // Without any line the guide stays empty, which UpdateView takes as having no outlines to draw.
  if (any) guide_ = std::move(mask);
}

void DecalPainterScreen::Close() {
  if (!open_) return;
  EndLiveStamp();
  pressed_ = false;
  // Must come before open_ and paintingCar_ are reset, because body() uses them to find the
  // material that Open changed.
  if (Material* m = body()) m->SetTexture("_MainTex", previous_);
  previous_.reset();
  guide_.clear();
  open_ = false;
  paintingCar_ = -1;
}

// Shows the entity at index and hides the rest; an index outside the list hides them all.
void DecalPainterScreen::ShowOne(const std::vector<EntityRef>& list, int index) {
  for (size_t i = 0; i < list.size(); ++i) SetShown(list[i], static_cast<int>(i) == index);
}

void DecalPainterScreen::SetTool(int tool) {
  PlaySound(ButtonSound);
  if (tool < 0 || tool > static_cast<int>(DecalTool::Text)) return;
  EndLiveStamp();
  Tool = tool;
  Refresh();
}

// A colour with a non-finite part is ignored whole. The alpha passed in is dropped and always
// becomes 1. A live stamp is stamped again at its old centre to take the new colour.
void DecalPainterScreen::SetColor(Color c) {
  if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) return;
  PaintColor = Color(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1);
  if (live_) PlaceStamp(live_->centre);
  Refresh();
}

void DecalPainterScreen::SetBrushSize(float radius) {
  if (!std::isfinite(radius)) return;
  BrushSize = std::clamp(radius, kMinBrush, kMaxBrush);
  Refresh();
}

void DecalPainterScreen::SelectSticker(int index) {
  if (index < 0 || index >= static_cast<int>(Stickers.size())) return;
  PlaySound(ButtonSound);
  // The sticker placed last stays as it is; the next press places the new one.
  EndLiveStamp();
  Sticker = index;
  Tool = static_cast<int>(DecalTool::Sticker);
  Refresh();
}

void DecalPainterScreen::NextSticker() {
  if (Stickers.empty()) return;
  SelectSticker((Sticker + 1) % static_cast<int>(Stickers.size()));
}

void DecalPainterScreen::PreviousSticker() {
  if (Stickers.empty()) return;
  const int n = static_cast<int>(Stickers.size());
  // Adding n before the subtraction keeps the left side of the remainder from going negative: with
  // five stickers, 0 becomes (0 + 5 - 1) % 5 = 4.
  SelectSticker((Sticker + n - 1) % n);
}

void DecalPainterScreen::SetStickerScale(float scale) {
  if (!std::isfinite(scale)) return;
  StickerScale = std::clamp(scale, kMinStickerScale, kMaxStickerScale);
  if (live_) PlaceStamp(live_->centre);
  Refresh();
}

void DecalPainterScreen::SetStickerRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  // fmod keeps the sign, so 450 becomes 90 and -450 becomes -90.
  StickerRotation = std::fmod(degrees, 360.0f);
  if (live_) PlaceStamp(live_->centre);
  Refresh();
}

void DecalPainterScreen::ToggleMirror() {
  PlaySound(ButtonSound);
  Mirror = !Mirror;
  if (live_) PlaceStamp(live_->centre);
  Refresh();
}

void DecalPainterScreen::ToggleBothSides() {
  PlaySound(ButtonSound);
  BothSides = !BothSides;
  if (live_) PlaceStamp(live_->centre);
  Refresh();
}

void DecalPainterScreen::SetText(std::string text) {
  // Whole characters only: cut at a character boundary.
  size_t chars = 0, cut = 0;
  while (cut < text.size() && chars < kMaxLettering) {
    const unsigned char b = static_cast<unsigned char>(text[cut]);
    // The first byte of a UTF-8 character tells its length, so the limit counts characters and not
    // bytes: "Zoë" is three characters in four bytes.
    cut += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    ++chars;
  }
  // If the text ends in the middle of a character, cut has moved past the end, hence the min.
  Lettering = text.substr(0, std::min(cut, text.size()));
  if (live_ && Tool == static_cast<int>(DecalTool::Text)) PlaceStamp(live_->centre);
}

void DecalPainterScreen::SelectSlot(int slot) {
  if (slot < 0 || slot >= kCustomLiverySlots) return;
  PlaySound(ButtonSound);
  Slot = slot;
  Refresh();
}

// Returns what the current tool stamps, or null when there is nothing to stamp. The lettering is
// drawn again only when its text has changed; its glyphs are white and PlaceStamp passes the
// colour separately, so a new colour needs no new picture. The pointer is owned by lettering_ or
// by the sticker, so it should not be kept.
const Texture* DecalPainterScreen::StampPicture() {
  if (Tool == static_cast<int>(DecalTool::Text)) {
    if (Lettering.empty()) return nullptr;
    if (!lettering_ || letteringShown_ != Lettering) {
      lettering_ = Letter(world(), Lettering);
      letteringShown_ = Lettering;
    }
    return lettering_.get();
  }
  if (Sticker < 0 || Sticker >= static_cast<int>(Stickers.size())) return nullptr;
  return Stickers[static_cast<size_t>(Sticker)].Picture.get();
}

// The live stamp at centre: the last one is taken off and stamped again with the
// controls as they are now, on one flank or both.
void DecalPainterScreen::PlaceStamp(Vec2 centre) {
  EnsureCanvas();
  // The left flank's half of the canvas is seen turned half round on the car (and so on
  // the screen's picture of it): a stamp there is turned too, to stand as the player put it.
  const bool turned = centre.y < canvas_->size() * 0.5f;
  const Texture* picture = StampPicture();
  // Returns before the canvas is touched, so emptying the text leaves the last live stamp
  // standing.
  if (!picture) return;
  // Where the live stamp was, and where it goes, need the screen's picture again.
  PixelRect changed;
  // A live stamp is moved within its own undo step: the step is resumed and its area restored
  // before stamping again. However far the stamp is dragged, one undo removes it. Without a live
  // stamp a new step begins.
  if (live_) {
    canvas_->Resume();
    canvas_->RestoreStepArea();
    changed = liveRect_;
  } else {
    canvas_->Begin();
  }
  PixelRect placed;
  StampPlacement p;
  p.centre = centre;
  p.scale = StickerScale;
  p.rotation = StickerRotation + (turned ? 180.0f : 0.0f);
  p.mirror = Mirror;
  placed = canvas_->Stamp(*picture, p, PaintColor);
  if (BothSides) {
    // Lettering always counts as readable, a sticker only if its Readable field says so. OtherSide
    // needs this to place the copy on the other flank.
    const bool readable = Tool == static_cast<int>(DecalTool::Text) ||
                          (Sticker >= 0 && Sticker < static_cast<int>(Stickers.size()) &&
                           Stickers[static_cast<size_t>(Sticker)].Readable);
    placed = placed.United(canvas_->Stamp(*picture, OtherSide(p, canvas_->size(), readable), PaintColor));
  }
  canvas_->End();
  live_ = p;
  liveRect_ = placed;
  UpdateView(changed.United(placed));
}

// Only forgets the stamp; its pixels stay on the canvas. From then on the controls no longer
// change it, and the next PlaceStamp begins an undo step of its own.
void DecalPainterScreen::EndLiveStamp() { live_.reset(); }

// The screen shows each flank as it is seen from its side: the canvas's upper half (the
// left flank) turned half round on the upper half of the picture, the lower half (the
// right flank) as it is. A point of the picture, 0..1 from its top-left corner, to canvas
// pixels.
Vec2 DecalPainterScreen::CanvasPoint(Vec2 uv) const {
  const float s = static_cast<float>(canvas_ ? canvas_->size() : std::max(CanvasSize, 1));
  uv = glm::clamp(uv, Vec2(0), Vec2(1));
  // A coordinate that is still not finite after the clamp, such as NaN, moves the point to the
  // middle.
  if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) uv = Vec2(0.5f);
  // With a canvas of 1000, the point (0.25, 0.1) becomes (750, 400), while (0.25, 0.6) in the
  // lower half becomes (250, 600).
  if (uv.y < 0.5f) return Vec2(1 - uv.x, 0.5f - uv.y) * s;
  return uv * s;
}

void DecalPainterScreen::PressAt(Vec2 uv) {
  EnsureCanvas();
  const Vec2 at = CanvasPoint(uv);
  pressed_ = true;
  last_ = at;
  switch (static_cast<DecalTool>(Tool)) {
    case DecalTool::Brush:
    case DecalTool::Eraser: {
      EndLiveStamp();
      const bool erase = Tool == static_cast<int>(DecalTool::Eraser);
      // The step begun here stays open through the drag and is ended by Release, so a whole stroke
      // is undone at once. Stamps begin and end theirs inside PlaceStamp.
      canvas_->Begin();
      PixelRect r = canvas_->Dab(at, BrushSize, PaintColor, erase);
      if (BothSides) {
        // The other flank is the canvas mirrored top to bottom: on a canvas of 1000, (300, 200)
        // also paints (300, 800).
        const Vec2 other(at.x, canvas_->size() - at.y);
        r = r.United(canvas_->Dab(other, BrushSize, PaintColor, erase));
      }
      UpdateView(r);
      break;
    }
    case DecalTool::Sticker:
    case DecalTool::Text:
      // A new press places a new stamp; the one before stays where it is.
      EndLiveStamp();
      PlaceStamp(at);
      break;
  }
}

void DecalPainterScreen::DragTo(Vec2 uv) {
  // A drag that did not start with a press on the canvas is ignored, as last_ would hold an old
  // point.
  if (!pressed_ || !canvas_) return;
  const Vec2 at = CanvasPoint(uv);
  switch (static_cast<DecalTool>(Tool)) {
    case DecalTool::Brush:
    case DecalTool::Eraser: {
      const bool erase = Tool == static_cast<int>(DecalTool::Eraser);
      const float s = static_cast<float>(canvas_->size());
      // Joins the last point to this one, so a fast pointer that skips pixels between two events
      // still leaves an unbroken stroke.
      PixelRect r = canvas_->Line(last_, at, BrushSize, PaintColor, erase);
      if (BothSides)
        r = r.United(canvas_->Line({last_.x, s - last_.y}, {at.x, s - at.y}, BrushSize, PaintColor, erase));
      UpdateView(r);
      break;
    }
    case DecalTool::Sticker:
    case DecalTool::Text:
      if (live_) PlaceStamp(at);
      break;
  }
  last_ = at;
}

// Does nothing without a press, so the pad may call it again when it is disabled. The car gets the
// finished picture at once instead of at the next timed hand-over.
void DecalPainterScreen::Release() {
  if (!pressed_) return;
  pressed_ = false;
  if (canvas_ && (Tool == static_cast<int>(DecalTool::Brush) || Tool == static_cast<int>(DecalTool::Eraser)))
    canvas_->End();
  if (canvas_) canvas_->Publish();
}

void DecalPainterScreen::Undo() {
  PlaySound(ButtonSound);
  // The stamp must be let go first; otherwise the next change of a control would stamp it again at
  // the place just undone.
  EndLiveStamp();
  if (!canvas_ || !canvas_->Undo()) {
    Say("Nothing to undo");
    return;
  }
  UpdateView({0, 0, canvas_->size(), canvas_->size()});
  Say("");
}

void DecalPainterScreen::ClearCanvas() {
  PlaySound(ButtonSound);
  EnsureCanvas();
  EndLiveStamp();
  canvas_->Clear(false);
  UpdateView({0, 0, canvas_->size(), canvas_->size()});
  Say("Canvas cleared (UNDO brings it back)");
}

void DecalPainterScreen::Save() {
  PlaySound(ButtonSound);
  EnsureCanvas();
  // One save at a time: the future stays valid until FinishSave has taken its result.
  if (saving_.valid()) {
    Say("Still saving...");
    return;
  }
  EndLiveStamp();
  // The pixels are copied now; the PNG is made on another thread and the file written
  // on the main thread once it is ready.
  auto copy = std::make_shared<Texture>(canvas_->size(), canvas_->size());
  copy->Reset(canvas_->size(), canvas_->size(), Texture::Format::RGBA8, canvas_->picture()->data());
  // The car and slot are noted now because the player may choose others before the encoding is
  // done.
  savingCar_ = CarSelected;
  savingSlot_ = Slot;
  // The task owns its copy of the pixels through the shared pointer, so painting can go on without
  // the two threads sharing data.
  saving_ = std::async(std::launch::async, [copy] { return EncodeCustomLivery(*copy); });
  Say("Saving to slot " + std::to_string(Slot + 1) + "...");
}

void DecalPainterScreen::FinishSave() {
  if (!saving_.valid()) return;
  // Waits for the encoder if it is still busy and leaves saving_ invalid, which allows the next
  // save. Update calls this only when the result is ready, so only OnDisable may actually wait
  // here.
  std::vector<uint8_t> png = saving_.get();
  if (WriteCustomLivery(world(), savingCar_, savingSlot_, png)) {
    PlaySound(BuySound);
    Say("Saved to slot " + std::to_string(savingSlot_ + 1) + ": choose MY LIVERY " + std::to_string(savingSlot_ + 1) +
        " in the paint shop");
  } else {
    PlaySound(NotMoneySound);
    Say("Could not save slot " + std::to_string(savingSlot_ + 1));
  }
  Refresh();
}

void DecalPainterScreen::Update() {
  if (saving_.valid() && saving_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) FinishSave();
  // The car on the turntable takes the canvas a few times a second while a stroke goes
  // on (each hand-over copies the whole picture to the GPU), and at once when it ends.
  // The screen's picture of it follows every move.
  if (canvas_ && canvas_->changed()) {
    sincePublished_ += time().unscaledDeltaTime;
    // With frames of 0.1 seconds, a stroke reaches the car on every third frame, when 0.3 first
    // passes 0.25. Without a press there is no wait.
    if (!pressed_ || sincePublished_ >= kPublishEvery) {
      canvas_->Publish();
      sincePublished_ = 0;
    }
  }
}

void DecalPainterScreen::LoadSlot() {
  PlaySound(ButtonSound);
  EnsureCanvas();
  EndLiveStamp();
  // An empty slot leaves the drawing as it was; only the message changes.
  std::shared_ptr<Texture> picture = LoadCustomLivery(world(), CarSelected, Slot);
  if (!picture) {
    Say("Slot " + std::to_string(Slot + 1) + " is empty");
    return;
  }
  if (picture->width() != canvas_->size() || picture->height() != canvas_->size())
    world().log().Warning("DecalPainterScreen: slot " + std::to_string(Slot) + " of car " + std::to_string(CarSelected) +
                          " is " + std::to_string(picture->width()) + "x" + std::to_string(picture->height()) +
                          ", not " + std::to_string(canvas_->size()) + "x" + std::to_string(canvas_->size()) +
                          "; scaled to the canvas");
  canvas_->Load(*picture);
  UpdateView({0, 0, canvas_->size(), canvas_->size()});
  Say("Slot " + std::to_string(Slot + 1) + " loaded");
}

// The screen's picture of the canvas: half size, each pixel the average of four, over the
// car's paint as the body shows it (the paint where the canvas is bare), each flank as it
// is seen from its side (see CanvasPoint).
void DecalPainterScreen::UpdateView(const PixelRect& r) {
  if (!canvas_ || !view_ || r.empty()) return;
  Color paint(1, 1, 1, 1);
  if (Material* m = body()) paint = m->GetColor("_Color");
  const int vs = view_->width();
  const int half = vs / 2;
  const int s = canvas_->size();
  const std::vector<uint8_t>& src = canvas_->picture()->data();
  std::vector<uint8_t>& dst = view_->mutableData();
  // The view pixels showing canvas pixels of r: the lower half as it is, the upper half
  // turned.
  const int cx0 = std::max(r.x0 / 2, 0), cy0 = std::max(r.y0 / 2, 0);
  const int cx1 = std::min((r.x1 + 1) / 2, vs), cy1 = std::min((r.y1 + 1) / 2, vs);
  auto draw = [&](int vx0, int vy0, int vx1, int vy1) {
    for (int y = std::max(vy0, 0); y < std::min(vy1, vs); ++y)
      for (int x = std::max(vx0, 0); x < std::min(vx1, vs); ++x) {
        // The canvas pixel pair this view pixel shows.
        const bool upper = y < half;
        // The half turn is its own inverse, so the same formula leads from the view back to the
        // canvas: in a view 1024 wide, column 0 of the upper half shows canvas block 1023.
        const int hx = upper ? vs - 1 - x : x;
        const int hy = upper ? half - 1 - y : y;
        float acc[4] = {0, 0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const int sx = std::min(hx * 2 + dx, s - 1), sy = std::min(hy * 2 + dy, s - 1);
            const uint8_t* p = &src[(static_cast<size_t>(sy) * s + sx) * 4];
            for (int i = 0; i < 4; ++i) acc[i] += p[i] / 255.0f * 0.25f;
          }
        const float a = acc[3];
        // The panels' outlines, in grey over the canvas.
        const float veil = !guide_.empty() && guide_[static_cast<size_t>(hy) * vs + hx] ? kOutline : 0.0f;
        uint8_t* d = &dst[(static_cast<size_t>(y) * vs + x) * 4];
        // Alpha sets how much the body paint tints the colour. White at alpha 1 under a paint of
        // 0.2 shows 0.2, and any colour at alpha 0 shows unchanged. On an outline, 0.7 of grey is
        // then mixed in: 0.2 * 0.3 + 0.55 * 0.7 = 0.445.
        d[0] = Byte((acc[0] * (1 - a) + acc[0] * paint.r * a) * (1 - veil) + kVeil.r * veil);
        d[1] = Byte((acc[1] * (1 - a) + acc[1] * paint.g * a) * (1 - veil) + kVeil.g * veil);
        d[2] = Byte((acc[2] * (1 - a) + acc[2] * paint.b * a) * (1 - veil) + kVeil.b * veil);
        d[3] = 255;
      }
  };
  // A rectangle that crosses the middle is drawn in two parts, because the halves map to the view
  // differently.
  if (cy1 > half) draw(cx0, std::max(cy0, half), cx1, cy1);
  if (cy0 < half) {
    const int y0 = cy0, y1 = std::min(cy1, half);
    // The turn swaps start and end: in a view of 1024, columns 10 to 20 and rows 100 to 110 are
    // drawn at columns 1004 to 1014 and rows 402 to 412.
    draw(vs - cx1, half - y1, vs - cx0, half - y0);
  }
  view_->Apply();
}

// Brings all controls in line with the fields, so the setters change a field and then call this.
// It looks on disk for each slot shown, which makes it unsuited to being called every frame.
void DecalPainterScreen::Refresh() {
  EnsureCanvas();
  ShowBalanceAndName();
  if (Image* v = CanvasView.get()) v->sprite = view_;
  ShowOne(ToolIndicators, Tool);
  ShowOne(SlotIndicators, Slot);
  for (int i = 0; i < static_cast<int>(SlotTexts.size()) && i < kCustomLiverySlots; ++i) {
    const std::string path = LiveryPath(world(), CarSelected, i);
    std::error_code ec;
    // The error code overload reports a missing or unreadable file as false instead of throwing.
    const bool saved = !path.empty() && std::filesystem::is_regular_file(path, ec);
    // The slot's number, green once something is saved in it.
    if (Text* t = SlotTexts[static_cast<size_t>(i)].get()) {
      t->text = std::to_string(i + 1);
      t->color = saved ? kSavedSlot : kEmptySlot;
    }
  }
  const DecalSticker* st =
      Sticker >= 0 && Sticker < static_cast<int>(Stickers.size()) ? &Stickers[static_cast<size_t>(Sticker)] : nullptr;
  if (Image* v = StickerView.get()) {
    v->sprite = st ? st->Picture : nullptr;
    v->color = PaintColor;
  }
  ShowText(StickerName, st ? st->Name : "");
  if (Image* v = ColorSwatch.get()) v->color = PaintColor;
  SetShown(MirrorIndicator, Mirror);
  SetShown(BothSidesIndicator, BothSides);
  ShowText(BrushSizeText, Number(BrushSize, 0) + " px");
  ShowText(ScaleText, Number(StickerScale * 100, 0) + "%");
  ShowText(RotationText, Number(StickerRotation, 0) + " deg");
}

// ---- the pad ----------------------------------------------------------------------------------

void DecalCanvasPad::Describe(Schema<DecalCanvasPad>& s) { s.Field("Painter", &DecalCanvasPad::Painter); }
KC_COMPONENT(DecalCanvasPad);

void DecalCanvasPad::OnEnable() { world().System<UiSystem>().AddControl(this); }

void DecalCanvasPad::OnDisable() {
  // Uses FindSystem and checks for null, as the interface system may already be gone when the pad
  // is disabled.
  if (UiSystem* ui = world().FindSystem<UiSystem>()) ui->RemoveControl(this);
  // Ends a stroke still in progress, since a pad that is no longer registered cannot count on
  // getting the pointer's release.
  if (DecalPainterScreen* p = Painter.get()) p->Release();
}

// Gives the position within the pad's rectangle, 0..1 from the top left, or nothing if the pad has
// no frame or no area. In a rectangle from (100, 50) to (500, 250), the point (200, 200) gives
// (0.25, 0.25). Points outside give values beyond 0..1, which the painter clamps to the edge.
std::optional<Vec2> DecalCanvasPad::CanvasPoint(Vec2 screen) const {
  auto frame = UiLayout::FrameOf(entity(), world().screen());
  if (!frame) return std::nullopt;
  const UiRect r = frame->ScreenRect();
  const Vec2 size = r.max - r.min;
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  // Screen y runs up, canvas rows down.
  return Vec2((screen.x - r.min.x) / size.x, (r.max.y - screen.y) / size.y);
}

void DecalCanvasPad::OnUiPointerDown(const UiPointerEvent& e) {
  DecalPainterScreen* p = Painter.get();
  if (!p) return;
  if (auto uv = CanvasPoint(e.position)) p->PressAt(*uv);
}

void DecalCanvasPad::OnUiDrag(const UiPointerEvent& e) {
  DecalPainterScreen* p = Painter.get();
  if (!p) return;
  if (auto uv = CanvasPoint(e.position)) p->DragTo(*uv);
}

void DecalCanvasPad::OnUiPointerUp(const UiPointerEvent&) {
  if (DecalPainterScreen* p = Painter.get()) p->Release();
}

}  // namespace kc
