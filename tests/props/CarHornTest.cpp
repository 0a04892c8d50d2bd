/*
 * Checks that PlayHorn restarts the horn's clip from the beginning whether it is silent, sounding
 * or paused, and that StopHorn and a missing source are handled quietly.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "props/AnimTestKit.h"
#include "props/CarHorn.h"

namespace kc {
namespace {

struct Rig {
  World w;
  CarHorn* horn;
  AudioSource* src;
  Rig() {
    Entity* car = w.CreateEntity("Car");
    src = car->AddComponent<AudioSource>();
    // With this off, a playing source in the tests can only come from PlayHorn.
    src->playOnAwake = false;
    src->clip = AudioClip::Silent(2.0f, AudioSystem::kOutputRate);
    horn = car->AddComponent<CarHorn>();
    horn->Carhorn = src;
    w.Frame(0.02f);
  }
};

TEST(CarHorn, PlaysFromTheStartEveryTimeAndStops) {
  Rig r;
  ASSERT_TRUE(r.w.CallOperation(*r.horn, "PlayHorn"));
  EXPECT_TRUE(r.src->isPlaying());
  // Five frames of 0.1 s put the playhead at 0.5 s, well inside the 2 s clip, so it cannot have
  // run out.
  test::Frames(r.w, 5, 0.1f);
  EXPECT_NEAR(r.src->time(), 0.5f, 1e-3);

  r.horn->PlayHorn();  // pressed again while sounding
  EXPECT_NEAR(r.src->time(), 0.0f, 1e-6);
  test::Frames(r.w, 3, 0.1f);
  r.src->Pause();
  r.horn->PlayHorn();  // a paused horn starts over, too
  EXPECT_TRUE(r.src->isPlaying());
  EXPECT_NEAR(r.src->time(), 0.0f, 1e-6);

  ASSERT_TRUE(r.w.CallOperation(*r.horn, "StopHorn"));
  EXPECT_FALSE(r.src->isPlaying());
  r.horn->StopHorn();  // stopping a silent horn is harmless
  EXPECT_FALSE(r.src->isPlaying());
}

TEST(CarHorn, WithoutSourceNothingHappens) {
  Rig r;
  // Only the horn's reference is cleared; the source still exists and shows that nothing started
  // it.
  r.horn->Carhorn = nullptr;
  r.horn->PlayHorn();
  EXPECT_FALSE(r.src->isPlaying());
  r.horn->StopHorn();
}

}  // namespace
}  // namespace kc
