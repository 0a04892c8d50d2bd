// On each car template: the odometer, the distance since the last oil service, and the
// car's dirt. Distances are counted in the game's travel measure, not metres: every frame
// the squared displacement since the last counted position is added once it exceeds
// kCountThreshold, so totals depend on speed and frame rate, and every threshold of the
// service (kOil*) is written in that measure. Shown values are the measure x
// kDisplayPerMeasure. Both totals are stored on every counted frame, the dirt every
// kDirtPeriod seconds while the dirt option is on.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace kc {

class Material;
class Rigidbody;
class Text;

namespace travel {
constexpr float kCountThreshold = 0.0001f;     // squared metres a frame before it counts
constexpr float kDisplayPerMeasure = 0.0018f;  // display units per stored unit
constexpr float kOilFreshUntil = 277777.78f;   // the service panel's oil stops being fresh
constexpr float kOilClean = 1388888.9f;        // no warnings at spawn up to here
constexpr float kOilWarning = 3055555.5f;      // oil warning at spawn
constexpr float kCheckEngine = 5000000.0f;     // check-engine light and black smoke
constexpr float kDirtPeriod = 2.0f;            // seconds between dirt steps
constexpr float kDirtPerStep = 0.0025f;        // dirt added by a step at speed
constexpr float kDirtSpeed = 10.0f;            // m/s the car must exceed to get dirty
constexpr float kWashPerStep = 0.0001f;        // dirt washed off per physics step in water
const char* const kOdometerFormat = "000 000.0";
const char* const kIntervalFormat = "00 000.0";
}  // namespace travel

class TravelDistanceAndDirt : public Component {
 public:
  int CarIndex = 0;
  float CarTravel = 0;   // total travel measure
  float CarService = 0;  // travel measure since the last oil service
  EntityRef CheckEngineLight;
  std::shared_ptr<Material> ExhaustSmoke;  // its "_TintColor" follows the oil state
  EntityRef NotificationOil;
  Vec3 lastPosition{0, 0, 0};  // the last counted position
  Ref<Rigidbody> rb;
  float frameDistance = 0;             // last frame's measure
  Ref<Text> Odometer;                  // the HUD's "OdometerField"
  int CarDirtStatus = 1;               // the dirt option
  std::shared_ptr<Material> material;  // the car's dirt material ("_Blend")
  float DirtValue = 0;
  float DirtMax = 1;

  static void Describe(Schema<TravelDistanceAndDirt>& s);
  void Start() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;

 private:
  Routine DirtRoutine();
  void SetExhaustState();
  void ShowDirt();
  RoutineHandle dirtRoutine_;
  std::string travelKey_, serviceKey_, dirtKey_;
  double lastWashStep_ = -1;  // the fixed step that last washed
};

}  // namespace kc
