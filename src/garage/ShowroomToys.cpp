/*
 * Keeps car_ as the car the toys were last set for, and resets them when the catalogue's car
 * differs.
 */
#include "garage/ShowroomToys.h"

#include <algorithm>

#include "garage/CarSelector.h"
#include "platform/ui/Button.h"

namespace kc {

void ShowroomToys::Describe(Schema<ShowroomToys>& s) {
  s.Field("Catalogue", &ShowroomToys::Catalogue);
  s.Field("SwitchOff", &ShowroomToys::SwitchOff);
  s.Field("RoofButton", &ShowroomToys::RoofButton);
  s.Field("RoofOff", &ShowroomToys::RoofOff);
  s.Field("RoofCars", &ShowroomToys::RoofCars);
  s.Op("AllOff", &ShowroomToys::AllOff);
}
KC_COMPONENT(ShowroomToys);

void ShowroomToys::Start() {
  if (CarSelector* c = Catalogue.get()) Follow(c->CarSelected);
}

void ShowroomToys::Update() {
  CarSelector* c = Catalogue.get();
  if (c && c->CarSelected != car_) Follow(c->CarSelected);
}

void ShowroomToys::AllOff() {
  // An active "off" button means its toy is on; pressing the others would run actions for toys
  // already off.
  for (const Ref<Button>& b : SwitchOff)
    if (Button* button = b.get(); button && button->entity().activeSelf()) button->RunClickActions();
}

void ShowroomToys::Follow(int car) {
  if (car == car_) return;
  // At the first call car_ is -1 and the toys keep the state the scene gave them.
  if (car_ >= 0) AllOff();
  car_ = car;
  const bool roof = std::find(RoofCars.begin(), RoofCars.end(), car) != RoofCars.end();
  if (Entity* off = RoofOff.get(); off && !roof) off->SetActive(false);
  // The open button stays hidden while the close button is active, so the two are not offered
  // together.
  if (Entity* on = RoofButton.get()) on->SetActive(roof && !(RoofOff.get() && RoofOff.get()->activeSelf()));
}

}  // namespace kc
