// Engine systems run in the order of their places in the frame, whatever order they were
// created in, and two systems cannot claim one place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace kc::test {
namespace {

// Checks that a World calls its systems by their place in the frame, and that a second claim on a
// place ends the process. The systems write each call to the vector this pointer names. A test
// sets it before any frame runs and clears it at the end, because the vector is local to the test.
std::vector<std::string>* journal = nullptr;

template <SystemPlace P>
class PlacedSystem : public WorldSystem {
 public:
  explicit PlacedSystem(World&) {}
  SystemPlace place() const override { return P; }
  void OnInput() override { journal->push_back("input " + std::to_string(static_cast<int>(P))); }
  void OnRender() override { journal->push_back("render " + std::to_string(static_cast<int>(P))); }
};

// A second type with the same place. PlacedSystem<Physics> requested twice would be one type, not
// two rivals.
class AnotherAtPhysics : public PlacedSystem<SystemPlace::Physics> {
  using PlacedSystem::PlacedSystem;
};

TEST(SystemsTest, RunInTheOrderOfTheirPlacesNotOfTheirCreation) {
  std::vector<std::string> j;
  journal = &j;
  World w;
  w.System<PlacedSystem<SystemPlace::Interface>>();
  w.System<PlacedSystem<SystemPlace::Input>>();
  w.System<PlacedSystem<SystemPlace::Renderer>>();
  w.Frame(1.0f / 60);
  // Every input entry precedes the first render entry: each phase visits all systems before the
  // next begins.
  EXPECT_EQ(j, (std::vector<std::string>{"input 100", "input 700", "input 900", "render 100", "render 700",
                                         "render 900"}));
  journal = nullptr;
}

TEST(SystemsDeathTest, TwoSystemsAtOnePlaceAreAnInvariantBroken) {
#if KC_ASSERTS
  std::vector<std::string> j;
  journal = &j;
  EXPECT_DEATH(
      {
        World w;
        w.System<PlacedSystem<SystemPlace::Physics>>();
        w.System<AnotherAtPhysics>();
      },
      "two engine systems claim one place");
  journal = nullptr;
#else
  GTEST_SKIP() << "KC_ASSERT is off in this build";
#endif
}

}  // namespace
}  // namespace kc::test
