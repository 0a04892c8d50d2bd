// A car's driving state as its owner sends it (20 times a second) and the way the other
// peers turn those updates into smooth motion at their own frame rate: a short buffer of
// snapshots played back a little behind the newest one, interpolated between the two
// around the playback time (cubic in position with the sent velocities, spherical in
// rotation), extrapolated for a short while when updates stop, then held.
//
// The payload (kDrivingStateSize bytes, little-endian; docs/NETWORK.md):
//   u8 format (1), u32 sender time in ms, f32 x3 position,
//   rotation as the three smallest quaternion components (i16 x3, scaled by 32767/sqrt2)
//   and the index of the largest (u8), velocity i16 x3 (cm/s), angular velocity i16 x3
//   (1/1000 rad/s), steer i8 (-127..127), throttle u8, brake u8, flags u8 (1 handbrake,
//   2 reverse, 4 engine running, 8 exhaust flame), gear i8.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/core/Types.h"

namespace kc {

struct DrivingState {
  double time = 0;  // the sender's clock, seconds
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 velocity{0};         // metres per second
  Vec3 angularVelocity{0};  // radians per second
  float steer = 0;          // -1..1
  float throttle = 0;       // 0..1
  float brake = 0;          // 0..1
  bool handbrake = false;
  bool reverse = false;
  bool engineRunning = true;
  bool flame = false;
  int gear = 1;
};

inline constexpr size_t kDrivingStateSize = 41;
inline constexpr uint8_t kDrivingStateFormat = 1;

std::vector<uint8_t> EncodeDrivingState(const DrivingState& s);
// False for a payload of another size or format, or with numbers out of range.
bool DecodeDrivingState(std::span<const uint8_t> payload, DrivingState& out);

class SnapshotInterpolator {
 public:
  struct Settings {
    double delay = 0.1;               // seconds behind the newest update (two sends)
    double extrapolationLimit = 0.25; // seconds past the newest update, then hold
    float snapDistance = 15;          // metres between two updates: a teleport
    size_t capacity = 16;
  };
  SnapshotInterpolator() = default;
  explicit SnapshotInterpolator(const Settings& s) : settings_(s) {}
  Settings& settings() { return settings_; }

  // An update that arrived at localNow (the receiver's clock, seconds).
  void Push(const DrivingState& s, double localNow);
  // The state to show at localNow; false while nothing has arrived.
  bool Sample(double localNow, DrivingState& out);
  void Reset();
  size_t size() const { return buffer_.size(); }
  bool extrapolating() const { return extrapolating_; }
  bool holding() const { return holding_; }

 private:
  Settings settings_;
  std::deque<DrivingState> buffer_;
  double offset_ = 0;  // sender time minus local time, as the fastest updates show it
  bool haveOffset_ = false;
  double lastRender_ = -1e300;
  double lastLocal_ = 0;
  bool playing_ = false;
  bool extrapolating_ = false;
  bool holding_ = false;
};

}  // namespace kc
