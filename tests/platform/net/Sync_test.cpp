// The vehicle package's online support: the driving state's encoding, the snapshot
// interpolation that turns 20 updates a second into smooth motion at 60 frames, a
// remote car in a real room, the chat list; and the console's `net` command.
#include <cmath>
#include <random>

#include "NetFixture.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/net/ChatList.h"
#include "platform/net/DrivingState.h"
#include "platform/net/VehicleNetworkSync.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "support/TestComponent.h"

namespace kc::test {

// Sits on the chat line prefab and keeps the last text handed to its Line operation, so the test
// can read what a line shows without any real text component. It stays empty if Line was not
// called.
class ChatLineProbe : public Component {
 public:
  static void Describe(Schema<ChatLineProbe>& s) { s.Op("Line", &ChatLineProbe::Line); }
  std::string shown;
  void Line(std::string t) { shown = t; }
};
// NetProbe, which the console test below uses through TestCar, has its registration in
// Room_test.cpp, so it is not repeated here.
KC_TEST_COMPONENT(ChatLineProbe);

namespace {

// A car driving a circle of radius 20 m at 15 m/s.
DrivingState Circle(double t) {
  // 15 m/s on a 20 m radius is 0.75 radians a second, a full round in about 8.4 seconds.
  const float r = 20, w = 15.0f / r;
  DrivingState s;
  s.time = t;
  float a = static_cast<float>(t) * w;
  s.position = {r * std::sin(a), 0.5f, r * std::cos(a)};
  // The exact derivative of the position above. Extrapolation carries a car on along this
  // velocity, so the two must agree or the interpolator tests would measure the error of this
  // helper.
  s.velocity = {r * w * std::cos(a), 0, -r * w * std::sin(a)};
  // A quarter turn ahead of the radius points the nose along the velocity: at t = 0 the car is at
  // (0, 0.5, 20), moves at (15, 0, 0), and its +z forward is turned to +x.
  s.rotation = glm::angleAxis(a + glm::radians(90.0f), Vec3(0, 1, 0));
  s.angularVelocity = {0, w, 0};
  s.steer = 0.3f;
  s.throttle = 0.6f;
  return s;
}

TEST(DrivingState, RoundTripsWithinItsPrecisionAndRefusesBadPayloads) {
  DrivingState s = Circle(12.345);
  // Values away from the defaults, so that a field lost on the way shows up; gear -1 also tests
  // that the sign survives.
  s.brake = 0.25f;
  s.handbrake = true;
  s.reverse = true;
  s.flame = true;
  s.gear = -1;
  // Four components of different size, one of them negative, so that a swapped component or a lost
  // sign fails the comparison.
  s.rotation = glm::normalize(Quat(0.3f, -0.5f, 0.7f, 0.1f));
  std::vector<uint8_t> p = EncodeDrivingState(s);
  ASSERT_EQ(p.size(), kDrivingStateSize);
  DrivingState d;
  ASSERT_TRUE(DecodeDrivingState(p, d));
  EXPECT_NEAR(d.time, 12.345, 1e-3);
  EXPECT_LT(glm::length(d.position - s.position), 1e-5f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_GT(std::abs(glm::dot(d.rotation, s.rotation)), 0.99999f);
  // Speeds and pedals may lose more than the position, which has to hold to a hundredth of a
  // millimetre.
  EXPECT_LT(glm::length(d.velocity - s.velocity), 0.01f);
  EXPECT_LT(glm::length(d.angularVelocity - s.angularVelocity), 0.001f);
  EXPECT_NEAR(d.steer, 0.3f, 0.01f);
  EXPECT_NEAR(d.brake, 0.25f, 0.01f);
  EXPECT_TRUE(d.handbrake && d.reverse && d.flame);
  EXPECT_EQ(d.gear, -1);

  // One byte short of kDrivingStateSize. Each bad payload here is a fresh copy of the good one, so
  // a refusal has a single cause. Decoding still writes into d, which is why the round trip is
  // checked first.
  std::vector<uint8_t> shortOne(p.begin(), p.end() - 1);
  EXPECT_FALSE(DecodeDrivingState(shortOne, d));
  std::vector<uint8_t> format = p;
  format[0] = 9;
  EXPECT_FALSE(DecodeDrivingState(format, d));
  std::vector<uint8_t> nan = p;
  nan[5] = nan[6] = 0xff;
  nan[7] = 0x7f;
  nan[8] = 0xff;
  EXPECT_FALSE(DecodeDrivingState(nan, d));
  std::vector<uint8_t> rot = p;
  rot[23] = 7;  // no fifth quaternion component
  EXPECT_FALSE(DecodeDrivingState(rot, d));
}

// 20 updates a second with up to 40 ms of jitter, shown at 60 frames: every frame is
// close to where the car really was a tenth of a second before, and the motion from
// frame to frame is even.
TEST(SnapshotInterpolator, TwentyUpdatesASecondMoveSmoothlyAtSixtyFrames) {
  SnapshotInterpolator interp;
  // A fixed seed, so a failure can be run again with the same jitter.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> jitter(0.0, 0.04);
  struct InFlight {
    double arrives;
    DrivingState s;
  };
  std::vector<InFlight> flight;
  // Each update arrives 20 to 60 ms after the moment it describes. The 200 updates reach 9.95 s,
  // past the end of the loop at 9.5 s, so the stream does not run dry.
  for (int k = 0; k < 200; ++k) flight.push_back({k * 0.05 + 0.02 + jitter(rng), Circle(k * 0.05)});
  // Delivery below walks the list by arrival time. With updates 50 ms apart and at most 40 ms of
  // jitter none overtakes another, so the sort matters once the jitter is raised above the
  // spacing.
  std::sort(flight.begin(), flight.end(), [](auto& a, auto& b) { return a.arrives < b.arrives; });
  size_t next = 0;
  double worst = 0, worstStep = 0;
  Vec3 prev{0}, prevStep{0};
  int frames = 0;
  // All updates that have arrived by now go in before the frame is sampled, as a real frame would
  // find them.
  for (double now = 0; now < 9.5; now += 1.0 / 60) {
    while (next < flight.size() && flight[next].arrives <= now) interp.Push(flight[next++].s, now);
    DrivingState out;
    if (!interp.Sample(now, out)) continue;
    ++frames;
    Vec3 step = out.position - prev;
    // The first second is left out: the buffer is still filling, and prev starts at the origin,
    // which makes the first step some 20 m long.
    if (now > 1) {
      // Compared with the true place at the time the sample stands for, not at now, so the
      // intended delay does not count as an error.
      DrivingState truth = Circle(out.time);
      worst = std::max(worst, static_cast<double>(glm::length(out.position - truth.position)));
      // The change between two steps, not their length. On the circle itself a 0.25 m step turns
      // by 0.0125 radians a frame, a change of about 3 mm; the rest of the 0.06 allowed is room
      // for jitter.
      worstStep = std::max(worstStep, static_cast<double>(glm::length(step - prevStep)));
    }
    prevStep = step;
    prev = out.position;
  }
  EXPECT_LT(worst, 0.05);  // metres off the true path at the time shown
  // 15 m/s is 0.25 m a frame; from one frame to the next that changes by centimetres.
  EXPECT_LT(worstStep, 0.06);
}

TEST(SnapshotInterpolator, ExtrapolatesBrieflyWhenUpdatesStopThenHolds) {
  SnapshotInterpolator interp;
  // 21 updates, the newest for t = 1.0, each 10 ms under way, so the gap between the local clock
  // and the sender's is a steady 0.01 s.
  for (int k = 0; k <= 20; ++k) interp.Push(Circle(k * 0.05), k * 0.05 + 0.01);
  DrivingState out;
  // 1.16 less the 0.01 s under way and the 0.1 s delay is 1.05, so the sample lies 0.05 s beyond
  // the newest update.
  ASSERT_TRUE(interp.Sample(1.01 + 0.15, out));  // 0.05 s past the newest: carried on
  EXPECT_TRUE(interp.extrapolating());
  DrivingState last = Circle(1.0);
  // A straight line along the last velocity: 0.05 s at 15 m/s is 0.75 m.
  EXPECT_NEAR(glm::length(out.position - (last.position + last.velocity * 0.05f)), 0, 0.01);
  ASSERT_TRUE(interp.Sample(3.0, out));
  EXPECT_TRUE(interp.holding());
  // By now the car would be almost two seconds past its last update, yet it is carried on for 0.25
  // s at most, 3.75 m, and then stands.
  Vec3 capped = last.position + last.velocity * 0.25f;
  EXPECT_LT(glm::length(out.position - capped), 0.01f);
  // A jump longer than the snap distance is a teleport: no sweep through the world.
  interp.Push(Circle(1.05), 3.0);
  DrivingState far = Circle(1.1);
  far.position += Vec3(500, 0, 0);
  interp.Push(far, 3.05);
  ASSERT_TRUE(interp.Sample(3.1, out));
  // Either end of the jump passes: at the new place, or still about 500 m from it. A spot in
  // between, such as the halfway point 250 m away, would be a sweep and fails.
  EXPECT_TRUE(glm::length(out.position - far.position) < 0.01f || glm::length(out.position - far.position) > 400);
}

// ---- in a room --------------------------------------------------------------------------

class NetCarTest : public NetRoomTest {
 protected:
  void SetUp() override {
    // The base goes first, since it makes the folder that WriteAsset writes into.
    NetRoomTest::SetUp();
    WriteAsset("prefabs/online/Racer.json", R"({"root": {"name": "Racer", "components": [
        {"type": "NetworkView"},
        {"type": "Rigidbody", "fields": {"mass": 1200, "automaticCenterOfMass": false, "centerOfMass": [0, 0.45, 0]}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.7, 4.2], "center": [0, 0.75, 0]}},
        {"type": "VehicleController", "fields": {"registerAsPlayerVehicle": false, "wheels": [
          {"wheel": "#fl", "front": true, "steer": true}, {"wheel": "#fr", "front": true, "steer": true},
          {"wheel": "#rl", "power": true, "handbrake": true}, {"wheel": "#rr", "power": true, "handbrake": true}]}},
        {"type": "VehicleNetworkSync"}],
      "children": [
        {"id": "fl", "name": "FL", "position": [-0.8, 0.34, 1.35]},
        {"id": "fr", "name": "FR", "position": [0.8, 0.34, 1.35]},
        {"id": "rl", "name": "RL", "position": [-0.8, 0.34, -1.35]},
        {"id": "rr", "name": "RR", "position": [0.8, 0.34, -1.35]}]}})");
  }
  // Each World has its own physics, so each peer needs its own ground. The box is 1 m high with
  // its centre at -0.5, which puts the surface at y = 0.
  void Ground(World& w) {
    Entity* g = w.CreateEntity("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  }
};

TEST_F(NetCarTest, ARemoteCarFollowsItsOwnersDrivingSmoothly) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Ground(*a.world);
  Ground(*b.world);
  Entity* car = a.net->Spawn("Online Vehicles/Racer", {0, 0.2f, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(car);
  auto* vc = car->GetComponent<VehicleController>();
  // The prefab turns its own registration off, so the owner's car is made the player's vehicle by
  // hand; Bob's copy must not become his.
  a.world->System<VehicleSceneManager>().RegisterPlayerVehicle(vc, true);
  // Half a second for the spawn to reach Bob and the car to settle on its wheels.
  Frames(30);
  const int id = car->GetComponent<NetworkView>()->viewId;
  Entity* copy = nullptr;
  for (Entity* r : b.world->RootEntities())
    if (auto* v = r->GetComponent<NetworkView>(); v && v->viewId == id) copy = r;
  ASSERT_TRUE(copy);
  auto* sync = copy->GetComponent<VehicleNetworkSync>();
  EXPECT_TRUE(sync->isRemote());
  EXPECT_FALSE(car->GetComponent<VehicleNetworkSync>()->isRemote());
  // Kinematic and without control, so that neither Bob's physics nor his input works against the
  // poses that arrive.
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(copy->GetComponent<VehicleController>()->canControl);
  // Only the owner's car is the player's vehicle on each peer.
  EXPECT_NE(b.world->System<VehicleSceneManager>().activePlayerVehicle(), copy->GetComponent<VehicleController>());

  vc->OverrideInput(1, 0, 0.4f, 0, 0);
  // The car has been sending since it was spawned, so only the difference over the 240 driven
  // frames is compared with the rate.
  const int sentBefore = car->GetComponent<VehicleNetworkSync>()->sent();
  std::vector<Vec3> ownerTrail;
  double worstStep = 0;
  Vec3 prev = copy->transform().position(), prevStep{0};
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    ownerTrail.push_back(car->transform().position());
    Vec3 p = copy->transform().position();
    Vec3 step = p - prev;
    // The first second is the start from rest and is left out of the smoothness check.
    if (i > 60) worstStep = std::max(worstStep, static_cast<double>(glm::length(step - prevStep)));
    prevStep = step;
    prev = p;
  }
  const int sent = car->GetComponent<VehicleNetworkSync>()->sent() - sentBefore;
  EXPECT_NEAR(sent, 80, 3);  // 20 a second for 4 seconds
  EXPECT_GT(sync->received(), 70);
  // Without this, two cars that had not moved would pass the path check below.
  EXPECT_GT(glm::length(car->transform().position()), 10.0f);
  // On the owner's path, where its car was about a tenth of a second ago (the delay, plus
  // up to one physics step that the sent pose is old).
  float nearest = 1e9f;
  // Counts frames back from the newest owner position. The loop below measures the distance from
  // the copy to each of the last eleven pieces of the owner's trail and keeps the nearest.
  size_t back = 0;
  const Vec3 here = copy->transform().position();
  for (size_t k = 1; k < 12; ++k) {
    Vec3 p0 = ownerTrail[ownerTrail.size() - k], p1 = ownerTrail[ownerTrail.size() - k - 1];
    Vec3 seg = p1 - p0;
    // The nearest point on the piece, clamped to its ends; the small floor avoids a division by
    // zero when the owner did not move between two frames.
    float u = std::clamp(glm::dot(here - p0, seg) / std::max(glm::dot(seg, seg), 1e-9f), 0.0f, 1.0f);
    float d = glm::length(here - (p0 + seg * u));
    if (d < nearest) nearest = d, back = k - 1;
  }
  EXPECT_LT(nearest, 0.1f);
  // 4 to 9 frames are 67 to 150 ms, around the 6 frames that a delay of 0.1 s makes.
  EXPECT_GE(back, 4u);
  EXPECT_LE(back, 9u);
  EXPECT_LT(worstStep, 0.05);
  EXPECT_GT(copy->GetComponent<VehicleController>()->speed, 10.0f);
  EXPECT_NEAR(copy->GetComponent<VehicleController>()->steerInput, 0.4f, 0.02f);

  // Parked: a few updates a second at most.
  vc->OverrideInput(0, 1, 0, 1, 0);
  // Five seconds to come to rest before the count starts.
  Frames(300);
  int before = car->GetComponent<VehicleNetworkSync>()->sent();
  Frames(120);
  // Two seconds at the driving rate would be 40 updates.
  EXPECT_LE(car->GetComponent<VehicleNetworkSync>()->sent() - before, 3);
}

TEST_F(NetCarTest, APeerCannotDriveOrRemoveAnothersCar) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Entity* car = a.net->Spawn("Online Vehicles/Racer", {0, 0.2f, 0}, Quat(1, 0, 0, 0));
  const int id = car->GetComponent<NetworkView>()->viewId;
  Frames(3);
  NetworkView* bv = b.net->FindView(id);
  ASSERT_TRUE(bv);
  // Bob's driving state for Ann's car is dropped by the server.
  DrivingState fake;
  fake.position = {100, 0, 100};
  // Sent straight through the client and not by the sync component, so that it is the server's
  // ownership check that stops it.
  b.net->SendState(*bv, EncodeDrivingState(fake));
  // And Bob's destroy is refused.
  b.net->Destroy(bv);
  Frames(10);
  EXPECT_TRUE(serverLog_.Contains("not owner"));
  EXPECT_TRUE(b.world->log().Contains("the room server refused Destroy"));
  EXPECT_TRUE(b.net->FindView(id));
  // Had the state got through, the car would be about 141 m away. There is no ground in this test,
  // so the limit leaves room for a short fall.
  EXPECT_LT(glm::length(car->transform().position()), 5.0f);
  EXPECT_TRUE(a.net->FindView(id));
}

TEST_F(NetRoomTest, TheChatListShowsEveryLineWithItsSendersNick) {
  WriteAsset("prefabs/ui/ChatLine.json", R"({"root": {"name": "ChatLine", "components": [{"type": "ChatLineProbe"}]}})");
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Entity* panel = b.world->CreateEntity("Chat");
  auto* list = panel->AddComponent<ChatList>();
  list->linePrefab = b.world->assets().Load<Prefab>("prefabs/ui/ChatLine.json");
  // Three messages follow, so the first, "hi", has to make way.
  list->maxLines = 2;
  a.net->SendChat("hi");
  Frames(2);
  // Through the named operation, as a button in the scene would send it.
  b.world->CallOperation(*list, "Send", Value(std::string("hello Ann")));
  a.net->SendChat("bye");
  Frames(2);
  std::vector<std::string> shown;
  // A line that was dropped can still be found while it waits for its destruction, so those are
  // skipped.
  for (auto* l : b.world->FindObjectsOfType<ChatLineProbe>())
    if (!l->entity().destroyQueued()) shown.push_back(l->shown);
  // Oldest first. The list puts a space on both sides of the colon; the event log's own format,
  // checked below, does not.
  EXPECT_EQ(shown, (std::vector<std::string>{"Bob : hello Ann", "Ann : bye"}));
  EXPECT_EQ(list->lineCount(), 2);
  EXPECT_TRUE(a.events.Has("chat Bob: hello Ann"));
}

// ---- the console --------------------------------------------------------------------

TEST_F(NetRoomTest, TheConsoleShowsTheRoomAndSendsWhatTheGameWouldSend) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Entity* car = a.net->Spawn("Online Vehicles/TestCar", {}, Quat(1, 0, 0, 0));
  const int id = car->GetComponent<NetworkView>()->viewId;
  Frames(2);
  // The console runs on Bob's world: he is neither the master nor the car's owner, so self and
  // master differ in the status and the destroy below has something to be refused for.
  Console console(*b.world);
  Json status = Json::parse(console.Execute("net status"));
  ASSERT_TRUE(status["ok"].get<bool>()) << status.dump();
  EXPECT_EQ(status["value"]["room"], "Garage");
  EXPECT_EQ(status["value"]["connected"], true);
  EXPECT_EQ(status["value"]["self"], b.net->localActor());
  EXPECT_EQ(status["value"]["master"], a.net->localActor());
  EXPECT_EQ(status["value"]["players"].size(), 2u);

  Json rooms = Json::parse(console.Execute("net rooms"));
  ASSERT_TRUE(rooms["ok"].get<bool>()) << rooms.dump();
  ASSERT_EQ(rooms["value"].size(), 1u);
  EXPECT_EQ(rooms["value"][0]["name"], "Garage");
  EXPECT_EQ(rooms["value"][0]["players"], 2);
  EXPECT_EQ(rooms["value"][0]["maxPlayers"], 4);

  const std::string path = "/TestCar(Clone)";
  // A call as the game makes it: the numbers take the operation's kinds.
  EXPECT_EQ(console.Execute("net call " + path + " UpdateBody 1 0 0.5"), "{\"ok\":true}");
  EXPECT_EQ(console.Execute("net call --to " + std::to_string(a.net->localActor()) + " " + path + " SetIndex 2"),
            "{\"ok\":true}");
  EXPECT_EQ(console.Execute("net call --buffered " + path + " Honk"), "{\"ok\":true}");
  Frames(2);
  // One sender's calls arrive in the order they were made. SetIndex went to Ann alone, so Bob's
  // own list lacks it.
  EXPECT_EQ(a.ProbeOf(id)->calls, (std::vector<std::string>{"UpdateBody 1 0 0.5", "SetIndex 2", "Honk"}));
  EXPECT_EQ(b.ProbeOf(id)->calls, (std::vector<std::string>{"UpdateBody 1 0 0.5", "Honk"}));

  // Another's car: the server refuses, and the car stays on every peer.
  EXPECT_EQ(console.Execute("net destroy " + path), "{\"ok\":true}");
  // The ok above says that the request was made; the server's refusal comes back during these
  // frames and shows up in the log.
  Frames(2);
  EXPECT_TRUE(b.world->log().Contains("the room server refused Destroy"));
  EXPECT_TRUE(a.ProbeOf(id) && b.ProbeOf(id));

  Json bad = Json::parse(console.Execute("net call /Nowhere Honk"));
  EXPECT_FALSE(bad["ok"].get<bool>());
  // "x" cannot become the whole number SetIndex takes, so the console reports the failure itself.
  bad = Json::parse(console.Execute("net call " + path + " SetIndex x"));
  EXPECT_FALSE(bad["ok"].get<bool>());
  EXPECT_EQ(console.Execute("net leave"), "{\"ok\":true}");
  // No frame runs after the leave: the room must be gone from the status at once, while the
  // connection to the server stays.
  Json after = Json::parse(console.Execute("net status"));
  EXPECT_EQ(after["value"]["room"], nullptr);
  EXPECT_EQ(after["value"]["state"], "ConnectedToMaster");
}

}  // namespace
}  // namespace kc::test
