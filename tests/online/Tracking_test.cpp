// Following the local player's car in a room where every car is tagged "Player": the
// online zone grid's search, its respawn at the found position and its relays, the big
// map and the follower that take the car from it, and the owner-only parts of a car.
#include "OnlineFixture.h"
#include "driving/CarCameraConfig.h"
#include "driving/GridRange.h"
#include "driving/WheelSpray.h"
#include "online/FollowTargetOnline.h"
#include "online/GridManagerOnline.h"
#include "online/MaxMapCameraLocationOnline.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/Wipers.h"
#include "props/anima3.h"
#include "support/TestComponent.h"

namespace kc::test {

// The wet wheels' spray as the online grid switches it.
class SprayProbe : public Component, public WheelSpray {
 public:
  // The grid reaches the probe by these operation names or through the WheelSpray interface, so
  // both are offered.
  static void Describe(Schema<SprayProbe>& s) {
    s.Op("ActivateSplashEffect", &SprayProbe::ActivateSplashEffect);
    s.Op("DeactivateSplashEffect", &SprayProbe::DeactivateSplashEffect);
  }
  std::vector<std::string> calls;
  void ActivateSplashEffect() { calls.push_back("activate"); }
  void DeactivateSplashEffect() { calls.push_back("deactivate"); }
  // Goes through the two operations, so a switch by interface leaves the same entry in calls as
  // one by name.
  void SetSplashActive(bool on) override { on ? ActivateSplashEffect() : DeactivateSplashEffect(); }
};
KC_TEST_COMPONENT(SprayProbe);

namespace {

class TrackingTest : public OnlineTest {
 protected:
  // Rewrites the Hatch prefab with an extra Wheels child that carries the probe. Coupe is left as
  // it was, so a test that reads the probe has to spawn a Hatch.
  void SetUp() override {
    OnlineTest::SetUp();
    Json t = CarTemplate("Hatch", 0);
    t["root"]["children"].push_back({{"name", "Wheels"}, {"components", {{{"type", "SprayProbe"}}}}});
    WriteAsset("prefabs/online/Hatch.json", t.dump());
  }
  // The box is 1 high and centred at y = -0.5, so its top lies at y = 0 and cars spawned at 0.3
  // drop a little and settle on it.
  static void Ground(World& w) {
    Entity* g = w.CreateEntity("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  }
  // The grid with a zone near the spawn point and one far away.
  static GridManagerOnline* Grid(World& w) {
    // The zones are children of the holder and exist before the grid component is added to it. The
    // tests look them up again by name through the grid's entity.
    Entity* holder = w.CreateEntity("PlayerSpawner");
    for (auto [name, z] : {std::pair{"Near", 0.0f}, std::pair{"Far", 900.0f}}) {
      Entity* zone = w.CreateEntity(name, holder);
      zone->transform().SetPosition({0, 0, z});
      zone->AddComponent<GridRange>()->activationRange = 100;
      // Near starts off and Far starts on, the opposite of what a car near the origin needs, so
      // the later checks pass only if the grid has switched both.
      zone->SetActive(z == 0 ? false : true);  // both wrong at first
    }
    return holder->AddComponent<GridManagerOnline>();
  }
  // The view id is the same for every peer's copy of a car, which lets CopyOf find that car in
  // another peer's world.
  static int Id(Entity* car) { return car->GetComponent<NetworkView>()->viewId; }
};

TEST_F(TrackingTest, TheGridFollowsTheLocalCarAmongOthersAndFindsItAgainAfterARespawn) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  NetPeer& c = Joined("Cid");
  for (auto& p : peers_) Ground(*p->world);
  GridManagerOnline* grid = Grid(*c.world);
  Frames(1);
  // Still without a car of its own: a try every second.
  Frames(150);  // 2.5 s
  EXPECT_EQ(c.world->log().Count("Local Player not found! Retrying..."), 3u);
  // At z = 500 this car is 500 from Near and 400 from Far, both beyond the range of 100. A grid
  // that followed it by mistake would not switch Near on.
  a.net->Spawn("Online Vehicles/Hatch", {0, 0.3f, 500}, Quat(1, 0, 0, 0));
  b.net->Spawn("Online Vehicles/Coupe", {5, 0.3f, 500}, Quat(1, 0, 0, 0));
  Frames(3);
  EXPECT_EQ(c.world->log().Count("Local Player not found! Retrying..."), 3u);  // theirs are not it
  // One more second takes in the try at about 3 s, the first one made with the two foreign cars in
  // the room. It has to fail as well.
  Frames(60);
  EXPECT_EQ(c.world->log().Count("Local Player not found! Retrying..."), 4u);
  // Its own car is the last of the tagged objects.
  Entity* mine = c.net->Spawn("Online Vehicles/Hatch", {0, 0.3f, 10}, Quat(1, 0, 0, 0));
  // A precondition of the test: with its own car last, a search that simply took the first tagged
  // object would pick someone else's.
  ASSERT_EQ(c.world->FindAllWithTag("Player").back(), mine);
  // 70 frames are about 1.17 s, longer than the one-second wait between tries, so at least one try
  // falls inside.
  Frames(70);
  EXPECT_EQ(grid->player.get(), mine);
  EXPECT_TRUE(c.world->log().Contains("Local Player found: Hatch(Clone)"));
  EXPECT_LT(glm::distance(grid->lastPosition, Vec3(0, 0.3f, 10)), 0.1f);  // settled on its wheels
  EXPECT_GE(grid->passes(), 1);
  EXPECT_TRUE(grid->entity().Find("Near")->activeSelf());
  EXPECT_FALSE(grid->entity().Find("Far")->activeSelf());

  // Replaced (as the room manager's respawn does): lost, searched for, found again.
  c.net->Destroy(mine);
  // Spawned in the same frame as the destroy, and as a Coupe, so its "found" message can be told
  // from the first car's.
  Entity* again = c.net->Spawn("Online Vehicles/Coupe", {0, 0.3f, 20}, Quat(1, 0, 0, 0));
  Frames(90);
  EXPECT_TRUE(c.world->log().Contains("Player is missing! Restarting search..."));
  EXPECT_EQ(grid->player.get(), again);
  EXPECT_LT(glm::distance(grid->lastPosition, Vec3(0, 0.3f, 20)), 0.1f);
  EXPECT_EQ(c.world->log().Count("Local Player found: Coupe(Clone)"), 1u);
}

TEST_F(TrackingTest, RespawnPutsTheCarBackWhereItWasFoundStoppedWithItsHeading) {
  NetPeer& a = Joined("Ann");
  Ground(*a.world);
  GridManagerOnline* grid = Grid(*a.world);
  Frames(1);
  // No car exists yet: the call has to report that and stop before the respawn message.
  grid->RespawnPlayer();
  EXPECT_TRUE(a.world->log().Contains("No player to respawn!"));
  EXPECT_FALSE(a.world->log().Contains("Respawning player"));

  Entity* car = a.net->Spawn("Online Vehicles/Hatch", {3, 0.3f, 4}, Quat(1, 0, 0, 0));
  Frames(70);
  ASSERT_EQ(grid->player.get(), car);
  // Kept before the car is moved. The message checked below must still name this place, so driving
  // away must not update lastPosition.
  const Vec3 found = grid->lastPosition;
  // Driven away, turned, still moving.
  const Quat heading = glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0));
  car->transform().SetPositionAndRotation({80, 0.3f, 60}, heading);
  auto* body = car->GetComponent<Rigidbody>();
  body->SetVelocity({10, 0, 5});
  body->SetAngularVelocity({0, 1, 0});
  Frames(2);
  // Read after the two frames, since the spin of 1 rad/s has turned the car about 2 degrees past
  // the 30 it was given.
  const Quat before = car->transform().rotation();
  a.world->CallOperation(*grid, "RespawnPlayer");
  EXPECT_TRUE(a.world->log().Contains("Respawning player at last position: " + Vec3ToString(found)));
  EXPECT_LT(glm::distance(found, Vec3(3, 0.3f, 4)), 0.1f);
  EXPECT_LT(glm::distance(car->transform().position(), found), 1e-4f);
  // The absolute value is needed because q and -q are the same rotation. 0.9999 allows a
  // difference of about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(car->transform().rotation(), before)), 0.9999f);
  EXPECT_LT(glm::length(body->velocity), 1e-4f);
  EXPECT_LT(glm::length(body->angularVelocity), 1e-4f);
  Frames(1);
  // At its old speed of about 11.2 m/s the car would cover some 0.19 m in one frame, well over
  // this limit, so leftover motion would show.
  EXPECT_LT(glm::distance(car->transform().position(), found), 0.05f);
}

TEST_F(TrackingTest, TheGridsRelaysReachTheLocalCarAndItsOnlineFormsEveryPeer) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  GridManagerOnline* grid = Grid(*b.world);
  a.net->Spawn("Online Vehicles/Hatch", {0, 0.3f, 0}, Quat(1, 0, 0, 0));
  Entity* mine = b.net->Spawn("Online Vehicles/Hatch", {5, 0.3f, 0}, Quat(1, 0, 0, 0));
  const int id = Id(mine);
  Frames(70);
  ASSERT_EQ(grid->player.get(), mine);
  // Looks the car up by id in the given peer's world, so one call can be compared between the
  // owner and the other peer.
  auto headlight = [&](NetPeer& p) { return CopyOf(p, id)->Find("HeadLight")->activeSelf(); };

  b.world->CallOperation(*grid, "CarLightsOn");  // here only
  Frames(2);
  EXPECT_TRUE(headlight(b));
  EXPECT_FALSE(headlight(a));
  // Switched off locally first, so that the light seen on Bob's side afterwards can only come from
  // the online relay.
  b.world->CallOperation(*grid, "CarLightsOff");
  b.world->CallOperation(*grid, "CarLightsOnOnline");
  Frames(2);
  EXPECT_TRUE(headlight(a) && headlight(b));
  b.world->CallOperation(*grid, "SmerovkyAnim2Online");
  b.world->CallOperation(*grid, "WipersOnOnline");
  b.world->CallOperation(*grid, "playHornOnline");
  Frames(2);
  for (NetPeer* p : {&a, &b}) {
    Entity* car = CopyOf(*p, id);
    EXPECT_TRUE(car->Find("Smerovky")->GetComponent<anima3>()->anim2) << p->net->nickName();
    EXPECT_TRUE(car->Find("Wipers")->GetComponent<Wipers>()->isPlaying);
    EXPECT_TRUE(car->Find("Horn")->GetComponent<AudioSource>()->isPlaying());
  }
  // Ann's copy of Bob's car is not Bob's grid's business: Ann's own car kept its lights off.
  for (Entity* e : a.world->FindAllWithTag("Player")) {
    if (Id(e) != id) {
      EXPECT_FALSE(e->Find("HeadLight")->activeSelf());
    }
  }

  // The weather's spray requests go to the wet wheels of the local car only.
  b.world->CallOperation(*grid, "SplashEffectActiveOnline");
  b.world->CallOperation(*grid, "SplashEffectDeactiveOnline");
  // Read with no frame in between: both relays must have reached the probe during the calls
  // themselves, in that order.
  EXPECT_EQ(mine->Find("Wheels")->GetComponent<SprayProbe>()->calls,
            (std::vector<std::string>{"activate", "deactivate"}));
}

TEST_F(TrackingTest, TheBigMapAndTheFollowerTakeTheLocalCarFromTheGrid) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  GridManagerOnline* grid = Grid(*b.world);
  // A foreign car is there from the start, so the follower staying empty below also shows that it
  // does not settle for any tagged car.
  a.net->Spawn("Online Vehicles/Hatch", {50, 0.3f, 0}, Quat(1, 0, 0, 0));
  Entity* rig = b.world->CreateEntity("MapRig");
  auto* map = rig->AddComponent<MaxMapCameraLocationOnline>();
  // The map is given the grid's entity, while the follower is given the grid component itself.
  map->HereIsPlayerMaBoi = &grid->entity();
  Entity* marker = b.world->CreateEntity("Marker");
  marker->transform().SetPosition({0, -100, 0});
  auto* follow = marker->AddComponent<FollowTargetOnline>();
  follow->Target = grid;
  Frames(5);
  EXPECT_FALSE(follow->followed());
  EXPECT_LT(glm::distance(marker->transform().position(), Vec3(0, -100, 0)), 1e-4f);

  Entity* mine = b.net->Spawn("Online Vehicles/Hatch", {5, 0.3f, 7}, Quat(1, 0, 0, 0));
  // Stops at the very frame in which the follower gets its car, or after 120 frames (2 s). Running
  // on would miss the moment before the marker first moves.
  for (int i = 0; i < 120 && !follow->followed(); ++i) Frames(1);
  ASSERT_EQ(follow->followed(), mine);
  const Vec3 held = marker->transform().position();
  EXPECT_LT(glm::distance(held, Vec3(0, -100, 0)), 1e-4f);  // not moved in the frame it looked
  Frames(1);
  EXPECT_LT(glm::distance(marker->transform().position(), mine->transform().position() + Vec3(0, 7.5f, 0)),
            1e-4f);

  // The map's target is checked only after this operation, which also has to set isCalled.
  b.world->CallOperation(*map, "ActiveMAxiMap");
  EXPECT_EQ(map->CarTarget.get(), mine);
  EXPECT_TRUE(map->isCalled);
}

TEST_F(TrackingTest, OnlyTheOwnersCopyOfACarGetsItsOwnerOnlyParts) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  const int id = Id(a.net->Spawn("Online Vehicles/Hatch", {0, 0.3f, 0}, Quat(1, 0, 0, 0)));
  Frames(3);
  // Sums up one peer's copy as text: a digit for each of the five children in the listed order, 1
  // if active, then the camera and the HUD. CarCanvas is judged by whether it exists, not by
  // whether it is active.
  auto parts = [&](NetPeer& p) {
    Entity* car = CopyOf(p, id);
    std::string out;
    for (const char* o : {"arrow", "proj", "exhaust", "fan", "gps"})
      out += car->Find(o)->activeSelf() ? '1' : '0';
    out += car->GetComponent<CarCameraConfig>()->enabled() ? " camera" : " -";
    out += car->Find("CarCanvas") ? " hud" : " -";
    return out;
  };
  // The two results are opposites: the arrow is on only in the copies of others, while proj,
  // exhaust, fan, gps, the camera and the canvas belong to the owner's.
  EXPECT_EQ(parts(a), "01111 camera hud");
  EXPECT_EQ(parts(b), "10000 - -");
  // A peer that joins later sees the same.
  NetPeer& c = Joined("Cid");
  Frames(3);
  EXPECT_EQ(parts(c), "10000 - -");
}

}  // namespace
}  // namespace kc::test
