// The components on the car template and the small GUI/camera switches: the photo
// button, the wipers' online form, the camera height, the scene-object finder and the
// speedometer's animator driver.
#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "driving/CarCameraConfig.h"
#include "driving/CarFinderComponents.h"
#include "driving/FindObjectOnStart.h"
#include "driving/GuiAnimSpeedometer.h"
#include "driving/HoldToHide.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicle/ChaseCamera.h"
#include "props/AnimTestKit.h"

namespace kc::test {
namespace {

// Points the probes' global call list at this object and clears it again at the end. Declare it
// before the World: locals are destroyed in reverse order, so the list then outlives any probe
// that could still write to it.
struct ProbeScope {
  Calls calls;
  ProbeScope() { ProbeCalls() = &calls; }
  ~ProbeScope() { ProbeCalls() = nullptr; }
};

TEST(CarFinderComponents, PhotoButtonSwitchesPhotoModeOnAndHidesTheCarControls) {
  ProbeScope probes;
  World w;
  Entity* canvas = w.CreateEntity("DriveCanvas");
  canvas->AddComponent<PhotoProbe>();
  auto* fader = canvas->AddComponent<HoldToHide>();
  auto* carUi = w.CreateEntity("CarCanvas")->AddComponent<CanvasGroup>();
  fader->CarUI = carUi;
  auto* finder = w.CreateEntity("Car")->AddComponent<CarFinderComponents>();
  Entity* drone = w.CreateEntity("Drone");
  Entity* top = w.CreateEntity("TopButtons");
  // Starts hidden, so that photo mode switching it on can be seen.
  top->SetActive(false);
  finder->Drone = drone;
  finder->TopButtons = top;
  w.Frame(kFrame);
  // The field was never assigned; the component finds the canvas itself in its first frame.
  EXPECT_EQ(finder->PhotoModePanel.get(), canvas) << "found at start";

  ASSERT_TRUE(w.CallOperation(*finder, "ShowPhotoMode"));
  EXPECT_EQ(probes.calls.lines, std::vector<std::string>{"photo mode on"});
  EXPECT_FLOAT_EQ(carUi->alpha, 0);
  EXPECT_FALSE(carUi->blocksRaycasts);
  EXPECT_FALSE(drone->activeSelf());
  EXPECT_TRUE(top->activeSelf());
  // Pausing stops the world's clock by setting its time scale to 0.
  finder->Pause();
  EXPECT_FLOAT_EQ(w.time().timeScale, 0);

  // Without a photo mode in the scene the rest still happens.
  World bare;
  // None of its references are set and this world has no photo mode, so each call must pass over
  // what it lacks. The probe list is shared with the first world, so a count still at 1 means
  // nothing was added.
  auto* lone = bare.CreateEntity("Car")->AddComponent<CarFinderComponents>();
  bare.Frame(kFrame);
  lone->ShowPhotoMode();
  lone->WipersActiveOnline();
  lone->SmerovkyOff();
  EXPECT_EQ(probes.calls.lines.size(), 1u);
}

TEST(CarFinderComponents, WipersGoToTheOnlineSenderOnlyWhenOneIsThere) {
  ProbeScope probes;
  World w;
  auto* finder = w.CreateEntity("Car")->AddComponent<CarFinderComponents>();
  Entity* wipers = w.CreateEntity("Wipers");
  finder->Wipers = wipers;
  finder->WipersActiveOnline();
  EXPECT_TRUE(probes.calls.lines.empty());
  // The sender is added after a first call that did nothing, and no frame runs in between. The
  // component must therefore look for it at each call rather than remember the first result.
  wipers->AddComponent<WipersOnlineProbe>();
  finder->WipersActiveOnline();
  EXPECT_EQ(probes.calls.lines, std::vector<std::string>{"wipers, all peers"});
}

TEST(CarCameraConfig, EachCarSetsTheChaseCameraHeight) {
  World w;
  Entity* cam = w.CreateEntity("Camera");
  // The tag is the only link between the two: the config is given no camera and has to find this
  // one before it can set the height.
  cam->SetTag("MainCamera");
  auto* chase = cam->AddComponent<ChaseCamera>();
  auto* config = w.CreateEntity("Car")->AddComponent<CarCameraConfig>();
  config->CarCameraHeight = 3.4f;
  w.Frame(kFrame);
  EXPECT_EQ(config->CarCamera.get(), cam);
  EXPECT_FLOAT_EQ(chase->height, 3.4f);
}

TEST(FindObjectOnStart, FindsTheGuiAndBothCamerasAndSwitchesThem) {
  World w;
  // The canvas and the pivot carry no tag, so their names are what they are found by, while the
  // second camera is found by its tag.
  Entity* gui = w.CreateEntity("SceneCanvas");
  Entity* pivot = w.CreateEntity("Pivot");
  Entity* second = w.CreateEntity("Cam2");
  second->SetTag("SecondCamera");
  auto* f = w.CreateEntity("Switches")->AddComponent<FindObjectOnStart>();
  w.Frame(kFrame);
  EXPECT_EQ(f->Gui.get(), gui);
  EXPECT_EQ(f->Camera.get(), pivot);
  EXPECT_EQ(f->Camera2.get(), second);
  f->GuiDisable();
  f->CameraDisable();
  EXPECT_FALSE(gui->activeSelf());
  EXPECT_FALSE(pivot->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  // The objects are inactive now, so switching them back on relies on the references kept from the
  // start.
  f->GuiEnable();
  f->CameraEnable();
  EXPECT_TRUE(gui->activeSelf());
  EXPECT_TRUE(pivot->activeSelf());
  EXPECT_TRUE(second->activeSelf());
}

TEST(GuiAnimSpeedometer, TheChosenStateIsWrittenEveryPhysicsStep) {
  World w;
  Entity* e = w.CreateEntity("Speedometer");
  auto* animator = AddAnimator(e, DriverController(2));
  // Disabled first, so the check after Anim1 proves that the call enables it.
  animator->SetEnabled(false);
  auto* d = e->AddComponent<GuiAnimSpeedometer>();
  d->animator = animator;
  d->anim1 = true;  // cleared when it starts
  w.Frame(kFrame);
  EXPECT_FALSE(d->anim1);
  d->Anim1();
  EXPECT_TRUE(animator->enabled());
  // Anim1 only records the choice; the animator's parameter is written in the physics step, so a
  // frame has to run first.
  w.Frame(kFrame);
  EXPECT_TRUE(animator->GetBool("anim1"));
  EXPECT_FALSE(animator->GetBool("anim2"));
  // The states exclude each other: choosing the second must also clear the first, or both
  // parameters would stay true.
  d->Anim2();
  w.Frame(kFrame);
  EXPECT_FALSE(animator->GetBool("anim1"));
  EXPECT_TRUE(animator->GetBool("anim2"));
}

}  // namespace
}  // namespace kc::test
