/*
 * Registers the core, input and render modules first and then the interface's own components and
 * console commands, under the names used where they are defined, as with KC_COMPONENT(ToggleGroup)
 * and KC_CONSOLE_COMMAND(ui_text), so a new one needs a line here too.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/CoreModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterUiModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterInputModule();
  RegisterRenderModule();
  KC_REGISTER_COMPONENT(Button);
  KC_REGISTER_COMPONENT(Canvas);
  KC_REGISTER_COMPONENT(CanvasGroup);
  KC_REGISTER_COMPONENT(ColorPicker);
  KC_REGISTER_COMPONENT(Image);
  KC_REGISTER_COMPONENT(InputField);
  KC_REGISTER_COMPONENT(RectMask2D);
  KC_REGISTER_COMPONENT(RectTransformUI);
  KC_REGISTER_COMPONENT(ScrollRect);
  KC_REGISTER_COMPONENT(Slider);
  KC_REGISTER_COMPONENT(Text);
  KC_REGISTER_COMPONENT(Toggle);
  KC_REGISTER_COMPONENT(ToggleGroup);
  KC_REGISTER_COMMAND(ui_text);
  KC_REGISTER_COMMAND(ui_type);
  KC_REGISTER_COMMAND(ui_click);
}

}  // namespace kc
