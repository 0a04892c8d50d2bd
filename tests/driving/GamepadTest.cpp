// The game pad as a player uses it: a real car driven by the triggers and the left stick
// (only with the pad as the control type), a pad pulled out mid-drive, and the options
// menu walked with the direction pad and pressed with A.
#include <gtest/gtest.h>

#include <cmath>

#include "DrivingFixture.h"
#include "driving/GameOptions.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc::test {
namespace {

// A 1200 kg rear-wheel-drive car on flat ground, the player's.
VehicleController* DrivableCar(World& w) {
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  Entity* car = w.CreateEntity("Car");
  car->SetTag("Player");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.45f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.7f, 4.2f};
  box->center = {0, 0.75f, 0};
  auto* vc = car->AddComponent<VehicleController>();
  const struct {
    const char* name;
    Vec3 at;
    bool front;
  } spots[] = {{"FL", {-0.8f, 0.34f, 1.35f}, true},
               {"FR", {0.8f, 0.34f, 1.35f}, true},
               {"RL", {-0.8f, 0.34f, -1.35f}, false},
               {"RR", {0.8f, 0.34f, -1.35f}, false}};
  for (const auto& s : spots) {
    Entity* wh = w.CreateEntity(s.name, car);
    wh->transform().SetLocalPosition(s.at);
    VehicleWheel wheel;
    wheel.wheel = wh;
    wheel.front = wheel.steer = s.front;
    wheel.power = wheel.handbrake = !s.front;
    vc->wheels.push_back(wheel);
  }
  return vc;
}

float Yaw(const Entity& e) {
  Vec3 f = e.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(Gamepad, TriggersAndTheLeftStickDriveTheCarWhenThePadIsTheControlType) {
  World w;
  VehicleController* vc = DrivableCar(w);
  GamepadState& pad = w.System<Input>().pad();
  pad.InjectConnect(0);
  RunFor(w, 0.5f);
  VehicleSceneManager& scene = w.System<VehicleSceneManager>();

  // Keyboard chosen: the pad's sticks and triggers are left alone.
  pad.InjectAxis(0, PadAxis::RightTrigger, 1);
  RunFor(w, 0.1f);
  EXPECT_EQ(scene.ReadDriverInput().vertical, 0);

  w.System<VehicleSettings>().SetControlType(VehicleSettings::kGamepad);
  pad.InjectAxis(0, PadAxis::RightTrigger, 0.525f);  // half its travel past the dead zone
  pad.InjectAxis(0, PadAxis::LeftX, 0.575f);
  w.Frame(kFrame);
  VehicleDriverInput in = scene.ReadDriverInput();
  EXPECT_NEAR(in.vertical, 0.5f, 1e-4f) << "the trigger's analogue travel";
  EXPECT_NEAR(in.horizontal, 0.5f, 1e-4f);
  EXPECT_FALSE(in.handbrake);

  pad.InjectAxis(0, PadAxis::RightTrigger, 1);
  pad.InjectAxis(0, PadAxis::LeftX, 0);
  RunFor(w, 3);
  EXPECT_NEAR(vc->throttleInput, 1, 1e-4f);
  EXPECT_GT(vc->forwardSpeed(), 20) << "km/h after 3 s of full throttle";
  const float yaw0 = Yaw(vc->entity());
  pad.InjectAxis(0, PadAxis::LeftX, -1);
  RunFor(w, 1);
  EXPECT_LT(Yaw(vc->entity()), yaw0 - 5) << "the stick steers left";

  // The left trigger brakes while rolling, then reverses once stopped.
  pad.InjectAxis(0, PadAxis::LeftX, 0);
  pad.InjectAxis(0, PadAxis::RightTrigger, 0);
  pad.InjectAxis(0, PadAxis::LeftTrigger, 1);
  w.Frame(kFrame);
  w.Frame(kFrame);
  EXPECT_GT(vc->brakeInput, 0.9f);
  RunFor(w, 8);
  EXPECT_LT(vc->forwardSpeed(), -1) << "reversing";
  pad.InjectButton(0, PadButton::X, true);
  w.Frame(kFrame);
  EXPECT_TRUE(scene.ReadDriverInput().handbrake);
  EXPECT_FLOAT_EQ(vc->handbrakeInput, 1);

  // Pulled out mid-drive: the car gets no pad input, nothing else happens.
  pad.InjectDisconnect(0);
  w.Frame(kFrame);
  in = scene.ReadDriverInput();
  EXPECT_EQ(in.vertical, 0);
  EXPECT_EQ(in.horizontal, 0);
  EXPECT_FALSE(in.handbrake);
  RunFor(w, 0.5f);
  EXPECT_EQ(vc->throttleInput, 0);
  // ... and plugged in again it drives again.
  pad.InjectConnect(7);
  pad.InjectAxis(7, PadAxis::RightTrigger, 1);
  RunFor(w, 0.2f);
  EXPECT_NEAR(scene.ReadDriverInput().vertical, 1, 1e-4f);
}

// The options menu on a screen canvas: three buttons in a column, a fourth to the right
// of the middle one, and a volume slider below.
struct PadMenu {
  World w;
  Entity* canvas = nullptr;
  std::map<std::string, Entity*> at;
  GameOptions* options = nullptr;
  Slider* volume = nullptr;
  GamepadState& pad;

  PadMenu() : pad(w.System<Input>().pad()) {
    w.screen().width = 800;
    w.screen().height = 600;
    canvas = w.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    options = canvas->AddComponent<GameOptions>();
    auto place = [&](const char* name, Vec2 centre) {
      Entity* e = w.CreateEntity(name, canvas);
      auto* rt = e->AddComponent<RectTransformUI>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = centre;
      rt->sizeDelta = {160, 50};
      e->AddComponent<Image>();
      at[name] = e;
      return e;
    };
    auto button = [&](const char* name, Vec2 centre, const char* op) {
      Entity* e = place(name, centre);
      Event::Binding b;
      b.target = canvas;
      b.type = "GameOptions";
      b.op = op;
      e->AddComponent<Button>()->onClick.bindings = {b};
    };
    button("Mph", {200, 500}, "BlurOn");
    button("Racing", {200, 400}, "ChangeToRacing");
    button("Drift", {200, 300}, "ChangeToDrift");
    button("Gamepad", {500, 400}, "CarDirtOff");
    volume = place("Volume", {200, 200})->AddComponent<Slider>();
    volume->SetValueWithoutNotify(0.5f);
    pad.InjectConnect(0);
    w.Frame(kFrame);
  }
  void Press(PadButton b) {
    pad.InjectButton(0, b, true);
    w.Frame(kFrame);
    pad.InjectButton(0, b, false);
    w.Frame(kFrame);
  }
  std::string Focused() {
    Component* c = w.System<UiSystem>().padFocus();
    return c ? c->entity().name() : "";
  }
};

TEST(Gamepad, TheDirectionPadWalksTheMenuAndAPressesTheFocusedButton) {
  PadMenu m;
  EXPECT_EQ(m.Focused(), "") << "no focus until the pad is used";
  m.Press(PadButton::A);
  EXPECT_EQ(m.options->CarPhysicsGuiIndex, 0) << "A presses nothing without a focus";
  m.Press(PadButton::DpadDown);
  EXPECT_EQ(m.Focused(), "Mph") << "the first move picks the top-left control";
  m.Press(PadButton::DpadDown);
  EXPECT_EQ(m.Focused(), "Racing");
  m.Press(PadButton::DpadRight);
  EXPECT_EQ(m.Focused(), "Gamepad");
  m.Press(PadButton::DpadRight);
  EXPECT_EQ(m.Focused(), "Gamepad") << "nothing further that way";
  m.Press(PadButton::DpadLeft);
  m.Press(PadButton::DpadDown);
  EXPECT_EQ(m.Focused(), "Drift");
  m.Press(PadButton::A);
  EXPECT_EQ(m.options->CarPhysicsGuiIndex, 2);
  EXPECT_TRUE(m.w.log().Contains("Car PhysicsGui Changed to Drift"));

  // A slider takes left and right as a tenth of its range.
  m.Press(PadButton::DpadDown);
  EXPECT_EQ(m.Focused(), "Volume");
  m.Press(PadButton::DpadRight);
  EXPECT_FLOAT_EQ(m.volume->value(), 0.6f);
  m.Press(PadButton::DpadLeft);
  m.Press(PadButton::DpadLeft);
  EXPECT_FLOAT_EQ(m.volume->value(), 0.4f);

  // A control that goes away takes the focus with it; the pad finds the others again.
  m.Press(PadButton::DpadUp);
  EXPECT_EQ(m.Focused(), "Drift");
  m.at["Drift"]->SetActive(false);
  m.w.Frame(kFrame);
  EXPECT_EQ(m.Focused(), "");
  m.Press(PadButton::DpadUp);
  EXPECT_EQ(m.Focused(), "Mph");
  m.at["Mph"]->GetComponent<Button>()->interactable = false;
  EXPECT_EQ(m.Focused(), "") << "a control that cannot be pressed cannot be focused";
}

TEST(Gamepad, TheFocusedControlIsFramedOnTheScreen) {
  PadMenu m;
  Mesh2D before;
  m.w.System<UiSystem>().BuildMesh(before);
  m.Press(PadButton::DpadDown);
  Mesh2D after;
  m.w.System<UiSystem>().BuildMesh(after);
  EXPECT_EQ(after.vertices().size(), before.vertices().size() + 4 * 6) << "a frame of four quads";
}

}  // namespace
}  // namespace kc::test
