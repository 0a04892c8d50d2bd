// Trailers: spawned at a point (not while one still stands there), hitched to a car by a
// joint made at run time and released on command or when the car goes, towed into the
// target zone and put back at the respawn point; ActiveTow's zone is in ZonesTest.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PropsFixture.h"
#include "platform/core/Json.h"
#include "platform/physics/HingeJoint.h"
#include "platform/ui/Text.h"
#include "props/ScriptActivator.h"
#include "props/SpawnTrailers.h"
#include "props/TargetTrailerPoint.h"
#include "props/TrailerHitch.h"
#include "props/TrailerTow.h"

namespace kc::test {
namespace {

// A 300 kg trailer 3 m long on frictionless skids, its hitch 2 m ahead of its centre.
std::shared_ptr<Prefab> TrailerTemplate(const std::string& name) {
  // The box is 1 m high with its centre at 0.5, so the trailer's position is the underside of its
  // body. "#hitch" refers to the child below by its id, not by its name.
  Json root = {{"name", name},
               {"tag", "Trailer"},
               {"components",
                Json::array({{{"type", "Rigidbody"}, {"fields", {{"mass", 300}}}},
                             {{"type", "BoxCollider"},
                              {"fields", {{"size", {2, 1, 3}}, {"center", {0, 0.5, 0}}, {"friction", 0}}}},
                             {{"type", "TrailerHitch"}, {"fields", {{"Hitch", "#hitch"}}}}})},
               {"children", Json::array({{{"id", "hitch"}, {"name", "Hitch"}, {"position", {0, 0.5, 2}}}})}};
  auto p = std::make_shared<Prefab>();
  p->root() = {{"root", root}};
  p->SetPath("prefabs/test/" + name + ".json");
  return p;
}

// The scene lies along z: spawn point at -5, car at 1, target zone around 40. The respawn point is
// 60 m off to the side in x, so a trailer put there cannot be mistaken for one that drove on.
struct TrailerScene {
  World w;
  Entity* spawnPoint = nullptr;
  SpawnTrailers* spawner = nullptr;
  Entity* respawn = nullptr;
  TargetTrailerPoint* target = nullptr;
  Entity* car = nullptr;
  Rigidbody* carBody = nullptr;

  TrailerScene() {
    Entity* ground = w.CreateEntity("Ground");
    // Half the box's height below zero, so the ground's surface is at y = 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* g = ground->AddComponent<BoxCollider>();
    g->size = {1000, 1, 1000};
    g->friction = 0;

    spawnPoint = w.CreateEntity("TrailerPoint");
    spawnPoint->transform().SetPosition({0, 0.1f, -5});
    spawnPoint->transform().SetLocalEulerAngles({0, 90, 0});  // not given to the trailers
    Entity* buttons = w.CreateEntity("SpawnButtons");
    spawner = buttons->AddComponent<SpawnTrailers>();
    spawner->Trailer1 = TrailerTemplate("Trailer1");
    spawner->Trailer2 = TrailerTemplate("Trailer2");
    spawner->Point = spawnPoint;
    // The zone is a 4 m cube around the spawn point, from z = -7 to -3, and so clear of the car,
    // whose body ends at z = -1.
    Entity* spawnZone = Zone(w, "SpawnZone", {0, 0, -5});
    // Ties the zone to the spawner: while a trailer stands inside, the spawner is disabled, and
    // that is what makes it refuse a press.
    spawnZone->AddComponent<ScriptActivator>()->script = buttons;

    respawn = w.CreateEntity("TrailerRespawn");
    respawn->transform().SetPosition({60, 0.1f, 0});
    // Differs from the heading in which trailers arrive, so the test can tell that the rotation is
    // taken over as well as the position.
    respawn->transform().SetLocalEulerAngles({0, -90, 0});
    Entity* goal = Zone(w, "TrailerTarget", {0, 0, 40});
    // Wider than the usual zone in x; along z it still reaches from 38 to 42.
    goal->GetComponent<BoxCollider>()->size = {12, 4, 4};
    target = goal->AddComponent<TargetTrailerPoint>();
    target->respawnPoint = respawn;

    car = w.CreateEntity("Car");
    car->SetTag("Player");
    car->transform().SetPosition({0, 0.5f, 1});
    carBody = car->AddComponent<Rigidbody>();
    carBody->mass = 1200;
    // Keeps the pull of a trailer from turning or tipping the car, so its tow point stays straight
    // behind it.
    carBody->freezeRotation = true;
    auto* box = w.CreateEntity("Body", car)->AddComponent<BoxCollider>();
    box->size = {2, 1, 4};
    box->friction = 0;
    // The root and the body both carry the tag, so the car counts as the player whichever of the
    // two a zone looks at.
    box->entity().SetTag("Player");
    // 0.3 m behind the rear of the body, which ends at z = -2.
    w.CreateEntity("TowPoint", car)->transform().SetLocalPosition({0, 0, -2.3f});
    RunFor(w, 0.2f);
  }

  // Presses the first button and returns the new trailer, or null if none was made. The press goes
  // straight to the method, so a disabled spawner has to refuse it itself. The new trailer is
  // taken to be the last in the tag list.
  Entity* Spawn() {
    size_t before = w.FindAllWithTag("Trailer").size();
    spawner->Spawn1();
    std::vector<Entity*> all = w.FindAllWithTag("Trailer");
    return all.size() > before ? all.back() : nullptr;
  }
  // Holds the car at this speed along z (it has no engine of its own here).
  void Drive(float speed, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      // Set again before each frame because the hitch and contacts change the velocity during the
      // step. The y part is kept so that gravity and the ground still act; sideways speed is
      // dropped.
      carBody->velocity = {0, carBody->velocity.y, speed};
      w.Frame(kFrame);
    }
  }
};

TEST(SpawnTrailers, EachPressMakesAnUnrotatedTrailerAtThePointButNotIntoAnother) {
  TrailerScene s;
  Entity* first = s.Spawn();
  ASSERT_NE(first, nullptr);
  // Checked before a frame has run, as gravity would start to lower the trailer from its 0.1 m.
  EXPECT_NEAR(glm::distance(first->transform().position(), s.spawnPoint->transform().position()), 0, 1e-4);
  EXPECT_NEAR(glm::length(first->transform().eulerAngles()), 0, 1e-3) << "identity, not the point's rotation";
  // The zone learns of the trailer only when physics steps, so the spawner is still enabled right
  // after the press.
  s.w.Frame(kFrame);
  s.w.Frame(kFrame);
  EXPECT_FALSE(s.spawner->enabled()) << "a trailer stands in the spawn zone";
  EXPECT_EQ(s.Spawn(), nullptr) << "no trailer inside another";
  EXPECT_TRUE(s.w.log().Contains("SpawnTrailers: a trailer still stands at the spawn point"));

  // Once it has been moved away, every press makes another one.
  first->GetComponent<Rigidbody>()->Teleport({30, 0.1f, -30}, Quat(1, 0, 0, 0));
  // The zone needs a step to notice that the trailer has left.
  s.w.Frame(kFrame);
  EXPECT_TRUE(s.spawner->enabled());
  s.spawner->Spawn2();
  s.spawner->Spawn1();  // two presses in one frame, before the zone sees the first
  // One from before and two from this frame: the guard works through the zone, which has not yet
  // seen the new ones.
  EXPECT_EQ(s.w.FindAllWithTag("Trailer").size(), 3u);

  // A car in the spawn zone does not count as a trailer.
  TrailerScene c;
  // A second scene, with no trailer in it, so that only the car can affect the spawner.
  c.car->transform().SetPosition({0, 0.5f, -5});
  RunFor(c.w, 0.1f);
  EXPECT_TRUE(c.spawner->enabled());
  // A press without a template has to end in a log line and not in a crash.
  c.spawner->Trailer1 = nullptr;
  c.spawner->Spawn1();
  EXPECT_TRUE(c.w.log().Contains("no Trailer1 template to spawn"));
}

TEST(TrailerHitch, HooksOnlyWithinReachClosingTheGapAndLetsGoOnCommand) {
  TrailerScene s;
  Entity* trailer = s.Spawn();
  auto* hitch = trailer->GetComponent<TrailerHitch>();
  // Tow point (0, 0.5, -1.3), hitch (0, 0.6, -3): 1.7 m apart.
  EXPECT_NEAR(hitch->GapTo(*s.car), 1.7f, 0.05f);
  // Less than the 1.7 m gap, so the hook must be refused without leaving a joint behind.
  hitch->reach = 1.0f;
  hitch->Hook();
  EXPECT_FALSE(hitch->towing()) << "out of reach";
  EXPECT_EQ(trailer->GetComponent<HingeJoint>(), nullptr);

  hitch->reach = 2.5f;
  // Hook is given no car and has to find the one in reach by itself; HookTo, used in other tests,
  // names it.
  ASSERT_TRUE(s.w.CallOperation(*hitch, "Hook"));
  EXPECT_TRUE(hitch->towing());
  EXPECT_EQ(hitch->towedBy.get(), s.car);
  // No frame has run since the call, so the gap is closed by moving the trailer at once, not by
  // the joint pulling it in.
  EXPECT_NEAR(hitch->GapTo(*s.car), 0, 1e-3) << "the trailer was drawn to the tow point";
  HingeJoint* j = trailer->GetComponent<HingeJoint>();
  ASSERT_NE(j, nullptr);
  // The joint sits on the trailer and points at the car's body, so it has to be looked for on the
  // trailer.
  EXPECT_EQ(j->connectedBody.get(), s.carBody);

  // The car goes 12 m, from z = 1 to about 13. Its tow point is then near 10.7 and the trailer's
  // centre 2 m behind that, well past 5.
  s.Drive(6, 2);
  EXPECT_LT(hitch->GapTo(*s.car), 0.15f) << "pulled along by the hitch";
  EXPECT_GT(trailer->transform().position().z, 5);

  ASSERT_TRUE(s.w.CallOperation(*hitch, "ToggleHitch"));
  EXPECT_FALSE(hitch->towing());
  // towing() turns false inside the call, but the joint is looked for only after a frame, when its
  // removal has taken effect.
  s.w.Frame(kFrame);
  EXPECT_EQ(trailer->GetComponent<HingeJoint>(), nullptr);
  // The trailer coasts at about 6 m/s while the car does 12, so the gap grows by some 6 m in this
  // second.
  s.Drive(12, 1);
  EXPECT_GT(hitch->GapTo(*s.car), 3) << "the car drives on faster than the trailer coasts";
}

TEST(TrailerHitch, TheCarGoingAwayReleasesTheTrailerInsteadOfPinningIt) {
  TrailerScene s;
  Entity* trailer = s.Spawn();
  auto* hitch = trailer->GetComponent<TrailerHitch>();
  ASSERT_TRUE(hitch->HookTo(*s.car));
  s.Drive(5, 1);
  s.w.Destroy(s.car);  // a fix or a repair
  // Two frames, so that the car is gone and the hitch has had a turn to notice it.
  s.w.Frame(kFrame);
  s.w.Frame(kFrame);
  EXPECT_FALSE(hitch->towing());
  const float z = trailer->transform().position().z;
  RunFor(s.w, 0.5f);
  // At 5 m/s without friction it covers about 2.5 m in half a second; a trailer still held by its
  // joint would stay put.
  EXPECT_GT(trailer->transform().position().z, z + 1) << "rolls on, not held to the world";
}

TEST(TrailerTow, TheHudButtonShowsWhatItWillDoAndHitchesTheNearestTrailer) {
  TrailerScene s;
  Entity* ui = s.w.CreateEntity("HitchButton");
  auto* label = s.w.CreateEntity("Label", ui)->AddComponent<Text>();
  auto* tow = s.w.CreateEntity("Tow")->AddComponent<TrailerTow>();
  tow->Button = ui;
  tow->Label = label;
  RunFor(s.w, 0.3f);
  EXPECT_FALSE(ui->activeSelf()) << "no trailer near";

  Entity* far = s.Spawn();
  // Moved off first, because the spawner makes no second trailer while one stands at the point. At
  // 20 m to the side it is clearly the farther of the two.
  far->GetComponent<Rigidbody>()->Teleport({-20, 0.1f, -5}, Quat(1, 0, 0, 0));
  // Lets the spawn zone catch up with the move before the next press.
  s.w.Frame(kFrame);
  Entity* near = s.Spawn();
  RunFor(s.w, 0.3f);
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_EQ(label->text, "HITCH");

  ASSERT_TRUE(s.w.CallOperation(*tow, "Toggle"));
  EXPECT_TRUE(near->GetComponent<TrailerHitch>()->towing());
  EXPECT_FALSE(far->GetComponent<TrailerHitch>()->towing());
  // Read without a frame in between: Toggle has to renew the label itself and not leave it to a
  // later update.
  EXPECT_EQ(label->text, "RELEASE");
  s.Drive(5, 1);
  EXPECT_TRUE(ui->activeSelf()) << "towing: the button stays to release";
  tow->Toggle();
  EXPECT_FALSE(near->GetComponent<TrailerHitch>()->towing());
  // The released trailer coasts on at about 5 m/s, so the car at 15 gains roughly 10 m on it; the
  // other one was left far behind.
  s.Drive(15, 1);
  EXPECT_FALSE(ui->activeSelf()) << "driven away from both trailers";
}

TEST(TargetTrailerPoint, ATrailerTowedIntoTheTargetIsUnhitchedAndPutAtTheRespawnPoint) {
  TrailerScene s;
  Entity* trailer = s.Spawn();
  auto* hitch = trailer->GetComponent<TrailerHitch>();
  ASSERT_TRUE(hitch->HookTo(*s.car));
  auto* body = trailer->GetComponent<Rigidbody>();

  // The car drives through the target first: it is not a trailer.
  bool arrived = false;
  // Drives by hand instead of with Drive to stop on the very frame of arrival. The trailer's nose
  // has about 40 m to go, some 5 s or 250 frames at 8 m/s; 500 is only the limit that ends a
  // failed run.
  for (int i = 0; i < 500 && !arrived; ++i) {
    s.carBody->velocity = {0, s.carBody->velocity.y, 8};
    s.w.Frame(kFrame);
    // player holds what the target last took in, here the trailer. The car passes through the zone
    // first and must not be recorded there.
    arrived = s.target->player.get() == trailer;
    EXPECT_NE(s.target->player.get(), s.car);
  }
  ASSERT_TRUE(arrived);
  EXPECT_NEAR(glm::distance(trailer->transform().position(), s.respawn->transform().position()), 0, 1e-3);
  EXPECT_NEAR(glm::distance(trailer->transform().eulerAngles(), s.respawn->transform().eulerAngles()), 0,
              1e-2);
  EXPECT_NEAR(glm::length(body->velocity), 0, 1e-4) << "arrives stopped";
  EXPECT_FALSE(hitch->towing()) << "the car that brought it is not dragged along";
  // Driving on shows that no link is left: a joint still in place would drag the trailer off its
  // point or pull the car towards x = 60.
  s.Drive(8, 0.5f);
  EXPECT_LT(glm::distance(trailer->transform().position(), s.respawn->transform().position()), 0.5f);
  EXPECT_LT(s.car->transform().position().x, 5) << "the car went on where it was";
}

TEST(TargetTrailerPoint, ASpinningTrailerKeepsItsSpin) {
  TrailerScene s;
  Entity* trailer = s.Spawn();
  auto* body = trailer->GetComponent<Rigidbody>();
  body->Teleport({0, 0.6f, 30}, Quat(1, 0, 0, 0));
  // The nose starts near z = 31.5 and the zone at 38, so at 15 m/s the trailer gets there in a
  // little over 0.4 s, inside the 0.7 s run below.
  body->velocity = {0, 0, 15};
  body->angularVelocity = {0, 2, 0};
  RunFor(s.w, 0.7f);
  ASSERT_EQ(s.target->player.get(), trailer);
  EXPECT_GT(body->angularVelocity.y, 1) << "stopped, still spinning";
  // The y part is left out because the trailer may still be dropping onto the ground.
  EXPECT_LT(glm::length(Vec3(body->velocity.x, 0, body->velocity.z)), 0.5f);
}

}  // namespace
}  // namespace kc::test
