/*
 * Looks up the scene's GUI and two cameras once in Start and keeps the references, which the four
 * switching methods then use. An entity that was switched off can therefore be switched on again
 * without another search.
 */
#include "driving/FindObjectOnStart.h"

#include "platform/core/World.h"

namespace kc {

void FindObjectOnStart::Describe(Schema<FindObjectOnStart>& s) {
  s.Field("Gui", &FindObjectOnStart::Gui);
  s.Field("Camera", &FindObjectOnStart::Camera);
  s.Field("Camera2", &FindObjectOnStart::Camera2);
  s.Op("GuiDisable", &FindObjectOnStart::GuiDisable);
  s.Op("GuiEnable", &FindObjectOnStart::GuiEnable);
  s.Op("CameraDisable", &FindObjectOnStart::CameraDisable);
  s.Op("CameraEnable", &FindObjectOnStart::CameraEnable);
}
KC_COMPONENT(FindObjectOnStart);

void FindObjectOnStart::Start() {
  // The lookups replace whatever the described fields held before.
  Gui = world().Find("SceneCanvas");
  Camera = world().Find("Pivot");
  Camera2 = world().FindWithTag("SecondCamera");
}

namespace {
void SetActive(const EntityRef& r, bool on) {
  // An empty reference is skipped, so a scene may lack one of the cameras.
  if (Entity* e = r.get()) e->SetActive(on);
}
}  // namespace

void FindObjectOnStart::GuiDisable() { SetActive(Gui, false); }
void FindObjectOnStart::GuiEnable() { SetActive(Gui, true); }
void FindObjectOnStart::CameraDisable() {
  SetActive(Camera, false);
  SetActive(Camera2, false);
}
void FindObjectOnStart::CameraEnable() {
  SetActive(Camera, true);
  SetActive(Camera2, true);
}

}  // namespace kc
