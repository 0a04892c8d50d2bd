/*
 * Flies the map-camera rig between the car and TopHeight, and switches cameras, layers, HUD and
 * traffic to match. ActiveMAxiMap puts the rig at the return point and sets isCalled and isActive,
 * which makes Update climb. DisableMaxiMap clears only isActive, so Update steers the rig back
 * down until BackToNormal clears isCalled and gives the screen back to the driving camera. Both
 * directions share velocity as smoothing state, and the squared distance left to the target
 * decides which mask the map camera gets.
 */
#include "driving/MaxMapCameraLocation.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>
#include <vector>

#include "driving/GridManager.h"
#include "driving/HoldToHide.h"
#include "driving/MapPanZoom.h"
#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficGenerator.h"

namespace kc {

namespace {
enum Mask { kMapOnly = 0, kMapAndIcons = 1, kWorld = 2 };
// Indexed by the Mask values, so the rows must stay in the same order as the enum.
const std::vector<std::string> kMaskLayers[3] = {
    {"UI_mapa"},
    {"UI_mapa", "MaxiMap"},
    {"Player", "Terrain", "Road", "Node", "Ignore Raycast", "Garage"},
};
constexpr float kNearToCar = 200500;   // squared distance (about 447.8) where the world shows again
constexpr float kArrived = 1;          // squared distance counted as there
constexpr float kMapFieldOfView = 65;  // the map camera's view once zoom is undone
}  // namespace

void MaxMapCameraLocation::Describe(Schema<MaxMapCameraLocation>& s) {
  s.Field("TopHeight", &MaxMapCameraLocation::TopHeight);
  s.Field("CarTarget", &MaxMapCameraLocation::CarTarget);
  s.Field("HereIsPlayerMaBoi", &MaxMapCameraLocation::HereIsPlayerMaBoi);
  s.Field("UI", &MaxMapCameraLocation::UI);
  s.Field("MapUICanvas", &MaxMapCameraLocation::MapUICanvas);
  s.Field("MaxiIconUI", &MaxMapCameraLocation::MaxiIconUI);
  s.Field("MapCamera", &MaxMapCameraLocation::MapCamera);
  s.Field("MainCamera", &MaxMapCameraLocation::MainCamera);
  s.Field("SkyCameraMainCamera", &MaxMapCameraLocation::SkyCameraMainCamera);
  s.Field("Clouds", &MaxMapCameraLocation::Clouds);
  s.Field("velocity", &MaxMapCameraLocation::velocity);
  s.Field("CarOffset", &MaxMapCameraLocation::CarOffset);
  s.Field("Diff", &MaxMapCameraLocation::Diff);
  s.Field("Diff1", &MaxMapCameraLocation::Diff1);
  s.Field("smoothTime", &MaxMapCameraLocation::smoothTime).Unit("seconds");
  s.Field("isActive", &MaxMapCameraLocation::isActive);
  s.Field("isCalled", &MaxMapCameraLocation::isCalled);
  s.Op("ActiveMAxiMap", &MaxMapCameraLocation::ActiveMAxiMap);
  s.Op("DisableMaxiMap", &MaxMapCameraLocation::DisableMaxiMap);
  s.Op("DiffCameraLarger1", &MaxMapCameraLocation::DiffCameraLarger1);
  s.Op("DiffCameraSmaller1", &MaxMapCameraLocation::DiffCameraSmaller1);
  s.Op("NearToCar", &MaxMapCameraLocation::NearToCar);
  s.Op("BackToNormal", &MaxMapCameraLocation::BackToNormal);
}
KC_COMPONENT(MaxMapCameraLocation);

namespace {
void Show(const EntityRef& r, bool on) {
  if (Entity* e = r.get()) e->SetActive(on);
}
void Enable(const Ref<Camera>& c, bool on) {
  if (Camera* cam = c.get()) cam->SetEnabled(on);
}
}  // namespace

// The car's position is read anew on each call, so a car that moves during the descent is
// followed. Without a car the fallback point stands in for it, and CarOffset is added in both
// cases.
Vec3 MaxMapCameraLocation::ReturnPoint() const {
  const Entity* car = CarTarget.get();
  return (car ? car->transform().position() : fallbackReturn_) + CarOffset;
}

void MaxMapCameraLocation::ActiveMAxiMap() {
  // Cleared first so that a car found at an earlier opening is not kept when the grid has none
  // now.
  CarTarget = nullptr;
  if (Entity* holder = HereIsPlayerMaBoi.get())
    if (GridManager* grid = holder->GetComponent<GridManager>()) CarTarget = grid->player;
  if (!CarTarget) {
    world().log().Warning(
        "MaxMapCameraLocation: the zone grid follows no car; the map returns to where it opened");
    // The offset is taken off because ReturnPoint adds it again: with the rig at height 20 and an
    // offset of 5, 15 is stored and the rig returns to 20.
    fallbackReturn_ = transform().position() - CarOffset;
  }
  // Has to follow the choice of car or fallback above, since ReturnPoint depends on both. With the
  // fallback the rig stays where it is.
  transform().SetPosition(ReturnPoint());
  // Speed left over from an earlier flight would otherwise push the rig at the start of this one.
  velocity = Vec3(0);
  Enable(MapCamera, true);
  Enable(MainCamera, false);
  Show(Clouds, true);
  isActive = true;
  isCalled = true;
  if (HoldToHide* ui = UI.get()) ui->DisableOnlyGui();
  Show(MapUICanvas, true);
  SetPanZoom(true);
  Enable(SkyCameraMainCamera, false);
  SetTraffic(false);
}

// Does nothing until the map is opened. Afterwards each frame moves the rig one smoothing step and
// then measures what is left, so the masks react to the new position.
void MaxMapCameraLocation::Update() {
  if (!isCalled) return;
  const float dt = time().unscaledDeltaTime;
  const float noLimit = std::numeric_limits<float>::infinity();
  Transform& rig = transform();
  if (isActive) {
    const Entity* top = TopHeight.get();
    // Without a top point the rig is its own target: it stays put, the distance is 0 and the icons
    // show at once.
    const Vec3 target = top ? top->transform().position() : rig.position();
    rig.SetPosition(SmoothDamp(rig.position(), target, velocity, smoothTime, noLimit, dt));
    Diff = rig.position() - target;
    const float d2 = glm::dot(Diff, Diff);
    // Squared lengths avoid a square root. At exactly 1 neither branch runs and the mask of the
    // frame before stays.
    if (d2 > kArrived) DiffCameraLarger1();
    if (d2 < kArrived) DiffCameraSmaller1();
  } else {
    const Vec3 target = ReturnPoint();
    rig.SetPosition(SmoothDamp(rig.position(), target, velocity, smoothTime, noLimit, dt));
    Diff1 = rig.position() - target;
    const float d2 = glm::dot(Diff1, Diff1);
    // The two tests are nested: below 1 the distance is also below 200500, so the last frame sets
    // the world mask and then ends the map mode.
    if (d2 < kNearToCar) NearToCar();
    if (d2 < kArrived) BackToNormal();
  }
}

// Runs on every frame of the climb, so the driving camera is held off even if something else turns
// it on meanwhile.
void MaxMapCameraLocation::DiffCameraLarger1() {
  SetMapMask(kMapOnly);
  Enable(MainCamera, false);
}

void MaxMapCameraLocation::DiffCameraSmaller1() {
  SetMapMask(kMapAndIcons);
  Show(MaxiIconUI, true);
}

void MaxMapCameraLocation::NearToCar() { SetMapMask(kWorld); }

// Starts the way down but does not end the map mode: isCalled stays set, so Update keeps flying
// and calls BackToNormal on arrival. Traffic runs again from here on, while the driving camera and
// HUD wait for the arrival. The mask goes back to the map alone until NearToCar brings the world
// in.
void MaxMapCameraLocation::DisableMaxiMap() {
  isActive = false;
  Show(Clouds, false);
  Show(MaxiIconUI, false);
  SetMapMask(kMapOnly);
  if (Camera* cam = MapCamera.get()) {
    // Undo the player's zoom and pan.
    cam->fieldOfView = kMapFieldOfView;
    // The map camera is a child of the rig, so a zero local position puts it back on the rig's own
    // path.
    cam->transform().SetLocalPosition(Vec3(0));
  }
  Show(MapUICanvas, false);
  SetPanZoom(false);
  SetTraffic(true);
}

void MaxMapCameraLocation::BackToNormal() {
  // Set to 1 outright, so a game that was paused while the map was open runs again on arrival.
  world().time().timeScale = 1;
  Enable(MapCamera, false);
  Show(MapUICanvas, false);
  if (HoldToHide* ui = UI.get()) ui->ShowOnlyGui();
  // Stops Update from moving the rig until the next opening.
  isCalled = false;
  Enable(MainCamera, true);
  Enable(SkyCameraMainCamera, true);
}

void MaxMapCameraLocation::SetMapMask(int which) {
  Camera* cam = MapCamera.get();
  if (!cam) return;
  if (!masksBuilt_) {
    // Built once: layer names the project does not know are reported once, not every frame.
    for (int i = 0; i < 3; ++i) {
      std::vector<std::string> unknown;
      masks_[i] = CullingMask::FromNames(world(), kMaskLayers[i], &unknown).value;
      for (const std::string& u : unknown)
        world().log().Warning("MaxMapCameraLocation: the project has no layer \"" + u + "\"");
    }
    masksBuilt_ = true;
  }
  // The masks are cached as plain values, so the per-frame calls from Update cost one assignment.
  cam->cullingMask.value = masks_[which];
}

void MaxMapCameraLocation::SetPanZoom(bool on) {
  Camera* cam = MapCamera.get();
  if (!cam) return;
  // MapPanZoom has no enabled flag of its own, so each one found is cast across to its Component
  // side; one that is not a Component is skipped.
  for (MapPanZoom* p : cam->entity().GetComponents<MapPanZoom>())
    if (auto* c = dynamic_cast<Component*>(p)) c->SetEnabled(on);
}

// The traffic generators sit on the driving camera's entity. They are switched one by one, apart
// from the camera itself, which has its own enabled flag.
void MaxMapCameraLocation::SetTraffic(bool on) {
  Camera* cam = MainCamera.get();
  if (!cam) return;
  for (TrafficGenerator* t : cam->entity().GetComponents<TrafficGenerator>()) t->SetEnabled(on);
}

}  // namespace kc
