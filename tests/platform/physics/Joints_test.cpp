// Hinge joints: limits, breaking with its force, joints made and changed at run time.
#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"

namespace kc::test {
namespace {

// A 1 kg bar 2 m long hanging from a hinge at its top end, the hinge axis along Z.
Entity* Pendulum(World& w, const std::string& name, Vec3 top) {
  Entity* bar = Box(w, name, top + Vec3(0, -1, 0), {0.2f, 2, 0.2f}, 1);
  auto* h = bar->AddComponent<HingeJoint>();
  h->anchor = Vec3(0, 1, 0);
  h->axis = Vec3(0, 0, 1);
  return bar;
}

TEST(Hinge, SwingsOnlyWithinItsLimits) {
  World w;
  // Started sideways so gravity swings it hard through the bottom.
  struct Case {
    bool useLimits;
    float min, max;
  };
  const Case cases[] = {{true, -30, 45}, {true, -95, 20}, {false, 0, 0}};
  std::vector<HingeJoint*> hinges;
  for (size_t i = 0; i < std::size(cases); ++i) {
    Vec3 top(10.0f * i, 5, 0);
    Entity* bar = Pendulum(w, "Bar" + std::to_string(i), top);
    // Lifted to 10 degrees short of horizontal, turned about the hinge.
    Quat q = glm::angleAxis(glm::radians(80.0f), Vec3(0, 0, 1));
    bar->transform().SetPositionAndRotation(top + q * Vec3(0, -1, 0), q);
    auto* h = bar->GetComponent<HingeJoint>();
    h->useLimits = cases[i].useLimits;
    h->limits.min = cases[i].min;
    h->limits.max = cases[i].max;
    hinges.push_back(h);
  }
  // The hinge is made at the first step, in the lifted pose: angle 0 there.
  std::vector<float> lo(std::size(cases), 1e9f), hi(std::size(cases), -1e9f);
  for (int s = 0; s < 300; ++s) {
    w.Frame(0.02f);
    for (size_t i = 0; i < std::size(cases); ++i) {
      lo[i] = std::min(lo[i], hinges[i]->angle);
      hi[i] = std::max(hi[i], hinges[i]->angle);
    }
  }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_GE(lo[i], cases[i].min - 3) << i;
    EXPECT_LE(hi[i], cases[i].max + 3) << i;
    // It really was pushed against the lower limit (gravity swings it down).
    EXPECT_LE(lo[i], cases[i].min + 1) << i;
    EXPECT_GE(hi[i], -1) << i;
  }
  // Free: swings through about -160 degrees (from 0 down past the bottom and up the far side).
  EXPECT_LT(lo[2], -140);
  // The pivot held: the top end stays at the anchor.
  for (HingeJoint* h : hinges) {
    Transform& t = h->transform();
    Vec3 top = t.TransformPoint(Vec3(0, 1, 0));
    EXPECT_NEAR(glm::length(top - Vec3(top.x < 5 ? 0 : top.x < 15 ? 10 : 20, 5, 0)), 0, 0.02f);
  }
}

TEST(Hinge, CarriesTheWeightAndBreaksAboveItsForce) {
  World w;
  Entity* strong = Pendulum(w, "Strong", {0, 5, 0});
  auto* strongLog = strong->AddComponent<HookLog>();
  strong->GetComponent<HingeJoint>()->breakForce = 20;  // twice its weight
  Entity* weak = Pendulum(w, "Weak", {5, 5, 0});
  auto* weakLog = weak->AddComponent<HookLog>();
  weak->GetComponent<HingeJoint>()->breakForce = 5;  // half its weight
  Steps(w, 30);
  // At rest the hinge holds the bar's weight.
  ASSERT_NE(strong->GetComponent<HingeJoint>(), nullptr);
  EXPECT_NEAR(strong->GetComponent<HingeJoint>()->currentForce(), 9.81f, 0.3f);
  EXPECT_TRUE(strongLog->lines.empty());
  // The weak one broke at once, with about its weight, and removed itself.
  ASSERT_EQ(weakLog->lines.size(), 1u);
  EXPECT_EQ(weakLog->lines[0].rfind("break ", 0), 0u);
  float force = std::stof(weakLog->lines[0].substr(6));
  EXPECT_GT(force, 5);
  EXPECT_LT(force, 15);
  EXPECT_EQ(weak->GetComponent<HingeJoint>(), nullptr);
  EXPECT_LT(weak->transform().position().y, 2.5f);  // falling freely for 0.6 s

  // A hard yank breaks the strong one, once.
  strong->GetComponent<Rigidbody>()->AddForce({0, -2000, 0});
  Steps(w, 5);
  EXPECT_EQ(strongLog->lines.size(), 1u);
  EXPECT_EQ(strong->GetComponent<HingeJoint>(), nullptr);
}

TEST(Hinge, ConnectsTwoBodiesAndIsMadeAtRunTime) {
  World w;
  Ground(w);
  Entity* car = Box(w, "Car", {0, 0.5f, 0}, {2, 1, 4}, 100);
  Steps(w, 20);
  // A door as part of the car; loose, it gets a hinge to the car (and a body with it).
  Entity* door = Box(w, "Door", {1.05f, 0.6f, 0.5f}, {0.1f, 0.8f, 1}, 0, car);
  Steps(w, 5);
  ASSERT_EQ(door->GetComponent<Rigidbody>(), nullptr);
  auto* h = door->AddComponent<HingeJoint>();
  ASSERT_NE(door->GetComponent<Rigidbody>(), nullptr);
  h->connectedBody = car->GetComponent<Rigidbody>();
  h->anchor = Vec3(0, 0, 0.5f);  // front edge
  h->axis = Vec3(0, -1, 0);      // positive angles open it outwards
  h->useLimits = true;
  h->limits.max = 70;
  // Swing it open by pushing its back edge outwards.
  Steps(w, 1);
  door->GetComponent<Rigidbody>()->AddForceAtPosition(
      {1, 0, 0}, door->transform().TransformPoint({0, 0, -0.5f}), ForceMode::Impulse);
  float most = 0;
  for (int i = 0; i < 100; ++i) {
    w.Frame(0.02f);
    most = std::max(most, std::abs(h->angle));
  }
  EXPECT_GT(most, 20);
  EXPECT_LE(most, 75);  // a limit stops the swing within one step past it
  // The car did not fly off: door and car do not collide with each other.
  EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
  Vec3 hingePoint = door->transform().TransformPoint({0, 0, 0.5f});
  EXPECT_NEAR(glm::length(hingePoint - car->transform().TransformPoint({1.05f, 0.1f, 1.0f})), 0, 0.03f);

  // Destroying the joint and the body at run time: the door falls off.
  w.Destroy(h);
  Steps(w, 100);
  EXPECT_LT(door->transform().position().y, 0.45f);
}

TEST(Hinge, APartStrippedOfHingeAndBodyRidesWithTheCar) {
  World w;
  Ground(w);
  Entity* car = Box(w, "Car", {0, 0.5f, 0}, {2, 1, 4}, 100);
  // As a template has it: the part with its own body and a hinge to the car.
  Entity* hood = Box(w, "Hood", {0, 1.05f, 1.5f}, {1.8f, 0.1f, 1}, 0, car);
  auto* rb = hood->AddComponent<Rigidbody>();
  auto* h = hood->AddComponent<HingeJoint>();
  h->connectedBody = car->GetComponent<Rigidbody>();
  Steps(w, 2);
  ASSERT_EQ(hood->GetComponent<Collider>()->attachedRigidbody(), rb);
  // The part makes itself rigid: both go in the same frame.
  w.Destroy(h);
  w.Destroy(rb);
  Steps(w, 2);
  EXPECT_EQ(hood->GetComponent<Rigidbody>(), nullptr);  // none was added back
  EXPECT_EQ(hood->GetComponent<Collider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
  car->GetComponent<Rigidbody>()->velocity = Vec3(0, 0, 3);
  Steps(w, 30);
  EXPECT_NEAR(hood->transform().position().z - car->transform().position().z, 1.5f, 1e-3f);
}

TEST(Hinge, ChangingTheConnectedBodyMovesTheLoad) {
  World w;
  // A kinematic hook carrying a load on a hinge; released onto nothing, the load falls.
  Entity* hook = Box(w, "Hook", {0, 10, 0}, {0.2f, 0.2f, 0.2f}, 1);
  hook->GetComponent<Rigidbody>()->isKinematic = true;
  Entity* load = Box(w, "Load", {0, 9, 0}, {1, 1, 1}, 50);
  auto* h = load->AddComponent<HingeJoint>();
  h->connectedBody = hook->GetComponent<Rigidbody>();
  h->anchor = Vec3(0, 0.9f, 0);
  h->axis = Vec3(1, 0, 0);
  for (int i = 0; i < 100; ++i) {
    hook->transform().SetPosition({0.05f * i, 10, 0});
    w.Frame(0.02f);
  }
  EXPECT_NEAR(load->transform().position().x, hook->transform().position().x, 0.3f);
  EXPECT_NEAR(load->transform().position().y, 9, 0.2f);
  h->connectedBody = nullptr;  // now held by the world where it is
  Steps(w, 50);
  Vec3 held = load->transform().position();
  hook->transform().SetPosition({-10, 10, 0});
  Steps(w, 50);
  EXPECT_NEAR(glm::length(load->transform().position() - held), 0, 0.3f);
}

}  // namespace
}  // namespace kc::test
