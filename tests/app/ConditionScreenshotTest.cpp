// The car's condition on the map in the real window, at 1280x720 and 800x480: the player's
// car made dirty by its own dirt routine, standing beside a clean twin (the traffic
// template of the same car, painted the same), and then the same car after both its doors
// were torn off by hits, seen from its side. Pixels are checked where the bodies and the
// door openings are on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FreeRoamDrive.h"
#include "driving/otvaranie.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/ChaseCamera.h"

namespace kc {
namespace {

class ConditionShots : public test::FreeRoamDrive {
 protected:
  ConditionShots() : FreeRoamDrive("condition-shots") {}

  // The driving camera, off its chase, looking at `target` from `from`.
  Camera* LookFrom(Vec3 from, Vec3 target) {
    Camera* cam = Camera::Main(world());
    if (!cam) return nullptr;
    if (auto* chase = cam->entity().GetComponent<ChaseCamera>()) chase->SetEnabled(false);
    cam->transform().SetPosition(from);
    cam->transform().LookAt(target);
    return cam;
  }

  // The mean colour of a square of the shot around `at`.
  static Color Mean(const Texture& shot, Vec2 at, int half) {
    Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
      for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
        Color c = shot.GetPixel(x, y);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
        ++n;
      }
    return n ? Color{sum.r / n, sum.g / n, sum.b / n, 1} : sum;
  }
  static std::vector<Entity*> Subtree(Entity& root) {
    std::vector<Entity*> out{&root};
    for (size_t k = 0; k < out.size(); ++k)
      for (Transform* c : out[k]->transform().children()) out.push_back(&c->entity());
    return out;
  }
  static float Saturation(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

  // Both doors torn off by hits: each takes the hits its template counts, from a box
  // switched on over the door's trigger, until it falls.
  void TearOffDoors() {
    for (const char* door : {"DoorL", "DoorR"}) {
      Entity* d = car_->transform().Find(door) ? &car_->transform().Find(door)->entity() : nullptr;
      ASSERT_NE(d, nullptr) << door;
      auto* part = d->GetComponent<otvaranie>();
      ASSERT_NE(part, nullptr);
      Entity* hammer = world().CreateEntity(std::string("Hammer") + door);
      hammer->transform().SetPosition(d->transform().position());
      auto* rb = hammer->AddComponent<Rigidbody>();
      rb->isKinematic = true;
      hammer->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
      for (int k = 0; k < part->Odpadnutie && d->transform().parent(); ++k) {
        hammer->SetActive(true);
        Ok("frames 3");
        hammer->SetActive(false);
        Ok("frames 3");
      }
      EXPECT_EQ(d->transform().parent(), nullptr) << door << " still on the car";
      world().Destroy(hammer);
    }
    Ok("wait 1.5");
  }

  void Check(const std::string& size) {
    // A clear midday, as the paint's colours are told by: the day clock's morning sun is
    // low behind the cars, leaving the faces this looks at in shade.
    Ok("call /WeatherManager RandomWeatherGenerator.ClearDay");
    Ok("set /WeatherManager DayNightCycle.timeOfDay 0.5");
    Ok("framelen 0.1");
    Ok("wait 6");
    Ok("framelen 0.02");
    const Vec3 at = car_->transform().position();
    const Vec3 right = car_->transform().TransformDirection({1, 0, 0});
    const Vec3 fwd = car_->transform().TransformDirection({0, 0, 1});
    // Dirty: the car's own dirt routine puts its dirt level on the body's paint when it
    // finds the car fast.
    Ok("set /Piccolo(Clone) TravelDistanceAndDirt.DirtValue 0.9");
    Ok("set /Piccolo(Clone) Rigidbody.velocity [" + std::to_string(fwd.x * 15) + ", 0, " +
       std::to_string(fwd.z * 15) + "]");
    Ok("wait 2.1");
    ASSERT_NEAR(Value("get /Piccolo(Clone) TravelDistanceAndDirt.DirtValue").get<double>(), 0.9025, 1e-4);
    auto* body = car_->transform().Find("Body")->entity().GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NEAR(body->sharedMaterial()->GetFloat("_Blend"), 0.9025f, 1e-4f);
    Rigidbody* rb = car_->GetComponent<Rigidbody>();
    rb->velocity = {0, 0, 0};
    rb->angularVelocity = {0, 0, 0};
    car_->transform().SetPosition(at);
    // The clean twin on its right: the traffic template of the same car, with the stock
    // parts and the player's paint, clean (its own copies of the paint).
    Entity* twin =
        world().Instantiate("prefabs/cars/Piccolo_AI.json", at + right * 3.2f, car_->transform().rotation());
    ASSERT_NE(twin, nullptr);
    for (const char* type : {"RandomTuning", "RandomColor"})
      for (Entity* e : Subtree(*twin))
        if (Component* c = e->GetComponent(type)) c->SetEnabled(false);
    for (Entity* e : Subtree(*twin))
      for (MeshRenderer* r : e->GetComponents<MeshRenderer>())
        if (r->sharedMaterial() == body->sharedMaterial()) r->material()->SetFloat("_Blend", 0);
    Ok("wait 1.5");

    // Seen from behind and above, between the two.
    const Vec3 mid = at + right * 1.6f;
    Camera* cam = LookFrom(mid - fwd * 7.5f + Vec3(0, 3.2f, 0), mid + Vec3(0, 0.6f, 0));
    ASSERT_NE(cam, nullptr);
    Ok("frames 2");
    auto shot = Shot("dirty_and_clean_" + size);
    auto bodyAt = [&](Entity* car) {
      // The rear bumper's shell, left of the plate.
      return OnScreen(*cam, car->transform().TransformPoint({-0.45f, 0.42f, -1.95f}));
    };
    Color dirty = Mean(*shot, bodyAt(car_), 3), clean = Mean(*shot, bodyAt(twin), 3);
    // The clean paint is the catalogue's bright yellow; the dirty one a dull brown.
    EXPECT_GT(Saturation(clean), 0.4f) << size << " clean " << clean.r << " " << clean.g << " " << clean.b;
    EXPECT_GT(clean.g, 0.38f) << size;  // the rear in the car's own shade, tone-mapped
    EXPECT_LT(Saturation(dirty), 0.6f * Saturation(clean))
        << size << " dirty " << dirty.r << " " << dirty.g << " " << dirty.b;
    EXPECT_LT(dirty.g, 0.8f * clean.g) << size;

    // The doors: torn off, they lie beside the car and the openings show the cabin. The
    // car is washed first, so that its paint is told from the cabin's trim.
    world().Destroy(twin);
    Ok("set /Piccolo(Clone) TravelDistanceAndDirt.DirtValue 0");
    body->sharedMaterial()->SetFloat("_Blend", 0);
    TearOffDoors();
    Vec3 side = car_->transform().position() - right * 6.0f + Vec3(0, 1.6f, 0);
    cam = LookFrom(side, car_->transform().position() + Vec3(0, 0.7f, 0));
    Ok("frames 2");
    auto doors = Shot("doors_gone_" + size);
    // Where the left door was (its panel's middle, from the car's own shape), no yellow
    // paint: the cabin's dark trim and seats.
    Vec2 opening = OnScreen(*cam, car_->transform().TransformPoint({-0.9f, 0.62f, 0.35f}));
    Color hole = Mean(*doors, opening, 2);
    EXPECT_LT(hole.g, 0.4f) << size << " opening " << hole.r << " " << hole.g << " " << hole.b;
    // The front wing ahead of it keeps its paint.
    Vec2 wing = OnScreen(*cam, car_->transform().TransformPoint({-0.85f, 0.55f, 1.45f}));
    Color paintNow = Mean(*doors, wing, 2);
    EXPECT_GT(Saturation(paintNow), 0.3f)
        << size << " wing " << paintNow.r << " " << paintNow.g << " " << paintNow.b;
  }
};

TEST_F(ConditionShots, DirtAndLostDoorsAtFullSize) {
  ASSERT_TRUE(Drive(1280, 720));
  Check("1280x720");
}

TEST_F(ConditionShots, DirtAndLostDoorsOnASmallScreen) {
  ASSERT_TRUE(Drive(800, 480));
  Check("800x480");
}

}  // namespace
}  // namespace kc
