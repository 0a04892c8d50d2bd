#include "driving/TravelDistanceAndDirt.h"

#include <algorithm>

#include "driving/StoredValues.h"
#include "garage/SaveKeys.h"
#include "platform/core/Format.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"

namespace kc {

namespace {
constexpr Color kBlackSmoke = Color::FromBytes(0, 0, 0, 255);
constexpr Color kLightSmoke = Color::FromBytes(180, 180, 180, 200);
constexpr Color kCleanSmoke = Color::FromBytes(130, 130, 130, 200);

void Show(const EntityRef& r, bool on) {
  if (Entity* e = r.get()) e->SetActive(on);
}
}  // namespace

void TravelDistanceAndDirt::Describe(Schema<TravelDistanceAndDirt>& s) {
  s.Field("CarIndex", &TravelDistanceAndDirt::CarIndex);
  s.Field("CarTravel", &TravelDistanceAndDirt::CarTravel).Unit("travel measure");
  s.Field("CarService", &TravelDistanceAndDirt::CarService).Unit("travel measure");
  s.Field("CheckEngineLight", &TravelDistanceAndDirt::CheckEngineLight);
  s.Field("ExhaustSmoke", &TravelDistanceAndDirt::ExhaustSmoke);
  s.Field("NotificationOil", &TravelDistanceAndDirt::NotificationOil);
  s.Field("lastPosition", &TravelDistanceAndDirt::lastPosition).Unit("metres");
  s.Field("rb", &TravelDistanceAndDirt::rb);
  s.Field("frameDistance", &TravelDistanceAndDirt::frameDistance).Unit("travel measure");
  s.Field("Odometer", &TravelDistanceAndDirt::Odometer);
  s.Field("CarDirtStatus", &TravelDistanceAndDirt::CarDirtStatus);
  s.Field("material", &TravelDistanceAndDirt::material);
  s.Field("DirtValue", &TravelDistanceAndDirt::DirtValue);
  s.Field("DirtMax", &TravelDistanceAndDirt::DirtMax);
}
KC_COMPONENT(TravelDistanceAndDirt);

// A: the stored totals and dirt, the dirt routine and the exhaust state.
void TravelDistanceAndDirt::Start() {
  rb = entity().GetComponentInParent<Rigidbody>();
  lastPosition = transform().position();
  Entity* field = world().Find("OdometerField");
  if (!field) field = world().FindIncludingInactive("OdometerField");
  Odometer = field ? field->GetComponent<Text>() : nullptr;

  travelKey_ = keys::CarKey(CarIndex, keys::kCarTraveledDistance);
  serviceKey_ = keys::CarKey(CarIndex, keys::kCarServicedDistance);
  dirtKey_ = keys::CarKey(CarIndex, keys::kCarIndexDirt);
  CarDirtStatus = Prefs(world()).GetInt(keys::CarDirtSet(), 1);
  DirtValue = StoredDirt(world(), dirtKey_, DirtMax);
  CarTravel = StoredDistance(world(), travelKey_);
  CarService = StoredDistance(world(), serviceKey_);
  if (CarDirtStatus == 1) dirtRoutine_ = StartRoutine(DirtRoutine());
  SetExhaustState();
}

// B: the squared displacement since the last counted position, once it is big enough.
void TravelDistanceAndDirt::Update() {
  const Vec3 now = transform().position();
  const Vec3 d = now - lastPosition;
  frameDistance = glm::dot(d, d);
  if (!(frameDistance > travel::kCountThreshold)) return;
  CarTravel += frameDistance;
  CarService += frameDistance;
  if (Text* t = Odometer.get())
    t->text = FormatNumber(CarTravel * travel::kDisplayPerMeasure, travel::kOdometerFormat);
  PreferenceStore& prefs = Prefs(world());
  prefs.SetFloat(travelKey_, CarTravel);
  prefs.SetFloat(serviceKey_, CarService);
  lastPosition = now;
}

// C: a dirt step every period while the car is driven fast; the value is stored each time.
Routine TravelDistanceAndDirt::DirtRoutine() {
  for (;;) {
    const Rigidbody* body = rb.get();
    const Vec3 v = body ? body->velocity : Vec3(0);
    if (DirtValue < DirtMax && glm::dot(v, v) > travel::kDirtSpeed * travel::kDirtSpeed) {
      DirtValue = std::min(DirtValue + travel::kDirtPerStep, DirtMax);
      ShowDirt();
    }
    Prefs(world()).SetFloat(dirtKey_, DirtValue);
    co_await WaitSeconds(travel::kDirtPeriod);
  }
}

// Washing in water: stored by the next dirt step (nothing stores it with dirt off). A car
// reports a stay for each of its colliders in the water (the body and every body part),
// so a physics step washes once however many of them are in.
void TravelDistanceAndDirt::OnTriggerStay(Collider& other) {
  if (!other.entity().CompareTag("Water")) return;
  const double step = world().time().fixedTime;
  if (step == lastWashStep_) return;
  lastWashStep_ = step;
  DirtValue = std::max(DirtValue - travel::kWashPerStep, 0.0f);
  ShowDirt();
}

void TravelDistanceAndDirt::ShowDirt() {
  if (material) material->SetFloat("_Blend", DirtValue);
}

// D: from the highest stage down; between the clean and warning stages the template's own
// state stands.
void TravelDistanceAndDirt::SetExhaustState() {
  auto tint = [&](const Color& c) {
    if (ExhaustSmoke) ExhaustSmoke->SetColor("_TintColor", c);
  };
  if (CarService >= travel::kCheckEngine) {
    Show(CheckEngineLight, true);
    Show(NotificationOil, true);
    tint(kBlackSmoke);
  } else if (CarService >= travel::kOilWarning) {
    Show(NotificationOil, true);
    Show(CheckEngineLight, false);
    tint(kLightSmoke);
  } else if (CarService <= travel::kOilClean) {
    Show(NotificationOil, false);
    Show(CheckEngineLight, false);
    tint(kCleanSmoke);
  }
}

}  // namespace kc
