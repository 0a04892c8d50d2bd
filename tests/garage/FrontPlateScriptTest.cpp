// Copying a car's main plate text to its other plates.
#include <gtest/gtest.h>

#include "garage/FrontPlateScript.h"
#include "platform/core/World.h"
#include "platform/render/TextMesh.h"

namespace kc {
namespace {

// Test rig of one car with a script and three plates. The car stays inactive while the constructor
// wires it, so each test can still change fields before SetActive(true) starts the script. `w`
// must stay declared before `car`, whose initializer uses it.
struct Plates {
  World w;
  Entity* car = w.CreateEntity("Car");
  FrontPlateScript* script = nullptr;
  TextMesh* core = nullptr;
  TextMesh* front = nullptr;
  TextMesh* side = nullptr;

  explicit Plates(bool checkIt) {
    car->SetActive(false);
    script = car->AddComponent<FrontPlateScript>();
    core = w.CreateEntity("RearPlate", car)->AddComponent<TextMesh>();
    front = w.CreateEntity("FrontPlate", car)->AddComponent<TextMesh>();
    side = w.CreateEntity("SidePlate", car)->AddComponent<TextMesh>();
    core->text = "KRVT";
    script->CorePlate = core;
    // The null in the middle shows that an empty slot is skipped and the plate after it is still
    // written.
    script->FrontPlate = {front, nullptr, side};
    script->CheckIT = checkIt;
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame count, so float error cannot drop a frame: 1.4 s
    // gives 14 frames.
    for (int i = 0; i < static_cast<int>(s / 0.1f + 0.5f); ++i) w.Frame(0.1f);
  }
  size_t Checks() { return w.log().Count("CheckLicense"); }
};

TEST(FrontPlateScript, CopiesTheMainPlateOnStartAndOnRequest) {
  Plates p(false);
  p.car->SetActive(true);
  p.w.Frame(0.02f);
  EXPECT_EQ(p.front->text, "KRVT");
  EXPECT_EQ(p.side->text, "KRVT");
  p.core->text = "NEW 1";
  p.Seconds(3);
  EXPECT_EQ(p.front->text, "KRVT");  // without CheckIT nothing follows by itself
  EXPECT_EQ(p.Checks(), 0u);
  p.w.CallOperation(*p.script, "RefreshPlate");
  EXPECT_EQ(p.front->text, "NEW 1");
  EXPECT_EQ(p.side->text, "NEW 1");
}

TEST(FrontPlateScript, WithoutAMainPlateNothingIsCopied) {
  Plates p(true);
  p.front->text = "OWN";
  p.script->CorePlate = nullptr;
  p.car->SetActive(true);
  // Long enough to cover both the copy on enabling and the repeat at 2 s.
  p.Seconds(2.5f);
  EXPECT_EQ(p.front->text, "OWN");
}

TEST(FrontPlateScript, WithCheckItAChangedPlateArrivesWithinTwoSeconds) {
  Plates p(true);
  p.car->SetActive(true);
  EXPECT_EQ(p.Checks(), 1u);  // the first copy as soon as it is enabled
  p.Seconds(0.5f);
  p.core->text = "LATE 7";
  // Now 1.9 s in, just short of the repeat at 2 s; the next 0.2 s crosses it.
  p.Seconds(1.4f);
  EXPECT_EQ(p.front->text, "KRVT");
  p.Seconds(0.2f);
  EXPECT_EQ(p.front->text, "LATE 7");
  EXPECT_EQ(p.side->text, "LATE 7");
  EXPECT_EQ(p.Checks(), 2u);
  p.Seconds(4.0f);  // 6.1 s in: copies at 0, 2, 4 and 6 s
  EXPECT_EQ(p.Checks(), 4u);
}

TEST(FrontPlateScript, DeactivatingEndsTheCopyingAndActivatingStartsItAgainOnce) {
  Plates p(true);
  p.car->SetActive(true);
  p.Seconds(1.0f);
  p.car->SetActive(false);
  p.Seconds(5.0f);
  EXPECT_EQ(p.Checks(), 1u);
  p.car->SetActive(true);
  EXPECT_EQ(p.Checks(), 2u);
  // Disabling the component alone must not leave a second routine running.
  p.script->SetEnabled(false);
  p.script->SetEnabled(true);
  EXPECT_EQ(p.Checks(), 3u);
  // Copies at 2 s and 4 s after re-enabling raise the count from 3 to 5; a leftover routine would
  // push it higher.
  p.Seconds(4.1f);
  EXPECT_EQ(p.Checks(), 5u);
}

}  // namespace
}  // namespace kc
