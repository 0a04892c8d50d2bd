// The car spawner in a small scene built in code: three car templates (with props, with
// props and their online senders, bare), four spawn points, seven fix points, a service
// volume with its TriggerCallService, the service button, two damage images, the HUD
// fader and a stand-in weather controller.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "DrivingFixture.h"
#include "driving/CarFinderComponents.h"
#include "driving/CarSpawner.h"
#include "driving/HoldToHide.h"
#include "driving/TriggerCallService.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "props/Wipers.h"
#include "props/anima3.h"

namespace kc::test {
namespace {

// Stored spawn indexes 0 to 3 are valid here. The expected log text spells out "4 spawn points",
// so changing this number means changing that text too.
constexpr int kSpawnPoints = 4;
// Repair1 to Repair6 go to the point of the same number and a plain Repair with nothing stored
// goes to point 0, so the tests need indexes 0 to 6.
constexpr int kFixPoints = 7;
// It lies far from the spawn points (x 0 to 300) and from the fix points (z 1000 to 1300), so a
// car gets inside only when a test moves it there.
const Vec3 kVolume{500, 0, 0};  // the service volume's centre

// Points 100 apart cannot be mistaken for one another by Near(): point 2 is (200, 0, 0). FixPos(3)
// below is (0, 0, 1150) in the same way.
Vec3 SpawnPos(int i) { return {i * 100.0f, 0, 0}; }
Vec3 FixPos(int i) { return {0, 0, 1000.0f + i * 50.0f}; }

// Builds the whole scene in its constructor and keeps raw pointers into the world it owns. Members
// are destroyed in reverse order, so the call list outlives the world. Keep `calls` declared
// before `w`.
struct SpawnScene {
  Calls calls;
  World w;
  Entity* manager = nullptr;
  CarSpawner* spawner = nullptr;
  Entity* button = nullptr;
  Entity* volume = nullptr;
  Entity* weather = nullptr;
  Entity* hud = nullptr;
  std::vector<Image*> damage;

  // Pass false to store preferences or change the spawner's lists before it starts, because the
  // first frame is when it picks and creates the car. With true that frame has already run when
  // the constructor returns.
  explicit SpawnScene(bool start = true) {
    // Comes before anything is built, so that whatever the scene's probes record lands in this
    // scene's own list.
    ProbeCalls() = &calls;
    manager = w.CreateEntity("Spawner");
    // A position no spawn point shares, so a car created here for want of spawn points can be
    // recognised.
    manager->transform().SetPosition({-50, 3, -50});
    spawner = manager->AddComponent<CarSpawner>();
    // The order matters to the tests: index 1 is the car that answers every relay, index 0 lacks
    // the online senders and index 2 has no props at all.
    spawner->ObjSelected = {CarTemplate("Car0", true), CarTemplate("Car1", true, true),
                            CarTemplate("Car2", false)};
    for (int i = 0; i < kSpawnPoints; ++i) {
      Entity* p = w.CreateEntity("Spawn" + std::to_string(i));
      p->transform().SetPosition(SpawnPos(i));
      // Each point gets its own yaw, 20 degrees for point 2, so a car that copied the position but
      // not the rotation is noticed. The fix points turn the other way, -60 degrees for point 3.
      p->transform().SetLocalEulerAngles({0, 10.0f * i, 0});
      spawner->SpawnPoints.push_back(p);
    }
    for (int i = 0; i < kFixPoints; ++i) {
      Entity* p = w.CreateEntity("Fix" + std::to_string(i));
      p->transform().SetPosition(FixPos(i));
      p->transform().SetLocalEulerAngles({0, -20.0f * i, 0});
      spawner->FixPoints.push_back(p);
    }
    button = w.CreateEntity("ServiceButton");
    // Hidden at the start, so a visible button can only mean that a car was reported in the
    // volume.
    button->SetActive(false);
    spawner->ServiceButton = button;
    volume = w.CreateEntity("ServiceVolume");
    volume->transform().SetPosition(kVolume);
    auto* box = volume->AddComponent<BoxCollider>();
    // Centred on the volume, this reaches 5 to each side in x and z. The parked offsets the tests
    // use, at most 3, are well inside.
    box->size = {10, 4, 10};
    box->isTrigger = true;
    volume->AddComponent<TriggerCallService>()->ServiceManager = manager;
    spawner->ServiceTriggers = {volume};
    for (int i = 0; i < 2; ++i) {
      Entity* e = w.CreateEntity("Damage" + std::to_string(i));
      Image* img = e->AddComponent<Image>();
      // Opaque red, so that the clearing to transparent white by a fix shows up as a change.
      img->color = Color(1, 0, 0, 1);
      damage.push_back(img);
      spawner->UIParts.push_back(e);
    }
    weather = w.CreateEntity("Weather");
    weather->AddComponent<WeatherProbe>();
    spawner->WeatherManager = weather;
    hud = w.CreateEntity("DriveCanvas");
    hud->AddComponent<HoldToHide>();
    spawner->HoldToHideScript = hud;
    if (start) w.Frame(kFrame);
  }
  // Runs before the members are destroyed, so nothing can record into the call list through
  // ProbeCalls() while the world is torn down, or into a dead list afterwards.
  ~SpawnScene() { ProbeCalls() = nullptr; }

  PreferenceStore& prefs() { return Prefs(w); }
  Entity* car() const { return spawner->Player.get(); }
  // Counts by tag instead of asking the spawner, so an old car that was left behind shows up as 2
  // even though Player already refers to the new one.
  int CarsInScene() const { return static_cast<int>(w.FindAllWithTag("Player").size()); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Frame(kFrame);
  }
  // Teleports the car, then runs three frames so that physics can notice the entry or exit and the
  // volume can report it. It needs a living car: car() is used unchecked, so don't call this in
  // the 0.1 s gap after FixCar().
  void MoveCar(const Vec3& to) {
    car()->transform().SetPosition(to);
    Frames(3);
  }
};

bool Near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-3f; }
// A quaternion and its negative are the same rotation, hence the absolute value. The limit allows
// about half a degree, while neighbouring points differ by at least 10 degrees.
bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 0.99999f; }

TEST(CarSpawner, CreatesTheStoredCarAtTheStoredSpawnPoint) {
  // Not started yet: the two stored values below have to be in place before the first frame reads
  // them.
  SpawnScene s(false);
  s.prefs().SetInt("CarSelected", 1);
  s.prefs().SetInt("SpawnSelected", 2);
  s.w.Frame(kFrame);
  ASSERT_NE(s.car(), nullptr);
  EXPECT_EQ(s.car()->name(), "Car1(Clone)");
  EXPECT_TRUE(Near(s.car()->transform().position(), SpawnPos(2)));
  EXPECT_TRUE(
      SameRotation(s.car()->transform().rotation(), s.spawner->SpawnPoints[2]->transform().rotation()));
  EXPECT_EQ(s.spawner->ObjToSpawn, 1);
  EXPECT_EQ(s.spawner->SpawnIndex, 2);
  EXPECT_EQ(s.CarsInScene(), 1);
  // Valid stored values must not cause any error line; the fallbacks below are where the log has
  // something to say.
  for (const LogLine& l : s.w.log().Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// Stored values the scene does not cover: the player still gets a car, and the log says
// what was chosen instead.
struct BadStore {
  // Becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  int car, spawn;
  std::function<void(CarSpawner&)> scene;  // changes to the scene before it starts
  const char* expectedCar;                 // "" none
  Vec3 expectedAt;
  // A part of the expected line is enough, since the test searches for it inside each log line.
  const char* logged;
};

class CarSpawnerBadStore : public ::testing::TestWithParam<BadStore> {};

TEST_P(CarSpawnerBadStore, PicksTheSafeChoiceAndSaysSo) {
  const BadStore& c = GetParam();
  SpawnScene s(false);
  s.prefs().SetInt("CarSelected", c.car);
  s.prefs().SetInt("SpawnSelected", c.spawn);
  // Most cases leave this empty, and calling an empty std::function throws. It runs before the
  // first frame, so the spawner starts with the changed lists.
  if (c.scene) c.scene(*s.spawner);
  s.Frames(2);
  if (std::string(c.expectedCar).empty()) {
    EXPECT_EQ(s.car(), nullptr);
    EXPECT_EQ(s.CarsInScene(), 0);
  } else {
    ASSERT_NE(s.car(), nullptr);
    EXPECT_EQ(s.car()->name(), std::string(c.expectedCar) + "(Clone)");
    EXPECT_TRUE(Near(s.car()->transform().position(), c.expectedAt))
        << glm::length(s.car()->transform().position());
    EXPECT_EQ(s.CarsInScene(), 1);
  }
  bool found = false;
  for (const LogLine& l : s.w.log().Lines()) found = found || l.text.find(c.logged) != std::string::npos;
  EXPECT_TRUE(found) << "expected a log line with: " << c.logged;
}

// A bad index and a missing template are separate ways to fail. With 5 stored and template 0
// removed, 5 is out of range and 0 is empty, so car 1 is the first usable one. The spawn index
// falls back on its own: car 2 with spawn 9 stays car 2, at point 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarSpawnerBadStore,
    ::testing::Values(
        BadStore{"CarBeyondTheTemplates", 7, 1, nullptr, "Car0", SpawnPos(1),
                 "\"CarSelected\" 7 is not one of the scene's 3 cars; spawning car 0"},
        BadStore{"NegativeCar", -2, 0, nullptr, "Car0", SpawnPos(0), "\"CarSelected\" -2"},
        BadStore{"MissingTemplate", 1, 3, [](CarSpawner& sp) { sp.ObjSelected[1] = nullptr; }, "Car0",
                 SpawnPos(3), "\"CarSelected\" 1 has a missing car template; spawning car 0"},
        BadStore{"FirstUsableTemplate", 5, 0, [](CarSpawner& sp) { sp.ObjSelected[0] = nullptr; }, "Car1",
                 SpawnPos(0), "spawning car 1"},
        BadStore{"SpawnBeyondThePoints", 2, 9, nullptr, "Car2", SpawnPos(0),
                 "\"SpawnSelected\" 9 is not one of the scene's 4 spawn points; spawning at spawn point 0"},
        BadStore{"NegativeSpawn", 0, -1, nullptr, "Car0", SpawnPos(0), "\"SpawnSelected\" -1"},
        BadStore{"NoSpawnPoints", 0, 0, [](CarSpawner& sp) { sp.SpawnPoints.clear(); }, "Car0",
                 Vec3(-50, 3, -50), "no spawn points; spawning at the spawner"},
        BadStore{"NoTemplates", 0, 0, [](CarSpawner& sp) { sp.ObjSelected.clear(); }, "", Vec3(0),
                 "no usable car template"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarSpawner, ServiceVolumeShowsTheButtonAndTracksThePoseOfThePlayerCarOnly) {
  SpawnScene s;
  // An untagged body in the volume is not a customer.
  Entity* crate = s.w.CreateEntity("Crate");
  // Placed at the centre without gravity, so it stays in the volume for all three frames and the
  // hidden button is down to its missing tag.
  crate->transform().SetPosition(kVolume);
  crate->AddComponent<Rigidbody>()->useGravity = false;
  crate->AddComponent<BoxCollider>();
  s.Frames(3);
  EXPECT_FALSE(s.button->activeSelf());

  // Off the centre, so LasPos can match only if it was taken from the car and not from the volume.
  const Vec3 parked = kVolume + Vec3(2, 0, 1);
  s.MoveCar(parked);
  EXPECT_TRUE(s.button->activeSelf());
  EXPECT_TRUE(Near(s.spawner->LasPos, parked));

  s.MoveCar(SpawnPos(0));
  EXPECT_FALSE(s.button->activeSelf());
  EXPECT_TRUE(Near(s.spawner->LasPos, parked)) << "the last pose inside stays";
}

TEST(CarSpawner, FixReplacesTheCarWhereItStoodOnceUntilItLeavesAServiceVolume) {
  SpawnScene s;
  const Vec3 parked = kVolume + Vec3(-3, 0, 2);
  s.MoveCar(parked);
  ASSERT_TRUE(s.button->activeSelf());
  // A handle that tests false once its entity is destroyed, where a raw pointer would be left
  // dangling.
  EntityRef old(s.car());
  // Start-up may have recorded calls already; from here the count covers the fix alone.
  s.calls.lines.clear();

  ASSERT_TRUE(s.w.CallOperation(*s.spawner, "FixCar"));
  EXPECT_TRUE(s.spawner->Fixed);
  EXPECT_FALSE(s.volume->activeSelf()) << "service volumes go off";
  for (Image* img : s.damage) EXPECT_EQ(img->color, Color(1, 1, 1, 0)) << "damage indicators cleared";
  EXPECT_EQ(s.calls.Count("ReFindWheelSplash"), 1);
  // Fixed is already true, so this press must neither queue a second respawn nor call the weather
  // controller again.
  s.spawner->FixCar();  // pressed again at once
  s.w.Frame(kFrame);
  EXPECT_FALSE(old) << "the old car is gone at the end of the frame";
  EXPECT_EQ(s.CarsInScene(), 0) << "for 0.1 s there is no car";

  s.Frames(5);  // 0.1 s after the fix
  ASSERT_NE(s.car(), nullptr);
  EXPECT_EQ(s.CarsInScene(), 1);
  EXPECT_TRUE(Near(s.car()->transform().position(), parked));
  EXPECT_TRUE(s.w.log().Contains("callfin")) << "the HUD fader looks for the new car's controls";
  EXPECT_EQ(s.calls.Count("ReFindWheelSplash"), 1) << "the second press did nothing";

  // Still Fixed: the button shows but another fix needs the car to leave a volume first.
  EntityRef second(s.car());
  s.spawner->FixCar();
  s.Frames(10);
  EXPECT_EQ(s.car(), second.get());
  EXPECT_TRUE(s.button->activeSelf());

  // The volumes return 20 s after the fix; the car is still inside, so nothing changes.
  RunFor(s.w, 19.5f);
  // About 0.3 s had passed since the fix before the 19.5 s run, so this looks at roughly 19.8 s
  // and the next check at roughly 20.4 s, one on each side of the 20 s limit.
  EXPECT_FALSE(s.volume->activeSelf());
  RunFor(s.w, 0.6f);
  EXPECT_TRUE(s.volume->activeSelf());
  // Gives the returned volume time to report the car standing in it. Being found inside must not
  // clear Fixed; an exit has to do that.
  s.Frames(3);
  EXPECT_TRUE(s.spawner->Fixed);

  s.MoveCar(SpawnPos(1));  // drives out
  EXPECT_FALSE(s.spawner->Fixed);
  EXPECT_FALSE(s.button->activeSelf());
  s.MoveCar(kVolume);
  s.spawner->FixCar();
  RunFor(s.w, 0.2f);
  EXPECT_NE(s.car(), second.get()) << "a new fix after leaving";
  EXPECT_EQ(s.CarsInScene(), 1);
}

TEST(CarSpawner, CarThatLeavesWhileTheVolumesAreOffStaysFixedUntilItNextLeavesOne) {
  SpawnScene s;
  s.MoveCar(kVolume);
  s.spawner->FixCar();
  // Long enough for the delayed respawn, because MoveCar() needs the new car to exist.
  RunFor(s.w, 0.2f);
  s.MoveCar(SpawnPos(2));  // out while the volumes are off: nobody reports it
  EXPECT_TRUE(s.spawner->Fixed);
  RunFor(s.w, 20.0f);
  ASSERT_TRUE(s.volume->activeSelf());
  EXPECT_TRUE(s.spawner->Fixed);
  s.MoveCar(kVolume);
  s.MoveCar(SpawnPos(2));
  EXPECT_FALSE(s.spawner->Fixed);
}

TEST(CarSpawner, RepairsGoToTheirFixPointAtOnceEvenRightAfterAFix) {
  SpawnScene s;
  // Car 0's scene is already running, so only a repair that reads the preference again can produce
  // Car1.
  s.prefs().SetInt("CarSelected", 1);
  // Repair() with nothing stored: fix point 0.
  ASSERT_TRUE(s.w.CallOperation(*s.spawner, "Repair"));
  // No frame has run since the call: a repair creates its car at once, unlike the delayed respawn
  // of FixCar().
  ASSERT_NE(s.car(), nullptr);
  EXPECT_EQ(s.car()->name(), "Car1(Clone)") << "the car index is read again";
  EXPECT_TRUE(Near(s.car()->transform().position(), FixPos(0)));
  EXPECT_EQ(s.spawner->FixIndex, 0);
  // The replaced car goes at the end of the frame, so counting before this could still find two.
  s.w.Frame(kFrame);
  EXPECT_EQ(s.CarsInScene(), 1);
  EXPECT_TRUE(s.spawner->Fixed);
  EXPECT_FALSE(s.volume->activeSelf());

  // Right after a fix, Repair3 still works, and at once.
  s.MoveCar(kVolume);
  s.spawner->FixCar();
  ASSERT_TRUE(s.w.CallOperation(*s.spawner, "Repair3"));
  ASSERT_NE(s.car(), nullptr);
  EXPECT_TRUE(Near(s.car()->transform().position(), FixPos(3)));
  EXPECT_TRUE(SameRotation(s.car()->transform().rotation(), s.spawner->FixPoints[3]->transform().rotation()));
  EXPECT_EQ(s.spawner->FixIndex, 3);
  s.w.Frame(kFrame);
  EXPECT_EQ(s.CarsInScene(), 1);
  // The fix's delayed respawn still comes: it replaces the repaired car, never adds one.
  RunFor(s.w, 0.2f);
  EXPECT_EQ(s.CarsInScene(), 1);

  // Fixed is still true in every round, which does not hold a repair back. Round 4 expects the car
  // at (0, 0, 1200).
  for (int k = 1; k <= 6; ++k) {
    ASSERT_TRUE(s.w.CallOperation(*s.spawner, "Repair" + std::to_string(k)));
    s.w.Frame(kFrame);
    EXPECT_TRUE(Near(s.car()->transform().position(), FixPos(k))) << k;
    EXPECT_EQ(s.CarsInScene(), 1) << k;
  }
}

TEST(CarSpawner, RepairAtAFixPointTheSceneLacksKeepsTheCar) {
  SpawnScene s;
  // Leaves indexes 0 to 2, so 5 is in range for the operation's name but not for this scene.
  s.spawner->FixPoints.resize(3);
  EntityRef before(s.car());
  s.spawner->Repair5();
  s.w.Frame(kFrame);
  EXPECT_EQ(s.car(), before.get());
  // A refused repair must not use up the player's next fix, so Fixed stays false.
  EXPECT_FALSE(s.spawner->Fixed);
  EXPECT_TRUE(
      s.w.log().Contains("CarSpawner: there is no fix point 5 (the scene has 3); the car stays where it is"));

  // A stored "FixSelected" outside the list repairs at fix point 0.
  s.prefs().SetInt("FixSelected", 12);
  s.spawner->Repair();
  ASSERT_NE(s.car(), nullptr);
  EXPECT_TRUE(Near(s.car()->transform().position(), FixPos(0)));
}

TEST(CarSpawner, RelaysReachTheCurrentCarsProps) {
  SpawnScene s(false);
  // Car 1 has both the local props and the online senders, so every relay has a target.
  s.prefs().SetInt("CarSelected", 1);
  s.Frames(2);
  Entity* car = s.car();
  ASSERT_NE(car, nullptr);
  // ASSERT_TRUE leaves the function it stands in, here the lambda, so a failed call is reported
  // and the test goes on.
  auto call = [&](const char* op) { ASSERT_TRUE(s.w.CallOperation(*s.spawner, op)) << op; };

  call("CarLightsOn");
  EXPECT_TRUE(car->Find("Light")->activeSelf());
  call("CarLightsOff");
  EXPECT_FALSE(car->Find("Light")->activeSelf());

  auto* signals = car->Find("Signals")->GetComponent<anima3>();
  call("SmerovkyAnim2");
  EXPECT_TRUE(signals->anim2);
  EXPECT_FALSE(signals->anim1);
  call("SmerovkyAnim3");
  EXPECT_TRUE(signals->anim3);
  EXPECT_TRUE(car->Find("Signals")->GetComponent<Animator>()->enabled());
  call("SmerovkyAmimOff");
  EXPECT_FALSE(car->Find("Signals")->GetComponent<Animator>()->enabled());

  auto* horn = car->Find("Horn")->GetComponent<AudioSource>();
  // Gives the source something to play. No frame runs between the two calls, so the 2 s clip
  // cannot end by itself before StopHorn.
  horn->clip = AudioClip::Silent(2.0f, AudioSystem::kOutputRate);
  call("playHorn");
  EXPECT_TRUE(horn->isPlaying());
  call("StopHorn");
  EXPECT_FALSE(horn->isPlaying());

  call("SmartPhoneMenuActive");
  EXPECT_TRUE(car->Find("Phone")->activeSelf());
  call("WipersOn");
  EXPECT_TRUE(car->Find("Wipers")->GetComponent<Wipers>()->isPlaying);

  // The all-peers forms and the wheel spray go to whatever implements them on the car.
  s.calls.lines.clear();
  for (const char* op : {"CarLightsOnOnline", "CarLightsOffOnline", "SmerovkyAnim1Online",
                         "SmerovkyAnim2Online", "SmerovkyAnim3Online", "SmerovkyAmimOffOnline",
                         "playHornOnline", "StopHornOnline", "SplashEffectActive", "SplashEffectDeactive"})
    call(op);
  // Comparing the whole list also proves the order and that no relay reached two targets or the
  // wrong one.
  EXPECT_EQ(s.calls.lines,
            (std::vector<std::string>{"lights on, all peers", "lights off, all peers", "signals 1, all peers",
                                      "signals 2, all peers", "signals 3, all peers",
                                      "signals off, all peers", "horn, all peers", "no horn, all peers",
                                      "splash on", "splash off"}));
}

TEST(CarSpawner, RelaysWithoutTargetsDoNothing) {
  const std::vector<std::string> relays = {"CarLightsOn",
                                           "CarLightsOff",
                                           "CarLightsOnOnline",
                                           "CarLightsOffOnline",
                                           "SmerovkyAnim1",
                                           "SmerovkyAnim2",
                                           "SmerovkyAnim3",
                                           "SmerovkyAmimOff",
                                           "SmerovkyAnim1Online",
                                           "SmerovkyAnim2Online",
                                           "SmerovkyAnim3Online",
                                           "SmerovkyAmimOffOnline",
                                           "playHorn",
                                           "StopHorn",
                                           "playHornOnline",
                                           "StopHornOnline",
                                           "SmartPhoneMenuActive",
                                           "WipersOn",
                                           "SplashEffectActive",
                                           "SplashEffectDeactive"};
  // A bare car (no props), then a car with local props only, then no car at all (the
  // 0.1 s after a fix).
  for (int car : {2, 0}) {
    SpawnScene s(false);
    s.prefs().SetInt("CarSelected", car);
    s.Frames(2);
    ASSERT_NE(s.car(), nullptr);
    // Drops what start-up recorded, so the comparison sees just the relays' calls.
    s.calls.lines.clear();
    for (const std::string& op : relays) ASSERT_TRUE(s.w.CallOperation(*s.spawner, op)) << op;
    // Car 0 has local props and a spray, but no online senders.
    const std::vector<std::string> expected =
        car == 0 ? std::vector<std::string>{"splash on", "splash off"}
                 : std::vector<std::string>{};
    EXPECT_EQ(s.calls.lines, expected) << "car " << car;
    for (const LogLine& l : s.w.log().Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  }
  SpawnScene s;
  s.MoveCar(kVolume);
  s.spawner->FixCar();
  s.w.Frame(kFrame);
  // Guards the point of this part: if a car were already back, the relays would have a target and
  // the loop would prove nothing.
  ASSERT_EQ(s.car(), nullptr);
  for (const std::string& op : relays) ASSERT_TRUE(s.w.CallOperation(*s.spawner, op)) << op;
  // The relays called in the gap must not disturb the pending respawn.
  RunFor(s.w, 0.2f);
  EXPECT_NE(s.car(), nullptr);
}

TEST(CarSpawner, FixAndRepairWithoutWeatherOrHudStillWork) {
  SpawnScene s;
  s.spawner->WeatherManager = nullptr;
  s.spawner->HoldToHideScript = nullptr;
  s.spawner->UIParts.clear();
  s.spawner->ServiceTriggers.clear();
  s.spawner->ExecuteRepair(2);
  s.w.Frame(kFrame);
  EXPECT_TRUE(Near(s.car()->transform().position(), FixPos(2)));
  // The repair set Fixed, and no service volume is listed any more, so it is reset by hand to let
  // FixCar() act.
  s.spawner->Fixed = false;
  // This car never stood in a volume, so the pose is written directly. No spawn or fix point is at
  // (7, 0, 7), which ties the result to LasPos.
  s.spawner->LasPos = {7, 0, 7};
  s.spawner->FixCar();
  RunFor(s.w, 0.2f);
  ASSERT_NE(s.car(), nullptr);
  EXPECT_TRUE(Near(s.car()->transform().position(), {7, 0, 7}));
  EXPECT_EQ(s.CarsInScene(), 1);
}

}  // namespace
}  // namespace kc::test
