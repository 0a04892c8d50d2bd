#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/VoiceMixer.h"

namespace kc {
namespace {

constexpr int kRate = 8000;

// A mono clip holding one value, `frames` long, at the mixer's rate.
std::shared_ptr<AudioClip> Constant(float value, int frames, int rate = kRate) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(frames, static_cast<int16_t>(value * 32768));
  return c;
}

std::vector<float> Mix(VoiceMixer& m, int frames) {
  std::vector<float> out(2 * frames, -99.0f);  // Mix must overwrite, not add to, the buffer
  m.Mix(out.data(), frames);
  return out;
}

// Left channel samples in [from, to).
int CountNonZero(const std::vector<float>& buf, int from, int to) {
  int n = 0;
  for (int i = from; i < to; ++i) n += buf[2 * i] != 0.0f;
  return n;
}

TEST(VoiceMixer, VolumeScalesAndVoicesAdd) {
  VoiceMixer m(kRate);
  auto clip = Constant(0.5f, 1000);
  VoiceMixer::VoiceId a = m.Start(clip, 0.5f, 1, false, false);
  auto out = Mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);  // mono goes to both sides

  m.Start(clip, 1.0f, 1, false, false);
  out = Mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.75f);

  m.SetGain(a, 2.0f);
  out = Mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.5 clipped
  m.SetMasterGain(0.5f);
  out = Mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  m.SetGain(a, -3.0f);  // nonsense gains are silence, not inversion
  out = Mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(VoiceMixer, NonLoopingEndsAndLoopingWraps) {
  VoiceMixer m(kRate);
  VoiceMixer::VoiceId once = m.Start(Constant(0.5f, 100), 1, 1, false, false);
  auto out = Mix(m, 250);
  EXPECT_EQ(CountNonZero(out, 0, 250), 100);
  EXPECT_FALSE(m.IsActive(once));
  EXPECT_EQ(m.voiceCount(), 1u);
  m.Reap();
  EXPECT_EQ(m.voiceCount(), 0u);

  VoiceMixer::VoiceId looped = m.Start(Constant(0.5f, 100), 1, 1, true, false);
  out = Mix(m, 250);
  EXPECT_EQ(CountNonZero(out, 0, 250), 250);
  EXPECT_TRUE(m.IsActive(looped));
  EXPECT_NEAR(m.Time(looped), 50.0 / kRate, 1e-9);

  // Turning the loop off lets it finish the pass it is in.
  m.SetLoop(looped, false);
  out = Mix(m, 100);
  EXPECT_EQ(CountNonZero(out, 0, 100), 50);
  EXPECT_FALSE(m.IsActive(looped));
}

TEST(VoiceMixer, OneShotOverAPlayingVoiceAndStop) {
  VoiceMixer m(kRate);
  VoiceMixer::VoiceId music = m.Start(Constant(0.25f, 10000), 1, 1, true, false);
  VoiceMixer::VoiceId shot = m.Start(Constant(0.5f, 20), 0.5f, 1, false, false);
  auto out = Mix(m, 40);
  EXPECT_FLOAT_EQ(out[2 * 10], 0.5f);   // 0.25 + 0.5 * 0.5
  EXPECT_FLOAT_EQ(out[2 * 30], 0.25f);  // the shot is over, the music goes on
  EXPECT_FALSE(m.IsActive(shot));
  m.Stop(music);
  EXPECT_FALSE(m.IsActive(music));
  out = Mix(m, 10);
  EXPECT_EQ(CountNonZero(out, 0, 10), 0);
}

TEST(VoiceMixer, StereoAndResampling) {
  VoiceMixer m(kRate);
  auto st = std::make_shared<AudioClip>();
  st->channels = 2;
  st->sampleRate = kRate / 2;  // half the output rate: every frame lasts two output frames
  st->samples = {16384, -16384, 0, 0, 16384, -16384};
  VoiceMixer::VoiceId v = m.Start(st, 1, 1, false, false);
  auto out = Mix(m, 8);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);
  EXPECT_FLOAT_EQ(out[2], 0.25f);  // halfway to the silent frame
  EXPECT_FLOAT_EQ(out[4], 0.0f);
  EXPECT_FLOAT_EQ(out[8], 0.5f);
  EXPECT_EQ(out[12], 0.0f);  // three frames at half rate: six output frames, then silence
  EXPECT_FALSE(m.IsActive(v));

  // Pitch 2 plays a 100-frame clip in 50 output frames.
  m.Start(Constant(0.5f, 100), 1, 2, false, false);
  out = Mix(m, 100);
  EXPECT_EQ(CountNonZero(out, 0, 100), 50);
}

TEST(VoiceMixer, PauseAndPauseAll) {
  VoiceMixer m(kRate);
  VoiceMixer::VoiceId a = m.Start(Constant(0.5f, 1000), 1, 1, false, false);
  VoiceMixer::VoiceId ui = m.Start(Constant(0.25f, 1000), 1, 1, false, true);
  Mix(m, 100);
  m.SetPaused(a, true);
  auto out = Mix(m, 100);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_TRUE(m.IsActive(a));
  EXPECT_TRUE(m.IsPaused(a));
  EXPECT_NEAR(m.Time(a), 100.0 / kRate, 1e-9);  // a paused voice keeps its place
  m.SetPaused(a, false);

  m.SetPauseAll(true);
  out = Mix(m, 100);
  EXPECT_FLOAT_EQ(out[0], 0.25f);  // only the voice that ignores the pause plays
  m.Advance(10.0);
  EXPECT_TRUE(m.IsActive(a));
  EXPECT_FALSE(m.IsActive(ui));
  m.SetPauseAll(false);
  out = Mix(m, 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_NEAR(m.Time(a), 200.0 / kRate, 1e-9);  // it did not move while paused
}

TEST(VoiceMixer, AdvanceWithoutADeviceEndsClipsOnTime) {
  VoiceMixer m(48000);
  auto clip = Constant(0.5f, 11025, 22050);  // half a second
  VoiceMixer::VoiceId v = m.Start(clip, 1, 1, false, false);
  VoiceMixer::VoiceId l = m.Start(clip, 1, 1, true, false);
  for (int i = 0; i < 24; ++i) m.Advance(0.02);
  EXPECT_TRUE(m.IsActive(v));
  EXPECT_NEAR(m.Time(v), 0.48, 1e-6);
  m.Advance(0.02);
  EXPECT_FALSE(m.IsActive(v));
  EXPECT_EQ(m.Time(v), 0.0);
  EXPECT_TRUE(m.IsActive(l));
  EXPECT_NEAR(m.Time(l), 0.0, 1e-6);

  m.SetTime(l, 0.4);
  EXPECT_NEAR(m.Time(l), 0.4, 1e-6);
  m.SetTime(l, 1.2);  // past the end of a loop wraps
  EXPECT_NEAR(m.Time(l), 0.2, 1e-6);

  // Starting part way in, and a clip with no samples, which ends at once.
  VoiceMixer::VoiceId late = m.Start(clip, 1, 1, false, false, 0.45);
  m.Advance(0.06);
  EXPECT_FALSE(m.IsActive(late));
  EXPECT_FALSE(m.IsActive(m.Start(AudioClip::Silent(0), 1, 1, true, false)));
  EXPECT_EQ(m.Start(nullptr, 1, 1, false, false), 0u);
}

}  // namespace
}  // namespace kc
