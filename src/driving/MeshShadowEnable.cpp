/*
 * Applies stored display options to the objects they concern. The shadow and post-processing
 * components read their option once in Start, so a later change reaches them only when they start
 * again, while the bloom component polls its option every frame. Effects are switched through
 * GraphicsQuality, whereas shadow modes are set directly on the renderers.
 */
#include "driving/MeshShadowEnable.h"

#include "driving/GraphicsQuality.h"
#include "driving/OptionScreens.h"
#include "garage/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessing.h"

namespace kc {

void MeshShadowEnable::Describe(Schema<MeshShadowEnable>& s) {
  s.Field("CarShadowStatus", &MeshShadowEnable::CarShadowStatus);
  s.Field("CarMesh", &MeshShadowEnable::CarMesh);
  s.Field("WheelMesh", &MeshShadowEnable::WheelMesh);
}
KC_COMPONENT(MeshShadowEnable);

// C.
void MeshShadowEnable::Start() {
  // With nothing stored the shadows are on. Any stored value other than 1 counts as off.
  CarShadowStatus = Prefs(world()).GetInt(keys::CarShadowSet(), 1);
  const bool on = CarShadowStatus == 1;
  for (const EntityRef& r : CarMesh)
    if (Entity* e = r.get())
      for (MeshRenderer* m : e->GetComponentsInChildren<MeshRenderer>(true))
        m->shadowCastingMode = on ? ShadowCastingMode::On : ShadowCastingMode::Off;
  for (const EntityRef& r : WheelMesh)
    if (Entity* e = r.get())
      for (MeshRenderer* m : e->GetComponentsInChildren<MeshRenderer>(true)) {
        // The proxies need the mode only while enabled; when the option is off, disabling the
        // renderer is enough and the mode is left alone. Body meshes differ: they stay enabled and
        // merely stop casting.
        if (on) m->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
        m->SetEnabled(on);
      }
}

void PostProccesEnabler::Describe(Schema<PostProccesEnabler>& s) {
  s.Field("PostProcessorIndex", &PostProccesEnabler::PostProcessorIndex);
  s.Field("PostProcessorCamera", &PostProccesEnabler::PostProcessorCamera);
}
KC_COMPONENT(PostProccesEnabler);

// D.
void PostProccesEnabler::Start() {
  // Defaults to 0, so the effect stays off until the player has chosen it.
  PostProcessorIndex = Prefs(world()).GetInt(keys::PostSet(), 0);
  options::SwitchPostProcessing(world(), PostProcessorCamera, PostProcessorIndex == 1);
}

void CameraLoadOptions::Describe(Schema<CameraLoadOptions>& s) {
  s.Field("Bloom", &CameraLoadOptions::Bloom);
}
KC_COMPONENT(CameraLoadOptions);

// E: read every frame, so the garage kit's switch shows at once.
void CameraLoadOptions::Update() {
  const int v = Prefs(world()).GetInt(keys::Bloom(), 0);
  if (v != 0 && v != 1) return;
  // The kc:: prefix is needed because the member Bloom hides the class of the same name inside
  // this component.
  if (kc::Bloom* b = Bloom.get()) world().System<GraphicsQuality>().SwitchEffect(b, v == 1);
}

}  // namespace kc
