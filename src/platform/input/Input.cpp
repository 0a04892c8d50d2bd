/*
 * Feeds a World's input state from SDL and from the console commands key and pad. OnInput drains
 * SDL's event queue into the Inject calls, which only queue, then takes over the screen size and
 * lets NewFrame apply what was queued; cursor changes go back to SDL last. On the way in, window
 * coordinates become drawable pixels with y upwards. The console commands use the same Inject
 * calls, so what they inject also waits for the next NewFrame.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"

namespace kc {

Input::Input(World& world) : world_(world) { SetScreenSize(world.screen().width, world.screen().height); }

Input::~Input() {
  // The handles are closed before the subsystem that owns them is shut down, and that happens only
  // if this system started it.
  for (auto& [id, gc] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gc));
  pads_.clear();
  if (padsOwned_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Input::PollsSdl() const {
  return pollSdl_ && SDL_WasInit(SDL_INIT_VIDEO) != 0 && world_.screen().graphics;
}

void Input::OnInput() {
  const bool sdl = PollsSdl();
  if (sdl) PollSdlEvents();
  // The size is set after polling, which may have resized the screen, and before NewFrame, which
  // mirrors the emulated second finger with it.
  SetScreenSize(world_.screen().width, world_.screen().height);
  // Unscaled time keeps the axis smoothing independent of the game's time scale.
  NewFrame(world_.time().unscaledDeltaTime);
  if (sdl) ApplyCursor();
}

// Gives an SDL finger the lowest id not in use and keeps it until the finger lifts. With fingers 0
// and 1 down, lifting 0 frees that id and the next new finger gets 0 again. A lifting finger still
// gets its id returned, so its end can be reported under it.
int Input::SmallFingerId(int64_t sdlFinger, bool lifting) {
  auto it = fingerIds_.find(sdlFinger);
  int id;
  if (it != fingerIds_.end()) {
    id = it->second;
  } else {
    id = 0;
    auto taken = [this](int v) {
      for (const auto& [k, used] : fingerIds_)
        if (used == v) return true;
      return false;
    };
    while (taken(id)) ++id;
    fingerIds_[sdlFinger] = id;
  }
  if (lifting) fingerIds_.erase(sdlFinger);
  return id;
}

namespace {

// Window points to drawable pixels, origin bottom-left.
struct PointMapper {
  float sx = 1, sy = 1;
  float height = 0;
  Vec2 Map(float x, float y) const {
    // The pixel's centre is what gets scaled; the 0.5 taken off here is added again by
    // FromTopLeftPixel. At scale 2 and height 1200, window point (10, 10) gives 20.5 here and ends
    // as (21, 1179).
    return Input::FromTopLeftPixel((x + 0.5f) * sx - 0.5f, (y + 0.5f) * sy - 0.5f, static_cast<int>(height));
  }
};

PointMapper MapperFor(Uint32 windowId, const Screen& screen) {
  PointMapper m;
  m.height = static_cast<float>(screen.height);
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  // An event whose window is not found uses the current GL window; without that either, the scale
  // stays 1.
  if (!w) w = SDL_GL_GetCurrentWindow();
  if (w) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      // A window 800 points wide with 1600 drawable pixels gives a scale of 2.
      m.sx = static_cast<float>(screen.width) / static_cast<float>(ww);
      m.sy = static_cast<float>(screen.height) / static_cast<float>(wh);
    }
  }
  return m;
}

// SDL counts middle before right, the input model right before middle. Other buttons give -1,
// which the caller drops.
int MouseIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

constexpr float kSdlAxisRange = 32767.0f;

}  // namespace

// Takes SDL's device index, which is only good for opening; from then on the pad is known by its
// instance id, the key of pads_ and the id its later events carry.
void Input::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    world_.log().Warning(std::string("input: a game pad could not be opened: ") + SDL_GetError());
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  // SDL counts the opens of a device, so closing the second handle leaves the first one working.
  if (pads_.count(id)) {
    SDL_GameControllerClose(gc);  // announced twice (at start-up): keep one handle
    return;
  }
  pads_[id] = gc;
  const char* name = SDL_GameControllerName(gc);
  world_.log().Info(std::string("input: game pad connected: ") + (name ? name : "unnamed"));
  pad().InjectConnect(id);
}

void Input::ClosePad(int instanceId) {
  auto it = pads_.find(instanceId);
  // A pad that was never opened here, or is already closed, is ignored.
  if (it == pads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  pads_.erase(it);
  world_.log().Info("input: game pad disconnected");
  pad().InjectDisconnect(instanceId);
}

void Input::PollSdlEvents() {
  if (!padsStarted_) {
    // Set before the attempt, so a failure is logged once and not tried again every frame.
    padsStarted_ = true;
    // Pads already plugged in are announced as connected by the first poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
      padsOwned_ = true;
    else
      world_.log().Warning(std::string("input: no game pads (") + SDL_GetError() + ")");
  }
  Screen& screen = world_.screen();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        world_.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          int w = ev.window.data1, h = ev.window.data2;
          // The event gives the size in window points; the drawable size can be larger on a
          // high-density display. If the window is gone, the event's numbers stand.
          if (SDL_Window* win = SDL_GetWindowFromID(ev.window.windowID)) SDL_GL_GetDrawableSize(win, &w, &h);
          if (w > 0 && h > 0) {
            // Stored at once, so mouse and finger events later in this queue are mapped with the
            // new size.
            screen.width = w;
            screen.height = h;
            SetScreenSize(w, h);
          }
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The key-up events of keys still held would go to another window and leave them stuck
          // here. The release is queued, so it keeps its place among the events around it.
          ReleaseAll();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is not a new press.
        if (ev.key.repeat) break;
        if (KeyCode k = KeyCodeFromScancode(ev.key.keysym.scancode); k != KeyCode::None)
          InjectKey(k, ev.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        InjectText(ev.text.text);
        break;
      case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // real touches arrive as fingers
        PointMapper m = MapperFor(ev.motion.windowID, screen);
        // The movement is passed separately because in relative mode the position does not tell
        // it. SDL's y grows downwards, hence the sign: yrel 3 at scale 2 gives -6.
        Vec2 delta(static_cast<float>(ev.motion.xrel) * m.sx, -static_cast<float>(ev.motion.yrel) * m.sy);
        InjectMouseMove(m.Map(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)), delta);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        int b = MouseIndex(ev.button.button);
        if (b < 0) break;
        PointMapper m = MapperFor(ev.button.windowID, screen);
        InjectMouseButtonAt(b, ev.type == SDL_MOUSEBUTTONDOWN,
                            m.Map(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
        Vec2 v(ev.wheel.preciseX, ev.wheel.preciseY);
        // A flipped wheel reports its values reversed; negating them gives the usual direction
        // back.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) v = -v;
        InjectWheel(v);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const bool up = ev.type == SDL_FINGERUP;
        // Called for each finger event, with the lift freeing the id only after it has been read.
        int id = SmallFingerId(static_cast<int64_t>(ev.tfinger.fingerId), up);
        // SDL gives finger positions as fractions of the window: y 0.25 on a 1200 pixel high
        // screen is 300 from the top, so 900 from the bottom.
        const Vec2 p = FromTopLeftTouch(ev.tfinger.x * static_cast<float>(screen.width),
                                        ev.tfinger.y * static_cast<float>(screen.height), screen.height);
        TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : up                      ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
        InjectTouch(id, phase, p);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // For this event SDL's "which" is a device index; in the other controller events it is the
        // instance id.
        OpenPad(ev.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(ev.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION: {
        // Checked before the cast, since the value ends up as an array index.
        if (ev.caxis.axis >= kPadAxisCount) break;
        const auto axis = static_cast<PadAxis>(ev.caxis.axis);  // SDL's order is ours
        // SDL's range is -32768..32767, so the lowest value would come out just below -1.
        float v = std::max(static_cast<float>(ev.caxis.value) / kSdlAxisRange, -1.0f);
        if (axis == PadAxis::LeftY || axis == PadAxis::RightY) v = -v;  // ours grows upwards
        pad().InjectAxis(ev.caxis.which, axis, v);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // SDL also knows buttons past the d-pad, which have no PadButton.
        if (ev.cbutton.button >= kPadButtonCount) break;
        pad().InjectButton(ev.cbutton.which, static_cast<PadButton>(ev.cbutton.button),
                           ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      default:
        break;
    }
  }
}

void Input::ApplyCursor() {
  // SDL is called only when the wish differs from what was last applied.
  if (cursorLocked() != appliedLocked_) {
    SDL_SetRelativeMouseMode(cursorLocked() ? SDL_TRUE : SDL_FALSE);
    appliedLocked_ = cursorLocked();
  }
  if (cursorVisible() != appliedVisible_) {
    SDL_ShowCursor(cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    appliedVisible_ = cursorVisible();
  }
}

// key down|up|tap KEY
KC_CONSOLE_COMMAND(key, "key", "key down|up|tap KEY",
                   [](Console& c, const ConsoleArgs& a) -> std::optional<Json> {
                     // The count includes the command's own name, so the action is a[1] and the
                     // key a[2].
                     a.Count(3, 3);
                     const std::string& action = a[1];
                     std::optional<KeyCode> k = KeyCodeFromName(a[2]);
                     if (!k || *k == KeyCode::None) throw ConsoleError("unknown key '" + a[2] + "'");
                     Input& in = c.world().System<Input>();
                     if (action == "down")
                       in.InjectKey(*k, true);
                     else if (action == "up")
                       in.InjectKey(*k, false);
                     else if (action == "tap") {
                       // Pressed in the frame this runs, released in the next one.
                       in.TapKey(*k);
                       c.RunFrames(1);
                     } else
                       throw ConsoleError("key: expected down, up or tap, not '" + action + "'");
                     return Json::object();
                   });

namespace {

// Without an ID the command means pad 0.
int PadId(const ConsoleArgs& a, size_t at) { return a.size() > at ? a.Int(at) : 0; }

Json PadState(const GamepadState& p) {
  Json axes = Json::object();
  for (int i = 0; i < kPadAxisCount; ++i)
    axes[PadAxisName(static_cast<PadAxis>(i))] = p.GetAxis(static_cast<PadAxis>(i));
  Json held = Json::array();
  for (int i = 0; i < kPadButtonCount; ++i)
    if (p.GetButton(static_cast<PadButton>(i))) held.push_back(PadButtonName(static_cast<PadButton>(i)));
  return {{"pads", p.padCount()}, {"axes", axes}, {"buttons", held}};
}

// On its own, "pad" returns the state as the last NewFrame left it. The other forms queue an event
// and return an empty object; a button or axis event has no effect unless that pad is connected by
// the time it is applied.
std::optional<Json> PadCommand(Console& c, const ConsoleArgs& a) {
  Input& in = c.world().System<Input>();
  GamepadState& p = in.pad();
  if (a.size() == 1) return Json{{"value", PadState(p)}};
  const std::string& what = a[1];
  if (what == "connect") {
    a.Count(2, 3);
    p.InjectConnect(PadId(a, 2));
  } else if (what == "disconnect") {
    a.Count(2, 3);
    p.InjectDisconnect(PadId(a, 2));
  } else if (what == "button") {
    a.Count(4, 5);
    std::optional<PadButton> b = PadButtonFromName(a[2]);
    if (!b) throw ConsoleError("unknown pad button '" + a[2] + "'");
    const int id = PadId(a, 4);
    if (a[3] == "down" || a[3] == "up") {
      p.InjectButton(id, *b, a[3] == "down");
    } else if (a[3] == "tap") {
      // Pressed in the frame this runs, released in the next one.
      p.InjectButton(id, *b, true);
      // Pads have no counterpart to TapKey's list, so the frame has to run between the two events;
      // queued together they would both be applied in one NewFrame.
      c.RunFrames(1);
      p.InjectButton(id, *b, false);
    } else {
      throw ConsoleError("pad button: expected down, up or tap, not '" + a[3] + "'");
    }
  } else if (what == "axis") {
    a.Count(4, 5);
    std::optional<PadAxis> ax = PadAxisFromName(a[2]);
    if (!ax) throw ConsoleError("unknown pad axis '" + a[2] + "'");
    // Sticks and triggers share these bounds; InjectAxis clamps a trigger's negative value.
    p.InjectAxis(PadId(a, 4), *ax, a.Float(3, -1, 1));
  } else {
    a.Usage();
  }
  return Json::object();
}

}  // namespace

// pad [connect [ID] | disconnect [ID] | button NAME down|up|tap [ID] | axis NAME VALUE [ID]]
KC_CONSOLE_COMMAND(
    pad, "pad", "pad [connect [ID] | disconnect [ID] | button NAME down|up|tap [ID] | axis NAME VALUE [ID]]",
    PadCommand);

}  // namespace kc
