// The drone's flight model in a small World stepped at 50 Hz: hovering and holding its
// height once the sticks are let go, each key and stick moving it the way it says, the
// motors' switch, a disabled controller, a drone put somewhere by the game, the water
// sequence the signal-range component runs, and a flight that repeats exactly.
#include "platform/drone/DroneController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kc::test {
namespace {

constexpr float kStep = 0.02f;

void Fly(World& w, float seconds) {
  int n = static_cast<int>(std::lround(seconds / kStep));
  for (int i = 0; i < n; ++i) w.Frame(kStep);
}

void Ground(World& w) {
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {400, 1, 400};
}

// A drone as a scene would set it up: a light body with its gravity off, a small collider.
DroneController* Drone(World& w, Vec3 at, float yawDegrees = 0) {
  Entity* e = w.CreateEntity("Drone");
  e->transform().SetPositionAndRotation(at, AngleAxis(yawDegrees, kUp));
  auto* rb = e->AddComponent<Rigidbody>();
  rb->mass = 1.2f;
  rb->useGravity = false;
  rb->angularDrag = 0.5f;
  e->AddComponent<SphereCollider>()->radius = 0.3f;
  return e->AddComponent<DroneController>();
}

float Heading(const Entity& e) {
  Vec3 f = e.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

Vec3 Pos(const DroneController* d) { return d->entity().transform().position(); }

TEST(DroneFlight, HoversWhereItStartsAndHoldsTheHeightItIsLetGoAt) {
  World w;
  Ground(w);
  DroneController* d = Drone(w, {0, 5, 0});
  Fly(w, 8);
  EXPECT_NEAR(Pos(d).y, 5, 0.05f);
  EXPECT_LT(glm::length(Vec3(Pos(d).x, 0, Pos(d).z)), 0.05f);
  EXPECT_NEAR(d->thrust, 1, 0.02f);  // the motors carry its weight

  // Climb for a second, flying forward and turning at once, then let everything go.
  auto& in = w.System<Input>();
  for (KeyCode k : {KeyCode::Space, KeyCode::W, KeyCode::E}) in.InjectKey(k, true);
  Fly(w, 1.5f);
  for (KeyCode k : {KeyCode::Space, KeyCode::W, KeyCode::E}) in.InjectKey(k, false);
  float letGo = Pos(d).y;
  EXPECT_GT(letGo, 9);
  Fly(w, 4);  // it levels out, brakes its drift and settles
  float settled = Pos(d).y;
  EXPECT_NEAR(settled, letGo, 1.0f);
  Vec3 at = Pos(d);
  float yaw = Heading(d->entity());
  Fly(w, 10);
  EXPECT_NEAR(Pos(d).y, settled, 0.05f);
  EXPECT_LT(glm::length(Pos(d) - at), 0.2f);
  EXPECT_NEAR(DeltaAngle(yaw, Heading(d->entity())), 0, 1.0f);
  EXPECT_LT(glm::length(d->entity().GetComponent<Rigidbody>()->GetVelocity()), 0.02f);
  // Level again: its up axis is the world's.
  EXPECT_GT(d->entity().transform().up().y, 0.999f);
}

TEST(DroneFlight, EachKeyAndStickMovesItItsWay) {
  // The drone faces +X (heading 90), so "forward" and "right" are not world axes.
  const Vec3 fwd{1, 0, 0}, right{0, 0, -1};
  struct Case {
    const char* name;
    KeyCode key;
    void (DroneController::*stick)(float);
    float stickValue;
    std::function<void(Vec3 moved, float turned)> check;
  };
  auto along = [](Vec3 axis, float lo) {
    return [axis, lo](Vec3 moved, float turned) {
      Vec3 flat(moved.x, 0, moved.z);
      EXPECT_GT(glm::dot(flat, axis), lo);
      EXPECT_LT(glm::length(flat - axis * glm::dot(flat, axis)), 0.3f) << "drifted sideways";
      EXPECT_NEAR(moved.y, 0, 0.15f) << "tilting must not cost height";
      EXPECT_NEAR(turned, 0, 1.0f);
    };
  };
  const Case cases[] = {
      {"W pitches forward", KeyCode::W, &DroneController::SetPitchInput, 1, along(fwd, 3)},
      {"S pitches back", KeyCode::S, &DroneController::SetPitchInput, -1, along(-fwd, 3)},
      {"D rolls right", KeyCode::D, &DroneController::SetRollInput, 1, along(right, 3)},
      {"A rolls left", KeyCode::A, &DroneController::SetRollInput, -1, along(-right, 3)},
      {"E yaws right", KeyCode::E, &DroneController::SetYawInput, 1,
       [](Vec3 moved, float turned) {
         EXPECT_NEAR(turned, 120 * 1.5f, 25);  // about its top rate
         EXPECT_LT(glm::length(moved), 0.1f);
       }},
      {"Q yaws left", KeyCode::Q, &DroneController::SetYawInput, -1,
       [](Vec3 moved, float turned) {
         EXPECT_NEAR(turned, -120 * 1.5f, 25);
         EXPECT_LT(glm::length(moved), 0.1f);
       }},
      {"Space climbs", KeyCode::Space, &DroneController::SetClimbInput, 1,
       [](Vec3 moved, float turned) {
         EXPECT_NEAR(moved.y, 4 * 1.5f, 1.0f);  // about its climb rate
         EXPECT_LT(glm::length(Vec3(moved.x, 0, moved.z)), 0.1f);
         EXPECT_NEAR(turned, 0, 1.0f);
       }},
      {"Shift descends", KeyCode::LeftShift, &DroneController::SetClimbInput, -1,
       [](Vec3 moved, float turned) {
         EXPECT_NEAR(moved.y, -3 * 1.5f, 1.0f);
         EXPECT_LT(glm::length(Vec3(moved.x, 0, moved.z)), 0.1f);
         EXPECT_NEAR(turned, 0, 1.0f);
       }},
  };
  for (const Case& c : cases) {
    // The same flight by key and by touch stick ends in the same place.
    Vec3 ends[2];
    for (int byStick = 0; byStick < 2; ++byStick) {
      SCOPED_TRACE(std::string(c.name) + (byStick ? " (stick)" : " (key)"));
      World w;
      Ground(w);
      DroneController* d = Drone(w, {0, 10, 0}, 90);
      Fly(w, 0.5f);
      Vec3 start = Pos(d);
      float heading = Heading(d->entity());
      if (byStick)
        (d->*c.stick)(c.stickValue);
      else
        w.System<Input>().InjectKey(c.key, true);
      Fly(w, 1.5f);
      c.check(Pos(d) - start, DeltaAngle(heading, Heading(d->entity())));
      ends[byStick] = Pos(d);
    }
    EXPECT_LT(glm::length(ends[0] - ends[1]), 1e-4f) << c.name;
  }
}

TEST(DroneFlight, TheArrowKeysYawAndClimbAndHalfAStickIsSlower) {
  struct Case {
    KeyCode key;
    bool climbs;  // else turns
    float sign;
  };
  const Case cases[] = {{KeyCode::RightArrow, false, 1},
                        {KeyCode::LeftArrow, false, -1},
                        {KeyCode::UpArrow, true, 1},
                        {KeyCode::DownArrow, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KeyCodeName(c.key)));
    World w;
    Ground(w);
    DroneController* d = Drone(w, {0, 10, 0});
    Fly(w, 0.2f);
    w.System<Input>().InjectKey(c.key, true);
    Fly(w, 1);
    if (c.climbs)
      EXPECT_GT((Pos(d).y - 10) * c.sign, 2);
    else
      EXPECT_GT(Heading(d->entity()) * c.sign, 60);
  }
  // Half the pitch stick: about half the top speed of a full one.
  float speed[2];
  for (int full = 0; full < 2; ++full) {
    World w;
    Ground(w);
    DroneController* d = Drone(w, {0, 10, 0});
    d->SetPitchInput(full ? 1.0f : 0.5f);
    Fly(w, 8);
    speed[full] = d->horizontalSpeed;
  }
  EXPECT_GT(speed[1], 8);
  EXPECT_NEAR(speed[0] / speed[1], 0.5f, 0.12f);
}

TEST(DroneFlight, MotorsOffItFallsAndStartedAgainItHoldsWhereItIs) {
  World w;
  Ground(w);
  DroneController* d = Drone(w, {0, 30, 0});
  Entity* rotor = w.CreateEntity("Rotor", &d->entity());
  d->rotors.push_back(rotor);
  auto* rb = d->entity().GetComponent<Rigidbody>();
  Fly(w, 1);
  Quat spinning = rotor->transform().localRotation();
  Fly(w, 0.1f);
  EXPECT_GT(Angle(spinning, rotor->transform().localRotation()), 10);  // the rotors turn
  d->motorOn = false;  // the flag is the switch: the game writes it directly
  Quat stopped = rotor->transform().localRotation();
  Fly(w, 1);
  EXPECT_EQ(stopped, rotor->transform().localRotation());
  // Free fall for a second under its own weight (its body's gravity is off).
  EXPECT_NEAR(rb->GetVelocity().y, -9.81f, 0.1f);
  EXPECT_NEAR(Pos(d).y, 30.0f - 0.5f * 9.81f, 0.3f);
  EXPECT_FLOAT_EQ(d->thrust, 0);
  d->SetMotorOn(true);
  Fly(w, 5);
  float held = Pos(d).y;
  EXPECT_GT(held, 5);   // caught before the ground
  EXPECT_LT(held, 25);  // and not flown back up to the old height
  Fly(w, 3);
  EXPECT_NEAR(Pos(d).y, held, 0.05f);
  // On the ground with the motors off, it lies there.
  d->StopMotors();
  Fly(w, 6);
  EXPECT_NEAR(Pos(d).y, 0.3f, 0.05f);
  EXPECT_FALSE(d->motorOn);
  d->ToggleMotors();
  EXPECT_TRUE(d->motorOn);
}

TEST(DroneFlight, ADisabledControllerAppliesNoForce) {
  struct Case {
    const char* name;
    bool bodyGravity;
    float fallAfterOneSecond;  // metres
  };
  const Case cases[] = {{"body gravity off: it stays put", false, 0},
                        {"body gravity on: it falls as a stone", true, 0.5f * 9.81f * 1.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Ground(w);
    DroneController* d = Drone(w, {0, 20, 0});
    auto* rb = d->entity().GetComponent<Rigidbody>();
    d->SetPitchInput(1);  // sticks held: a live controller would fly off
    d->SetClimbInput(1);
    w.System<Input>().InjectKey(KeyCode::E, true);
    d->SetEnabled(false);
    rb->useGravity = c.bodyGravity;
    Fly(w, 1);
    EXPECT_NEAR(20 - Pos(d).y, c.fallAfterOneSecond, 0.01f + 0.02f * c.fallAfterOneSecond);
    EXPECT_NEAR(Pos(d).x, 0, 1e-4f);
    EXPECT_NEAR(Pos(d).z, 0, 1e-4f);
    EXPECT_LT(glm::length(rb->GetAngularVelocity()), 1e-4f);
  }
}

TEST(DroneFlight, PutSomewhereByTheGameItHoldsThere) {
  World w;
  Ground(w);
  DroneController* d = Drone(w, {0, 5, 0});
  d->SetClimbInput(1);
  Fly(w, 2);
  d->ReleaseSticks();
  Fly(w, 2);
  ASSERT_GT(Pos(d).y, 10);
  // As the signal-range component snaps it back: velocity zero, pose of a respawn point.
  auto* rb = d->entity().GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(0));
  d->entity().transform().SetPositionAndRotation({40, 3, -7}, AngleAxis(-45, kUp));
  Fly(w, 4);
  EXPECT_NEAR(Pos(d).x, 40, 0.1f);
  EXPECT_NEAR(Pos(d).y, 3, 0.1f);
  EXPECT_NEAR(Pos(d).z, -7, 0.1f);
  EXPECT_NEAR(DeltaAngle(-45, Heading(d->entity())), 0, 1.0f);
}

TEST(DroneFlight, TheWaterSequenceGroundsItAndTheFixFliesAgain) {
  // What the signal-range component does on water contact and on the fix button, through
  // the flags it uses: the motor flag, the controller's enabled switch, the body's gravity
  // switch and velocity.
  World w;
  Ground(w);
  DroneController* d = Drone(w, {0, 12, 0});
  auto* rb = d->entity().GetComponent<Rigidbody>();
  Fly(w, 1);
  d->motorOn = false;
  rb->useGravity = true;
  d->SetEnabled(false);
  Fly(w, 3);
  EXPECT_NEAR(Pos(d).y, 0.3f, 0.05f);  // down on the ground, and only once the weight
  EXPECT_LT(glm::length(rb->GetVelocity()), 0.05f);

  d->motorOn = true;
  rb->useGravity = false;
  d->SetEnabled(true);
  rb->SetVelocity(Vec3(0));
  d->entity().transform().SetPositionAndRotation({5, 8, 5}, Quat(1, 0, 0, 0));
  Fly(w, 3);
  EXPECT_NEAR(Pos(d).y, 8, 0.1f);
  EXPECT_NEAR(Pos(d).x, 5, 0.1f);
}

TEST(DroneFlight, AFlightRepeatsExactly) {
  auto flight = [](Vec3& pos, Quat& rot) {
    World w;
    Ground(w);
    DroneController* d = Drone(w, {0, 2, 0});
    auto& in = w.System<Input>();
    const KeyCode keys[] = {KeyCode::W, KeyCode::Space, KeyCode::D,
                            KeyCode::E, KeyCode::S,     KeyCode::LeftShift};
    for (int i = 0; i < 6; ++i) {
      in.InjectKey(keys[i], true);
      d->SetRollInput(0.3f * (i % 3 - 1));
      Fly(w, 0.7f);
      in.InjectKey(keys[i], false);
    }
    d->StopMotors();
    Fly(w, 0.4f);
    d->StartMotors();
    Fly(w, 2);
    pos = Pos(d);
    rot = d->entity().transform().rotation();
  };
  Vec3 p0, p1;
  Quat r0, r1;
  flight(p0, r0);
  flight(p1, r1);
  EXPECT_EQ(p0, p1);
  EXPECT_EQ(r0, r1);
  EXPECT_GT(glm::length(p0 - Vec3(0, 2, 0)), 2);  // it did fly somewhere
}

}  // namespace
}  // namespace kc::test
