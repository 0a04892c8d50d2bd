#include "platform/render/ReflectionProbe.h"

#include "platform/render/Cubemap.h"
#include "platform/render/RenderRegistry.h"

namespace kc {

void ReflectionProbe::Describe(Schema<ReflectionProbe>& s) {
  s.Field("cubemap", &ReflectionProbe::cubemap);
  s.Field("skyColor", &ReflectionProbe::skyColor);
  s.Field("horizonColor", &ReflectionProbe::horizonColor);
  s.Field("groundColor", &ReflectionProbe::groundColor);
  s.Field("intensity", &ReflectionProbe::intensity);
  s.Field("importance", &ReflectionProbe::importance);
}

void ReflectionProbe::OnEnable() { world().System<RenderRegistry>().Add(this); }
void ReflectionProbe::OnDisable() { world().System<RenderRegistry>().Remove(this); }

KC_COMPONENT(ReflectionProbe);

}  // namespace kc
