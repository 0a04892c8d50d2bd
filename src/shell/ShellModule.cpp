/*
 * Makes the shell's components known to the engine, after bringing in the platform modules they
 * build on, such as input for the key handlers and audio for the button sounds.
 */
#include "shell/ShellModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/device/DeviceModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterShellModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterInputModule();
  RegisterAudioModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterDeviceModule();
  // Each name here also has a KC_COMPONENT line in its own source file, so a new component is
  // added in both places.
  KC_REGISTER_COMPONENT(DemoBlinker);
  KC_REGISTER_COMPONENT(DemoDelayedCall);
  KC_REGISTER_COMPONENT(DemoSpawner);
  KC_REGISTER_COMPONENT(BilboardRender);
  KC_REGISTER_COMPONENT(ButtonSound);
  KC_REGISTER_COMPONENT(ChangeEnvironment);
  KC_REGISTER_COMPONENT(ChangeSceneWithReturn);
  KC_REGISTER_COMPONENT(IgnoreUiRaycastWhenInactive);
  KC_REGISTER_COMPONENT(LoadingScreen);
  KC_REGISTER_COMPONENT(Quit);
  KC_REGISTER_COMPONENT(RestartScene);
  KC_REGISTER_COMPONENT(URL);
  KC_REGISTER_COMPONENT(fps);
  KC_REGISTER_COMPONENT(level1);
  KC_REGISTER_COMPONENT(timer);
}

}  // namespace kc
