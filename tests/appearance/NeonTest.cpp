/*
 * Checks two small components that switch another entity on or off. Neon turns its object off and
 * on again once at start, which a counter on that object records through its enable and disable
 * callbacks. AICarLights does nothing at start and acts only when its operations are called.
 */
#include "appearance/Neon.h"

#include "PaintFixture.h"
#include "appearance/AICarLights.h"

namespace kc::test {

namespace {
// Counts how often its entity was switched on.
class EnableCounter : public Component {
 public:
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};
}  // namespace

TEST(Neon, RestartsItsObjectOnceWhenItStarts) {
  World w;
  Entity* car = w.CreateEntity("Car");
  Entity* glow = w.CreateEntity("NeonGlow", car);
  // Adding the counter to an active entity already enables it once, so the restart brings the
  // count from 1 to 2.
  auto* counter = glow->AddComponent<EnableCounter>();
  car->AddComponent<Neon>()->neon = glow;
  EXPECT_EQ(counter->enables, 1);
  w.Frame(0.02f);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_EQ(counter->disables, 1);
  EXPECT_EQ(counter->enables, 2);
  // A second frame shows that the restart belongs to the start and is not repeated.
  w.Frame(0.02f);
  EXPECT_EQ(counter->enables, 2);
}

TEST(Neon, ActivatesAnInactiveNeon) {
  World w;
  Entity* glow = w.CreateEntity("NeonGlow");
  glow->SetActive(false);
  w.CreateEntity("Car")->AddComponent<Neon>()->neon = glow;
  w.CreateEntity("Other")->AddComponent<Neon>();  // no neon set: skipped
  w.Frame(0.02f);
  EXPECT_TRUE(glow->activeSelf());
}

TEST(AICarLights, SwitchesTheLightsObject) {
  World w;
  Entity* lights = w.CreateEntity("Lights");
  lights->SetActive(false);
  auto* c = w.CreateEntity("Traffic")->AddComponent<AICarLights>();
  c->CarLights = lights;
  w.Frame(0.02f);
  EXPECT_FALSE(lights->activeSelf());  // nothing at start
  EXPECT_TRUE(w.CallOperation(*c, "TurnOnLights"));
  EXPECT_TRUE(lights->activeSelf());
  EXPECT_TRUE(w.CallOperation(*c, "TurnOffLights"));
  EXPECT_FALSE(lights->activeSelf());
  c->CarLights = nullptr;
  // Called directly on an unset reference; the test passes if this returns without a crash.
  c->TurnOnLights();  // unset: nothing happens
}

}  // namespace kc::test
