#include "environment/EnvironmentModule.h"

#include "driving/DrivingModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/VehicleModule.h"

namespace kc {

void RegisterEnvironmentModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterAnimModule();
  RegisterAudioModule();
  RegisterPhysicsModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterVehicleModule();
  RegisterDrivingModule();
  // Ambient audio and music.
  KC_REGISTER_COMPONENT(AmbientAudioManager);
  KC_REGISTER_COMPONENT(MusicPlayer);
  KC_REGISTER_COMPONENT(MusicPlayerChangeSection);
  KC_REGISTER_COMPONENT(MusicPlayerChangeVolume);
  // The day-night cycle, its weather presets and the wet effects.
  KC_REGISTER_COMPONENT(DayNightCycle);
  KC_REGISTER_COMPONENT(WetWheels);
  KC_REGISTER_COMPONENT(WetRoadGrip);
  // The sky, the ambient light and the lamps by the sun's height.
  KC_REGISTER_COMPONENT(DaylightLook);
  // The forecast.
  KC_REGISTER_COMPONENT(RandomWeatherGenerator);
  // The lighter variants and the real-time clocks.
  KC_REGISTER_COMPONENT(day_night_cycle_NOoptimized);
  KC_REGISTER_COMPONENT(DayAndNight);
  KC_REGISTER_COMPONENT(WeatherShower);
  KC_REGISTER_COMPONENT(Clock);
  KC_REGISTER_COMPONENT(ClockUI);
  KC_REGISTER_COMPONENT(DateHour);
  KC_REGISTER_COMPONENT(kalendar);
  // Water.
  KC_REGISTER_COMPONENT(FloatObjectScript);
  KC_REGISTER_COMPONENT(changewaterleve);
  KC_REGISTER_COMPONENT(CarWaterLvlTrigger);
  KC_REGISTER_COMPONENT(Underwater);
  KC_REGISTER_COMPONENT(WaterPlayerDestroyer);
}

}  // namespace kc
