// The interface system of a World. Once a frame, after the input system (OnInput): it
// lets controls notice fields written directly, sends the mouse's and the fingers'
// presses, drags, releases and wheel turns to the widgets under them, and types the
// keyboard's text into the focused input field. In OnRender (order 100, after the 3D
// view) it builds the screen-space canvases' triangles and draws them with the window's
// Draw2D when the World has a screen. Text uses the fonts of the one font baker
// (FontAtlas), baked at kFontEmPixels.
//
// A pointer hits the topmost widget under it that is a raycast target, whose canvas
// groups block raycasts and whose raycast filters accept the point; the press goes to the
// controls of the nearest entity, from the hit one up to its canvas, that has any. A
// release over the same entity clicks it: its controls take the click (if they accept
// pointers now) and every component there gets OnPointerClick.
//
// A game pad walks the same controls: its direction pad moves a focus (drawn as a frame)
// to the nearest interactable control that way, a focused slider takes left and right as
// a tenth of its range, and A clicks the focused control as a player's touch would.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiLayout.h"
#include "platform/render/Mesh2D.h"

namespace kc {

class Canvas;
class InputField;
class FontAtlas;
class Widget;

class UiSystem final : public WorldSystem {
 public:
  static constexpr float kDragThreshold = 10;  // pixels before a press becomes a drag
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr float kFontEmPixels = 32;  // em size the interface's fonts are baked at

  explicit UiSystem(World& world);
  ~UiSystem() override;

  void OnInput() override;
  void OnRender() override;
  SystemPlace place() const override { return SystemPlace::Interface; }

  // Canvases and controls register while they are live.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddControl(Component* c);
  void RemoveControl(Component* c);

  // ---- layout and hits ----
  struct Node {
    Widget* widget = nullptr;
    UiFrame frame;
    UiRect screenRect;
    float alpha = 1;  // canvas groups' combined alpha
    bool blocksRaycasts = true;
    std::optional<UiRect> clip;
  };
  struct Group {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    bool worldSpace = false;
    std::vector<Node> nodes;  // back to front
  };
  // Every canvas's live widgets, groups in drawing order (back to front).
  std::vector<Group> CollectGroups() const;
  // The widget a touch at the point hits; null when none.
  Widget* Raycast(Vec2 screenPoint) const;
  // The entity whose controls receive a pointer that hit `hit`.
  static Entity& PointerReceiver(Entity& hit);
  // A click on this entity as a player's would be (the console's `click`): nothing when
  // it is inactive or a canvas group above lets touches pass; otherwise its controls take
  // it if they accept pointers, then its components get OnPointerClick. Returns whether
  // anything took the click. With a point (screen pixels, bottom-left origin), or for
  // controls whose press acts where it lands (then at the middle of the entity), the
  // controls are first pressed and released there.
  bool Click(Entity& e, std::optional<Vec2> point = std::nullopt);

  // ---- text entry ----
  InputField* focusedField() const;
  // Moves the keyboard focus (null: none); the field losing it ends its editing.
  void Focus(InputField* field);

  // ---- drawing ----
  // The screen-space canvases' triangles, in screen pixels (what OnRender draws).
  void BuildMesh(Mesh2D& mesh);
  // The triangles of one group in its own units (world-space canvases: canvas units in
  // the canvas entity's local space), for a renderer that places them in the scene.
  void BuildGroupMesh(const Group& group, Mesh2D& mesh);
  // The regular or bold font, baked on first use (the built-in line font, and a log line,
  // when the file is missing).
  const FontAtlas& FontFor(bool bold);
  void SetFontPaths(std::string regular, std::string bold);
  // Whether a pointer is holding this entity's controls down.
  bool IsPressed(const Entity& e) const;

  // ---- the game pad's focus ----
  // The control the pad's A presses; null until the direction pad picks one.
  Component* padFocus() const;
  // Moves the focus towards dir (screen axes, y up) as the direction pad does.
  void MovePadFocus(Vec2 dir);

 private:
  struct Press {
    int pointerId = -1;
    EntityRef receiver;
    EntityRef dragTarget;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
    bool dragging = false;
    bool eligibleForClick = true;
  };

  void Visit(Entity& e, const Entity& root, const UiFrame& frame, float alpha, bool blocks,
             std::optional<UiRect> clip, int group, std::vector<Group>& out) const;
  bool PassesFilters(const Entity& hit, Vec2 p) const;
  static std::vector<UiControl*> ControlsOn(const Entity& e);
  bool Activate(Entity& receiver);
  void PointerDown(int id, Vec2 p);
  void PointerMove(int id, Vec2 p);
  void PointerUp(int id, Vec2 p, bool canceled);
  void Scroll(Vec2 p, Vec2 notches);
  void HandlePointers();
  void HandleTyping();
  void HandlePad();
  Press* FindPress(int id);

  World& world_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Component>> controls_;
  std::vector<Press> presses_;
  Ref<Component> focused_;
  Ref<Component> padFocus_;
  std::string fontPaths_[2] = {kDefaultFont, kDefaultBoldFont};
  std::unique_ptr<FontAtlas> fonts_[2];
  bool boldIsRegular_ = false;
  Mesh2D mesh_;
};

}  // namespace kc
