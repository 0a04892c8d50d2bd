#include "props/HelperHelicopter.h"

#include <glm/geometric.hpp>
#include <limits>

#include "platform/anim/Animator.h"
#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "props/CutsceneHud.h"
#include "props/PropZones.h"

namespace kc {

namespace {
constexpr float kDustDistance = 8;   // metres: dust, second shot, the car unfrozen
constexpr float kHookDistance = 6;   // metres: rope, joint, lifting, third shot
constexpr float kGoneDistance = 40;  // metres from the drop point: the helicopter is done
constexpr const char* kConnectorName = "ConnectorB";
constexpr const char* kShotLogs[] = {"Cam0", "Cam1", "Cam2", "Cam3"};
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// The first object of that name in the tree (the car's own rope end before any other).
Entity* FindInTree(Entity& root, std::string_view name) {
  Entity* found = nullptr;
  root.VisitTree(
      [&](const Entity& e) {
        if (!found && e.name() == name) found = const_cast<Entity*>(&e);
      },
      false);
  return found;
}
}  // namespace

void HelperHelicopter::Describe(Schema<HelperHelicopter>& s) {
  s.Field("CarTarget", &HelperHelicopter::CarTarget);
  s.Field("ConnectorA", &HelperHelicopter::ConnectorA);
  s.Field("ConnectorB", &HelperHelicopter::ConnectorB);
  s.Field("DistanceToCar", &HelperHelicopter::DistanceToCar).Unit("metres");
  s.Field("time", &HelperHelicopter::time).Unit("seconds");
  s.Field("departuretime", &HelperHelicopter::departuretime).Unit("seconds");
  s.Field("OffsetY", &HelperHelicopter::OffsetY).Unit("metres");
  s.Field("ArriveOffset", &HelperHelicopter::ArriveOffset).Unit("metres");
  s.Field("flyOffsetY", &HelperHelicopter::flyOffsetY).Unit("metres");
  s.Field("AwayOffset", &HelperHelicopter::AwayOffset).Unit("metres");
  s.Field("velocity", &HelperHelicopter::velocity).Unit("m/s");
  s.Field("anchor", &HelperHelicopter::anchor);
  s.Field("lineRenderer", &HelperHelicopter::lineRenderer);
  s.Field("CarCamera", &HelperHelicopter::CarCamera);
  s.Field("HeliCamera", &HelperHelicopter::HeliCamera);
  s.Field("WorldSkyCamera", &HelperHelicopter::WorldSkyCamera);
  s.Field("SkyCamera", &HelperHelicopter::SkyCamera);
  s.Field("AnimCamHeli", &HelperHelicopter::AnimCamHeli);
  s.Field("anim1", &HelperHelicopter::anim1);
  s.Field("anim2", &HelperHelicopter::anim2);
  s.Field("anim3", &HelperHelicopter::anim3);
  s.Field("anim4", &HelperHelicopter::anim4);
  s.Field("isFound", &HelperHelicopter::isFound);
  s.Field("isDelivered", &HelperHelicopter::isDelivered);
  s.Field("UI", &HelperHelicopter::UI);
  s.Field("SmokeParticle", &HelperHelicopter::SmokeParticle);
  s.Field("SpawnList", &HelperHelicopter::SpawnList);
  s.Field("nearestspawn", &HelperHelicopter::nearestspawn);
  s.Op("TeleportCar", &HelperHelicopter::TeleportCar);
  s.Op("Reactive", &HelperHelicopter::Reactive);
  s.Op("Disconnect", &HelperHelicopter::Disconnect);
}
KC_COMPONENT(HelperHelicopter);

HingeJoint* HelperHelicopter::Joint() const { return GetComponent<HingeJoint>(); }
Rigidbody* HelperHelicopter::CarBody() const { return carBody_.get(); }

void HelperHelicopter::OnEnable() {
  stopping_ = false;
  Entity* car = world().FindWithTag(props::kPlayerTag);
  if (!car) {
    world().log().Warning("HelperHelicopter: there is no car tagged \"Player\" to fetch");
    stopping_ = true;
    return;
  }
  // 1. What is fetched.
  CarTarget = car;
  Entity* connector = FindInTree(*car, kConnectorName);
  ConnectorB = connector ? connector : world().Find(kConnectorName);
  if (!ConnectorB.get())
    world().log().Warning("HelperHelicopter: no \"ConnectorB\" on " + EntityPathOf(car) +
                          " or anywhere to hook the rope to; the car cannot be lifted");
  lineRenderer = GetComponent<LineRenderer>();
  if (Rigidbody* own = GetComponent<Rigidbody>()) own->isKinematic = true;

  // 2, 3. The helicopter's cameras instead of the driving ones, the HUD hidden.
  props::SetShown(HeliCamera, true);
  if (Camera* sky = SkyCamera.get()) sky->SetEnabled(true);
  props::SetShown(WorldSkyCamera, false);
  props::SetShown(CarCamera, false);
  if (Animator* shots = AnimCamHeli.get()) shots->SetEnabled(true);
  if (CutsceneHud* hud = props::HudOf(UI, *this)) hud->DisableUIforHeli();
  cutscene_ = true;

  // 4. Beside the car, facing it.
  const Vec3 carAt = car->transform().position();
  const Vec3 own = transform().position();
  if (glm::length(Vec3(carAt.x - own.x, 0, carAt.z - own.z)) > 1e-4f)
    transform().LookAt({carAt.x, own.y, carAt.z});
  transform().SetPosition(carAt + ArriveOffset);
  velocity = Vec3(0);  // nothing left over from the last flight

  // 5, 6.
  isFound = false;
  isDelivered = false;
  ropeShown_ = false;
  SetRopeShown(false);
  carBody_ = car->GetComponent<Rigidbody>();
  if (Rigidbody* body = CarBody()) {
    body->isKinematic = true;
    frozen_ = true;
  }
}

void HelperHelicopter::OnDisable() {
  // Done normally, the view is back already; otherwise the fetch was cut short.
  if (cutscene_) RestoreDrivingView();
  LetCarGo();
  SetRopeShown(false);
}

void HelperHelicopter::Move(const Vec3& offset, const Vec3& target, float smoothTime) {
  const float dt = world().time().fixedDeltaTime;
  transform().SetPosition(
      SmoothDamp(transform().position() + offset, target, velocity, smoothTime, kNoSpeedLimit, dt));
}

void HelperHelicopter::SetShot(int k) {
  if (Animator* shots = AnimCamHeli.get())
    for (int i = 1; i <= 4; ++i) shots->SetBool("anim" + std::to_string(i), i == k);
  world().log().Info(kShotLogs[k - 1]);
}

void HelperHelicopter::ShowShots() {
  const bool flags[] = {anim1, anim2, anim3, anim4};
  for (int k = 1; k <= 4; ++k)
    if (flags[k - 1]) SetShot(k);
}

Entity* HelperHelicopter::NearestSpawn() const {
  const Vec3 at = transform().position();
  Entity* best = nullptr;
  float bestDistance = 0;
  for (const EntityRef& r : SpawnList) {
    Entity* e = r.get();
    if (!e) continue;
    const float d = glm::distance(at, e->transform().position());
    if (!best || d < bestDistance) best = e, bestDistance = d;
  }
  return best;
}

void HelperHelicopter::SetRopeShown(bool shown) {
  ropeShown_ = shown;
  if (LineRenderer* line = lineRenderer.get()) line->SetEnabled(shown);
}

void HelperHelicopter::DrawRope() {
  LineRenderer* line = lineRenderer.get();
  Entity* a = ConnectorA.get();
  Entity* b = anchor.get();
  if (!line || !a || !b) return;
  line->useWorldSpace = true;
  line->SetPositionCount(2);
  line->SetPosition(0, a->transform().position());
  line->SetPosition(1, b->transform().position());
}

void HelperHelicopter::FixedUpdate() {
  if (stopping_) {
    entity().SetActive(false);
    return;
  }
  Log& log = world().log();
  Entity* target = CarTarget.get();
  if (!target) {
    Abort(isDelivered ? "the drop point is gone" : "the car is gone");
    return;
  }

  // 1, 2.
  ShowShots();
  nearestspawn = NearestSpawn();

  // 3. Fetching.
  if (!isFound) {
    log.Info("Searching...");
    const Vec3 carAt = target->transform().position();
    Move(OffsetY, carAt, time);
    DistanceToCar = glm::distance(transform().position(), carAt);
    if (DistanceToCar <= kDustDistance) {
      anim1 = false;
      anim2 = true;
      props::SetShown(SmokeParticle, true);
      if (Rigidbody* body = CarBody()) body->isKinematic = false;
      frozen_ = false;
    }
    if (DistanceToCar <= kHookDistance) {
      anchor = ConnectorB;
      SetRopeShown(true);
      log.Info("Here");
      if (anchor.get()) {
        anim2 = false;
        anim3 = true;
        DrawRope();
        if (HingeJoint* j = Joint(); j && CarBody() && j->connectedBody.get() != CarBody()) Hook(*j);
        Move(flyOffsetY, carAt, time);
      }
    } else {
      SetRopeShown(false);
      log.Info("NotHere");
    }
  } else if (!isDelivered) {
    // 4. Carrying.
    log.Info("Found set new destination");
    DrawRope();
  }

  // 5. Leaving.
  if (isDelivered) {
    log.Info("ByeBye");
    Entity* dropped = CarTarget.get();
    Entity* spot = nearestspawn.get();
    if (!dropped || !spot) {
      Abort("there is no drop point to leave from");
      return;
    }
    DistanceToCar = glm::distance(transform().position(), dropped->transform().position());
    Move(AwayOffset, spot->transform().position(), departuretime);
    if (DistanceToCar >= kGoneDistance) entity().SetActive(false);
  }
}

// The hook catches the car by its rope end, with the helicopter right above it (the
// third shot begins here and hides the small step). From now on the helicopter moves
// towards a car tied to itself: any sideways offset or speed left from the approach would
// carry both on sideways for good, so the approach's speed ends here too, and the joint's
// pivot is the rope end, under which the car hangs upright.
void HelperHelicopter::Hook(HingeJoint& j) {
  Entity* end = anchor.get();
  const Vec3 at = end->transform().position();
  const Vec3 own = transform().position();
  const Vec3 above{at.x, own.y, at.z};
  // Put there, not flown there: a flown step would be a speed that the new joint hands
  // on to the car.
  if (Rigidbody* body = GetComponent<Rigidbody>())
    body->Teleport(above, transform().rotation());
  else
    transform().SetPosition(above);
  velocity = Vec3(0);
  j.anchor = transform().InverseTransformPoint(at);
  j.connectedBody = CarBody();
}

// The rope as the frame shows it, after the physics moved the car.
void HelperHelicopter::LateUpdate() {
  if (ropeShown_) DrawRope();
}

void HelperHelicopter::TeleportCar() {
  Entity* spot = NearestSpawn();
  if (!spot) {
    world().log().Warning("HelperHelicopter on " + EntityPathOf(&entity()) +
                          ": no drop points to carry the car to");
    return;
  }
  nearestspawn = spot;
  const Vec3 shift = spot->transform().position() - transform().position();
  transform().SetPosition(spot->transform().position());
  HingeJoint* j = Joint();
  Rigidbody* body = CarBody();
  // The hooked car keeps its place under the rope.
  if (j && body && j->connectedBody.get() == body)
    body->Teleport(body->transform().position() + shift, body->transform().rotation());
  velocity = Vec3(0);
  anim3 = false;
  anim4 = true;
  isFound = true;
  isDelivered = false;
}

void HelperHelicopter::Reactive() {
  CarTarget = nearestspawn;
  ConnectorB = nearestspawn;
  RestoreDrivingView();
  Disconnect();
}

void HelperHelicopter::Disconnect() {
  isDelivered = true;
  world().log().Info("Disconnected");
  CarTarget = nearestspawn;
  Entity* spot = nearestspawn.get();
  if (HingeJoint* j = Joint()) j->connectedBody = spot ? spot->GetComponent<Rigidbody>() : nullptr;
  anim4 = false;
  SetRopeShown(false);
}

// Cameras, HUD and dust as they are while driving.
void HelperHelicopter::RestoreDrivingView() {
  cutscene_ = false;
  props::SetShown(HeliCamera, false);
  if (Camera* sky = SkyCamera.get()) sky->SetEnabled(false);
  props::SetShown(CarCamera, true);
  if (CutsceneHud* hud = props::HudOf(UI, *this)) hud->Show();
  props::SetShown(SmokeParticle, false);
  props::SetShown(WorldSkyCamera, true);
}

// The car free of the joint and no longer frozen (when it still hangs or waits here).
void HelperHelicopter::LetCarGo() {
  Rigidbody* body = CarBody();
  if (HingeJoint* j = Joint(); j && body && j->connectedBody.get() == body) j->connectedBody = nullptr;
  if (frozen_ && body) body->isKinematic = false;
  frozen_ = false;
}

void HelperHelicopter::Abort(const char* why) {
  world().log().Info(std::string("HelperHelicopter: ") + why + "; back to driving");
  if (cutscene_) RestoreDrivingView();
  LetCarGo();
  SetRopeShown(false);
  anim1 = anim2 = anim3 = anim4 = false;
  entity().SetActive(false);
}

}  // namespace kc
