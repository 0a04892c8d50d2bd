/*
 * Runs a car's neon pulse through world frames and checks the projector material's colour against
 * the loader's reported intensity. The loader reads its settings from preferences keyed by car
 * number, such as "3PulseSpeed" for car 3, when it starts in the first frame. So each test stores
 * the preferences it needs, then calls Spawn, then runs frames.
 */
#include "appearance/LoadNeon.h"

#include "PaintFixture.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Projector.h"

namespace kc::test {

namespace {
// Members are initialised in the order they are declared, so the world must stay above the
// entities it creates.
struct DrivenCar {
  World w;
  std::shared_ptr<Material> neonMat = Mat("Projector/Light", "neon3");
  Entity* car = w.CreateEntity("Car");
  Entity* neon = w.CreateEntity("Neon", car);
  LoadNeon* loader = nullptr;
  DrivenCar() {
    neon->AddComponent<Projector>()->material = neonMat;
    // This grey is neither black nor a colour the tests store, so a material still showing it has
    // not been touched.
    neonMat->SetMainColor({0.3f, 0.3f, 0.3f, 1});
  }
  // Kept out of the constructor so that a test can store preferences first. The fields are set
  // before the next frame, in which the loader starts.
  void Spawn(int carNumber = 3) {
    loader = car->AddComponent<LoadNeon>();
    loader->Neon = neon;
    loader->CarNumber = carNumber;
  }
};
}  // namespace

TEST(LoadNeon, GlowsFromDarkToFullInOneOverSpeedSecondsAndBack) {
  DrivenCar c;
  Prefs(c.w).SetFloat("3PulseSpeed", 1);
  Prefs(c.w).SetFloat("3neonR", 1);
  c.Spawn();
  const float dt = 0.05f;
  c.w.Frame(dt);  // starts: the first step runs at once
  EXPECT_EQ(c.loader->neonMat(), c.neonMat.get());
  EXPECT_NEAR(c.neonMat->color().r, dt, 1e-5f);  // dark first, unlike the paint shop
  // No green is stored for car 3, and a missing channel counts as 0.
  EXPECT_FLOAT_EQ(c.neonMat->color().g, 0);
  EXPECT_FLOAT_EQ(c.neonMat->color().a, 1);
  int frames = 0, fullAt = -1, darkAt = -1;
  for (int cycle = 0; cycle < 3; ++cycle) {
    fullAt = darkAt = -1;
    // A step at speed 1 adds 0.05, so dark to full takes 20 frames, or 1 s. The first round
    // already has one step from the frame before the loop, leaving 19 frames, or 0.95 s.
    int start = frames;
    while (darkAt < 0 && frames < 1000) {
      c.w.Frame(dt);
      ++frames;
      EXPECT_NEAR(c.neonMat->color().r, c.loader->nintensity(), 1e-5f);
      if (fullAt < 0 && c.loader->nintensity() >= 1) fullAt = frames;
      if (fullAt >= 0 && c.loader->nintensity() <= 0) darkAt = frames;
    }
    // About 1 s up and 1 s down, every time round.
    EXPECT_NEAR((fullAt - start) * dt, cycle == 0 ? 1.0f - dt : 1.0f, dt + 1e-4f) << cycle;
    EXPECT_NEAR((darkAt - fullAt) * dt, 1.0f, dt + 1e-4f) << cycle;
  }
}

TEST(LoadNeon, NoStoredPulseLeavesTheNeonAlone) {
  // Zero stands for a key that is never stored, while -1 is stored as it is.
  for (float speed : {0.0f, -1.0f}) {
    DrivenCar c;
    if (speed != 0) Prefs(c.w).SetFloat("3PulseSpeed", speed);
    Prefs(c.w).SetFloat("3neonR", 1);
    Prefs(c.w).SetFloat("5PulseSpeed", 2);  // another car's pulse
    c.Spawn();
    for (int i = 0; i < 20; ++i) c.w.Frame(0.05f);
    EXPECT_EQ(c.neonMat->color(), Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(c.loader->neonMat(), nullptr);
  }
}

TEST(LoadNeon, NeonWithoutAProjectorIsSkippedWithALogLine) {
  DrivenCar c;
  Prefs(c.w).SetFloat("3PulseSpeed", 1);
  c.Spawn();
  // Redirected before the first frame, so the loader already sees the wrong entity when it starts.
  c.loader->Neon = c.car;  // no projector there
  c.w.Frame(0.05f);
  EXPECT_TRUE(c.w.log().Contains("LoadNeon: /Car has no neon projector material to pulse"));
  EXPECT_EQ(c.neonMat->color(), Color(0.3f, 0.3f, 0.3f, 1));
}

TEST(LoadNeon, StartingThePulseAgainReplacesTheOldOne) {
  DrivenCar c;
  Prefs(c.w).SetFloat("3PulseSpeed", 1);
  Prefs(c.w).SetFloat("3neonB", 1);
  c.Spawn();
  c.w.Frame(0.1f);
  c.w.Frame(0.1f);
  EXPECT_NEAR(c.loader->nintensity(), 0.2f, 1e-5f);
  // Restarting takes its first step at once, so intensity drops from 0.2 to 0.1 without a frame.
  // An old pulse still running would push the next frame past 0.2.
  EXPECT_TRUE(c.w.CallOperation(*c.loader, "NeonPulseAnimation"));
  EXPECT_NEAR(c.loader->nintensity(), 0.1f, 1e-5f);  // restarted from dark
  c.w.Frame(0.1f);
  EXPECT_NEAR(c.loader->nintensity(), 0.2f, 1e-5f);  // one step a frame, not two
}

}  // namespace kc::test
