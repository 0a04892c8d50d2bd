/*
 * Turns the live canvases into ordered lists of widgets and uses the same lists for pointer hits,
 * pad focus and drawing, so what is drawn on top is also what gets hit. CollectGroups walks the
 * entity trees afresh on every call; no layout is kept between calls. A held pointer has a Press
 * record that carries its receiver and drag target from PointerDown through PointerMove to
 * PointerUp. Control callbacks may change the scene, so links that outlive a call are Refs, tested
 * before use.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/Widget.h"

namespace kc {
namespace {

constexpr Color kDisabledTint{0.784f, 0.784f, 0.784f, 0.502f};
constexpr Color kPressedTint{0.784f, 0.784f, 0.784f, 1};
constexpr Color kPadFocusColor{1, 0.8f, 0.1f, 1};
constexpr float kPadFocusFrame = 3;  // pixels

// The outermost entity with a canvas above (or at) e; null when none.
const Entity* TopCanvasEntity(const Entity& e) {
  const Entity* top = nullptr;
  // The walk goes on past the first canvas found, so with nested canvases the last one met, the
  // outermost, wins.
  for (const Entity* p = &e; p; p = p->parent())
    if (p->GetComponent<Canvas>()) top = p;
  return top;
}

// Layout and drawing components, which never handle a pointer themselves.
bool IsUiPlumbing(Component* c) {
  return dynamic_cast<Widget*>(c) || dynamic_cast<RectTransformUI*>(c) || dynamic_cast<Canvas*>(c) ||
         dynamic_cast<CanvasGroup*>(c) || dynamic_cast<RectMask2D*>(c) || dynamic_cast<ToggleGroup*>(c);
}

// A component that handles clicks itself: registered types say so in their hook bits;
// an unregistered one might, so it counts unless it is interface plumbing.
bool HasOwnComponent(const Entity& e) {
  for (const auto& c : e.components()) {
    if (!c->IsActiveAndEnabled() || IsUiPlumbing(c.get())) continue;
    // A component without a type record cannot say whether it handles clicks, so it is taken to.
    if (!c->type() || (c->type()->hooks & kHookPointerClick)) return true;
  }
  return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  // Pointers come from the input system; make sure there is one.
  world.System<Input>();
}

UiSystem::~UiSystem() = default;

// ---- registration -------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas* c) {
  Ref<Canvas> r(c);
  // A second registration is ignored; a doubled root canvas would be collected, and so drawn,
  // twice.
  if (std::find(canvases_.begin(), canvases_.end(), r) == canvases_.end()) canvases_.push_back(r);
}

void UiSystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, Ref<Canvas>(c)); }

void UiSystem::AddControl(Component* c) {
  Ref<Component> r(c);
  if (std::find(controls_.begin(), controls_.end(), r) == controls_.end()) controls_.push_back(r);
}

void UiSystem::RemoveControl(Component* c) { std::erase(controls_, Ref<Component>(c)); }

// ---- layout and hits ----------------------------------------------------------------------

void UiSystem::Visit(Entity& e, const Entity& root, const UiFrame& frame, float alpha, bool blocks,
                     std::optional<UiRect> clip, int group, std::vector<Group>& out) const {
  // Several groups on one entity compound, and they affect the entity's own widgets as well as its
  // children.
  for (CanvasGroup* g : e.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    CanvasGroup::Effect fx = g->Apply({alpha, true, blocks});
    alpha = fx.alpha;
    blocks = fx.blocksRaycasts;
  }
  if (&e != &root)
    if (Canvas* c = e.GetComponent<Canvas>()) {
      // A disabled nested canvas hides its whole subtree. The root is not tested here because
      // CollectGroups has already done so.
      if (!c->enabled()) return;
      if (c->overrideSorting) {
        bool ws = out[static_cast<size_t>(group)].worldSpace;
        // Groups are addressed by index, not by reference, because this push_back may move the
        // whole vector.
        out.push_back({c, c->sortingOrder, ws, {}});
        group = static_cast<int>(out.size()) - 1;
      }
    }
  const UiRect sr = frame.ScreenRect();
  // An entity's own widgets are added before its children's, so children draw over their parent
  // and are hit first.
  for (Widget* w : e.GetComponents<Widget>())
    if (w->IsActiveAndEnabled())
      out[static_cast<size_t>(group)].nodes.push_back({w, frame, sr, alpha, blocks, clip});
  // The mask takes effect after the entity's own widgets were added, so it cuts only the children.
  // Nested masks intersect: x from 0 to 100 inside x from 50 to 150 leaves 50 to 100.
  if (RectMask2D* m = e.GetComponent<RectMask2D>(); m && m->enabled()) clip = clip ? clip->Intersect(sr) : sr;
  for (Transform* t : e.transform().children()) {
    Entity& child = t->entity();
    if (!child.ActiveInHierarchy()) continue;
    // Alpha, blocking, clip and group go down by value, so what one child changes never reaches
    // its siblings.
    Visit(child, root, UiLayout::ChildFrame(frame, child), alpha, blocks, clip, group, out);
  }
}

std::vector<UiSystem::Group> UiSystem::CollectGroups() const {
  std::vector<Group> out;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    // Nested canvases are skipped because Visit reaches them from their root; taking them here too
    // would list their widgets twice.
    if (!c || !c->IsActiveAndEnabled() || &c->RootCanvas() != c) continue;
    int gi = static_cast<int>(out.size());
    out.push_back({c, c->sortingOrder, c->worldSpace(), {}});
    Visit(c->entity(), c->entity(), UiLayout::RootFrame(*c, world_.screen()), 1, true, std::nullopt, gi, out);
  }
  // The sort must be stable: canvases of equal order keep the order they were collected in, so
  // orders 0, 5, 0 become first, third, second.
  std::stable_sort(out.begin(), out.end(),
                   [](const Group& a, const Group& b) { return a.sortingOrder < b.sortingOrder; });
  return out;
}

// Every active filter from the hit entity up to and including its outermost canvas must accept the
// point. A refusal drops just this widget, and Raycast goes on to the ones behind it.
bool UiSystem::PassesFilters(const Entity& hit, Vec2 p) const {
  const Entity* top = TopCanvasEntity(hit);
  for (const Entity* e = &hit; e; e = e->parent()) {
    for (const auto& c : e->components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* f = dynamic_cast<UiRaycastFilter*>(c.get()); f && !f->IsRaycastLocationValid(p)) return false;
    }
    if (e == top) break;
  }
  return true;
}

Widget* UiSystem::Raycast(Vec2 p) const {
  std::vector<Group> groups = CollectGroups();
  // Groups and nodes are stored back to front, so both loops run in reverse and the first match is
  // the topmost.
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
    // World-space rectangles are in canvas units, not screen pixels, so they cannot be compared
    // with the point.
    if (g->worldSpace) continue;
    for (auto n = g->nodes.rbegin(); n != g->nodes.rend(); ++n) {
      if (!n->widget->raycastTarget || !n->blocksRaycasts) continue;
      if (!n->screenRect.Contains(p) || (n->clip && !n->clip->Contains(p))) continue;
      if (!PassesFilters(n->widget->entity(), p)) continue;
      return n->widget;
    }
  }
  return nullptr;
}

std::vector<UiControl*> UiSystem::ControlsOn(const Entity& e) {
  std::vector<UiControl*> out;
  for (const auto& c : e.components())
    if (c->IsActiveAndEnabled())
      if (auto* u = dynamic_cast<UiControl*>(c.get())) out.push_back(u);
  return out;
}

// Two passes, so a control further up beats a nearer entity that merely has a click component. An
// icon with its own OnPointerClick inside a button still gives the press to the button. With
// neither found, the hit entity itself is returned.
Entity& UiSystem::PointerReceiver(Entity& hit) {
  const Entity* top = TopCanvasEntity(hit);
  for (Entity* e = &hit; e; e = e->parent()) {
    if (!ControlsOn(*e).empty()) return *e;
    if (e == top) break;
  }
  // No control: the nearest entity carrying a component of its own (OnPointerClick).
  for (Entity* e = &hit; e; e = e->parent()) {
    if (HasOwnComponent(*e)) return *e;
    if (e == top) break;
  }
  return hit;
}

bool UiSystem::Activate(Entity& r) {
  std::vector<UiControl*> controls = ControlsOn(r);
  bool any = false;
  for (UiControl* c : controls) any = any || c->UiAcceptsPointer();
  // When controls are present but none accepts pointers, the other components get no click either,
  // so a disabled button does not fire its neighbours.
  if (!controls.empty() && !any) return false;
  // The list is taken before any handler runs, since a click may add, disable or remove
  // components; each one is tested again before its turn.
  std::vector<Ref<Component>> comps;
  for (const auto& c : r.components()) comps.emplace_back(c.get());
  // Acceptance is asked again here because an earlier control's click may have changed it.
  for (UiControl* c : controls)
    if (c->UiAcceptsPointer()) c->OnUiClick();
  for (const auto& ref : comps)
    if (Component* c = ref.get(); c && c->IsActiveAndEnabled()) c->OnPointerClick();
  return true;
}

bool UiSystem::Click(Entity& e, std::optional<Vec2> point) {
  if (!e.ActiveInHierarchy() || !CanvasGroup::EffectOn(e).blocksRaycasts) return false;
  // Clicking anything but an input field ends the current text entry, as a real press elsewhere
  // does.
  if (!e.GetComponent<InputField>()) Focus(nullptr);
  std::vector<UiControl*> pressed;
  // Without a given point, only controls that need one are pressed first; the rest just get the
  // click from Activate.
  for (UiControl* c : ControlsOn(e))
    if (c->UiAcceptsPointer() && (point || c->UiClickNeedsPoint())) pressed.push_back(c);
  if (!pressed.empty()) {
    Vec2 p = point.value_or(Vec2(0, 0));
    if (!point) {
      auto frame = UiLayout::FrameOf(e, world_.screen());
      // With no frame there is no middle to press at, so the click goes ahead without a press.
      if (!frame) return Activate(e);
      p = frame->ScreenRect().At({0.5f, 0.5f});
    }
    // No Press record is made, so IsPressed does not report this press and no drag can start from
    // it.
    const UiPointerEvent ev{-1, p, {0, 0}, p};
    for (UiControl* c : pressed) c->OnUiPointerDown(ev);
    for (UiControl* c : pressed) c->OnUiPointerUp(ev);
  }
  return Activate(e);
}

// ---- pointers -----------------------------------------------------------------------------

UiSystem::Press* UiSystem::FindPress(int id) {
  for (Press& p : presses_)
    if (p.pointerId == id) return &p;
  return nullptr;
}

bool UiSystem::IsPressed(const Entity& e) const {
  // A press whose drag went to a parent is no longer eligible, so the control stops looking
  // pressed.
  for (const Press& p : presses_)
    if (p.eligibleForClick && p.receiver.get() == &e) return true;
  return false;
}

void UiSystem::PointerDown(int id, Vec2 p) {
  // A press left over under the same id is canceled first, which keeps one record per pointer.
  if (FindPress(id)) PointerUp(id, p, true);
  Widget* hit = Raycast(p);
  if (!hit) {
    Focus(nullptr);
    return;
  }
  Entity& r = PointerReceiver(hit->entity());
  Press press;
  press.pointerId = id;
  press.receiver = &r;
  press.pressPosition = press.lastPosition = p;
  UiPointerEvent ev{id, p, {0, 0}, p};
  for (UiControl* c : ControlsOn(r))
    if (c->UiAcceptsPointer()) c->OnUiPointerDown(ev);
  InputField* field = r.GetComponent<InputField>();
  // A press on anything that cannot take typing now clears the keyboard focus.
  Focus(field && field->TakesTyping() ? field : nullptr);

  const Entity* top = TopCanvasEntity(r);
  // The search starts at the receiver itself, so a control that wants drags is preferred to a list
  // around it.
  for (Entity* e = &r; e && !press.dragTarget; e = e->parent()) {
    for (UiControl* c : ControlsOn(*e))
      if (c->UiWantsDrag() && c->UiAcceptsPointer()) {
        press.dragTarget = e;
        break;
      }
    if (e == top) break;
  }
  presses_.push_back(press);
}

void UiSystem::PointerMove(int id, Vec2 p) {
  Press* pr = FindPress(id);
  if (!pr || p == pr->lastPosition) return;
  Vec2 delta = p - pr->lastPosition;
  // Updated even when nothing can be dragged, because PointerUp measures its delta from here.
  pr->lastPosition = p;
  Entity* target = pr->dragTarget.get();
  if (!target) return;
  Entity* recv = pr->receiver.get();
  if (!pr->dragging) {
    // A receiver that is its own drag target follows at once; only a parent waits for the
    // threshold. Pressed at x 100, a move to 106 does nothing, and a move to 112 starts the drag
    // with a delta of 12 rather than the last 6.
    if (target != recv && glm::length(p - pr->pressPosition) < kDragThreshold) return;
    pr->dragging = true;
    delta = p - pr->pressPosition;  // the drag picks up the whole movement so far
    if (target != recv) {
      // A drag that belongs to a parent (a scrolling list) takes the press from the control.
      pr->eligibleForClick = false;
      // The receiver gets its release now, because PointerUp will skip a press that is no longer
      // eligible.
      if (recv) {
        UiPointerEvent up{id, p, {0, 0}, pr->pressPosition};
        for (UiControl* c : ControlsOn(*recv))
          if (c->UiAcceptsPointer()) c->OnUiPointerUp(up);
      }
    }
  }
  UiPointerEvent ev{id, p, delta, pr->pressPosition};
  for (UiControl* c : ControlsOn(*target))
    if (c->UiWantsDrag() && c->UiAcceptsPointer()) c->OnUiDrag(ev);
}

void UiSystem::PointerUp(int id, Vec2 p, bool canceled) {
  auto it =
      std::find_if(presses_.begin(), presses_.end(), [id](const Press& pr) { return pr.pointerId == id; });
  if (it == presses_.end()) return;
  Press pr = *it;
  // The record goes before the callbacks run, so IsPressed no longer counts this pointer while
  // they do.
  presses_.erase(it);
  Entity* recv = pr.receiver.get();
  if (!recv || !pr.eligibleForClick) return;
  UiPointerEvent ev{id, p, p - pr.lastPosition, pr.pressPosition};
  for (UiControl* c : ControlsOn(*recv))
    if (c->UiAcceptsPointer()) c->OnUiPointerUp(ev);
  // A canceled press still released its controls above, but never clicks.
  if (canceled) return;
  Widget* hit = Raycast(p);
  // The hit is taken after the release callbacks, which may have moved things. A control that
  // dragged itself is still clicked if the pointer ends over it.
  if (hit && &PointerReceiver(hit->entity()) == recv) Activate(*recv);
}

void UiSystem::Scroll(Vec2 p, Vec2 notches) {
  Widget* hit = Raycast(p);
  if (!hit) return;
  const Entity* top = TopCanvasEntity(hit->entity());
  for (Entity* e = &hit->entity(); e; e = e->parent()) {
    // The innermost control that wants the wheel takes all of it; nothing is passed on to outer
    // lists.
    for (UiControl* c : ControlsOn(*e))
      if (c->UiWantsScroll() && c->UiAcceptsPointer()) {
        c->OnUiScroll(notches);
        return;
      }
    if (e == top) break;
  }
}

void UiSystem::HandlePointers() {
  Input* in = world_.FindSystem<Input>();
  if (!in) return;
  if (in->mousePresent()) {
    const Vec2 p = in->mousePosition();
    // Press, move and release are handled in this order so that a click begun and ended within one
    // frame still works.
    if (in->GetMouseButtonDown(0)) PointerDown(-1, p);
    if (FindPress(-1)) PointerMove(-1, p);
    // If the button is up but no release was reported, the press is canceled, so it cannot stay
    // held forever.
    if (in->GetMouseButtonUp(0))
      PointerUp(-1, p, false);
    else if (!in->GetMouseButton(0) && FindPress(-1))
      PointerUp(-1, p, true);
    if (in->mouseScrollDelta() != Vec2(0, 0)) Scroll(p, in->mouseScrollDelta());
  }
  for (const Touch& t : in->touches()) {
    if (t.emulated) continue;  // the mouse already drives the interface
    switch (t.phase) {
      case TouchPhase::Began:
        PointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        PointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        PointerUp(t.fingerId, t.position, false);
        break;
      case TouchPhase::Canceled:
        PointerUp(t.fingerId, t.position, true);
        break;
    }
  }
}

// ---- text entry ---------------------------------------------------------------------------

InputField* UiSystem::focusedField() const { return dynamic_cast<InputField*>(focused_.get()); }

void UiSystem::Focus(InputField* field) {
  InputField* cur = focusedField();
  if (cur == field) return;
  // The new focus is stored before EndEdit, so code run by it sees the new state and a nested
  // Focus call cannot end the same field twice.
  focused_ = field ? Ref<Component>(field) : Ref<Component>();
  if (cur) cur->EndEdit();
}

void UiSystem::HandleTyping() {
  InputField* f = focusedField();
  if (!f) return;
  if (!f->TakesTyping()) {
    Focus(nullptr);
    return;
  }
  Input* in = world_.FindSystem<Input>();
  if (!in) return;
  if (!in->inputString().empty()) f->AppendTyped(in->inputString());
  // The field is looked up again because handling the typed text may have moved the focus.
  if ((f = focusedField()) && in->GetKeyDown(KeyCode::Backspace)) f->Backspace();
  if (in->GetKeyDown(KeyCode::Return) || in->GetKeyDown(KeyCode::KeypadEnter) ||
      in->GetKeyDown(KeyCode::Escape))
    Focus(nullptr);
}

// ---- the game pad --------------------------------------------------------------------------

Component* UiSystem::padFocus() const {
  // The stored focus survives while its control is not interactable; it merely reads as null until
  // the control is usable again.
  auto* s = dynamic_cast<Selectable*>(padFocus_.get());
  return s && s->IsInteractable() ? s : nullptr;
}

void UiSystem::MovePadFocus(Vec2 dir) {
  // The controls a touch could press now, by their centre on the screen.
  std::vector<std::pair<Selectable*, Vec2>> controls;
  for (const Group& g : CollectGroups()) {
    if (g.worldSpace) continue;
    for (const Node& n : g.nodes) {
      auto* s = n.widget->entity().GetComponent<Selectable>();
      if (!s || !s->IsInteractable() || !n.blocksRaycasts || n.alpha <= 0) continue;
      // An entity with several widgets is listed once, placed at the centre of its rearmost listed
      // one.
      if (std::none_of(controls.begin(), controls.end(), [&](const auto& c) { return c.first == s; }))
        controls.emplace_back(s, n.screenRect.center());
    }
  }
  Selectable* cur = dynamic_cast<Selectable*>(padFocus());
  auto at = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.first == cur; });
  Selectable* best = nullptr;
  if (at == controls.end()) {
    // Nothing focused yet: the control nearest the top-left corner.
    float bestScore = 0;
    for (const auto& [s, c] : controls) {
      // With y up, the smallest x - y lies at the top left: (10, 700) scores -690 and beats (300,
      // 650) at -350.
      const float score = c.x - c.y;
      if (!best || score < bestScore) {
        best = s;
        bestScore = score;
      }
    }
  } else {
    // The nearest control that way, straying sideways counting double.
    float bestScore = 0;
    const Vec2 from = at->second;
    const Vec2 side(-dir.y, dir.x);
    for (const auto& [s, c] : controls) {
      const float along = glm::dot(c - from, dir);
      // Controls behind, level with the current one or at most a pixel ahead do not count as lying
      // that way.
      if (s == cur || along <= 1) continue;
      // Going right, a control 100 ahead scores 100, while one 60 ahead and 30 aside scores 60 + 2
      // * 30 = 120 and loses.
      const float score = along + 2 * std::abs(glm::dot(c - from, side));
      if (!best || score < bestScore) {
        best = s;
        bestScore = score;
      }
    }
    if (!best) best = cur;
  }
  padFocus_ = best ? Ref<Component>(best) : Ref<Component>();
}

void UiSystem::HandlePad() {
  Input* in = world_.FindSystem<Input>();
  if (!in || !in->pad().connected()) return;
  const GamepadState& pad = in->pad();
  const Vec2 dirs[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  const PadButton keys[] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                            PadButton::DpadRight};
  for (int i = 0; i < 4; ++i) {
    if (!pad.GetButtonDown(keys[i])) continue;
    // Only left and right adjust a slider; up and down still move the focus off it.
    if (auto* slider = dynamic_cast<Slider*>(padFocus()); slider && dirs[i].x != 0) {
      // A range of 0 to 1 steps by 0.1; a whole-number range of 0 to 5 would give 0.5, so it is
      // raised to 1.
      const float step =
          std::max((slider->maxValue - slider->minValue) / 10, slider->wholeNumbers ? 1.0f : 0.0f);
      slider->SetValue(slider->value() + dirs[i].x * step);
    } else {
      MovePadFocus(dirs[i]);
    }
  }
  if (pad.GetButtonDown(PadButton::A))
    if (Component* c = padFocus()) Click(c->entity());
}

// ---- the frame ----------------------------------------------------------------------------

void UiSystem::OnInput() {
  // A copy is walked because SyncFields may cause controls to register or unregister.
  std::vector<Ref<Component>> controls = controls_;
  for (const auto& ref : controls)
    if (Component* c = ref.get(); c && c->IsActiveAndEnabled())
      if (auto* u = dynamic_cast<UiControl*>(c)) u->SyncFields();
  // Pointers come before typing, so a press that moves the keyboard focus decides where this
  // frame's text goes.
  HandlePointers();
  HandleTyping();
  HandlePad();
}

// ---- drawing ------------------------------------------------------------------------------

void UiSystem::SetFontPaths(std::string regular, std::string bold) {
  fontPaths_[0] = std::move(regular);
  fontPaths_[1] = std::move(bold);
  // Dropping the atlases makes FontFor bake again on next use, and ends the life of references it
  // returned earlier.
  fonts_[0].reset();
  fonts_[1].reset();
  boldIsRegular_ = false;
}

const FontAtlas& UiSystem::FontFor(bool bold) {
  if (bold && boldIsRegular_) return FontFor(false);
  const int i = bold ? 1 : 0;
  if (!fonts_[i]) {
    std::string why;
    auto f = FontAtlas::FromFile(fontPaths_[i], kFontEmPixels, &why, FontAtlas::SizeMeasure::Em);
    if (!f) {
      if (bold) {
        world_.log().Warning("ui: bold font unavailable (" + why + "); bold text uses the regular font");
        // Remembered so that the missing file is not tried, and warned about, on every later bold
        // request.
        boldIsRegular_ = true;
        return FontFor(false);
      }
      world_.log().Error("ui: font unavailable (" + why +
                         "); text uses the built-in line font. Install the fonts-dejavu-core package.");
      f = FontAtlas::BuiltIn();
    }
    fonts_[i] = std::move(f);
  }
  return *fonts_[i];
}

void UiSystem::BuildGroupMesh(const Group& g, Mesh2D& mesh) {
  const Component* focus = g.worldSpace ? nullptr : padFocus();
  // Remembers the entity already framed, so one with several widgets gets a single frame, drawn
  // right after its first visible widget.
  const Entity* framed = nullptr;
  for (const Node& n : g.nodes) {
    Widget* w = n.widget;
    float a = n.alpha * w->rendererAlpha();
    if (a <= 0) continue;
    Color tint(1, 1, 1, a);
    if (auto* s = w->entity().GetComponent<Selectable>()) {
      if (!s->IsInteractable())
        tint = tint * kDisabledTint;
      else if (IsPressed(w->entity()))
        tint = tint * kPressedTint;
    }
    // Set for every node, including an empty clip, or the previous widget's clip would carry over.
    mesh.SetClip(n.clip);
    UiDrawContext ctx{mesh, *this, n.frame, n.screenRect, tint};
    w->Populate(ctx);
    if (focus && &w->entity() == &focus->entity() && framed != &w->entity()) {
      framed = &w->entity();
      // Populate may leave its own texture set, and the frame is plain colour.
      mesh.SetTexture(nullptr);
      mesh.AddFrame(n.screenRect, kPadFocusFrame, kPadFocusColor);
    }
  }
  mesh.SetClip(std::nullopt);
}

void UiSystem::BuildMesh(Mesh2D& mesh) {
  for (const Group& g : CollectGroups())
    if (!g.worldSpace) BuildGroupMesh(g, mesh);
}

void UiSystem::OnRender() {
  if (!world_.screen().graphics) return;
  Window* window = world_.FindSystem<Window>();
  Draw2D* draw = window ? window->draw2D() : nullptr;
  if (!draw) return;
  mesh_.Clear();
  BuildMesh(mesh_);
  draw->Draw(mesh_, world_.screen().width, world_.screen().height);
}

}  // namespace kc
