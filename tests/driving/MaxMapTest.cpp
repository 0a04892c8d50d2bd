// The big map's flight on a rig built in code: the cameras, masks, HUD, clouds, icons,
// pan-and-zoom and traffic through open, fly up, top, close, fly down and back; the same
// while the game is paused (the flight runs on real time); and a map opened without a car.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "DrivingFixture.h"
#include "driving/GridManager.h"
#include "driving/HoldToHide.h"
#include "driving/MaxMapCameraLocation.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficGenerator.h"
#include "platform/ui/CanvasGroup.h"

namespace kc::test {
namespace {

const Vec3 kCarAt{100, 0, 50};
// About 1000 units from the car, well beyond the 448 or so at which the way down changes its
// layers, so that change happens in mid-flight.
const Vec3 kTop{0, 1000, 0};

// Wires up all that the map switches and puts each part in the state that opening must change: map
// camera, pan-and-zoom, clouds and map UI off, main and sky cameras on. The rig starts away from
// both the car and the top, so a jump to the car shows. The camera is a child of the rig, which
// keeps the player's panning, a local offset, apart from the flight.
struct MapRig {
  World w;
  MaxMapCameraLocation* map = nullptr;
  Camera* mapCam = nullptr;
  Camera* mainCam = nullptr;
  Camera* skyCam = nullptr;
  PanZoomProbe* panZoom = nullptr;
  TrafficGenerator* traffic = nullptr;
  CanvasGroup* hud = nullptr;
  GridManager* grid = nullptr;
  Entity *clouds, *icons, *mapUi;

  explicit MapRig(bool withCar = true) {
    // Layers of the map's masks, as the project names them.
    const std::pair<int, const char*> layers[] = {{13, "UI_mapa"}, {15, "MaxiMap"}, {16, "Player"},
                                                  {17, "Terrain"}, {18, "Road"},    {19, "Node"},
                                                  {21, "Garage"}};
    // Masks are looked up by layer name, so these must be in the settings before any mask is
    // built.
    for (auto [i, n] : layers) w.settings().layers[static_cast<size_t>(i)] = n;

    Entity* rig = w.CreateEntity("MapRig");
    rig->transform().SetPosition({0, 300, 0});
    map = rig->AddComponent<MaxMapCameraLocation>();
    Entity* mc = w.CreateEntity("MapCamera", rig);
    mapCam = mc->AddComponent<Camera>();
    mapCam->SetEnabled(false);
    panZoom = mc->AddComponent<PanZoomProbe>();
    panZoom->SetEnabled(false);
    Entity* main = w.CreateEntity("MainCamera");
    main->SetTag("MainCamera");
    mainCam = main->AddComponent<Camera>();
    traffic = main->AddComponent<TrafficGenerator>();
    skyCam = w.CreateEntity("SkyCamera")->AddComponent<Camera>();
    Entity* top = w.CreateEntity("Top");
    top->transform().SetPosition(kTop);
    Entity* canvas = w.CreateEntity("DriveCanvas");
    hud = canvas->AddComponent<CanvasGroup>();
    auto* fader = canvas->AddComponent<HoldToHide>();
    // Only the scene group is set, so the HUD checks read this one group.
    fader->SceneUI = hud;
    clouds = w.CreateEntity("Clouds");
    icons = w.CreateEntity("Icons");
    mapUi = w.CreateEntity("MapUI");
    for (Entity* e : {clouds, icons, mapUi}) e->SetActive(false);
    Entity* gridObj = w.CreateEntity("Grid");
    grid = gridObj->AddComponent<GridManager>();
    if (withCar) {
      Entity* car = w.CreateEntity("Car");  // as the grid found it
      car->transform().SetPosition(kCarAt);
      // Set directly, since this car has neither the tag nor the vehicle controller that the
      // grid's own search asks for.
      grid->player = car;
    }
    map->TopHeight = top;
    map->HereIsPlayerMaBoi = gridObj;
    map->UI = fader;
    map->MapUICanvas = mapUi;
    map->MaxiIconUI = icons;
    map->MapCamera = mapCam;
    map->MainCamera = mainCam;
    map->SkyCameraMainCamera = skyCam;
    map->Clouds = clouds;
    // Runs after the wiring, so the components have their references on their first frame.
    w.Frame(kFrame);
  }
  int Mask(std::initializer_list<const char*> names) const {
    std::vector<std::string> v(names.begin(), names.end());
    // Uses the world's own layer table, so the expected masks follow the names and not fixed bits.
    return CullingMask::FromNames(w, v).value;
  }
  Vec3 rig() const { return map->transform().position(); }
};

// Frames until pred holds (at most `limit`); the number of frames it took, or -1.
template <class P>
int Until(World& w, P pred, int limit = 2000) {
  // Steps first and tests after, so a condition that already holds gives 1 and never 0. The
  // predicate runs once a frame, which lets callers record state in it.
  for (int i = 1; i <= limit; ++i) {
    w.Frame(kFrame);
    if (pred()) return i;
  }
  return -1;
}

class MaxMapFlight : public ::testing::TestWithParam<bool> {};  // paused or not

TEST_P(MaxMapFlight, OpensFliesToTheTopClosesAndComesBackToTheCar) {
  const bool paused = GetParam();
  MapRig r;
  // The map takes the car from the grid. If the grid had dropped it during the rig's first frame,
  // the flight would take the path without a car.
  ASSERT_NE(r.grid->player.get(), nullptr);
  const int mapOnly = r.Mask({"UI_mapa"});
  const int atTop = r.Mask({"UI_mapa", "MaxiMap"});
  const int world = r.Mask({"Player", "Terrain", "Road", "Node", "Ignore Raycast", "Garage"});
  if (paused) r.w.time().timeScale = 0;

  ASSERT_TRUE(r.w.CallOperation(*r.map, "ActiveMAxiMap"));
  EXPECT_LT(glm::distance(r.rig(), kCarAt + Vec3(0, 5, 0)), 1e-4f) << "starts above the car";
  EXPECT_TRUE(r.mapCam->enabled());
  EXPECT_FALSE(r.mainCam->enabled());
  EXPECT_FALSE(r.skyCam->enabled());
  EXPECT_TRUE(r.clouds->activeSelf());
  EXPECT_TRUE(r.mapUi->activeSelf());
  // The icons stay off until the top is reached, which is why the test uses them as the sign of
  // arrival.
  EXPECT_FALSE(r.icons->activeSelf());
  EXPECT_FLOAT_EQ(r.hud->alpha, 0);
  EXPECT_FALSE(r.hud->blocksRaycasts);
  EXPECT_TRUE(r.panZoom->enabled());
  EXPECT_FALSE(r.traffic->running());
  EXPECT_TRUE(r.map->isActive && r.map->isCalled);

  // Up: only the map layer until the top is reached, then the map and its icons.
  bool maskWhileFlying = true;
  // The arrival frame returns before the mask is compared, because by then the mask already has
  // the second layer.
  int up = Until(r.w, [&] {
    if (r.icons->activeSelf()) return true;
    maskWhileFlying = maskWhileFlying && r.mapCam->cullingMask.value == mapOnly;
    return false;
  });
  ASSERT_GT(up, 10) << "a flight, not a jump";
  EXPECT_TRUE(maskWhileFlying);
  EXPECT_EQ(r.mapCam->cullingMask.value, atTop);
  // Arrival means within one unit of the top, not exactly on it.
  EXPECT_LT(glm::length(r.map->Diff), 1.0f);
  EXPECT_FALSE(r.mainCam->enabled());

  // The player zoomed and panned; closing undoes it.
  r.mapCam->fieldOfView = 30;
  // Neither this nor the field of view above matches the values closing must restore, a zero
  // offset and 65.
  r.mapCam->transform().SetLocalPosition({4, 0, -3});
  ASSERT_TRUE(r.w.CallOperation(*r.map, "DisableMaxiMap"));
  EXPECT_FALSE(r.map->isActive);
  // isActive drops as soon as the map is closed, while isCalled holds until the rig is back at the
  // car. Traffic also resumes on closing, but the main cameras and the HUD wait for the landing.
  EXPECT_TRUE(r.map->isCalled);
  EXPECT_FALSE(r.clouds->activeSelf());
  EXPECT_FALSE(r.icons->activeSelf());
  EXPECT_FALSE(r.mapUi->activeSelf());
  EXPECT_EQ(r.mapCam->cullingMask.value, mapOnly);
  EXPECT_FLOAT_EQ(r.mapCam->fieldOfView, 65);
  EXPECT_LT(glm::length(r.mapCam->transform().localPosition()), 1e-6f);
  EXPECT_FALSE(r.panZoom->enabled());
  EXPECT_TRUE(r.traffic->running());

  // Down: the world layers come back about 448 units above the car.
  float d2Before = 0;
  // Keeps the squared distance of the last frame before the layers change. Together with the
  // distance on the frame of the change it brackets the limit: 200500 is about 447.8 squared. If
  // the change came on the very first frame, d2Before would still be 0 and the check below would
  // fail.
  int down = Until(r.w, [&] {
    if (r.mapCam->cullingMask.value == world) return true;
    d2Before = glm::dot(r.map->Diff1, r.map->Diff1);
    return false;
  });
  ASSERT_GT(down, 0);
  EXPECT_LT(glm::dot(r.map->Diff1, r.map->Diff1), 200500.0f);
  EXPECT_GE(d2Before, 200500.0f);
  // The HUD, the cameras and the time scale are checked only after this, as they come back when
  // the flight ends.
  ASSERT_GT(Until(r.w, [&] { return !r.map->isCalled; }), 0);
  EXPECT_FLOAT_EQ(r.w.time().timeScale, 1) << "back to normal unpauses";
  EXPECT_FALSE(r.mapCam->enabled());
  EXPECT_TRUE(r.mainCam->enabled());
  EXPECT_TRUE(r.skyCam->enabled());
  EXPECT_FLOAT_EQ(r.hud->alpha, 1);
  EXPECT_TRUE(r.hud->blocksRaycasts);
  EXPECT_LT(glm::distance(r.rig(), kCarAt + Vec3(0, 5, 0)), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScale, MaxMapFlight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Paused" : "Running"; });

TEST(MaxMap, OpenedWithoutACarComesBackToWhereItOpened) {
  MapRig r(false);
  // Read before opening, since with no car this is the place to return to: (0, 300, 0), 700 units
  // below the top.
  const Vec3 start = r.rig();
  r.map->ActiveMAxiMap();
  EXPECT_TRUE(r.w.log().Contains(
      "MaxMapCameraLocation: the zone grid follows no car; the map returns to where it opened"));
  ASSERT_GT(Until(r.w, [&] { return r.icons->activeSelf(); }), 0);
  r.map->DisableMaxiMap();
  ASSERT_GT(Until(r.w, [&] { return !r.map->isCalled; }), 0);
  EXPECT_LT(glm::distance(r.rig(), start), 1.0f);
}

TEST(MaxMap, UnknownLayerNamesAreReportedOnce) {
  MapRig r;
  // Cleared after the rig's first frame and before opening, so the report has to come from a
  // lookup made once the map is called for.
  r.w.settings().layers[21].clear();  // no "Garage" layer in this project
  r.map->ActiveMAxiMap();
  // Many frames of flight, so a report repeated on each frame would push the count above one.
  RunFor(r.w, 1.0f);
  EXPECT_EQ(r.w.log().Count("MaxMapCameraLocation: the project has no layer \"Garage\""), 1);
}

}  // namespace
}  // namespace kc::test
