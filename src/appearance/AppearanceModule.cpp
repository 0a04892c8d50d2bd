/*
 * Registers the modules this one builds on, core first and garage last, and then the nine
 * appearance component types. KC_MODULE_ONCE comes ahead of them so that a repeated call can stop
 * before registering anything again. A new component type needs its own line here.
 */
#include "appearance/AppearanceModule.h"

#include "platform/core/CoreModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/kit/KitModule.h"
#include "garage/GarageModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterAppearanceModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterAudioModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterKitModule();
  RegisterGarageModule();
  KC_REGISTER_COMPONENT(AICarLights);
  KC_REGISTER_COMPONENT(AICarRandomizerColor);
  KC_REGISTER_COMPONENT(ChangeColor);
  KC_REGISTER_COMPONENT(LoadNeon);
  KC_REGISTER_COMPONENT(MaterialColorCopier);
  KC_REGISTER_COMPONENT(Neon);
  KC_REGISTER_COMPONENT(PaintCanvasMenu);
  KC_REGISTER_COMPONENT(RandomColor);
  KC_REGISTER_COMPONENT(RandomNeonColor);
}

}  // namespace kc
