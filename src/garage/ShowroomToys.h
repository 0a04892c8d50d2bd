// The showroom's toys (lights, doors, the convertible's roof) follow the browsed car: when
// the catalogue shows another car, every toy that is switched on is switched off again by
// its own button (so the car and the button agree), and the roof button is shown only for
// the cars that have a roof to open.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Button;
class CarSelector;

class ShowroomToys : public Component {
 public:
  Ref<CarSelector> Catalogue;
  // The buttons shown while a toy is on; pressing one switches it off.
  std::vector<Ref<Button>> SwitchOff;
  EntityRef RoofButton;         // the roof toy's "open" button
  EntityRef RoofOff;            // the roof toy's "close" button, shown while it is open
  std::vector<int> RoofCars;    // the car indices with a roof to open

  static void Describe(Schema<ShowroomToys>& s);
  void Start() override;
  void Update() override;

  // Puts the toys right for car (the catalogue calls it as soon as it shows another car;
  // Update catches any other change). Nothing happens for the car already followed.
  void Follow(int car);
  // Switches every toy that is on off again (leaving the showroom).
  void AllOff();

 private:
  int car_ = -1;
};

}  // namespace kc
