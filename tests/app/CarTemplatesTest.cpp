// The cars' driving templates made by the garage's generator: the tuning loader shows what
// the garage stored, index for index with the garage's lists; the traffic variants draw
// their own parts; and the templates wear the very materials the paint shop paints.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {
namespace {

const std::vector<std::string> kCars = {"Piccolo", "Strada", "Kaze", "Brezza", "Volta", "Bison", "Ranger", "Vento"};

class CarTemplates : public ::testing::Test {
 protected:
  CarTemplates() {
    World::Options o;
    o.seed = 3;
    world_ = std::make_unique<World>(o);
  }
  Entity* Spawn(const std::string& name) {
    Entity* car = world_->Instantiate("prefabs/cars/" + name + ".json", Vec3(0), Quat(1, 0, 0, 0));
    world_->Frame(0.02f);
    world_->Frame(0.02f);
    return car;
  }
  static bool Shown(Entity* car, const std::string& path) {
    Entity* e = car ? car->Find(path) : nullptr;
    EXPECT_NE(e, nullptr) << path;
    return e && e->activeSelf();
  }
  // How many children of a group are shown.
  static int ShownIn(Entity* car, const std::string& path) {
    Entity* g = car ? car->Find(path) : nullptr;
    EXPECT_NE(g, nullptr) << path;
    int n = 0;
    if (g)
      for (Transform* t : g->transform().children()) n += t->entity().activeSelf() ? 1 : 0;
    return n;
  }
  std::unique_ptr<World> world_;
};

TEST_F(CarTemplates, EveryTemplateShowsTheGaragesStoredPartsAndPlate) {
  PreferenceStore& prefs = Prefs(*world_);
  for (size_t i = 0; i < kCars.size(); ++i) {
    SCOPED_TRACE(kCars[i]);
    const std::string n = std::to_string(i);
    prefs.SetInt(n + "HoodSelected", 2);
    prefs.SetInt(n + "WheelSelected", 3);
    prefs.SetInt(n + "SpoilerSelected", 1);
    prefs.SetInt(n + "BrakeCaliperSelected", 2);
    prefs.SetInt(n + "LicensePlateSelected", 1);
    prefs.SetString("Plate_Text" + n, "CAR " + n);
    Entity* car = Spawn(kCars[i]);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), "Player");
    // The hood's variants ride on the lift that opens it for an oil change.
    EXPECT_TRUE(Shown(car, "Hoods/HoodLift/Hood2_Carbon"));
    EXPECT_EQ(ShownIn(car, "Hoods/HoodLift"), 1);
    for (const char* corner : {"Wheel_FR", "Wheel_RR", "Wheel_FL", "Wheel_RL"}) {
      EXPECT_TRUE(Shown(car, std::string(corner) + "/Wheel3"));
      EXPECT_TRUE(Shown(car, std::string(corner) + "/Caliper2"));
      EXPECT_FALSE(Shown(car, std::string(corner) + "/Wheel0"));
    }
    const std::string lid = car->Find("Trunk") ? "Trunk" : "Convertible/TrunkLid";  // spoilers ride on the lid
    EXPECT_TRUE(Shown(car, lid + "/Spoilers/Spoiler1_Lip"));
    EXPECT_TRUE(Shown(car, "Plates/Plate1_US"));
    EXPECT_EQ(ShownIn(car, "Plates"), 3);  // one plate variant and the two plate texts
    EXPECT_EQ(car->Find("Plates/PlateTextRear")->GetComponent<TextMesh>()->text, "CAR " + n);
    EXPECT_EQ(car->Find("Plates/PlateTextFront")->GetComponent<TextMesh>()->text, "CAR " + n);
    world_->Destroy(car);
    world_->Frame(0.02f);
  }
}

TEST_F(CarTemplates, EveryTemplateStandsOnItsWheelsAndTheStoredFlamesSwitchTheExhaustEffect) {
  Entity* ground = world_->CreateEntity("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  Prefs(*world_).SetInt("5ExhaustFlameSelected", 2);
  for (size_t i = 0; i < kCars.size(); ++i) {
    SCOPED_TRACE(kCars[i]);
    Entity* car = world_->Instantiate("prefabs/cars/" + kCars[i] + ".json", Vec3(0, 0.3f, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr);
    for (int f = 0; f < 150; ++f) world_->Frame(0.02f);
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(vc->onGround);
    Vec3 p = car->transform().position();
    EXPECT_GT(p.y, -0.25f);  // the body rests on its wheels, not on the ground
    EXPECT_LT(p.y, 0.35f);
    EXPECT_LT(std::abs(vc->speed), 1.0f);
    EXPECT_EQ(vc->exhaustFlame, i == 5);
    world_->Destroy(car);
    world_->Frame(0.02f);
  }
}

TEST_F(CarTemplates, TrafficVariantsShowOneDrawnVariantPerPart) {
  for (const std::string& name : kCars) {
    SCOPED_TRACE(name);
    Entity* car = Spawn(name + "_AI");
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->tag(), "Player");
    for (const char* group : {"FrontBumpers", "RearBumpers", "SideSkirts", "Hoods"}) EXPECT_EQ(ShownIn(car, group), 1) << group;
    int wheels = 0;
    for (int v = 0; v < 4; ++v) wheels += Shown(car, "Wheel_FL/Wheel" + std::to_string(v)) ? 1 : 0;
    EXPECT_EQ(wheels, 1);
    world_->Destroy(car);
    world_->Frame(0.02f);
  }
}

TEST_F(CarTemplates, TemplatesWearTheGarageCarsMaterials) {
  Console console(*world_);
  ASSERT_NE(console.Execute("load TuningScene").find("\"ok\":true"), std::string::npos);
  world_->Frame(0.02f);
  for (size_t i = 0; i < kCars.size(); ++i) {
    SCOPED_TRACE(kCars[i]);
    Entity* garage = world_->FindByPath("/CarRig/Turntable/Car_" + kCars[i] + "/Body");
    ASSERT_NE(garage, nullptr);
    Entity* car = Spawn(kCars[i]);
    ASSERT_NE(car, nullptr);
    auto* a = garage->GetComponent<MeshRenderer>();
    auto* b = car->Find("Body")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    auto* ga = world_->FindByPath("/CarRig/Turntable/Car_" + kCars[i] + "/Cabin/Windscreen")->GetComponent<MeshRenderer>();
    auto* gb = car->Find("Cabin/Windscreen")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ga->sharedMaterial(), gb->sharedMaterial());
    world_->Destroy(car);
    world_->Frame(0.02f);
  }
  // Painting in the garage shows on a template spawned afterwards.
  ASSERT_NE(console.Execute("call /GarageManager ChangeColor.OnChangeColor [0.2,0.7,0.3,1]").find("\"ok\":true"),
            std::string::npos);
  Entity* car = Spawn("Piccolo");
  Color c = car->Find("Body")->GetComponent<MeshRenderer>()->sharedMaterial()->color();
  EXPECT_NEAR(c.g, 0.7f, 1e-5f);
}

// What the paint shop paints on the player's car (the car's body, glass, wheel and neon
// materials and the plate) never shows on a traffic car: its renderers hold copies of
// their own, and every slot of body paint wears the car's one random colour.
TEST_F(CarTemplates, TrafficCarsWearTheirOwnPaintAndNeverThePlayers) {
  Console console(*world_);
  ASSERT_NE(console.Execute("load TuningScene").find("\"ok\":true"), std::string::npos);
  world_->Frame(0.02f);
  const std::string paint = console.Execute("call /GarageManager ChangeColor.OnChangeColor [0.2,0.7,0.3,1]");
  ASSERT_NE(paint.find("\"ok\":true"), std::string::npos);
  for (const std::string& name : kCars) {
    SCOPED_TRACE(name);
    std::string key = name;
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<const Material*> players;
    for (const char* part : {"_body", "_glass", "_wheel", "_neon"})
      players.push_back(world_->assets().Load<Material>("materials/cars/" + key + part + ".mat").get());
    players.push_back(world_->assets().Load<Material>("materials/cars/plate.mat").get());
    Entity* car = Spawn(name + "_AI");
    ASSERT_NE(car, nullptr);
    const std::string bodyPaint = "materials/cars/" + key + "_ai_body.mat";
    int bodySlots = 0;
    bool sameLook = true;
    Color first{-1, -1, -1, -1};
    car->VisitTree(
        [&](const Entity& e) {
          auto* r = e.GetComponent<MeshRenderer>();
          if (!r) return;
          for (int k = 0; k < r->materialCount(); ++k) {
            const Material* m = r->sharedMaterial(k);
            for (const Material* p : players) EXPECT_NE(m, p) << EntityPathOf(&e) << " slot " << k;
            if (!m || m->path() != bodyPaint) continue;
            ++bodySlots;
            const Color c = m->color();
            if (first.a < 0) first = c;
            sameLook = sameLook && c.r == first.r && c.g == first.g && c.b == first.b;
          }
        },
        true);
    EXPECT_GT(bodySlots, 5) << "the body, doors, hood and bumpers";
    EXPECT_TRUE(sameLook) << "one random colour over the whole car";
    EXPECT_FALSE(std::abs(first.r - 0.2f) < 1e-4f && std::abs(first.g - 0.7f) < 1e-4f)
        << "not the garage's paint";
    world_->Destroy(car);
    world_->Frame(0.02f);
  }
}

// The towing helicopter's rope end over the roof, above the centre of the car, and the
// trailers' tow point behind the rear bumper, on every template.
TEST_F(CarTemplates, EveryTemplateHasARopeEndAndATowPoint) {
  for (const std::string& name : kCars)
    for (const std::string& variant : {name, name + "_AI"}) {
      SCOPED_TRACE(variant);
      Entity* car = Spawn(variant);
      ASSERT_NE(car, nullptr);
      Entity* rope = car->Find("ConnectorB");
      Entity* tow = car->Find("TowPoint");
      ASSERT_TRUE(rope && tow);
      const Vec3 r = rope->transform().localPosition();
      const Vec3 t = tow->transform().localPosition();
      auto* box = car->GetComponent<BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_NEAR(r.x, 0, 1e-4f);
      EXPECT_NEAR(r.z, 0, 0.3f);
      EXPECT_GT(r.y, box->center.y + box->size.y / 2 - 0.05f) << "on the roof";
      EXPECT_LT(t.z, box->center.z - box->size.z / 2) << "behind the car";
      EXPECT_GT(t.y, 0.2f);
      EXPECT_LT(t.y, 0.9f);
      world_->Destroy(car);
      world_->Frame(0.02f);
    }
}

}  // namespace
}  // namespace kc
