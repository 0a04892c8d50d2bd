#include "garage/FrontPlateScript.h"

#include "platform/core/World.h"
#include "platform/render/TextMesh.h"

namespace kc {

void FrontPlateScript::Describe(Schema<FrontPlateScript>& s) {
  s.Field("CorePlate", &FrontPlateScript::CorePlate);
  s.Field("FrontPlate", &FrontPlateScript::FrontPlate);
  s.Field("CheckIT", &FrontPlateScript::CheckIT);
  s.Op("RefreshPlate", &FrontPlateScript::RefreshPlate);
}
KC_COMPONENT(FrontPlateScript);

void FrontPlateScript::Start() { RefreshPlate(); }

void FrontPlateScript::OnEnable() {
  RefreshPlate();
  if (CheckIT) copying_ = StartRoutine(KeepCopying());
}

// Deactivating the object ends the routine by itself; disabling only the component must
// too, or enabling it again would run two.
void FrontPlateScript::OnDisable() {
  StopRoutine(copying_);
  copying_ = {};
}

void FrontPlateScript::RefreshPlate() {
  const TextMesh* core = CorePlate.get();
  if (!core) return;
  for (const Ref<TextMesh>& ref : FrontPlate)
    if (TextMesh* plate = ref.get(); plate && plate != core) plate->SetText(core->text);
}

Routine FrontPlateScript::KeepCopying() {
  for (;;) {
    RefreshPlate();
    world().log().Info("CheckLicense");
    co_await WaitSeconds(2.0f);
  }
}

}  // namespace kc
