// The car's condition in small worlds: the odometer and dirt arithmetic against a table
// of speeds and frame lengths, the exhaust state at spawn, washing, the service panel's
// oil and cleanliness stages and its oil change, the brake and engine visuals, and the
// car wash. A "car" here is a body flying at a constant velocity (no gravity, no drag),
// so the travel per frame is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DrivingFixture.h"
#include "driving/CarDirt.h"
#include "driving/CarWashManager.h"
#include "driving/DistanceStatus.h"
#include "driving/OverheatSmoke.h"
#include "driving/RedBrakeRotor.h"
#include "driving/StoredValues.h"
#include "driving/TravelDistanceAndDirt.h"
#include "garage/ActiveSpoiler.h"
#include "platform/core/Format.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "props/AnimTestKit.h"
#include "props/TwoStateAnimDriver.h"
#include "props/anim.h"

namespace kc::test {
namespace {

// A new material on each call, so one test's "_Blend" value cannot leak into another.
std::shared_ptr<Material> CarPaint() { return std::make_shared<Material>("Kitcar/Car Paint"); }

// Holds borrowed pointers: the world owns the entity and its components, so a Car is usable only
// as long as its World.
struct Car {
  Entity* root = nullptr;
  Rigidbody* body = nullptr;
  TravelDistanceAndDirt* odo = nullptr;
};

// A car moving at `velocity` m/s with the odometer of car index `index`.
Car MakeCar(World& w, Vec3 velocity, int index = 3, std::shared_ptr<Material> dirt = nullptr) {
  Car c;
  c.root = w.CreateEntity("Car");
  c.root->SetTag("Player");
  c.body = c.root->AddComponent<Rigidbody>();
  c.body->useGravity = false;
  c.body->angularDrag = 0;
  c.body->velocity = velocity;
  // The water and car wash triggers need a collider on the body to detect it.
  c.root->AddComponent<BoxCollider>()->size = {2, 1, 4};
  c.odo = c.root->AddComponent<TravelDistanceAndDirt>();
  // The index is the prefix of the stored keys, as in "3CarTraveledDistance". It has to be set
  // before the first frame, when the component starts and reads them.
  c.odo->CarIndex = index;
  c.odo->material = std::move(dirt);
  return c;
}

// Answers -1 for a missing key, so a stored 0 and nothing stored can be told apart.
float Stored(World& w, const std::string& key) { return Prefs(w).GetFloat(key, -1); }

// ---- the odometer -------------------------------------------------------------------------

TEST(TravelDistanceAndDirt, CountsTheSquaredTravelOfEachFrameAboveTheThreshold) {
  struct Case {
    float speed;  // m/s
    float frame;  // seconds
    float seconds;
    float expected;  // travel measure
  };
  // Frame travel d = speed x frame counts d^2 once it exceeds 0.01 m; creeping adds up from
  // the last counted position (0.004 m a frame counts 0.012^2 every third frame).
  const Case cases[] = {
      {0, 0.02f, 4, 0},
      {0.2f, 0.02f, 3, 50 * 0.012f * 0.012f},
      {10, 0.02f, 10, 501 * 0.04f},  // the first frame's step counts too
      {30, 0.02f, 10, 501 * 0.36f},
      {30, 0.01f, 10, 1001 * 0.09f},  // the same drive at twice the frame rate counts half
  };
  // At 10 m/s and 0.02 s a frame covers 0.2 m and counts 0.04; 10 s plus the starting frame give
  // 501 x 0.04 = 20.04. At 30 m/s the same time gives 501 x 0.36 = 180.36, but with 0.01 s frames
  // 1001 x 0.09 = 90.09, because halving a step quarters its square while only doubling the number
  // of steps.
  for (const Case& k : cases) {
    SCOPED_TRACE("speed " + std::to_string(k.speed) + " frame " + std::to_string(k.frame));
    World w;
    // One physics step per frame makes each frame's travel equal to speed x frame, which the
    // expected sums rely on.
    w.time().fixedDeltaTime = k.frame;
    Car car = MakeCar(w, {k.speed, 0, 0});
    w.Frame(k.frame);  // starts: the last counted position is where it starts
    RunFor(w, k.seconds, k.frame);
    // Allows 0.2 % for rounding over up to a thousand additions; the small constant keeps the
    // standing car's limit above zero.
    EXPECT_NEAR(car.odo->CarTravel, k.expected, k.expected * 2e-3f + 1e-6f);
    // Both totals start at zero and take the same amounts; they differ only when stored values or
    // an oil change set them apart.
    EXPECT_FLOAT_EQ(car.odo->CarService, car.odo->CarTravel);
    if (k.expected > 0) {
      EXPECT_FLOAT_EQ(Stored(w, "3CarTraveledDistance"), car.odo->CarTravel);
      EXPECT_FLOAT_EQ(Stored(w, "3CarServicedDistance"), car.odo->CarService);
    } else {
      EXPECT_FALSE(Prefs(w).HasKey("3CarTraveledDistance")) << "nothing counted, nothing stored";
    }
  }
}

TEST(TravelDistanceAndDirt, ContinuesTheStoredTotalsAndShowsThemOnTheOdometerField) {
  World w;
  Prefs(w).SetFloat("3CarTraveledDistance", 1000000);
  Prefs(w).SetFloat("3CarServicedDistance", 200);
  // Must come through untouched, which shows that loading and storing keep to this car's prefix.
  Prefs(w).SetFloat("4CarTraveledDistance", 7);  // another car's
  auto* label = w.CreateEntity("OdometerField")->AddComponent<Text>();
  label->text = "untouched";
  Car car = MakeCar(w, {0, 0, 0});
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(car.odo->CarTravel, 1000000);
  EXPECT_FLOAT_EQ(car.odo->CarService, 200);
  EXPECT_EQ(label->text, "untouched") << "the label is first written when the car moves";
  car.body->velocity = {10, 0, 0};
  RunFor(w, 0.1f);
  // The field shows the total x 0.0018: 1000000 gives 1800.0. The few frames at 10 m/s add about
  // 0.04 each, too little to change the last digit.
  EXPECT_EQ(label->text, "001 800.0");
  EXPECT_FLOAT_EQ(Stored(w, "4CarTraveledDistance"), 7);
}

TEST(TravelDistanceAndDirt, StoredDistancesThatMakeNoSenseReadZeroAndLeaveTheOtherKeys) {
  World w;
  PreferenceStore& p = Prefs(w);
  p.SetFloat("3CarTraveledDistance", -5);
  p.SetFloat("3CarServicedDistance", std::numeric_limits<float>::infinity());
  // Negative, infinite and NaN are three different traps. NaN compares false with everything, so a
  // check such as value < 0 would let it through.
  p.SetFloat("3CarIndexDirt", std::numeric_limits<float>::quiet_NaN());
  p.SetInt("Money", 1234);
  p.SetFloat("2CarIndexDirt", 0.5f);
  Car car = MakeCar(w, {0, 0, 0}, 3, CarPaint());
  w.Frame(kFrame);
  EXPECT_EQ(car.odo->CarTravel, 0);
  EXPECT_EQ(car.odo->CarService, 0);
  EXPECT_EQ(car.odo->DirtValue, 0);
  // The keys are removed, not overwritten with 0, and since the car stands still nothing stores
  // them again.
  EXPECT_FALSE(p.HasKey("3CarTraveledDistance"));
  EXPECT_FALSE(p.HasKey("3CarServicedDistance"));
  EXPECT_EQ(p.GetInt("Money"), 1234);
  EXPECT_FLOAT_EQ(p.GetFloat("2CarIndexDirt"), 0.5f);
  EXPECT_TRUE(
      w.log().Contains("save data: \"3CarTraveledDistance\" held -5, which is no distance; the key is "
                       "removed and reads 0 again"));
  // A dirt level above the ceiling is only clamped; the next step stores the clamped value.
  World w2;
  Prefs(w2).SetFloat("3CarIndexDirt", 4);
  Car c2 = MakeCar(w2, {0, 0, 0});
  w2.Frame(kFrame);
  // Too much dirt is still a usable answer, very dirty, so it becomes 1 instead of being discarded
  // like a negative distance.
  EXPECT_EQ(c2.odo->DirtValue, 1);
  EXPECT_EQ(Prefs(w2).GetFloat("3CarIndexDirt"), 1);
  // A distance no car drove (1e38) reads as the ceiling and is stored so.
  World w3;
  Prefs(w3).SetFloat("3CarTraveledDistance", 1e38f);
  Car c3 = MakeCar(w3, {0, 0, 0});
  w3.Frame(kFrame);
  // Finite and positive, so it is not rejected as nonsense, but limited to the ceiling and written
  // back in the same frame.
  EXPECT_EQ(c3.odo->CarTravel, kMaxStoredDistance);
  EXPECT_EQ(Prefs(w3).GetFloat("3CarTraveledDistance"), kMaxStoredDistance);
}

// ---- dirt -----------------------------------------------------------------------------------

TEST(TravelDistanceAndDirt, DirtGrowsEveryTwoSecondsOnlyAboveTenMetresASecond) {
  struct Case {
    float speed;
    float startDirt;
    float expected;  // after 21 s: the steps at 0, 2, ... 20 s
  };
  const Case cases[] = {
      {5, 0, 0},
      {10, 0, 0},  // exactly 10 is not above
      {12, 0, 11 * 0.0025f},
      {12, 0.99f, 1},  // capped
      {12, 1, 1},
  };
  // Eleven steps fit in: at 12 m/s from 0 the dirt ends at 11 x 0.0025 = 0.0275. From 0.99 the sum
  // would be 1.0175, so the cap at 1 decides.
  for (const Case& k : cases) {
    SCOPED_TRACE("speed " + std::to_string(k.speed) + " from " + std::to_string(k.startDirt));
    World w;
    Prefs(w).SetFloat("3CarIndexDirt", k.startDirt);
    auto paint = CarPaint();
    Car car = MakeCar(w, {k.speed, 0, 0}, 3, paint);
    w.Frame(kFrame);
    // The first step falls in the first frame: 12 m/s from 0.99 shows 0.9925 already. Too slow a
    // car, or one already at 1, changes nothing in that step, so the material keeps its 0.
    EXPECT_EQ(paint->GetFloat("_Blend"), k.speed > 10 && k.startDirt < 1 ? k.startDirt + 0.0025f : 0)
        << "the stored dirt is not shown before the first step that changes it";
    RunFor(w, 21);
    // An expected 0 stands for "no growth", so the start value is compared instead.
    EXPECT_NEAR(car.odo->DirtValue, k.expected == 0 ? k.startDirt : k.expected, 1e-5f);
    EXPECT_NEAR(Stored(w, "3CarIndexDirt"), car.odo->DirtValue, 1e-6f) << "stored at every step";
    if (k.speed > 10 && k.startDirt < 1) {
      EXPECT_FLOAT_EQ(paint->GetFloat("_Blend"), car.odo->DirtValue);
    }
  }
}

TEST(TravelDistanceAndDirt, TheDirtOptionOffLeavesTheDirtAloneAndUnstored) {
  World w;
  // The tests that store no "CarDirtSet" do see dirt grow, so this component takes a missing key
  // as on. The service panel takes it as off.
  Prefs(w).SetInt("CarDirtSet", 0);
  Car car = MakeCar(w, {20, 0, 0});
  RunFor(w, 5);
  EXPECT_EQ(car.odo->CarDirtStatus, 0);
  EXPECT_EQ(car.odo->DirtValue, 0);
  EXPECT_FALSE(Prefs(w).HasKey("3CarIndexDirt"));
  EXPECT_GT(car.odo->CarTravel, 0) << "the odometer still counts";
}

TEST(TravelDistanceAndDirt, WaterWashesEveryPhysicsStepAndTheNextStepStoresIt) {
  World w;
  Prefs(w).SetFloat("3CarIndexDirt", 0.5f);
  auto paint = CarPaint();
  // Standing still keeps the dirt from growing, so every change in the level comes from the water.
  Car car = MakeCar(w, {0, 0, 0}, 3, paint);
  Entity* lake = w.CreateEntity("Lake");
  lake->SetTag("Water");
  auto* volume = lake->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->size = {20, 20, 20};
  w.Frame(kFrame);  // the first stay comes with the second step
  RunFor(w, 1);     // 50 steps inside
  // 50 steps of 0.0001 take 0.5 down to 0.495. The material follows at once, while the stored
  // value still dates from the step at 0 s.
  EXPECT_NEAR(car.odo->DirtValue, 0.5f - 50 * 0.0001f, 1e-5f);
  EXPECT_FLOAT_EQ(paint->GetFloat("_Blend"), car.odo->DirtValue);
  EXPECT_FLOAT_EQ(Stored(w, "3CarIndexDirt"), 0.5f) << "stored by the next dirt step";
  // Carries the run past 2 s, where the next dirt step writes about 0.49. The tolerance of 0.0002
  // is worth two physics steps of washing.
  RunFor(w, 1.1f);
  EXPECT_NEAR(Stored(w, "3CarIndexDirt"), 0.5f - 100 * 0.0001f, 2e-4f)
      << "the step at 2 s stored the washed value";
}

TEST(TravelDistanceAndDirt, ACarWithManyCollidersInTheWaterWashesOnceAStep) {
  World w;
  Prefs(w).SetFloat("3CarIndexDirt", 0.5f);
  Car car = MakeCar(w, {0, 0, 0}, 3, CarPaint());
  // The body parts' boxes on the car's body, as the templates have them.
  for (float z : {-1.5f, 1.5f}) {
    // A child without a body of its own, so its colliders belong to the car's body and meet the
    // water as further contacts of the same car.
    Entity* part = w.CreateEntity("Part", car.root);
    part->transform().SetLocalPosition({0, 0.3f, z});
    part->AddComponent<BoxCollider>()->size = {1.6f, 0.2f, 0.8f};
    auto* trigger = part->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {1.8f, 0.4f, 1.0f};
  }
  Entity* lake = w.CreateEntity("Lake");
  lake->SetTag("Water");
  auto* volume = lake->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->size = {20, 20, 20};
  w.Frame(kFrame);
  RunFor(w, 1);
  // Five colliders of one car touch the lake. Washing for each of them would take 0.025 and leave
  // 0.475; once a step leaves 0.495.
  EXPECT_NEAR(car.odo->DirtValue, 0.5f - 50 * 0.0001f, 1e-5f);
}

TEST(CarDirt, AddsMoreIgnoresTheOptionOvershootsOnceAndWashesInVoda) {
  World w;
  // The option is off, yet the dirt below still grows: this component does not look at it, unlike
  // TravelDistanceAndDirt.
  Prefs(w).SetInt("CarDirtSet", 0);
  Prefs(w).SetFloat("5CarIndexDirt", 0.995f);
  Entity* car = w.CreateEntity("Car");
  auto* body = car->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->velocity = {15, 0, 0};
  car->AddComponent<BoxCollider>();
  auto* dirt = car->AddComponent<CarDirt>();
  dirt->IndexDirt = 5;
  dirt->material = CarPaint();
  w.Frame(kFrame);
  // One step adds 0.01 to 0.995. The ceiling is applied in the following step, so a reader of
  // DirtValue must cope with a value slightly above 1 for one interval.
  EXPECT_FLOAT_EQ(dirt->DirtValue, 1.005f) << "no ceiling in the step that adds";
  RunFor(w, 2);
  EXPECT_FLOAT_EQ(dirt->DirtValue, 1) << "the next step brings it back";
  EXPECT_FLOAT_EQ(Prefs(w).GetFloat("5CarIndexDirt"), 1);

  // Washing: a volume named "voda" (a tag alone does nothing).
  body->velocity = {0, 0, 0};
  Entity* tagged = w.CreateEntity("Pond");
  tagged->SetTag("Water");
  auto* t1 = tagged->AddComponent<BoxCollider>();
  t1->isTrigger = true;
  t1->size = {50, 50, 50};
  // The car has driven some 30 m by now, so the volume is brought to it; at the origin the two
  // would not meet.
  tagged->transform().SetPosition(car->transform().position());
  RunFor(w, 0.5f);
  // A second tagged volume type proves the negative: the name decides here, and the "Water" tag
  // that washes the other component has no effect.
  EXPECT_FLOAT_EQ(dirt->DirtValue, 1);
  Entity* voda = w.CreateEntity("voda");
  auto* t2 = voda->AddComponent<BoxCollider>();
  t2->isTrigger = true;
  t2->size = {50, 50, 50};
  voda->transform().SetPosition(car->transform().position());
  RunFor(w, 1);
  EXPECT_LT(dirt->DirtValue, 1);
  // Bounds the rate as well: a second in the water takes off less than 0.01.
  EXPECT_GT(dirt->DirtValue, 0.99f);
}

// ---- the exhaust and warnings at spawn ------------------------------------------------------

TEST(TravelDistanceAndDirt, TheServiceDistanceSetsTheExhaustAndWarningsOnceAtSpawn) {
  struct Case {
    float service;
    bool checkEngine, oilWarning;
    Color smoke;
  };
  // Differs from every colour the component sets, so finding it afterwards proves that the smoke
  // was left alone.
  const Color templateSmoke(0.1f, 0.2f, 0.3f, 0.4f);
  const Case cases[] = {
      {0, false, false, Color::FromBytes(130, 130, 130, 200)},
      {1388888.9f, false, false, Color::FromBytes(130, 130, 130, 200)},
      {2000000, true, true, templateSmoke},  // between: the template's own state stands
      {3055555.5f, false, true, Color::FromBytes(180, 180, 180, 200)},
      {6000000, true, true, Color(0, 0, 0, 1)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("service " + std::to_string(k.service));
    World w;
    Prefs(w).SetFloat("3CarServicedDistance", k.service);
    Car car = MakeCar(w, {0, 0, 0});
    Entity* lamp = w.CreateEntity("CheckEngine");
    Entity* oil = w.CreateEntity("OilWarning");
    auto smoke = std::make_shared<Material>("Kitcar/Smoke");
    smoke->SetColor("_TintColor", templateSmoke);
    // The references are set after MakeCar() but before the first frame, which is the one moment
    // the component applies them.
    car.odo->CheckEngineLight = lamp;
    car.odo->NotificationOil = oil;
    car.odo->ExhaustSmoke = smoke;
    w.Frame(kFrame);
    // Both entities start active, so true in the table may mean "left alone" as well as "switched
    // on". At 2000000 nothing is touched, and both stay lit.
    EXPECT_EQ(lamp->activeSelf(), k.checkEngine);
    EXPECT_EQ(oil->activeSelf(), k.oilWarning);
    EXPECT_EQ(smoke->GetColor("_TintColor"), k.smoke);
  }
}

// ---- the service panel ----------------------------------------------------------------------

struct Panel {
  World w;
  Entity* root = nullptr;
  DistanceStatus* status = nullptr;
  Slider* oil = nullptr;
  Image* oilImage = nullptr;
  std::shared_ptr<Material> oilMat = std::make_shared<Material>("Unlit/Transparent");
  std::shared_ptr<Material> dirtMat = CarPaint();
  Entity *holdIn, *holdOut, *done, *notification, *newOil, *dirtNote, *oilCanvas;
  std::vector<Entity*> bars;
  TwoStateAnimDriver* hood = nullptr;
  Text *odo, *interval, *odoIn, *intervalIn;

  Panel() {
    root = w.CreateEntity("ServicePanel");
    // Hidden before the component is added, so it cannot become active while its references are
    // still null.
    root->SetActive(false);
    status = root->AddComponent<DistanceStatus>();
    status->CarIndex = 2;
    auto child = [&](const char* name) { return w.CreateEntity(name, root); };
    oil = child("OilLevel")->AddComponent<Slider>();
    oilImage = child("OilImage")->AddComponent<Image>();
    holdIn = child("HoldIn");
    holdOut = child("HoldOut");
    done = child("Done");
    notification = child("OilNote");
    newOil = child("NewOil");
    dirtNote = child("DirtNote");
    oilCanvas = child("OilCanvas");
    // The vector keeps the bars in indicator order, so a test can address or count them without
    // the five separate fields.
    for (int i = 0; i < 5; ++i) bars.push_back(child(("Bar" + std::to_string(i)).c_str()));
    odo = child("Odo")->AddComponent<Text>();
    interval = child("Interval")->AddComponent<Text>();
    odoIn = child("OdoIn")->AddComponent<Text>();
    intervalIn = child("IntervalIn")->AddComponent<Text>();
    // Created outside the panel, so hiding the panel does not switch the hood off with it.
    Entity* hoodEntity = w.CreateEntity("Hood");
    auto* animator = AddAnimator(hoodEntity, DriverController(2));
    hood = hoodEntity->AddComponent<anim>();
    hood->animator = animator;
    DistanceStatus& s = *status;
    s.OilLevel = oil;
    s.OilImageColor = oilImage;
    s.OilMaterial = oilMat;
    s.CarDirtMaterial = dirtMat;
    s.HoldInBtn = holdIn;
    s.HoldOutBtn = holdOut;
    s.ButtonDone = done;
    s.NotificationOil = notification;
    s.NewOil = newOil;
    s.DirtNotification = dirtNote;
    s.OilCanvas = oilCanvas;
    s.Indicator0 = bars[0];
    s.Indicator1 = bars[1];
    s.Indicator2 = bars[2];
    s.Indicator3 = bars[3];
    s.Indicator4 = bars[4];
    s.CarHood = hoodEntity;
    s.Odometer = odo;
    s.Interval = interval;
    s.OdometerInService = odoIn;
    s.IntervalInService = intervalIn;
  }
  void ShowPanel() {
    // Switching off first makes this a real activation even when the panel is already visible, so
    // the stored values are read again.
    root->SetActive(false);
    root->SetActive(true);
  }
  int BarsShown() const {
    int n = 0;
    // A bool adds as 0 or 1, so the sum is the number of visible bars.
    for (Entity* b : bars) n += b->activeSelf();
    return n;
  }
};

TEST(DistanceStatus, TheOilStageFollowsTheServiceDistanceWithTheLaterTestWinning) {
  struct Case {
    float service;
    float level;
    Color image, material;
  };
  const Color fresh = Color::FromBytes(255, 190, 134, 148), freshMat = Color::FromBytes(111, 67, 29, 148);
  const Color used = Color::FromBytes(130, 63, 7, 181), old = Color::FromBytes(0, 0, 0, 192);
  const Case cases[] = {
      {0, 1, fresh, freshMat},        {277777.7f, 1, fresh, freshMat}, {300000, 0.8f, used, used},
      {1388888.9f, 0.8f, used, used}, {3055555.5f, 0.6f, old, old},    {4000000, 0.6f, old, old},
      {5000000, 0.3f, old, old},      {9000000, 0.3f, old, old},
  };
  // Each distance gets a fresh panel, because some stages leave parts of the scene alone and would
  // otherwise inherit the previous case's state.
  for (const Case& k : cases) {
    SCOPED_TRACE("service " + std::to_string(k.service));
    Panel p;
    Prefs(p.w).SetFloat("2CarServicedDistance", k.service);
    Prefs(p.w).SetFloat("2CarTraveledDistance", 1000000);
    p.ShowPanel();
    EXPECT_FLOAT_EQ(p.oil->value(), k.level);
    EXPECT_EQ(p.oilImage->color, k.image);
    EXPECT_EQ(p.oilMat->GetColor("_Color"), k.material);
    // Full oil hides the fill and done buttons and the notification; otherwise the panel
    // leaves them as the scene has them.
    EXPECT_EQ(p.holdIn->activeSelf(), k.level != 1);
    // Follows the level: 277777.7 still counts as full and hides it, while 300000 gives 0.8 and
    // leaves it visible as the scene built it.
    EXPECT_EQ(p.done->activeSelf(), k.level != 1);
    EXPECT_EQ(p.notification->activeSelf(), k.level != 1);
    EXPECT_FALSE(p.newOil->activeSelf());
    EXPECT_EQ(p.odo->text, "001 800.0");
    EXPECT_EQ(p.odoIn->text, "001 800.0");
    // The interval is the service distance x 0.0018, so 300000 reads "00 540.0".
    EXPECT_EQ(p.interval->text, k.service == 0 ? "00 000.0" : FormatNumber(k.service * 0.0018f, "00 000.0"));
  }
}

TEST(DistanceStatus, CleanlinessBarsFollowTheDirtWhenTheDirtOptionIsOn) {
  struct Case {
    float dirt;
    int bars;  // -1: the scene's state stands
    bool note;
  };
  const Case cases[] = {{0, 5, false},    {0.2f, 5, false}, {0.3f, 4, false},  {0.5f, 3, false},
                        {0.7f, 2, false}, {0.9f, 1, false}, {0.99f, 1, false}, {0.995f, 0, true},
                        {1.0f, 0, true},  {1.5f, -1, false}};
  // Limits belong to the cleaner stage: 0.2 still shows five bars and 0.99 still shows one, while
  // 0.995 shows none and brings up the notification. 1.5 is beyond every stage and changes no bar.
  for (const Case& k : cases) {
    SCOPED_TRACE("dirt " + std::to_string(k.dirt));
    Panel p;
    Prefs(p.w).SetInt("CarDirtSet", 1);
    Prefs(p.w).SetFloat("2CarIndexDirt", k.dirt);
    // With one bar hidden beforehand, an untouched row shows 4. A stage that sets the bars
    // overrides this, as the 5 for a clean car proves.
    p.bars[0]->SetActive(false);  // the scene's own state, for the case that keeps it
    p.dirtNote->SetActive(false);
    p.ShowPanel();
    EXPECT_FLOAT_EQ(p.status->DirtValue, k.dirt);
    // The level goes to the material as stored, without a ceiling: 1.5 arrives as 1.5.
    EXPECT_FLOAT_EQ(p.dirtMat->GetFloat("_Blend"), k.dirt);
    EXPECT_EQ(p.BarsShown(), k.bars < 0 ? 4 : k.bars);
    EXPECT_EQ(p.dirtNote->activeSelf(), k.note);
  }
  // Without the option stored the panel reads it as off: clean, the material untouched.
  Panel p;
  Prefs(p.w).SetFloat("2CarIndexDirt", 0.9f);
  p.ShowPanel();
  // The stored 0.9 is not even loaded, so the panel shows a clean car whatever the key holds.
  EXPECT_EQ(p.status->DirtValue, 0);
  EXPECT_EQ(p.BarsShown(), 5);
  EXPECT_EQ(p.dirtMat->GetFloat("_Blend"), 0);
}

TEST(DistanceStatus, DrainingThenFillingChangesTheOilAndResetsTheServiceDistance) {
  Panel p;
  Prefs(p.w).SetFloat("2CarServicedDistance", 6000000);  // level 0.3
  p.ShowPanel();
  p.w.Frame(kFrame);
  ASSERT_FLOAT_EQ(p.oil->value(), 0.3f);
  p.status->DrainOil();
  // From 0.3 the drain needs 30 steps of 0.01, about 3 s. At 2.9 s some oil must be left and at
  // 3.2 s none.
  RunFor(p.w, 2.9f);
  EXPECT_GT(p.oil->value(), 0) << "0.01 every 0.1 s";
  EXPECT_TRUE(p.hood->anim1) << "the hood is sent open after each step";
  RunFor(p.w, 0.3f);
  // An exact 0 is expected, although subtracting 0.01 thirty times in floats need not land on it.
  EXPECT_EQ(p.oil->value(), 0);
  EXPECT_FALSE(p.holdOut->activeSelf());
  EXPECT_TRUE(p.holdIn->activeSelf());
  EXPECT_TRUE(p.newOil->activeSelf());

  // Filling: 0.02 every 0.2 s, fresh colours, and at full the service is done.
  p.root->SetActive(false);  // hiding the panel ends the drain
  p.root->SetActive(true);
  // Showing the panel again reloads the level from the stored distance, which a drain alone does
  // not reset, so it is back at 0.3 and has to be emptied by hand.
  p.oil->SetValue(0);
  p.status->FillOil();
  // A full fill takes 50 steps of 0.02, one every 0.2 s, so about 10 s. At 9.5 s it is not
  // finished.
  RunFor(p.w, 9.5f);
  EXPECT_LT(p.oil->value(), 1);
  // The service distance is reset at full and no earlier, so breaking off a fill does not count as
  // an oil change.
  EXPECT_FLOAT_EQ(Prefs(p.w).GetFloat("2CarServicedDistance"), 6000000);
  RunFor(p.w, 1);
  EXPECT_EQ(p.oil->value(), 1);
  EXPECT_EQ(p.oilImage->color, Color::FromBytes(255, 190, 134, 148));
  EXPECT_TRUE(p.hood->anim2) << "closed";
  EXPECT_TRUE(p.done->activeSelf());
  EXPECT_TRUE(p.notification->activeSelf());
  EXPECT_FALSE(p.holdIn->activeSelf());
  EXPECT_FALSE(p.newOil->activeSelf());
  EXPECT_EQ(p.status->CarService, 0);
  // The default of -1 tells a stored 0 from a removed key: the reset has to be written.
  EXPECT_EQ(Prefs(p.w).GetFloat("2CarServicedDistance", -1), 0);
  EXPECT_EQ(p.intervalIn->text, "00 000.0");

  p.status->DisableDrainBtn();
  EXPECT_FALSE(p.oilCanvas->activeSelf());
  p.status->EnableDrainBtn();
  EXPECT_TRUE(p.oilCanvas->activeSelf());
}

TEST(DistanceStatus, FillingStopsTheDrainSoTheChangeFinishesWithThePanelShown) {
  Panel p;
  Prefs(p.w).SetFloat("2CarServicedDistance", 6000000);
  p.ShowPanel();
  p.w.Frame(kFrame);
  p.status->DrainOil();
  RunFor(p.w, 3.5f);
  ASSERT_EQ(p.oil->value(), 0);
  // The fill also moves 0.1 a second, so with both running the level would make no headway and the
  // service would never finish.
  p.status->FillOil();  // the drain still running would take 0.1 a second back out
  RunFor(p.w, 10.5f);
  EXPECT_EQ(p.oil->value(), 1);
  EXPECT_TRUE(p.done->activeSelf());
  EXPECT_EQ(Prefs(p.w).GetFloat("2CarServicedDistance", -1), 0);
  // Draining again stops the fill in its turn.
  p.status->DrainOil();
  // About ten drain steps take 1 down to 0.9. The tolerance covers one step more or less at the
  // edge of the interval.
  RunFor(p.w, 1.05f);
  EXPECT_NEAR(p.oil->value(), 0.9f, 0.011f);
}

// ---- brakes, engine, car wash ---------------------------------------------------------------

// A vehicle controller with no wheels never drives: the test writes what it would read.
struct Visuals {
  World w;
  Entity* car = nullptr;
  VehicleController* vc = nullptr;
  Visuals() {
    car = w.CreateEntity("Car");
    car->AddComponent<Rigidbody>()->isKinematic = true;
    vc = car->AddComponent<VehicleController>();
    vc->registerAsPlayerVehicle = false;
  }
  void Set(float brake, float speed, int direction = 1) {
    vc->brakeInput = brake;
    vc->speed = speed;
    vc->direction = direction;
  }
};

TEST(RedBrakeRotor, DiscsWarmUnderHardBrakingAtSpeedAndCoolOtherwise) {
  Visuals v;
  auto glow = std::make_shared<Material>("Kitcar/Glow");
  auto* r = v.car->AddComponent<RedBrakeRotor>();
  r->material = glow;
  Entity* light = v.w.CreateEntity("BrakeLight", v.car);
  r->BrakingLights = {light};
  v.w.Frame(kFrame);
  EXPECT_EQ(r->player.get(), v.vc);
  v.Set(0.8f, 100);
  Frames(v.w, 10);
  // Warming is the gain less the cooling: 0.045 x 100 / 1000 = 0.0045, and ten frames make 0.045.
  EXPECT_NEAR(r->intensity, 10 * 0.0045f, 1e-5f) << "(0.05 - 0.005) x 100 / 1000 a frame";
  EXPECT_FLOAT_EQ(glow->GetFloat("_Blend"), r->intensity);
  EXPECT_TRUE(light->activeSelf());
  v.Set(0.8f, 100, -1);  // reversing: no warming
  Frames(v.w, 2);
  EXPECT_NEAR(r->intensity, 8 * 0.0045f - 0.001f + 0.0004f, 1e-3f);
  v.Set(0.05f, 50);
  Frames(v.w, 100);
  EXPECT_EQ(r->intensity, 0) << "floored";
  EXPECT_FALSE(light->activeSelf()) << "below 0.1 the brake lights are off";
  // This speed is a thousand times the one that gave 0.0045 a frame, so the climb passes 1 well
  // within five frames and the cap has to hold.
  v.Set(2, 100000);
  Frames(v.w, 5);
  EXPECT_EQ(r->intensity, 1) << "capped";
}

TEST(RedBrakeRotor, EmergencyBlinkAndTheAirBrakeSpoiler) {
  Visuals v;
  auto* r = v.car->AddComponent<RedBrakeRotor>();
  r->EmergencyBlink = true;
  r->ActiveSpoiler = true;
  Entity* light = v.w.CreateEntity("BrakeLight", v.car);
  r->BrakingLights = {light};
  Entity* spoiler = v.w.CreateEntity("Spoiler", v.car);
  // Zero-length clips leave the triggers as the one thing that moves the spoiler between Down and
  // Up, so the state shows which trigger was sent last.
  auto* spoilerAnim = AddAnimator(spoiler, ControllerFromJson(Json::parse(R"({
      "defaultState": "Down",
      "parameters": [{"name": "RearOpen", "type": "trigger"}, {"name": "RearClose", "type": "trigger"}],
      "states": [{"name": "Down", "clip": {"length": 0, "curves": []}}, {"name": "Up", "clip": {"length": 0, "curves": []}}],
      "transitions": [{"from": "Down", "to": "Up", "conditions": [{"param": "RearOpen"}]},
                      {"from": "Up", "to": "Down", "conditions": [{"param": "RearClose"}]}]})")));
  spoiler->AddComponent<ActiveSpoiler>();
  r->Spoilers = {spoiler};
  v.w.Frame(kFrame);
  v.Set(0.5f, 150);
  std::vector<bool> pattern;
  // 25 frames of 0.02 s are 0.5 s, one whole blink of 0.2 s dark and 0.3 s lit. About 10 dark
  // frames must turn up wherever in the cycle the count begins.
  for (int i = 0; i < 25; ++i) {
    v.w.Frame(kFrame);
    pattern.push_back(light->activeSelf());
  }
  // 0.2 s dark, 0.3 s lit, on the fixed-step clock.
  int dark = 0;
  for (bool on : pattern) dark += !on;
  EXPECT_NEAR(dark, 10, 1);
  // Remembers that the spoiler was raised, so that releasing the brake lowers it again.
  EXPECT_TRUE(r->wasBraking);
  EXPECT_TRUE(spoilerAnim->IsInState("Up"));
  v.Set(0, 150);
  Frames(v.w, 2);
  EXPECT_FALSE(r->wasBraking) << "released after a raise: down";
  EXPECT_TRUE(spoilerAnim->IsInState("Down"));
  EXPECT_FALSE(light->activeSelf());
  // Gentle braking at speed neither blinks nor raises the spoiler... below 100 at least.
  v.Set(0.5f, 80);
  Frames(v.w, 25);
  EXPECT_TRUE(light->activeSelf());
  // The same brake input raised it at 150, so here the speed of 80 is what keeps it down.
  EXPECT_TRUE(spoilerAnim->IsInState("Down"));
}

TEST(OverheatSmoke, HeatAndFuelLampsKeepTheirStateBetweenTheirLevels) {
  Visuals v;
  auto* o = v.car->AddComponent<OverheatSmoke>();
  // The lamps and effects begin active, like any new entity. The first update therefore has to
  // switch off those that don't apply.
  auto make = [&](const char* n) { return v.w.CreateEntity(n, v.car); };
  Entity *over = make("OverHeat"), *smoke = make("Smoke"), *fanSound = make("FanSound"),
         *low = make("FuelLow"), *empty = make("Empty"), *full = make("Full");
  Entity* fanGui = make("FanGui");
  Entity* fans = make("Fans");
  auto* guiDriver = fanGui->AddComponent<anim>();
  auto* fanDriver = fans->AddComponent<anim>();
  o->OverHeat = over;
  o->Smoke = smoke;
  o->CoolingFanSound = fanSound;
  o->CoolingFanGui = fanGui;
  o->CoolingFans = fans;
  o->FuelLow = low;
  o->EmptyTank = empty;
  o->FullTank = full;
  v.w.Frame(kFrame);
  // Writes both readings and runs one frame. The calls build on each other, because between two
  // levels a lamp keeps what an earlier reading gave it; reordering them changes the expected
  // results.
  auto at = [&](float heat, float fuel) {
    v.vc->engineHeat = heat;
    v.vc->fuelTank = fuel;
    v.w.Frame(kFrame);
  };
  at(115, 65);
  EXPECT_TRUE(over->activeSelf());
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_FALSE(v.vc->engineRunning) << "killed";
  EXPECT_TRUE(fanSound->activeSelf());
  EXPECT_TRUE(guiDriver->anim1);
  EXPECT_TRUE(fanDriver->anim1);
  EXPECT_TRUE(full->activeSelf());
  at(100, 30);
  EXPECT_TRUE(smoke->activeSelf()) << "stays until below 90";
  EXPECT_FALSE(full->activeSelf());
  at(85, 30);
  // 85 is below the 90 where smoke ends but above the 60 where the fan stops, so the two part ways
  // here.
  EXPECT_FALSE(smoke->activeSelf());
  EXPECT_TRUE(fanSound->activeSelf());
  at(70, 10);
  EXPECT_TRUE(fanSound->activeSelf()) << "the fan runs down to 60";
  // Fuel 10 leaves the lamp as it was: off here, coming from 30, and on further down, coming from
  // 5.
  EXPECT_FALSE(low->activeSelf());
  at(55, 5);
  EXPECT_FALSE(fanSound->activeSelf());
  EXPECT_FALSE(fanGui->activeSelf());
  EXPECT_TRUE(fanDriver->anim2);
  EXPECT_TRUE(low->activeSelf());
  at(55, 10);
  EXPECT_TRUE(low->activeSelf()) << "exactly 10 keeps the lamp";
  at(55, 1);
  EXPECT_TRUE(empty->activeSelf());
  EXPECT_TRUE(low->activeSelf()) << "1 is not below 1";
  at(55, 0.5f);
  // Below 1 the low-fuel lamp gives way to the empty one, so just one of the two stays lit.
  EXPECT_FALSE(low->activeSelf());
  EXPECT_TRUE(empty->activeSelf());
}

TEST(CarWashManager, TheWashRunsWhileAPlayersCarIsInside) {
  World w;
  Entity* wash = w.CreateEntity("CarWash");
  // One state and no transitions are enough, since the test reads the "ON" parameter itself and
  // not the animation.
  auto* animator = AddAnimator(wash, ControllerFromJson(Json::parse(R"({
      "defaultState": "Idle", "parameters": [{"name": "ON", "type": "bool"}],
      "states": [{"name": "Idle", "clip": {"length": 0, "curves": []}}]})")));
  auto* gate = wash->AddComponent<BoxCollider>();
  gate->isTrigger = true;
  gate->size = {6, 4, 10};
  wash->AddComponent<CarWashManager>()->CarWashAnim = animator;
  Entity* other = w.CreateEntity("Truck");
  // Stands inside the gate from the first frame until the end, without the "Player" tag.
  other->AddComponent<Rigidbody>()->isKinematic = true;
  other->AddComponent<BoxCollider>();
  w.Frame(kFrame);
  w.Frame(kFrame);
  EXPECT_FALSE(animator->GetBool("ON")) << "not a player's car";
  Car car = MakeCar(w, {0, 0, 0});
  // Moved before any frame runs, because MakeCar() creates the car at the origin, inside the gate.
  // The gate ends at z = 5, so 30 is clear of it and the later move is a true entry.
  car.root->transform().SetPosition({0, 0, 30});
  w.Frame(kFrame);
  car.root->transform().SetPosition({0, 0, 0});
  w.Frame(kFrame);
  EXPECT_TRUE(animator->GetBool("ON"));
  car.root->transform().SetPosition({0, 0, 30});
  w.Frame(kFrame);
  w.Frame(kFrame);
  // The truck is still inside, so leaving is judged by the player's car and other bodies don't
  // keep the wash running.
  EXPECT_FALSE(animator->GetBool("ON"));
}

}  // namespace
}  // namespace kc::test
