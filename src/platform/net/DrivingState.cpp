#include "platform/net/DrivingState.h"

#include <algorithm>
#include <cmath>

#include "platform/rooms/Wire.h"

namespace kc {

namespace {

constexpr float kRotScale = 32767.0f / 0.70710678f;

int16_t Quantise(float v, float scale) {
  float q = std::round(v * scale);
  return static_cast<int16_t>(std::clamp(q, -32767.0f, 32767.0f));
}

// Smallest three: the largest component is left out (its sign made positive) and
// rebuilt from the others.
void PackRotation(wire::Writer& w, Quat q) {
  q = glm::normalize(q);
  float c[4] = {q.x, q.y, q.z, q.w};
  int big = 0;
  for (int i = 1; i < 4; ++i)
    if (std::abs(c[i]) > std::abs(c[big])) big = i;
  float sign = c[big] < 0 ? -1.0f : 1.0f;
  for (int i = 0; i < 4; ++i)
    if (i != big) w.U16(static_cast<uint16_t>(Quantise(c[i] * sign, kRotScale)));
  w.U8(static_cast<uint8_t>(big));
}

bool UnpackRotation(wire::Reader& r, Quat& out) {
  int16_t v[3];
  for (int16_t& x : v) x = r.I16();
  uint8_t big = r.U8();
  if (!r.ok() || big > 3) return false;
  float c[4];
  float sum = 0;
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i == big) continue;
    c[i] = v[k++] / kRotScale;
    sum += c[i] * c[i];
  }
  if (sum > 1.0001f) return false;
  c[big] = std::sqrt(std::max(0.0f, 1.0f - sum));
  out = glm::normalize(Quat(c[3], c[0], c[1], c[2]));
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeDrivingState(const DrivingState& s) {
  // The wire's writer with its header cut off: the payload rides inside a State message.
  wire::Writer p(wire::MsgType::State);
  p.U8(kDrivingStateFormat);
  p.U32(static_cast<uint32_t>(static_cast<int64_t>(std::llround(s.time * 1000.0)) & 0xffffffffLL));
  p.F32(s.position.x).F32(s.position.y).F32(s.position.z);
  PackRotation(p, s.rotation);
  for (int i = 0; i < 3; ++i) p.U16(static_cast<uint16_t>(Quantise(s.velocity[i], 100.0f)));
  for (int i = 0; i < 3; ++i) p.U16(static_cast<uint16_t>(Quantise(s.angularVelocity[i], 1000.0f)));
  p.U8(static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(s.steer, -1.0f, 1.0f) * 127))));
  p.U8(static_cast<uint8_t>(std::lround(std::clamp(s.throttle, 0.0f, 1.0f) * 255)));
  p.U8(static_cast<uint8_t>(std::lround(std::clamp(s.brake, 0.0f, 1.0f) * 255)));
  p.U8(static_cast<uint8_t>((s.handbrake ? 1 : 0) | (s.reverse ? 2 : 0) | (s.engineRunning ? 4 : 0) |
                            (s.flame ? 8 : 0)));
  p.U8(static_cast<uint8_t>(static_cast<int8_t>(std::clamp(s.gear, -1, 20))));
  std::vector<uint8_t> all = p.Take();
  return std::vector<uint8_t>(all.begin() + wire::kHeaderSize, all.end());
}

bool DecodeDrivingState(std::span<const uint8_t> payload, DrivingState& s) {
  if (payload.size() != kDrivingStateSize) return false;
  wire::Reader r(payload);
  if (r.U8() != kDrivingStateFormat) return false;
  s.time = r.U32() / 1000.0;
  s.position.x = r.F32();
  s.position.y = r.F32();
  s.position.z = r.F32();
  if (!r.ok() || glm::length(s.position) > 1e6f) return false;
  if (!UnpackRotation(r, s.rotation)) return false;
  for (int i = 0; i < 3; ++i) s.velocity[i] = r.I16() / 100.0f;
  for (int i = 0; i < 3; ++i) s.angularVelocity[i] = r.I16() / 1000.0f;
  s.steer = static_cast<int8_t>(r.U8()) / 127.0f;
  s.throttle = r.U8() / 255.0f;
  s.brake = r.U8() / 255.0f;
  uint8_t flags = r.U8();
  s.gear = static_cast<int8_t>(r.U8());
  if (!r.Done() || flags > 15 || s.steer < -1.01f) return false;
  s.handbrake = flags & 1;
  s.reverse = flags & 2;
  s.engineRunning = flags & 4;
  s.flame = flags & 8;
  return true;
}

// ---- interpolation ---------------------------------------------------------------------------

void SnapshotInterpolator::Reset() {
  buffer_.clear();
  haveOffset_ = false;
  lastRender_ = -1e300;
  playing_ = false;
  extrapolating_ = holding_ = false;
}

void SnapshotInterpolator::Push(const DrivingState& s, double localNow) {
  double sample = s.time - localNow;
  if (!haveOffset_) {
    offset_ = sample;
    haveOffset_ = true;
  } else if (sample > offset_) {
    offset_ = sample;  // this one came faster than any before
  } else {
    offset_ += (sample - offset_) * 0.02;  // latency grew: follow slowly
  }
  // Late ones are of no use once playback has passed them.
  if (s.time <= lastRender_ && buffer_.size() > 1) return;
  auto at = std::upper_bound(buffer_.begin(), buffer_.end(), s.time,
                             [](double t, const DrivingState& x) { return t < x.time; });
  if (at != buffer_.begin() && std::prev(at)->time == s.time) return;  // a duplicate
  buffer_.insert(at, s);
  while (buffer_.size() > std::max<size_t>(settings_.capacity, 2)) buffer_.pop_front();
}

static Quat Integrate(const Quat& q, const Vec3& w, float dt) {
  float speed = glm::length(w);
  if (speed * dt < 1e-6f) return q;
  return glm::normalize(glm::angleAxis(speed * dt, w / speed) * q);
}

bool SnapshotInterpolator::Sample(double localNow, DrivingState& out) {
  if (buffer_.empty()) return false;
  // The playback clock runs at the local rate, sped up or slowed down by at most a
  // fifth to catch up with where it should be: a jump in the estimate of the sender's
  // clock (a fast packet) becomes a gentle change of pace, not a jump of the car.
  const double target = localNow + offset_ - settings_.delay;
  double t;
  if (!playing_ || std::abs(target - lastRender_) > 0.5) {
    t = target;
    playing_ = true;
  } else {
    const double dt = std::max(localNow - lastLocal_, 0.0);
    const double rate = std::clamp(1.0 + (target - lastRender_) * 4.0, 0.8, 1.2);
    t = lastRender_ + dt * rate;
  }
  lastLocal_ = localNow;
  lastRender_ = t;
  extrapolating_ = holding_ = false;
  // Keep one snapshot at or before the playback time.
  while (buffer_.size() > 2 && buffer_[1].time <= t) buffer_.pop_front();

  const DrivingState& first = buffer_.front();
  if (t <= first.time) {
    out = first;
    return true;
  }
  for (size_t i = 0; i + 1 < buffer_.size(); ++i) {
    const DrivingState& a = buffer_[i];
    const DrivingState& b = buffer_[i + 1];
    if (t > b.time) continue;
    const float dt = static_cast<float>(b.time - a.time);
    const float u = static_cast<float>((t - a.time) / std::max(b.time - a.time, 1e-6));
    if (glm::length(b.position - a.position) > settings_.snapDistance) {
      out = u < 1 ? a : b;
      return true;
    }
    // Cubic Hermite through both positions with the velocities both sent.
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    out = u < 0.5f ? a : b;
    out.time = t;
    out.position = h00 * a.position + h10 * dt * a.velocity + h01 * b.position + h11 * dt * b.velocity;
    out.rotation = glm::slerp(a.rotation, b.rotation, u);
    out.velocity = glm::mix(a.velocity, b.velocity, u);
    out.angularVelocity = glm::mix(a.angularVelocity, b.angularVelocity, u);
    out.steer = a.steer + (b.steer - a.steer) * u;
    out.throttle = a.throttle + (b.throttle - a.throttle) * u;
    out.brake = a.brake + (b.brake - a.brake) * u;
    return true;
  }
  // Past the newest: carry on along its motion for a short while, then hold.
  const DrivingState& last = buffer_.back();
  double ahead = t - last.time;
  float e = static_cast<float>(std::min(ahead, settings_.extrapolationLimit));
  extrapolating_ = ahead <= settings_.extrapolationLimit;
  holding_ = !extrapolating_;
  out = last;
  out.time = t;
  out.position = last.position + last.velocity * e;
  out.rotation = Integrate(last.rotation, last.angularVelocity, e);
  return true;
}

}  // namespace kc
