// The traffic generator's on/off switch and the cars it keeps.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/traffic/TrafficGenerator.h"

namespace kc {
namespace {

// A generator that has made cars (the road paths that make them come later).
class CarsForTest : public TrafficGenerator {
 public:
  void Add(Entity* car) { Adopt(car); }
};

TEST(TrafficGenerator, SwitchingOffHidesItsCarsAndOnBringsThemBack) {
  World w;
  Entity* cam = w.CreateEntity("MainCamera");
  auto* gen = cam->AddComponent<CarsForTest>();
  Entity* a = w.CreateEntity("TrafficCar");
  Entity* b = w.CreateEntity("TrafficCar");
  gen->Add(a);
  gen->Add(b);
  w.Frame(0.02f);
  EXPECT_TRUE(gen->running());
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());

  gen->TrafficOff();
  EXPECT_FALSE(gen->running());
  EXPECT_FALSE(a->activeSelf() || b->activeSelf());
  Entity* c = w.CreateEntity("TrafficCar");
  gen->Add(c);
  EXPECT_FALSE(c->activeSelf()) << "a car taken on while off waits hidden";

  w.Destroy(a);  // a car that went meanwhile is dropped
  w.Frame(0.02f);
  gen->TrafficOn();
  EXPECT_TRUE(gen->running());
  EXPECT_TRUE(b->activeSelf() && c->activeSelf());
  EXPECT_EQ(gen->cars().size(), 2u);

  // Its cars go with it.
  EntityRef rb(b);
  w.Destroy(cam);
  w.Frame(0.02f);
  w.Frame(0.02f);
  EXPECT_FALSE(rb);
}

TEST(TrafficGenerator, WithNoCarsTheSwitchStillWorks) {
  World w;
  auto* gen = w.CreateEntity("MainCamera")->AddComponent<TrafficGenerator>();
  ASSERT_TRUE(w.CallOperation(*gen, "TrafficOff"));
  EXPECT_FALSE(gen->running());
  EXPECT_FALSE(gen->enabled());
  ASSERT_TRUE(w.CallOperation(*gen, "TrafficOn"));
  EXPECT_TRUE(gen->running());
  EXPECT_TRUE(gen->cars().empty());
}

}  // namespace
}  // namespace kc
