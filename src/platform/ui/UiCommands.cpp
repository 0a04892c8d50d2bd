// The console's interface commands: text, type, click.
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiSystem.h"

namespace kc {
namespace {

Json ValueAnswer(Json v) {
  Json j = Json::object();
  j["value"] = std::move(v);
  return j;
}

bool IsInterfaceObject(const Entity& e) {
  if (e.GetComponentInParent<Canvas>()) return true;
  for (const auto& c : e.components())
    if (dynamic_cast<UiControl*>(c.get())) return true;
  return false;
}

}  // namespace

// text PATH: the text of the label (or input field) there; other modules answer for 3D text.
KC_CONSOLE_COMMAND(ui_text, "text", "text PATH", [](Console& c, const ConsoleArgs& a) -> std::optional<Json> {
  a.Count(2, 2);
  Entity& e = c.EntityAt(a[1]);
  if (Text* t = e.GetComponent<Text>()) return ValueAnswer(t->text);
  if (InputField* f = e.GetComponent<InputField>()) return ValueAnswer(f->text());
  return std::nullopt;
});

// type PATH "TEXT": a player replaces the input field's text and leaves the field.
KC_CONSOLE_COMMAND(ui_type, "type", "type PATH \"TEXT\"",
                   [](Console& c, const ConsoleArgs& a) -> std::optional<Json> {
                     a.Count(3, 3);
                     Entity& e = c.EntityAt(a[1]);
                     InputField* f = e.GetComponent<InputField>();
                     if (!f) throw ConsoleError("no input field at " + a[1]);
                     bool typed = e.ActiveInHierarchy() && CanvasGroup::EffectOn(e).blocksRaycasts &&
                                  f->TypeReplacing(a[2]);
                     Json j = Json::object();
                     j["typed"] = typed;
                     return j;
                   });

// click PATH [X Y]: a player's click on the control there (nothing when it cannot be
// pressed); X Y, screen pixels from the top-left corner, say where on it the press lands
// (a slider's or a colour picker's value comes from there; a colour picker without them
// is pressed in its middle).
KC_CONSOLE_COMMAND(ui_click, "click", "click PATH [X Y]",
                   [](Console& c, const ConsoleArgs& a) -> std::optional<Json> {
                     if (a.size() != 2 && a.size() != 4) a.Usage();
                     Entity& e = c.EntityAt(a[1]);
                     if (!IsInterfaceObject(e)) return std::nullopt;
                     std::optional<Vec2> at;
                     if (a.size() == 4)
                       at = Input::FromTopLeftPixel(a.Float(2, -1e6f, 1e6f), a.Float(3, -1e6f, 1e6f),
                                                    c.world().screen().height);
                     bool clicked = c.world().System<UiSystem>().Click(e, at);
                     Json j = Json::object();
                     j["clicked"] = clicked;
                     return j;
                   });

}  // namespace kc
