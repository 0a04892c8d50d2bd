/*
 * Registers the photo components and the pictures command, after the modules they build on. The
 * guard at the top lets several modules ask for this one without repeating the work.
 */
#include "photo/PhotoModule.h"

#include "driving/DrivingModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/device/DeviceModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"

namespace kc {

void RegisterPhotoModule() {
  KC_MODULE_ONCE();
  // These come ahead of the photo types, which use their services: PhotoMode, for example, looks
  // up the driving module's HoldToHide and pauses the audio listener.
  RegisterCoreModule();
  RegisterInputModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterDeviceModule();
  RegisterDrivingModule();
  RegisterAudioModule();
  RegisterPhysicsModule();
  KC_REGISTER_COMPONENT(CaptureScreenshotMgr);
  KC_REGISTER_COMPONENT(GlitchCameraShader);
  KC_REGISTER_COMPONENT(Kestrava_CameraMove);
  KC_REGISTER_COMPONENT(PhotoCamera);
  KC_REGISTER_COMPONENT(PhotoMode);
  KC_REGISTER_COMPONENT(ZoomInZoomOut);
  KC_REGISTER_COMPONENT(screenshotsdev);
  KC_REGISTER_COMMAND(pictures);
}

}  // namespace kc
