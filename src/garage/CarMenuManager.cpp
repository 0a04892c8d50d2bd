/*
 * Turns parameterless operations into changes on lists of scene objects. Describe publishes the
 * operations by name, and most of them are one-line calls that pass a list and an on/off value, or
 * a state number, to a shared helper. The helpers walk the whole list and skip references that
 * resolve to nothing, so unfilled slots in the scene do no harm. The component keeps no record of
 * what is on or off: the state lives in the objects themselves, and each operation can be repeated
 * or called in a different order.
 */
#include "garage/CarMenuManager.h"

#include "platform/anim/Animator.h"
#include "props/ButtonObjActivator.h"
#include "props/anim.h"
#include "props/anima5.h"

namespace kc {

namespace {

void SetAll(const std::vector<EntityRef>& list, bool on) {
  for (const EntityRef& r : list)
    if (Entity* e = r.get()) e->SetActive(on);
}

// Runs the buttons' own click actions from code, so that closing a canvas this way does whatever
// its close buttons are set up to do. References are resolved one by one during the loop, so a
// button that an earlier action removed is skipped.
void ClickAll(const std::vector<Ref<Button>>& list) {
  // A click action may change the list's owner; work on a copy.
  std::vector<Ref<Button>> copy = list;
  for (const Ref<Button>& r : copy)
    if (Button* b = r.get()) b->RunClickActions();
}

// Gives null both when the reference resolves to no entity and when the entity lacks the
// component, so callers need a single check.
template <class T>
T* ComponentOn(const EntityRef& r) {
  Entity* e = r.get();
  return e ? e->GetComponent<T>() : nullptr;
}

}  // namespace

// The strings are the names under which scene data and bindings find these members. Renaming a
// method in C++ is harmless, but changing its string breaks whatever refers to it.
void CarMenuManager::Describe(Schema<CarMenuManager>& s) {
  s.Field("Car3DGui", &CarMenuManager::Car3DGui);
  s.Field("CarCanvas", &CarMenuManager::CarCanvas);
  s.Field("CarCanvas2", &CarMenuManager::CarCanvas2);
  s.Field("CarAnim", &CarMenuManager::CarAnim);
  s.Field("CarCanvasClose", &CarMenuManager::CarCanvasClose);
  s.Field("CarCanvasClose2", &CarMenuManager::CarCanvasClose2);
  s.Field("CarSpecsPanel", &CarMenuManager::CarSpecsPanel);
  s.Field("CarsServiceButton", &CarMenuManager::CarsServiceButton);
  s.Field("OilBottle", &CarMenuManager::OilBottle);
  s.Field("BrakeMaterial", &CarMenuManager::BrakeMaterial);
  s.Field("PopUpHeadLights", &CarMenuManager::PopUpHeadLights);
  s.Field("CarExhaustFlames", &CarMenuManager::CarExhaustFlames);
  s.Op("Active", &CarMenuManager::Active);
  s.Op("Deactive", &CarMenuManager::Deactive);
  s.Op("ActiveCanvas", &CarMenuManager::ActiveCanvas);
  s.Op("DeactiveCanvas", &CarMenuManager::DeactiveCanvas);
  s.Op("ActiveCanvas2", &CarMenuManager::ActiveCanvas2);
  s.Op("DeactiveCanvas2", &CarMenuManager::DeactiveCanvas2);
  s.Op("UseButtonClose", &CarMenuManager::UseButtonClose);
  s.Op("UseButtonClose2", &CarMenuManager::UseButtonClose2);
  s.Op("CarAnim1", &CarMenuManager::CarAnim1);
  s.Op("CarAnim2", &CarMenuManager::CarAnim2);
  s.Op("CarAnim3", &CarMenuManager::CarAnim3);
  s.Op("CarAnim4", &CarMenuManager::CarAnim4);
  s.Op("CarAnim5", &CarMenuManager::CarAnim5);
  s.Op("CarAnim6", &CarMenuManager::CarAnim6);
  s.Op("CarAnim7", &CarMenuManager::CarAnim7);
  s.Op("CarLightOn", &CarMenuManager::CarLightOn);
  s.Op("CarLightsOff", &CarMenuManager::CarLightsOff);
  s.Op("ActiveCarSpecsPanel", &CarMenuManager::ActiveCarSpecsPanel);
  s.Op("DeactiveCarSpecsPanel", &CarMenuManager::DeactiveCarSpecsPanel);
  s.Op("ActiveCarServiceButton", &CarMenuManager::ActiveCarServiceButton);
  s.Op("DeactiveCarServiceButton", &CarMenuManager::DeactiveCarServiceButton);
  s.Op("DeactiveOilBottle", &CarMenuManager::DeactiveOilBottle);
  s.Op("Pop_Up", &CarMenuManager::Pop_Up);
  s.Op("Pop_Down", &CarMenuManager::Pop_Down);
  s.Op("ShowFlames", &CarMenuManager::ShowFlames);
  s.Op("HideFlames", &CarMenuManager::HideFlames);
}
KC_COMPONENT(CarMenuManager);

void CarMenuManager::Start() {
  // The garage car's brake discs do not glow.
  if (BrakeMaterial) BrakeMaterial->SetColor("_EmissionColor", Color(0, 0, 0, 0));
  // Puts the flames into a known state, whatever the scene was saved with; they stay hidden until
  // ShowFlames is called.
  HideFlames();
}

void CarMenuManager::Active() { SetAll(Car3DGui, true); }
void CarMenuManager::Deactive() { SetAll(Car3DGui, false); }
void CarMenuManager::ActiveCanvas() { SetAll(CarCanvas, true); }
void CarMenuManager::DeactiveCanvas() { SetAll(CarCanvas, false); }
void CarMenuManager::ActiveCanvas2() { SetAll(CarCanvas2, true); }
void CarMenuManager::DeactiveCanvas2() { SetAll(CarCanvas2, false); }
void CarMenuManager::UseButtonClose() { ClickAll(CarCanvasClose); }
void CarMenuManager::UseButtonClose2() { ClickAll(CarCanvasClose2); }

// Plays state k on every car in CarAnim, not just the visible one. Cars without an anima5 are
// passed over, and the rest still get the state.
void CarMenuManager::SelectCarState(int k) {
  for (const EntityRef& r : CarAnim) {
    anima5* d = ComponentOn<anima5>(r);
    if (!d) continue;
    switch (k) {
      case 1:
        d->Anim1();
        break;
      case 2:
        d->Anim2();
        break;
      case 3:
        d->Anim3();
        break;
      case 4:
        d->Anim4();
        break;
      case 5:
        d->Anim5();
        break;
      case 6:
        d->Anim6();
        break;
      // Stands for state 7, but also takes every number outside 1 to 6. A new state needs its own
      // case above this one, or it will play Anim7.
      default:
        d->Anim7();
        break;
    }
  }
}

void CarMenuManager::CarAnim1() { SelectCarState(1); }
void CarMenuManager::CarAnim2() { SelectCarState(2); }
void CarMenuManager::CarAnim3() { SelectCarState(3); }
void CarMenuManager::CarAnim4() { SelectCarState(4); }
void CarMenuManager::CarAnim5() { SelectCarState(5); }
void CarMenuManager::CarAnim6() { SelectCarState(6); }
void CarMenuManager::CarAnim7() { SelectCarState(7); }

// The light switches sit on the same entities as the car animations, so CarAnim serves both; an
// entity may have one component without the other.
void CarMenuManager::CarLightOn() {
  for (const EntityRef& r : CarAnim)
    if (auto* l = ComponentOn<ButtonObjActivator>(r)) l->ActiveOb();
}

void CarMenuManager::CarLightsOff() {
  for (const EntityRef& r : CarAnim)
    if (auto* l = ComponentOn<ButtonObjActivator>(r)) l->DeactiveOb();
}

void CarMenuManager::ActiveCarSpecsPanel() { SetAll(CarSpecsPanel, true); }
void CarMenuManager::DeactiveCarSpecsPanel() { SetAll(CarSpecsPanel, false); }
void CarMenuManager::ActiveCarServiceButton() { SetAll(CarsServiceButton, true); }
void CarMenuManager::DeactiveCarServiceButton() { SetAll(CarsServiceButton, false); }
void CarMenuManager::DeactiveOilBottle() { SetAll(OilBottle, false); }

// Raising is Anim1 and lowering is Anim2 of the headlight's anim component. Pop_Down must stay the
// counterpart of this method.
void CarMenuManager::Pop_Up() {
  for (const EntityRef& r : PopUpHeadLights)
    if (anim* d = ComponentOn<anim>(r)) d->Anim1();
}

void CarMenuManager::Pop_Down() {
  for (const EntityRef& r : PopUpHeadLights)
    if (anim* d = ComponentOn<anim>(r)) d->Anim2();
}

// Switches the animator together with its entity, so the two do not disagree after a call. An
// entity without an Animator is still shown or hidden.
void CarMenuManager::SetFlames(bool on) {
  for (const EntityRef& r : CarExhaustFlames) {
    Entity* e = r.get();
    if (!e) continue;
    if (auto* a = e->GetComponent<Animator>()) a->SetEnabled(on);
    e->SetActive(on);
  }
}

void CarMenuManager::ShowFlames() { SetFlames(true); }
void CarMenuManager::HideFlames() { SetFlames(false); }

}  // namespace kc
