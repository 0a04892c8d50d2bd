// The car's own touch controls: held pedals and steering add up into the car they sit in,
// let go when hidden, raise their press and release actions once per press; and the
// speedometer's widgets follow the dashboard in the chosen units.
#include <gtest/gtest.h>

#include "driving/DashboardDisplay.h"
#include "driving/TouchHoldButton.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDashboard.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/TestComponent.h"

namespace kc::test {
namespace {

// Counts the operations a control's actions call.
class PressCounter : public Component {
 public:
  int downs = 0, ups = 0;
  void Down() { ++downs; }
  void Up() { ++ups; }
  // The names given here are the ones the horn's bindings use as text, so both have to match.
  static void Describe(Schema<PressCounter>& s) {
    s.Op("Down", &PressCounter::Down);
    s.Op("Up", &PressCounter::Up);
  }
};
KC_TEST_COMPONENT(PressCounter);

// A step is 0.02 s, so 60 steps are 1.2 s of driving.
void Steps(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(0.02f);
}

// A flat road with a four-wheeled car that steers at the front and has power and handbrake at the
// rear. Controls are created under the car's canvas, because a control works on the car it sits
// in.
struct Road {
  World w;
  VehicleController* vc = nullptr;
  Entity* canvas = nullptr;

  Road() {
    Entity* g = w.CreateEntity("Ground");
    // The box is 1 high and centred at -0.5, which puts the road surface at height 0.
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {400, 1, 400};
    Entity* car = w.CreateEntity("Car");
    car->SetTag("Player");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    // Turned off so that the low centre of mass set below is the one used.
    rb->automaticCenterOfMass = false;
    rb->centerOfMass = Vec3(0, 0.45f, 0);
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.8f, 0.7f, 4.2f};
    box->center = {0, 0.75f, 0};
    vc = car->AddComponent<VehicleController>();
    // The first two spots are the front axle, with positive z, and the last two the rear. The k
    // tests in the loop depend on this order.
    const Vec3 spots[] = {{-0.8f, 0.34f, 1.35f}, {0.8f, 0.34f, 1.35f}, {-0.8f, 0.34f, -1.35f}, {0.8f, 0.34f, -1.35f}};
    for (int k = 0; k < 4; ++k) {
      Entity* wh = w.CreateEntity("Wheel" + std::to_string(k), car);
      wh->transform().SetLocalPosition(spots[k]);
      VehicleWheel wheel;
      wheel.wheel = wh;
      wheel.front = wheel.steer = k < 2;
      wheel.power = wheel.handbrake = k >= 2;
      vc->wheels.push_back(wheel);
    }
    canvas = w.CreateEntity("CarCanvas", car);
  }

  // The control is not handed the car; it has to find it through its parents.
  TouchHoldButton* Control(const std::string& name, int axis, float value) {
    auto* b = w.CreateEntity(name, canvas)->AddComponent<TouchHoldButton>();
    b->axis = axis;
    b->value = value;
    return b;
  }
};

TEST(TouchHoldButton, HeldControlsAddUpInTheCarTheySitIn) {
  Road r;
  auto* gas = r.Control("Gas", TouchHoldButton::kVertical, 1);
  auto* brake = r.Control("Brake", TouchHoldButton::kVertical, -1);
  auto* left = r.Control("Left", TouchHoldButton::kHorizontal, -1);
  auto* hand = r.Control("Handbrake", TouchHoldButton::kHandbrake, 1);
  // Lets the components start and the car settle before anything is pressed.
  Steps(r.w, 5);
  gas->Down();
  left->Down();
  Steps(r.w, 3);
  EXPECT_FLOAT_EQ(r.vc->throttleInput, 1);
  EXPECT_LT(r.vc->steerInput, 0);  // turning towards full left
  // Both pedals cancel out; the handbrake holds on its own.
  brake->Down();
  hand->Down();
  // Gas gives 1 and brake gives -1, so the throttle sums to 0 while both stay held.
  Steps(r.w, 3);
  EXPECT_FLOAT_EQ(r.vc->throttleInput, 0);
  EXPECT_FLOAT_EQ(r.vc->handbrakeInput, 1);
  // The gas was never let go, so releasing the brake brings the throttle back to 1 without a new
  // press.
  brake->Up();
  hand->Up();
  left->Up();
  Steps(r.w, 60);
  EXPECT_FLOAT_EQ(r.vc->throttleInput, 1);
  EXPECT_FLOAT_EQ(r.vc->handbrakeInput, 0);
  EXPECT_GT(r.vc->speed, 5);
  gas->Up();
  Steps(r.w, 3);
  EXPECT_FLOAT_EQ(r.vc->throttleInput, 0);
}

TEST(TouchHoldButton, AHiddenControlLetsGo) {
  // The canvas hidden (the HUD's cut-scene, a car replaced) under a finger must not leave
  // the car accelerating.
  Road r;
  auto* gas = r.Control("Gas", TouchHoldButton::kVertical, 1);
  Steps(r.w, 2);
  gas->Down();
  Steps(r.w, 3);
  ASSERT_FLOAT_EQ(r.vc->throttleInput, 1);
  // No release is sent, as when a finger is still down. Hiding a parent must be enough to clear
  // the hold.
  r.canvas->SetActive(false);
  Steps(r.w, 3);
  EXPECT_FALSE(gas->held);
  EXPECT_FLOAT_EQ(r.vc->throttleInput, 0);
}

TEST(TouchHoldButton, PressAndReleaseActionsRunOncePerPress) {
  Road r;
  auto* horn = r.Control("Horn", TouchHoldButton::kNone, 0);
  Entity* target = r.w.CreateEntity("Target");
  auto* count = target->AddComponent<PressCounter>();
  horn->onDown.bindings.push_back({target, "PressCounter", "Down", {}, false});
  horn->onUp.bindings.push_back({target, "PressCounter", "Up", {}, false});
  Steps(r.w, 1);
  horn->Down();
  // The control is already held, so this press must not run the action again. The second release
  // below is ignored in the same way.
  horn->Down();  // a second finger on the same control
  EXPECT_EQ(count->downs, 1);
  EXPECT_EQ(count->ups, 0);
  horn->Up();
  horn->Up();
  EXPECT_EQ(count->ups, 1);
  // A control that drives no axis leaves the car alone.
  EXPECT_FLOAT_EQ(r.vc->throttleInput, 0);
}

TEST(DashboardDisplay, WidgetsFollowTheDashboardInTheChosenUnits) {
  Road r;
  Entity* sp = r.w.CreateEntity("Speedometer", r.canvas);
  auto* dash = sp->AddComponent<VehicleDashboard>();
  dash->vehicle = r.vc;
  // It is given no dashboard; it uses the one on its own entity.
  auto* display = sp->AddComponent<DashboardDisplay>();
  auto* speed = r.w.CreateEntity("Speed", sp)->AddComponent<Text>();
  auto* units = r.w.CreateEntity("Units", sp)->AddComponent<Text>();
  auto* gear = r.w.CreateEntity("Gear", sp)->AddComponent<Text>();
  auto* revs = r.w.CreateEntity("Revs", sp)->AddComponent<Image>();
  display->Speed = speed;
  display->Units = units;
  display->Gear = gear;
  display->Revs = revs;  // no fuel gauge: skipped
  r.vc->OverrideInput(1, 0, 0, 0, 0);
  // Three seconds of driving, enough for the reading to pass 20 km/h.
  Steps(r.w, 150);
  EXPECT_EQ(speed->text, dash->speedText);
  EXPECT_GT(std::stoi(speed->text), 20);
  EXPECT_EQ(units->text, "km/h");
  EXPECT_EQ(gear->text, dash->gearText);
  // The dial's fill is the engine speed fraction scaled by revsFill, so full revs fill only that
  // share of the image.
  EXPECT_NEAR(revs->fillAmount, dash->rpmFraction * display->revsFill, 1e-6f);
  // Kept to compare with the reading in miles. A mile is about 1.609 km, so 50 km/h would read
  // about 31 mph.
  const int kmh = std::stoi(speed->text);
  ASSERT_TRUE(r.w.System<VehicleSettings>().SetSpeedUnits(VehicleSettings::kMph));
  r.vc->OverrideInput(0, 0, 0, 0, 0);
  // A single step hardly changes the speed, so the lower number comes from the change of unit.
  Steps(r.w, 1);
  EXPECT_EQ(units->text, "mph");
  EXPECT_LT(std::stoi(speed->text), kmh);
  r.vc->KillEngine();
  Steps(r.w, 1);
  // With the engine off the display shows a dash in place of a gear.
  EXPECT_EQ(gear->text, "-");
}

}  // namespace
}  // namespace kc::test
