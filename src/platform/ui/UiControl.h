// What a pointer (the mouse or a finger) does to interface controls. Components that
// react to presses, drags and wheel turns implement it besides Component (game components
// may too); the interface system hands them the events of pointers that hit a widget on
// their entity or below it.
#pragma once

#include "platform/core/Types.h"

namespace kc {

struct UiPointerEvent {
  int pointerId = -1;   // -1 the mouse, else the finger id
  Vec2 position{0, 0};  // screen pixels, bottom-left origin
  Vec2 delta{0, 0};     // movement since the last event of this pointer
  Vec2 pressPosition{0, 0};
};

class UiControl {
 public:
  virtual ~UiControl() = default;
  // Whether the control takes pointer events now (interactable, canvas groups allow).
  virtual bool UiAcceptsPointer() const { return true; }
  virtual void OnUiPointerDown(const UiPointerEvent& e) { (void)e; }
  virtual void OnUiPointerUp(const UiPointerEvent& e) { (void)e; }
  // A press and release over the same control: a click (or a tap).
  virtual void OnUiClick() {}
  // Whether a press means something only where it lands (a colour picker): a click given
  // without a point (the console's `click PATH`) presses the middle of the control.
  virtual bool UiClickNeedsPoint() const { return false; }
  // Whether a drag that starts on this control (or below it) belongs to it.
  virtual bool UiWantsDrag() const { return false; }
  virtual void OnUiDrag(const UiPointerEvent& e) { (void)e; }
  virtual bool UiWantsScroll() const { return false; }
  virtual void OnUiScroll(Vec2 notches) { (void)notches; }
  // Once a frame before pointers are handled: notice fields written directly (by the
  // console's `set` or a scene) and raise the events a setter would.
  virtual void SyncFields() {}
};

// A component that may refuse touches at a point for the widgets of its entity and below.
class UiRaycastFilter {
 public:
  virtual ~UiRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

}  // namespace kc
