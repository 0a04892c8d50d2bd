// The garage kit's decal painter. For the car handed over by the catalogue it paints a
// livery canvas (LiveryCanvas) that the car wears on the turntable while the screen is
// open: a brush and an eraser in the picker's colour, stickers (stripes, numbers, flames,
// logos) placed, scaled, turned and mirrored, text in the game's font, each stamped on
// both flanks when asked, and undo. SAVE writes the canvas to the chosen custom slot
// (0..5) as the file the paint shop reads for its liveries 99..104 (LiveryFiles.h),
// encoding it off the main thread; LOAD brings a slot's picture back to paint on.
// Closing the screen puts the car's own livery back; the paint shop is where a saved
// slot is chosen for the car.
//
// The canvas is touched through DecalCanvasPad, a control over the picture on the
// screen. With the sticker or text tool a press places the stamp, a drag moves it, and
// until something else is done the last stamp follows the scale, turn and mirror controls.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/LiveryCanvas.h"
#include "platform/kit/WorkshopScreen.h"
#include "platform/ui/UiControl.h"

namespace kc {

class Image;
class Slider;
class Material;
class Texture;
class DecalPainterScreen;

struct DecalSticker {
  std::string Name;
  std::shared_ptr<Texture> Picture;  // its alpha is its shape; white parts take the colour
  bool Readable = false;             // turned half round on the other flank, not mirrored

  static void Describe(Schema<DecalSticker>& s);
};

enum class DecalTool { Brush = 0, Eraser, Sticker, Text };

class DecalPainterScreen : public WorkshopScreen {
 public:
  std::vector<std::shared_ptr<Material>> BodyMaterials;  // by car index: what the car wears
  std::vector<EntityRef> CarRoots;  // by car index: the garage car, whose panels the picture outlines
  std::vector<DecalSticker> Stickers;
  int CanvasSize = 1024;
  Ref<Image> CanvasView;                // shows the canvas over the car's paint
  std::vector<EntityRef> ToolIndicators;  // by tool
  std::vector<EntityRef> SlotIndicators;  // the chosen slot's
  std::vector<Ref<Text>> SlotTexts;       // each slot's number, green once saved
  Ref<Image> StickerView;
  Ref<Text> StickerName;
  Ref<Image> ColorSwatch;
  EntityRef MirrorIndicator, BothSidesIndicator;
  Ref<Text> BrushSizeText, ScaleText, RotationText;

  int Tool = 0;
  Color PaintColor{0.9f, 0.1f, 0.08f, 1};
  float BrushSize = 10;      // radius in canvas pixels
  int Sticker = 0;
  float StickerScale = 1;
  float StickerRotation = 0;  // degrees, clockwise
  bool Mirror = false;
  bool BothSides = true;
  std::string Lettering = "KITCAR";
  int Slot = 0;

  static void Describe(Schema<DecalPainterScreen>& s);
  DecalPainterScreen();
  ~DecalPainterScreen() override;
  void Update() override;
  void OnDisable() override;

  // The garage catalogue hands over the car being browsed.
  void SetCarSelected(int car);
  // Opening the screen: the car wears the canvas. Closing: its own livery again.
  void Open();
  void Close();
  void SetTool(int tool);
  void SetColor(Color c);
  void SetBrushSize(float radius);
  void SelectSticker(int index);
  void NextSticker();
  void PreviousSticker();
  void SetStickerScale(float scale);
  void SetStickerRotation(float degrees);
  void ToggleMirror();
  void ToggleBothSides();
  void SetText(std::string text);
  void SelectSlot(int slot);
  void Save();
  void LoadSlot();
  void Undo();
  void ClearCanvas();
  void Refresh();

  // The pad's pointer, in canvas coordinates 0..1 from the top-left corner.
  // The upper half of the screen's picture is the left flank, turned so that it looks as
  // it does from the car's left; the lower half the right flank.
  void PressAt(Vec2 uv);
  void DragTo(Vec2 uv);
  void Release();

  LiveryCanvas* canvas() { return canvas_.get(); }
  // A point of the screen's picture (0..1 from its top-left corner) in canvas pixels.
  Vec2 CanvasPoint(Vec2 uv) const;
  bool isOpen() const { return open_; }
  bool saving() const { return saving_.valid(); }
  // Waits for a save in progress and writes it (tests, quitting).
  void FinishSave();

 private:
  Material* body();
  void EnsureCanvas();
  const Texture* StampPicture();
  void PlaceStamp(Vec2 centre);
  void EndLiveStamp();
  void UpdateView(const PixelRect& changed);
  void ShowOne(const std::vector<EntityRef>& list, int index);
  void BuildGuide();

  std::unique_ptr<LiveryCanvas> canvas_;
  std::shared_ptr<Texture> view_;      // the canvas over the paint, half size, for the screen
  std::shared_ptr<Texture> previous_;  // the car's own livery while the screen is open
  std::shared_ptr<Texture> lettering_;
  // 1 where an outline of the car's painted panels lies, at the screen picture's size in
  // canvas rows; empty: no car to outline.
  std::vector<uint8_t> guide_;
  std::string letteringShown_;
  int paintingCar_ = -1;
  bool open_ = false;
  bool pressed_ = false;
  float sincePublished_ = 0;
  Vec2 last_{0, 0};
  std::optional<StampPlacement> live_;  // the last stamp, still following the controls
  PixelRect liveRect_;                  // the canvas it covers
  std::future<std::vector<uint8_t>> saving_;
  int savingCar_ = 0, savingSlot_ = 0;
};

// The control over the canvas picture: presses and drags go to the painter.
class DecalCanvasPad : public Component, public UiControl {
 public:
  Ref<DecalPainterScreen> Painter;

  static void Describe(Schema<DecalCanvasPad>& s);
  void OnEnable() override;
  void OnDisable() override;
  bool UiWantsDrag() const override { return true; }
  bool UiClickNeedsPoint() const override { return true; }
  void OnUiPointerDown(const UiPointerEvent& e) override;
  void OnUiDrag(const UiPointerEvent& e) override;
  void OnUiPointerUp(const UiPointerEvent& e) override;

 private:
  std::optional<Vec2> CanvasPoint(Vec2 screen) const;
};

}  // namespace kc
