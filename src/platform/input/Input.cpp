#include "platform/input/Input.h"

#include <SDL.h>

#include <string>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"

namespace kc {

Input::Input(World& world) : world_(world) { SetScreenSize(world.screen().width, world.screen().height); }

Input::~Input() = default;

bool Input::PollsSdl() const {
  return pollSdl_ && SDL_WasInit(SDL_INIT_VIDEO) != 0 && world_.screen().graphics;
}

void Input::OnInput() {
  const bool sdl = PollsSdl();
  if (sdl) PollSdlEvents();
  SetScreenSize(world_.screen().width, world_.screen().height);
  NewFrame(world_.time().unscaledDeltaTime);
  if (sdl) ApplyCursor();
}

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
    return Input::FromTopLeftPixel((x + 0.5f) * sx - 0.5f, (y + 0.5f) * sy - 0.5f, static_cast<int>(height));
  }
};

PointMapper MapperFor(Uint32 windowId, const Screen& screen) {
  PointMapper m;
  m.height = static_cast<float>(screen.height);
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) w = SDL_GL_GetCurrentWindow();
  if (w) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      m.sx = static_cast<float>(screen.width) / static_cast<float>(ww);
      m.sy = static_cast<float>(screen.height) / static_cast<float>(wh);
    }
  }
  return m;
}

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

}  // namespace

void Input::PollSdlEvents() {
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
          if (SDL_Window* win = SDL_GetWindowFromID(ev.window.windowID)) SDL_GL_GetDrawableSize(win, &w, &h);
          if (w > 0 && h > 0) {
            screen.width = w;
            screen.height = h;
            SetScreenSize(w, h);
          }
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          ReleaseAll();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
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
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) v = -v;
        InjectWheel(v);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const bool up = ev.type == SDL_FINGERUP;
        int id = SmallFingerId(static_cast<int64_t>(ev.tfinger.fingerId), up);
        const Vec2 p = FromTopLeftTouch(ev.tfinger.x * static_cast<float>(screen.width),
                                        ev.tfinger.y * static_cast<float>(screen.height), screen.height);
        TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : up                      ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
        InjectTouch(id, phase, p);
        break;
      }
      default:
        break;
    }
  }
}

void Input::ApplyCursor() {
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
                     }
                     else
                       throw ConsoleError("key: expected down, up or tap, not '" + action + "'");
                     return Json::object();
                   });

}  // namespace kc
