// Detachable damage in a small world: a car body with a hood on a hinge (the template's
// set-up), the HUD's damage panel and the hood's indicator, and a "hammer" that is
// switched on and off over the hood so that every switch-on is one hit. Then the stages
// (below, at and above each threshold), the option off, what never counts, the hinge
// giving way, solid hits by impulse, and a repair bringing the whole car back.
#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "driving/BreakEffects.h"
#include "driving/CarSpawner.h"
#include "driving/DamagePanelTurnOff.h"
#include "driving/GlassBreak.h"
#include "driving/otvaranie.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/NetFixture.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "props/AnimTestKit.h"

namespace kc::test {
namespace {

// White with alpha 0 is invisible. The scene paints the indicator with it before the first frame,
// so a test that still reads this colour knows that no stage has been applied.
constexpr Color kUntouched{1, 1, 1, 0};
// One colour per stage: kDamaged from the Narazene count, kLoose from Otvorenie, kGone once the
// part is off the car. The checks compare them for exact equality.
const Color kDamaged = Color::FromBytes(230, 200, 0, 200);
const Color kLoose = Color::FromBytes(255, 35, 0, 200);
const Color kGone = Color::FromBytes(0, 0, 0, 150);

// The hood's template data.
struct PartSetup {
  // Hit counts at which the part is marked damaged, comes loose on its hinge and falls off. A
  // stage applies on the hit that reaches its count: with 3, two hits change nothing and the third
  // colours the indicator.
  int narazene = 3, otvorenie = 6, odpadnutie = 9;
  bool hinge = true;
  bool triggerPart = true;
  // FLT_MAX keeps the hinge from giving way by itself, so a hood that comes off has been taken off
  // by its hit count.
  float breakForce = FLT_MAX;
  float minImpulse = 0;
};

// World with one car, one hood and the HUD objects the part looks up. The raw pointers belong to w
// and die with it. templateHinge is good only until the first frames have run, because the part
// removes that joint when it starts.
struct DamageScene {
  World w;
  Entity* car = nullptr;
  Rigidbody* body = nullptr;
  Entity* hood = nullptr;
  otvaranie* part = nullptr;
  HingeJoint* templateHinge = nullptr;
  Entity* panel = nullptr;
  Animator* panelAnim = nullptr;
  Image* indicator = nullptr;
  Entity* hammer = nullptr;
  ParticleSystem* sparks = nullptr;
  AudioSource* crack = nullptr;

  // The HUD is built before the car so that the part can find it when it starts. Pass start =
  // false to change something, such as a preference, before the first frame; the caller must then
  // run the frames itself.
  explicit DamageScene(PartSetup o = {}, bool start = true) {
    panel = w.CreateEntity("CarDamageStatus");
    panelAnim = AddAnimator(
        panel, MoveController({{"Idle", 0, 0, 0, ""}, {"CarStatusDamageShow", 0, 1, 1, ""}}, "Idle"));
    indicator = w.CreateEntity("HoodHit")->AddComponent<Image>();
    indicator->color = kUntouched;

    car = w.CreateEntity("Car");
    car->SetTag("Player");
    car->transform().SetPosition({0, 1, 0});
    body = car->AddComponent<Rigidbody>();
    // A kinematic car neither falls nor recoils, so any movement of the hood is the hood's own.
    body->isKinematic = true;
    body->mass = 1200;
    car->AddComponent<BoxCollider>()->size = {2, 1, 4};

    hood = w.CreateEntity("Hood", car);
    hood->transform().SetLocalPosition({0, 0.6f, 1.5f});
    auto* box = hood->AddComponent<BoxCollider>();
    box->size = {1.8f, 0.1f, 1.0f};
    box->isTrigger = o.triggerPart;
    // Without this block the hood has neither body nor joint, which is the case of a part that
    // takes no damage.
    if (o.hinge) {
      auto* rb = hood->AddComponent<Rigidbody>();
      rb->mass = 12;
      templateHinge = hood->AddComponent<HingeJoint>();
      templateHinge->connectedBody = body;
      // The hood is 1 deep in z, so -0.5 puts the hinge line on its edge at local z = -0.5, and
      // the x axis makes it swing up and down like a lid.
      templateHinge->anchor = {0, 0, -0.5f};
      templateHinge->axis = {1, 0, 0};
      templateHinge->useLimits = true;
      templateHinge->limits.min = -70;
      templateHinge->limits.max = 0;
      templateHinge->breakForce = o.breakForce;
    }
    auto* fx = hood->AddComponent<BreakEffects>();
    crack = hood->AddComponent<AudioSource>();
    crack->playOnAwake = false;
    // One second of silence outlasts the two frames of a hit (0.04 s), so isPlaying still holds
    // when a test looks after the break.
    crack->clip = AudioClip::Silent(1.0f, AudioSystem::kOutputRate);
    sparks = hood->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    fx->SoundEffect = crack;
    fx->ParticleEffect = sparks;
    part = hood->AddComponent<otvaranie>();
    part->Hood = true;
    part->Narazene = o.narazene;
    part->Otvorenie = o.otvorenie;
    part->Odpadnutie = o.odpadnutie;
    part->MinHitImpulse = o.minImpulse;

    hammer = w.CreateEntity("Hammer");
    // The car stands at y = 1 and the hood sits 0.6 above it at z = 1.5, so the hammer is centred
    // exactly on the hood and overlaps it as soon as it is switched on.
    hammer->transform().SetPosition({0, 1.6f, 1.5f});
    hammer->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    hammer->SetActive(false);
    if (start) RunFor(w, 0.6f);  // started, and the HUD found
  }

  // n hits: the hammer appears over the hood and goes again.
  void Hit(int n = 1) {
    // The first frame lets physics see the new overlap, the second lets it see that the overlap is
    // gone. Without the second, the next switch-on would not be a fresh contact and n hits could
    // count as fewer.
    for (int i = 0; i < n; ++i) {
      hammer->SetActive(true);
      w.Frame(kFrame);
      hammer->SetActive(false);
      w.Frame(kFrame);
    }
  }
};

TEST(otvaranie, AtStartTheTemplateHingeAndBodyGoAndThePartRidesOnTheCar) {
  DamageScene s;
  EXPECT_EQ(s.hood->GetComponent<HingeJoint>(), nullptr);
  EXPECT_EQ(s.hood->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(s.part->StartHingeJointDeactivated);
  EXPECT_EQ(s.part->Axis, Vec3(1, 0, 0));
  EXPECT_EQ(s.part->Limits.min, -70);
  EXPECT_EQ(s.part->PartHit.get(), &s.indicator->entity());
  EXPECT_EQ(s.part->DamagePanel.get(), s.panel);
  // The comparison is exact on purpose: had the template joint lived through a single physics
  // step, gravity would already have turned the hood a little.
  EXPECT_EQ(s.hood->transform().localPosition(), Vec3(0, 0.6f, 1.5f)) << "not one step swung it";
  EXPECT_EQ(s.hood->transform().parent(), &s.car->transform());
}

TEST(otvaranie, TheStagesComeAtTheirHitCountsAndTheTenthHitIsIgnored) {
  DamageScene s;
  struct Step {
    int hitsSoFar;
    Color indicator;
    bool hinged, attached;
  };
  // Rows sit just below, at and between the thresholds 3, 6 and 9. They must stay in rising order,
  // since the loop adds hits to the same scene.
  const Step steps[] = {
      {2, kUntouched, false, true}, {3, kDamaged, false, true}, {5, kDamaged, false, true},
      {6, kLoose, true, true},      {8, kLoose, true, true},    {9, kGone, false, false},
  };
  int done = 0;
  for (const Step& k : steps) {
    SCOPED_TRACE("after hit " + std::to_string(k.hitsSoFar));
    // Only the difference is struck: going from the row for 3 to the row for 5 gives two more
    // hits.
    s.Hit(k.hitsSoFar - done);
    done = k.hitsSoFar;
    EXPECT_EQ(s.part->Hits, k.hitsSoFar);
    EXPECT_EQ(s.indicator->color, k.indicator);
    EXPECT_EQ(s.hood->GetComponent<HingeJoint>() != nullptr, k.hinged);
    EXPECT_EQ(s.hood->transform().parent() == &s.car->transform(), k.attached);
    if (k.hitsSoFar >= 3) {
      EXPECT_TRUE(s.panelAnim->IsInState("CarStatusDamageShow"));
    } else {
      EXPECT_TRUE(s.panelAnim->IsInState("Idle"));
    }
    // The joint made at the loose stage is a new one, so each value copied from the template is
    // checked, along with the body it needs.
    if (k.hinged) {
      HingeJoint* j = s.hood->GetComponent<HingeJoint>();
      EXPECT_EQ(j->connectedBody.get(), s.body);
      EXPECT_EQ(j->axis, Vec3(1, 0, 0));
      EXPECT_EQ(j->anchor, Vec3(0, 0, -0.5f));
      EXPECT_TRUE(j->useLimits);
      EXPECT_EQ(j->limits.min, -70);
      ASSERT_NE(s.hood->GetComponent<Rigidbody>(), nullptr);
      EXPECT_EQ(s.hood->GetComponent<Rigidbody>()->mass, 12) << "the template's body again";
    }
  }
  // Fallen: a free body, no longer counting, with the break effects.
  EXPECT_TRUE(s.hood->CompareTag("Ignor"));
  EXPECT_FALSE(s.part->StartHingeJointDeactivated);
  EXPECT_TRUE(s.sparks->isPlaying);
  EXPECT_TRUE(s.crack->isPlaying());
  int breaks = 0;
  // rfind with position 0 matches only at the start of the line, so this is a prefix test; the
  // bool adds 0 or 1 to the count.
  for (const LogLine& l : s.w.log().Lines()) breaks += l.text.rfind("Joint Broke!, force: ", 0) == 0;
  EXPECT_EQ(breaks, 1);
  s.Hit();
  EXPECT_EQ(s.part->Hits, 9) << "the tenth hit is not counted";
}

// One hit can reach several thresholds, and the stages then run in order. With 2, 2, 4 the second
// hit colours the indicator as damaged and then as loose; with 1, 1, 1 a single hit goes all the
// way to torn off.
TEST(otvaranie, EqualThresholdsApplyTheirStagesOnTheSameHit) {
  DamageScene s({.narazene = 2, .otvorenie = 2, .odpadnutie = 4});
  s.Hit(2);
  EXPECT_EQ(s.indicator->color, kLoose) << "the last colour of the hit wins";
  EXPECT_NE(s.hood->GetComponent<HingeJoint>(), nullptr);
  DamageScene t({.narazene = 1, .otvorenie = 1, .odpadnutie = 1});
  t.Hit();
  EXPECT_EQ(t.indicator->color, kGone);
  EXPECT_EQ(t.hood->transform().parent(), nullptr);
}

// The hood comes off in the last hit, under 0.04 s before the clock here starts. The checks fall
// at about 7.5 s, when the body is still there, and 8.5 s, when it is gone, so they bracket the
// eight seconds with half a second on either side.
TEST(otvaranie, TheFallenPartFallsForEightSecondsAndThenKeepsOnlyItsMesh) {
  DamageScene s({.narazene = 1, .otvorenie = 2, .odpadnutie = 3});
  s.Hit(3);
  ASSERT_EQ(s.hood->transform().parent(), nullptr);
  const float y0 = s.hood->transform().position().y;
  RunFor(s.w, 1);
  // Free fall covers about 4.9 m in a second, so asking for 1 m leaves a wide margin.
  EXPECT_LT(s.hood->transform().position().y, y0 - 1) << "it falls";
  RunFor(s.w, 6.5f);
  EXPECT_NE(s.hood->GetComponent<Rigidbody>(), nullptr);
  RunFor(s.w, 1);
  EXPECT_EQ(s.hood->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(s.hood->GetComponent<Collider>(), nullptr);
  EXPECT_EQ(s.hood->GetComponent<otvaranie>(), nullptr);
  EXPECT_NE(s.w.Find("Hood"), nullptr) << "the debris stays in the world";
}

// Falling off at 2 comes before coming loose at 5, so no hinge stage has given the hood a body
// again. The tear-off has to make one itself, with the template's mass of 12, or the hood would
// hang in the air.
TEST(otvaranie, TornOffBeforeItEverSwungItStillFallsAsABody) {
  DamageScene s({.narazene = 1, .otvorenie = 5, .odpadnutie = 2});
  s.Hit(2);
  ASSERT_EQ(s.hood->transform().parent(), nullptr);
  auto* rb = s.hood->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 12);
  const float y0 = s.hood->transform().position().y;
  RunFor(s.w, 0.5f);
  EXPECT_LT(s.hood->transform().position().y, y0);
}

TEST(otvaranie, WithTheDamageOptionOffNothingCountsAndThePartStaysOn) {
  // The scene is not started yet, so the option is already 0 in the first frame the part runs.
  // Twelve hits would otherwise be enough to pass all three thresholds.
  DamageScene s({}, false);
  Prefs(s.w).SetInt("CarDamageSet", 0);
  RunFor(s.w, 0.6f);
  s.Hit(12);
  EXPECT_EQ(s.part->CarDamageStatus, 0);
  EXPECT_EQ(s.part->Hits, 0);
  EXPECT_EQ(s.indicator->color, kUntouched);
  EXPECT_EQ(s.hood->transform().parent(), &s.car->transform());
  EXPECT_EQ(s.hood->GetComponent<HingeJoint>(), nullptr) << "rigid on the car all the same";
}

// Each case changes the hammer's tag, name or trigger flag in a fresh scene and strikes four
// times. The control run at the end strikes the same way with an unchanged hammer and must count
// 4; without it, a hammer that missed would pass too.
TEST(otvaranie, WaterTrailersTheCarItselfFallenPartsAndVolumesNeverCount) {
  struct Case {
    const char* what;
    const char* tag;
    const char* name;
    bool trigger;
  };
  const Case cases[] = {
      {"tagged Water", "Water", "Hammer", false},       {"named Water", "Untagged", "Water", false},
      {"named Ignor", "Untagged", "Ignor", false},      {"tagged Trailer", "Trailer", "Hammer", false},
      {"tagged Player", "Player", "Hammer", false},     {"tagged Ignor", "Ignor", "Hammer", false},
      {"a trigger volume", "Untagged", "Hammer", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DamageScene s;
    s.hammer->SetTag(k.tag);
    s.hammer->SetName(k.name);
    s.hammer->GetComponent<BoxCollider>()->isTrigger = k.trigger;
    s.Hit(4);
    EXPECT_EQ(s.part->Hits, 0);
  }
  DamageScene control;
  control.Hit(4);
  EXPECT_EQ(control.part->Hits, 4);
}

// The flag set on removing the template hinge also tells whether the part may count. With no hinge
// it stays false, and ten hits, one more than the fall-off count, leave the part untouched.
TEST(otvaranie, APartWithoutAHingeInTheTemplateNeverTakesDamage) {
  DamageScene s({.hinge = false});
  s.Hit(10);
  EXPECT_FALSE(s.part->StartHingeJointDeactivated);
  EXPECT_EQ(s.part->Hits, 0);
  EXPECT_EQ(s.indicator->color, kUntouched);
}

TEST(otvaranie, ALooseHingeThatGivesWayTearsThePartOffWithTheBreakEffects) {
  // The template's break force is below the hood's own weight: once loose it cannot hold.
  DamageScene s({.narazene = 1, .otvorenie = 2, .odpadnutie = 50, .breakForce = 40});
  s.Hit(2);
  RunFor(s.w, 0.2f);
  EXPECT_EQ(s.hood->transform().parent(), nullptr);
  EXPECT_TRUE(s.hood->CompareTag("Ignor"));
  EXPECT_EQ(s.indicator->color, kGone);
  EXPECT_FALSE(s.part->StartHingeJointDeactivated);
  EXPECT_TRUE(s.sparks->isPlaying);
  int breaks = 0;
  for (const LogLine& l : s.w.log().Lines()) breaks += l.text.rfind("Joint Broke!, force: ", 0) == 0;
  EXPECT_EQ(breaks, 1) << "one line, from the joint's own break";
}

// A solid part gets collisions instead of trigger contacts, and the impulse decides. The light
// ball carries 1 x 5 = 5 N s, at most about twice that with a full bounce, below the limit of 20;
// the heavy one carries 20 x 10 = 200.
TEST(otvaranie, ASolidPartCountsTouchesThatHitHardEnough) {
  DamageScene s({.narazene = 1, .otvorenie = 5, .odpadnutie = 9, .triggerPart = false, .minImpulse = 20});
  auto throwBall = [&](float mass, float speed) {
    Entity* ball = s.w.CreateEntity("Ball");
    // The ball starts 2 above the hood's centre and, with gravity off, keeps its speed: even at 5
    // m/s it arrives within 0.4 s of the one second run.
    ball->transform().SetPosition({0, 3.6f, 1.5f});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
    rb->velocity = {0, -speed, 0};
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    RunFor(s.w, 1);
    // The ball is removed, with a frame to carry that out, so it cannot touch the hood during the
    // next throw.
    s.w.Destroy(ball);
    s.w.Frame(kFrame);
  };
  throwBall(1, 5);  // about 5-10 N s
  EXPECT_EQ(s.part->Hits, 0);
  throwBall(20, 10);
  EXPECT_EQ(s.part->Hits, 1);
  EXPECT_EQ(s.indicator->color, kDamaged);
}

// A repair replaces the car: the fresh one is whole and its indicator cleared, while the
// fallen hood of the old one stays on the road.
TEST(otvaranie, ARepairBringsAWholeCarBack) {
  World w;
  Entity* hit = w.CreateEntity("HoodHit");
  Image* indicator = hit->AddComponent<Image>();
  AddAnimator(w.CreateEntity("CarDamageStatus"),
              MoveController({{"Idle", 0, 0, 0, ""}, {"CarStatusDamageShow", 0, 1, 1, ""}}, "Idle"));
  // The same car as a prefab, because the spawner needs a template it can build again. "#car"
  // refers to the root's id, so each copy's hinge joins its own car. The first hit marks and
  // loosens the hood, the second tears it off.
  Json root = {
      {"id", "car"},
      {"name", "Car"},
      {"tag", "Player"},
      {"components", Json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                                  {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1, 4}}}}}})},
      {"children",
       Json::array(
           {{{"name", "Hood"},
             {"position", {0, 0.6, 1.5}},
             {"components",
              Json::array(
                  {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1.8, 0.1, 1}}}}},
                   {{"type", "Rigidbody"}, {"fields", {{"mass", 12}}}},
                   {{"type", "HingeJoint"}, {"fields", {{"connectedBody", "#car"}, {"useLimits", true}}}},
                   {{"type", "otvaranie"},
                    {"fields",
                     {{"Hood", true}, {"Narazene", 1}, {"Otvorenie", 1}, {"Odpadnutie", 2}}}}})}}})}};
  auto prefab = std::make_shared<Prefab>();
  prefab->root() = {{"root", root}};
  prefab->SetPath("prefabs/test/DamageCar.json");
  Entity* manager = w.CreateEntity("Spawner");
  auto* spawner = manager->AddComponent<CarSpawner>();
  spawner->ObjSelected = {prefab};
  Entity* spawn = w.CreateEntity("Spawn0");
  spawner->SpawnPoints = {spawn};
  Entity* fix = w.CreateEntity("Fix0");
  fix->transform().SetPosition({20, 0, 0});
  spawner->FixPoints = {fix};
  spawner->UIParts = {hit};
  Entity* hammer = w.CreateEntity("Hammer");
  // The spawn point is left at the origin, so the hood is at y = 0.6 here, not at 1.6 as in
  // DamageScene.
  hammer->transform().SetPosition({0, 0.6f, 1.5f});
  hammer->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  hammer->SetActive(false);
  RunFor(w, 0.7f);
  Entity* car = spawner->Player.get();
  ASSERT_NE(car, nullptr);
  Entity* hood = car->Find("Hood");
  ASSERT_NE(hood, nullptr);
  for (int i = 0; i < 2; ++i) {
    hammer->SetActive(true);
    w.Frame(kFrame);
    hammer->SetActive(false);
    w.Frame(kFrame);
  }
  // These two are hard stops: a repair proves nothing unless the old hood is off and the indicator
  // really shows the gone colour first.
  ASSERT_EQ(hood->transform().parent(), nullptr) << "torn off";
  ASSERT_EQ(indicator->color, kGone);

  spawner->ExecuteRepair(0);
  RunFor(w, 0.7f);
  Entity* fresh = spawner->Player.get();
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh, car);
  Entity* newHood = fresh->Find("Hood");
  ASSERT_NE(newHood, nullptr);
  auto* part = newHood->GetComponent<otvaranie>();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Hits, 0);
  EXPECT_TRUE(part->StartHingeJointDeactivated);
  EXPECT_EQ(newHood->transform().parent(), &fresh->transform());
  EXPECT_EQ(indicator->color, kUntouched);
  // The old hood may still be read here because it had left the car's hierarchy before the car was
  // replaced.
  EXPECT_NE(hood->transform().parent(), &fresh->transform());
  EXPECT_TRUE(hood->CompareTag("Ignor")) << "the old hood lies where it fell";
}

// ---- the small components --------------------------------------------------------------------

// Online: the panel shows only on the peer that owns the car. The master of a room owns a
// scene object's view; a view outside any room belongs to nobody here.
class DamagePanelOnline : public NetRoomTest {};

TEST_F(DamagePanelOnline, ThePanelShowsOnlyOnTheLocalPlayersOwnCar) {
  NetPeer& ann = Joined("Ann");
  // The root stays inactive while it is put together, so the view id and the panel reference are
  // set before the components start. Both peers use view id 40, which makes the two cars the same
  // networked object.
  auto car = [](World& w, bool startShown) {
    Entity* root = w.CreateEntity("OnlineCar");
    root->SetActive(false);
    root->AddComponent<NetworkView>()->viewId = 40;
    Entity* hud = w.CreateEntity("Hud", root);
    Entity* panel = w.CreateEntity("CarDamageStatus", hud);
    panel->SetActive(startShown);
    hud->AddComponent<DamagePanelTurnOff>()->DamagePanel = panel;
    root->SetActive(true);
    return panel;
  };
  // Each panel starts in the state opposite to the one expected, hidden for the owner and shown
  // for the other peer, so the component has to switch both.
  Entity* mine = car(*ann.world, false);
  NetPeer& bob = Joined("Bob");
  Entity* theirs = car(*bob.world, true);
  Frames(2);
  EXPECT_TRUE(mine->activeSelf());
  EXPECT_FALSE(theirs->activeSelf());

  World offline;  // a view but no room: not this peer's car
  Entity* lone = car(offline, true);
  offline.Frame(kFrame);
  EXPECT_FALSE(lone->activeSelf());
}

TEST(DamagePanelTurnOff, ASinglePlayerCarWithoutANetworkViewKeepsThePanelAsItIs) {
  World w;
  Entity* panel = w.CreateEntity("CarDamageStatus");
  w.CreateEntity("Hud")->AddComponent<DamagePanelTurnOff>()->DamagePanel = panel;
  w.Frame(kFrame);
  EXPECT_TRUE(panel->activeSelf());
}

TEST(GlassBreak, AGlassColliderLeavingTheTriggerPlaysTheSound) {
  World w;
  Entity* window = w.CreateEntity("Window");
  auto* volume = window->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  auto* sound = window->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  // Two seconds of silence is far longer than the two frames run after the glass leaves, so the
  // sound cannot have ended before the check.
  sound->clip = AudioClip::Silent(2.0f, AudioSystem::kOutputRate);
  window->AddComponent<GlassBreak>()->zvuk = sound;
  // Without gravity a shard stays where it is created, at the origin inside the volume, until the
  // test moves it out.
  auto shard = [&](const char* tag) {
    Entity* e = w.CreateEntity("Shard");
    e->SetTag(tag);
    e->AddComponent<Rigidbody>()->useGravity = false;
    e->AddComponent<SphereCollider>()->radius = 0.1f;
    return e;
  };
  Entity* stone = shard("Untagged");
  // The shard must be seen inside the volume first; moved away before any physics step, it would
  // never have entered and so could not leave.
  Frames(w, 2);
  stone->transform().SetPosition({10, 0, 0});
  Frames(w, 2);
  EXPECT_FALSE(sound->isPlaying());
  Entity* glass = shard("Glass");
  Frames(w, 2);
  EXPECT_FALSE(sound->isPlaying()) << "entering plays nothing";
  glass->transform().SetPosition({10, 0, 0});
  Frames(w, 2);
  EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
}  // namespace kc::test
