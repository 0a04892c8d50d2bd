// Recorded drives whose whole state is hashed every frame and compared with values
// recorded once: a change to the vehicle or physics code that is meant to keep the
// behaviour must keep every bit. The drives touch every stage of the car's step: an
// airborne start, the gearbox, the top-speed and reverse limits, steering with the aids
// of each behaviour, brakes into reverse, the handbrake, the hold on a slope, the engine
// going off and on, a tank running dry, flames, and the driver's input after an override
// runs out. When a change is meant to alter the driving, record the new values (the
// failure message prints them) and say so in the commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc::test {
namespace {

// FNV-1a over the bits of what is fed in.
struct StateHash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void F(float f) { Bytes(&f, sizeof f); }
  void I(int i) { Bytes(&i, sizeof i); }
  void V(const Vec3& v) { F(v.x), F(v.y), F(v.z); }
  void Q(const Quat& q) { F(q.w), F(q.x), F(q.y), F(q.z); }
  void Pose(const Entity& e) { V(e.transform().position()), Q(e.transform().rotation()); }
};

void HashCar(StateHash& s, VehicleController& vc) {
  Entity& e = vc.entity();
  s.Pose(e);
  auto* rb = e.GetComponent<Rigidbody>();
  s.V(rb->velocity);
  s.V(rb->angularVelocity);
  for (float f : {vc.speed, vc.throttleInput, vc.brakeInput, vc.steerInput, vc.handbrakeInput, vc.engineRPM,
                  vc.engineHeat, vc.fuelTank, vc.forwardSpeed()})
    s.F(f);
  for (int i : {vc.direction, vc.gear, int(vc.engineRunning), int(vc.flameOn), int(vc.onGround)}) s.I(i);
  for (int k = 0; k < vc.wheelCount(); ++k) {
    s.I(vc.WheelOnGround(k));
    s.F(vc.WheelSlip(k));
  }
  for (const VehicleWheel& w : vc.wheels)
    if (Entity* we = w.wheel.get()) s.Pose(*we);
  for (const EntityRef& f : vc.exhaustFlames)
    if (Entity* fe = f.get()) s.I(fe->activeSelf());
}

// The car of the vehicle tests (1200 kg, rear-wheel drive, origin on the ground between
// its wheels), with body parts as colliders of their own and an exhaust flame.
VehicleController* Car(World& w, Vec3 pos, Quat rot) {
  Entity* car = w.CreateEntity("Car");
  car->transform().SetPositionAndRotation(pos, rot);
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.45f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.7f, 4.2f};
  box->center = {0, 0.75f, 0};
  Entity* roof = w.CreateEntity("Roof", car);
  roof->transform().SetLocalPosition({0, 1.3f, -0.2f});
  roof->AddComponent<BoxCollider>()->size = {1.5f, 0.4f, 2};
  auto* vc = car->AddComponent<VehicleController>();
  vc->exhaustFlame = true;
  Entity* flame = w.CreateEntity("Flame", car);
  flame->transform().SetLocalPosition({0.5f, 0.3f, -2.2f});
  vc->exhaustFlames.push_back(flame);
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

struct Leg {
  int frames;
  float throttle, brake, steer, handbrake;
  float frame = 0.02f;         // frame length, seconds
  int overrideFrames = 0;      // 0: the whole leg
  const char* call = nullptr;  // an operation called before the leg
  bool keys = false;           // the player's keys instead of an override
};

struct Drive {
  const char* name;
  int behaviour;
  Vec3 start;
  float startYaw;     // radians
  float groundPitch;  // radians about X: a slope
  float maxSpeed;     // km/h
  float fuel;         // at the start
  std::vector<Leg> legs;
};

// What a drive went through, to show that the recording reaches every stage.
struct Seen {
  bool airborne = false, reversed = false, flames = false, ranDry = false, engineOff = false;
  bool handbrakeSlip = false, steered = false, braked = false;
  int topGear = 0;
  float topSpeed = 0;
};

struct Recording {
  std::vector<uint64_t> hashes;  // every 50 frames and at the end
  Seen seen;
};

Recording Record(const Drive& d) {
  World w;
  w.System<VehicleSettings>().SetBehaviour(d.behaviour);
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetRotation(glm::angleAxis(d.groundPitch, Vec3(1, 0, 0)));
  g->transform().SetPosition(g->transform().rotation() * Vec3(0, -0.5f, 0));
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  std::vector<Entity*> crates;
  for (int i = 0; i < 6; ++i) {
    Entity* c = w.CreateEntity("Crate");
    c->transform().SetPosition({4.0f + 1.5f * i, 0.5f, 30.0f + 4 * i});
    c->AddComponent<BoxCollider>();
    c->AddComponent<Rigidbody>()->mass = 40;
    crates.push_back(c);
  }
  // A gate on a hinge the car may swing.
  Entity* gate = w.CreateEntity("Gate");
  gate->transform().SetPosition({-6, 1, 25});
  gate->AddComponent<BoxCollider>()->size = {4, 2, 0.2f};
  gate->AddComponent<Rigidbody>()->mass = 80;
  auto* hinge = gate->AddComponent<HingeJoint>();
  hinge->anchor = {-2, 0, 0};
  hinge->axis = {0, 1, 0};
  crates.push_back(gate);

  VehicleController* vc = Car(
      w, d.start, glm::angleAxis(d.startYaw, Vec3(0, 1, 0)) * glm::angleAxis(d.groundPitch, Vec3(1, 0, 0)));
  vc->maxSpeed = d.maxSpeed;
  vc->fuelTank = d.fuel;
  // The player's keys, read once an override has run out.
  int frame = 0;
  w.System<VehicleSceneManager>().SetInputProvider([&frame] {
    VehicleDriverInput in;
    in.vertical = (frame / 40) % 3 == 2 ? -1.0f : 0.8f;
    in.horizontal = (frame / 25) % 2 ? 0.5f : -0.25f;
    in.handbrake = frame % 90 > 80;
    return in;
  });

  Recording out;
  Seen& seen = out.seen;
  StateHash s;
  for (const Leg& leg : d.legs) {
    if (leg.call) w.CallOperation(*vc, leg.call);
    if (leg.keys)
      vc->ClearOverride();
    else
      vc->OverrideInput(leg.throttle, leg.brake, leg.steer, leg.handbrake, leg.overrideFrames);
    for (int i = 0; i < leg.frames; ++i, ++frame) {
      w.Frame(leg.frame);
      HashCar(s, *vc);
      for (Entity* c : crates) s.Pose(*c);
      if (frame % 50 == 49) out.hashes.push_back(s.h);
      seen.airborne |= frame > 0 && !vc->onGround;
      seen.reversed |= vc->direction < 0 && vc->forwardSpeed() < -5;
      seen.flames |= vc->flameOn;
      seen.ranDry |= vc->fuelTank == 0;
      seen.engineOff |= !vc->engineRunning;
      seen.steered |= std::abs(vc->steerInput) > 0.5f && vc->speed > 40;
      seen.braked |= vc->brakeInput > 0.4f && vc->forwardSpeed() > 10;
      for (int k = 0; k < vc->wheelCount(); ++k)
        seen.handbrakeSlip |= vc->handbrakeInput > 0 && vc->WheelSlip(k) > 0.2f;
      seen.topGear = std::max(seen.topGear, vc->gear);
      seen.topSpeed = std::max(seen.topSpeed, vc->speed);
    }
  }
  if (frame % 50 != 0) out.hashes.push_back(s.h);
  return out;
}

std::string Source(const std::vector<uint64_t>& v) {
  std::string text = "{";
  char buf[32];
  for (size_t i = 0; i < v.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s0x%016llxull", i ? ", " : "", static_cast<unsigned long long>(v[i]));
    text += buf;
  }
  return text + "}";
}

const std::vector<Leg> kCityLegs = {
    {30, 1, 0, 0, 0},                          // dropped from above: revs in the air, then lands
    {260, 1, 0, 0, 0},                         // through the gears
    {60, 1, 0, 0.6f, 0},                       // a long right-hander at speed
    {40, 0, 0.5f, -1, 0},                      // braking into a left
    {60, 1, 0, -0.3f, 1},                      // handbrake with power on
    {110, -1, 0, 0.2f, 0},                     // down: brakes to a stop, then reverses
    {50, 0, 1, 0, 0},                          // held on the brakes
    {30, 1, 0, 0, 0, 0.02f, 0, "KillEngine"},  // throttle with the engine off
    {30, 1, 0, 0.4f, 0, 0.02f, 0, "StartEngine"},
    {90, 0.9f, 0, -0.5f, 0, 1.0f / 60, 45},         // short frames; the override runs out halfway
    {60, 0, 0, 0, 0, 1.0f / 30, 0, nullptr, true},  // the player's keys, long frames
};

const Drive kDrives[] = {
    {"simulator", VehicleSettings::kSimulator, {0, 0.6f, 0}, 0.3f, 0, 220, 65, kCityLegs},
    {"racing", VehicleSettings::kRacing, {0, 0.6f, 0}, 0.3f, 0, 220, 65, kCityLegs},
    {"drift", VehicleSettings::kDrift, {0, 0.6f, 0}, 0.3f, 0, 220, 65, kCityLegs},
    // A low top speed and a tank that runs dry on the way.
    {"dry tank", VehicleSettings::kRacing, {0, 0.1f, 0}, -0.2f, 0, 70, 0.03f, kCityLegs},
    // Up a slope: held on the brakes and the handbrake, let go, driven up and backed down.
    {"slope",
     VehicleSettings::kSimulator,
     {0, 0.05f, 0},
     0,
     -0.17f,
     220,
     65,
     {{80, 0, 1, 0, 0},
      {40, 0, 0, 0, 0},
      {60, 0, 0, 0, 1},
      {80, 1, 0, 0.2f, 0},
      {80, -1, 0, 0, 0},
      {60, 0, 0.4f, 0, 0}}},
};

const std::vector<uint64_t> kGolden[] = {
    {0x3331ad651d9f6800ull, 0x4a1b45ac6893b8e7ull, 0x26709d8bc68992fbull, 0x7bc8fbba83844e35ull,
     0xd457ca73f081644full, 0xf6e8129624134424ull, 0x4bb59c262aae23a9ull, 0x5255035e2fc3e32eull,
     0xa23c18271a31da7aull, 0xe60fbd2a7923ef8dull, 0x4bf05b88949c781eull, 0xdd36cdec0debeca6ull,
     0xf2aca8d20f969b2bull, 0x88d150fc8a9d105bull, 0xbf2409007fd74d73ull, 0xa5930a8320fb99b6ull,
     0x25a1e4f55183c7f9ull},
    {0x3a7299d7d503f9b0ull, 0x0037d32fa371f205ull, 0xdc26901c84a913b8ull, 0xe1190bd9f2882c06ull,
     0x7fcf8d0de77df7aeull, 0x39f2fa83664e3307ull, 0x51462ee9e848104bull, 0x90df6205a82f9a87ull,
     0x54de1c3838d6ee90ull, 0x8b1e7a3f42e90cbdull, 0x06f2db55e0d4139aull, 0x17acb723644b14b5ull,
     0x517a518bc538f550ull, 0x9df1acc1f2d9f05bull, 0x6233f0938b53d2e5ull, 0xc1db5375df930c83ull,
     0xdf3af399df932ec7ull},
    {0x22a329eccc55c38dull, 0xb59ef9eb2b72a6f9ull, 0x21f7ca8606fa4adcull, 0x31553cc056014e04ull,
     0x6ca37017dbd6c2c8ull, 0x2513fc94385b74f6ull, 0xd33e3df5bc31cb39ull, 0x8194fe45ee607eafull,
     0xa2b149cbf2d0a4f9ull, 0x04472a447727b57dull, 0xb18020de3b7a8775ull, 0x344d3d7773b46f2cull,
     0x1239a2fe139e5872ull, 0x0dd915d165d538adull, 0x14edc48a19b6e89full, 0x8c69fc0e37dca992ull,
     0x5d33a6a90aec1c47ull},
    {0xa80a6e727b6dd92cull, 0xbacdd7fcfc42b947ull, 0x80a18b448366e838ull, 0x1cb21430cd3406ccull,
     0x819a9bdab14abb3bull, 0xff8ad6bc4b2b6a93ull, 0x6be857e5d2d2e5cdull, 0x9d07ef0ec723f03aull,
     0x7c42fc67bbc9df1dull, 0x06b3b5651f35e0feull, 0xb4dde900c46bf9eaull, 0x0079fc5df660f07full,
     0xefe19a2112ea285bull, 0xc7def343ed0729c4ull, 0xde7d9efd07e6efdfull, 0x415b53aae41fe5a1ull,
     0x235b79c96d155d4aull},
    {0x64ed1146818583fcull, 0xbe055d595f36f8a6ull, 0x5c4f4963b3f01279ull, 0x35a8731185bf58dbull,
     0x1b512d81225dff16ull, 0x5459f9634be602e1ull, 0x02a155db55098248ull, 0xa4d21d4cc23d5ab2ull},
};

TEST(VehicleGolden, RecordedDrivesKeepEveryBit) {
  for (size_t i = 0; i < std::size(kDrives); ++i) {
    std::vector<uint64_t> got = Record(kDrives[i]).hashes;
    EXPECT_EQ(got, kGolden[i]) << kDrives[i].name << ": recorded " << Source(got);
  }
}

TEST(VehicleGolden, TheDrivesReachEveryStage) {
  Seen city = Record(kDrives[0]).seen;
  EXPECT_TRUE(city.airborne);
  EXPECT_GE(city.topGear, 3);
  EXPECT_TRUE(city.steered);
  EXPECT_TRUE(city.braked);
  EXPECT_TRUE(city.handbrakeSlip);
  EXPECT_TRUE(city.reversed);
  EXPECT_TRUE(city.flames);
  EXPECT_TRUE(city.engineOff);
  EXPECT_FALSE(city.ranDry);
  Seen dry = Record(kDrives[3]).seen;
  EXPECT_TRUE(dry.ranDry);
  EXPECT_LT(dry.topSpeed, 75);
  Seen slope = Record(kDrives[4]).seen;
  EXPECT_TRUE(slope.reversed);
}

}  // namespace
}  // namespace kc::test
