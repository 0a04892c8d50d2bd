/*
 * Drives a car's lights from two operations: ActiveOb and DeactiveOb each switch the seven light
 * objects first and then move the pop-up headlights, which Pop_Up and Pop_Down can also move
 * alone.
 */
#include "props/ButtonObjActivator.h"

#include "props/anim.h"

namespace kc {

void ButtonObjActivator::Describe(Schema<ButtonObjActivator>& s) {
  s.Field("Object0", &ButtonObjActivator::Object0);
  s.Field("Object1", &ButtonObjActivator::Object1);
  s.Field("Object2", &ButtonObjActivator::Object2);
  s.Field("Object3", &ButtonObjActivator::Object3);
  s.Field("Object4", &ButtonObjActivator::Object4);
  s.Field("Object5", &ButtonObjActivator::Object5);
  s.Field("Object6", &ButtonObjActivator::Object6);
  s.Field("PopUpHeadLights", &ButtonObjActivator::PopUpHeadLights);
  s.Op("ActiveOb", &ButtonObjActivator::ActiveOb);
  s.Op("DeactiveOb", &ButtonObjActivator::DeactiveOb);
  s.Op("Pop_Up", &ButtonObjActivator::Pop_Up);
  s.Op("Pop_Down", &ButtonObjActivator::Pop_Down);
}
KC_COMPONENT(ButtonObjActivator);

void ButtonObjActivator::SetLights(bool on) {
  // Pointers to the fields let one loop serve all seven; an empty reference is skipped.
  for (EntityRef* r : {&Object0, &Object1, &Object2, &Object3, &Object4, &Object5, &Object6})
    if (Entity* e = r->get()) e->SetActive(on);
}

void ButtonObjActivator::SelectPopUps(int state) {
  for (const EntityRef& r : PopUpHeadLights) {
    Entity* e = r.get();
    // List entries that are empty or carry no anim driver are passed over, so the remaining
    // headlights still move.
    anim* driver = e ? e->GetComponent<anim>() : nullptr;
    if (!driver) continue;
    if (state == 1)
      driver->Anim1();
    else
      driver->Anim2();
  }
}

void ButtonObjActivator::ActiveOb() {
  SetLights(true);
  Pop_Up();
}

void ButtonObjActivator::DeactiveOb() {
  SetLights(false);
  Pop_Down();
}

void ButtonObjActivator::Pop_Up() { SelectPopUps(1); }
void ButtonObjActivator::Pop_Down() { SelectPopUps(2); }

}  // namespace kc
