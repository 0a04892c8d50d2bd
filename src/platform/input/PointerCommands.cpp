// The console's pointer and touch commands. They queue the same events the window's mouse,
// wheel and finger events queue (InputState's Inject calls), applied at the next frame like
// those; no frame runs by itself, so two fingers can move in one frame:
//   mouse move|down|up X Y [left|right|middle]
//   wheel DELTA                               notches, positive away from the player
//   touch begin|move|end|cancel ID X Y
// X and Y are pixels of the screen from its top-left corner, as in a screenshot.
#include <string>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/input/Input.h"

namespace kc {
namespace {

constexpr int kMaxConsoleFingers = 10;

int ButtonFrom(const ConsoleArgs& a, size_t i) {
  if (a.size() <= i) return 0;
  const std::string& b = a[i];
  if (b == "left") return 0;
  if (b == "right") return 1;
  if (b == "middle") return 2;
  throw ConsoleError("mouse: expected left, right or middle, not '" + b + "'");
}

// The point at words i and i + 1, counted as the window's events of that kind count it.
Vec2 ScreenPoint(Console& c, const ConsoleArgs& a, size_t i, bool touch) {
  const int h = c.world().screen().height;
  const float x = a.Float(i, -1e6f, 1e6f), y = a.Float(i + 1, -1e6f, 1e6f);
  return touch ? Input::FromTopLeftTouch(x, y, h) : Input::FromTopLeftPixel(x, y, h);
}

}  // namespace

KC_CONSOLE_COMMAND(mouse, "mouse", "mouse move|down|up X Y [left|right|middle]",
                   [](Console& c, const ConsoleArgs& a) -> std::optional<Json> {
                     a.Count(4, 5);
                     Input& in = c.world().System<Input>();
                     const Vec2 p = ScreenPoint(c, a, 2, false);
                     const std::string& action = a[1];
                     if (action == "move") {
                       if (a.size() > 4) a.Usage();
                       in.InjectMouseMove(p);
                     } else if (action == "down" || action == "up") {
                       in.InjectMouseButtonAt(ButtonFrom(a, 4), action == "down", p);
                     } else {
                       throw ConsoleError("mouse: expected move, down or up, not '" + action + "'");
                     }
                     return Json::object();
                   });

KC_CONSOLE_COMMAND(wheel, "wheel", "wheel DELTA", [](Console& c, const ConsoleArgs& a) -> std::optional<Json> {
  a.Count(2, 2);
  c.world().System<Input>().InjectWheel(Vec2(0, a.Float(1, -1000, 1000)));
  return Json::object();
});

KC_CONSOLE_COMMAND(touch, "touch", "touch begin|move|end|cancel ID X Y",
                   [](Console& c, const ConsoleArgs& a) -> std::optional<Json> {
                     a.Count(5, 5);
                     const std::string& action = a[1];
                     TouchPhase phase;
                     if (action == "begin")
                       phase = TouchPhase::Began;
                     else if (action == "move")
                       phase = TouchPhase::Moved;
                     else if (action == "end")
                       phase = TouchPhase::Ended;
                     else if (action == "cancel")
                       phase = TouchPhase::Canceled;
                     else
                       throw ConsoleError("touch: expected begin, move, end or cancel, not '" + action + "'");
                     const int id = a.Int(2, 0, kMaxConsoleFingers - 1);
                     c.world().System<Input>().InjectTouch(id, phase, ScreenPoint(c, a, 3, true));
                     return Json::object();
                   });

}  // namespace kc
