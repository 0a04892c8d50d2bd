// The simpler dirt accumulator some car templates use: it always runs (whatever the dirt
// option says), adds more per step than the odometer's dirt, and washes in a trigger
// volume named "voda".
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace kc {

class Material;
class Rigidbody;

class CarDirt : public Component {
 public:
  int IndexDirt = 0;  // the car index
  std::shared_ptr<Material> material;
  float DirtValue = 0;
  float DirtMax = 1;

  static void Describe(Schema<CarDirt>& s);
  void Start() override;
  void OnTriggerStay(Collider& other) override;

 private:
  Routine DirtRoutine();
  void ShowDirt();
  RoutineHandle routine_;
  Ref<Rigidbody> body_;
  std::string key_;
};

}  // namespace kc
