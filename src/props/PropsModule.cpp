/*
 * Registers the props' component types in one place, after the platform modules they build on.
 * RegisterPropsModule brings those modules in itself, so its caller need not register them first.
 * The prop sources pair a KC_COMPONENT line of their own with an entry in this list, and a new
 * prop component needs both.
 */
#include "props/PropsModule.h"

#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/drone/DroneModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/VehicleModule.h"

namespace kc {

void RegisterPropsModule() {
  // The once-guard stands before the dependency calls, so it covers them as well as the component
  // list.
  KC_MODULE_ONCE();
  // The props use types from these modules: HelperHelicopter alone works with Animator, Camera,
  // LineRenderer, HingeJoint and Rigidbody.
  RegisterCoreModule();
  RegisterAnimModule();
  RegisterAudioModule();
  RegisterPhysicsModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterVehicleModule();
  RegisterDroneModule();
  // Entries are the class identifiers exactly as spelled, so renaming a class means changing its
  // entry too. The list runs alphabetically, ignoring case.
  KC_REGISTER_COMPONENT(ActiveComponent);
  KC_REGISTER_COMPONENT(ActiveOnjects);
  KC_REGISTER_COMPONENT(ActiveTow);
  KC_REGISTER_COMPONENT(anim);
  KC_REGISTER_COMPONENT(Anim2ControllOnline);
  KC_REGISTER_COMPONENT(anima3);
  KC_REGISTER_COMPONENT(anima4);
  KC_REGISTER_COMPONENT(anima5);
  KC_REGISTER_COMPONENT(ButtonObjActivator);
  KC_REGISTER_COMPONENT(CarHorn);
  KC_REGISTER_COMPONENT(Deactive_Animator);
  KC_REGISTER_COMPONENT(Deactive_Animator_4);
  KC_REGISTER_COMPONENT(Deactive_Animator_6);
  KC_REGISTER_COMPONENT(Deactive_Animator_7);
  KC_REGISTER_COMPONENT(DroneDistanceLimit);
  KC_REGISTER_COMPONENT(DroneLauncher);
  KC_REGISTER_COMPONENT(ExploOnCollision);
  KC_REGISTER_COMPONENT(Ferry);
  KC_REGISTER_COMPONENT(FollowTarget);
  KC_REGISTER_COMPONENT(HelperHelicopter);
  KC_REGISTER_COMPONENT(HelperHelicopterAnimEvent);
  KC_REGISTER_COMPONENT(LampsDisableLight);
  KC_REGISTER_COMPONENT(NoFlyZone);
  KC_REGISTER_COMPONENT(OnPlayerTrubenie);
  KC_REGISTER_COMPONENT(Open_Gate);
  KC_REGISTER_COMPONENT(PlayerTriggerEnter);
  KC_REGISTER_COMPONENT(PlayerTriggerEnterRigid);
  KC_REGISTER_COMPONENT(PlayerTriggerStay);
  KC_REGISTER_COMPONENT(RandomActivaotr);
  KC_REGISTER_COMPONENT(ScriptActivator);
  KC_REGISTER_COMPONENT(SpawnTrailers);
  KC_REGISTER_COMPONENT(Start_Activator);
  KC_REGISTER_COMPONENT(Switch);
  KC_REGISTER_COMPONENT(TakeFunctionFromButton);
  KC_REGISTER_COMPONENT(TargetTrailerPoint);
  KC_REGISTER_COMPONENT(TimeDeactivator);
  KC_REGISTER_COMPONENT(TimeDeactivatorFloat);
  KC_REGISTER_COMPONENT(TimeReaActivator);
  KC_REGISTER_COMPONENT(TrailerHitch);
  KC_REGISTER_COMPONENT(TrailerTow);
  KC_REGISTER_COMPONENT(winch);
  KC_REGISTER_COMPONENT(Wipers);
}

}  // namespace kc
