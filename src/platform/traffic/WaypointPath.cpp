/*
 * Turns a path's waypoints into an offset lane and answers questions about it by distance. Build
 * fills parallel arrays, indexed by corner or by segment, and the public queries call Refresh
 * first, which rebuilds them only when the clock stamp and then the signature have changed. The
 * arrays are mutable, so even a const query may rewrite them. SegmentAt and Project read them as
 * they stand: their callers refresh first and deal with a lane that has no segments.
 */
#include "platform/traffic/WaypointPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/World.h"

namespace kc {

KC_COMPONENT(WaypointPath);

namespace {

constexpr float kMinSegment = 1e-3f;    // metres: closer waypoints are one
constexpr float kMinFlat = 1e-4f;       // a segment this steep has no "right"
constexpr float kMinMiterShare = 0.5f;  // a sharp corner's offset grows at most 2x
constexpr float kStraight = 1e-5f;      // 1/metres: less is no corner at all

// Folds one value into the running hash in the FNV-1a manner, a whole word at a time; the order of
// the values counts, so swapped points give another hash.
void Mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 1099511628211ull; }
void Mix(uint64_t& h, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  Mix(h, static_cast<uint64_t>(bits));
}

// The level right-hand side of a direction. An almost vertical direction has none and gives zero,
// which Build takes as no sideways shift.
Vec3 RightOf(const Vec3& dir) {
  Vec3 r = glm::cross(kUp, dir);
  r.y = 0;
  float len = glm::length(r);
  return len > kMinFlat ? r / len : Vec3(0);
}

// A corner turns the lane by its angle over the shorter of its two segments, and a car
// takes even a sharp corner between long segments within this many metres.
constexpr float kCornerRounding = 12;

// 1/metres: the angle a corner turns through over the length it is taken in (exactly
// 1/radius for the corners of a finely drawn circle).
// `reach` is set to the length the corner is taken in.
float CornerCurvature(const Vec3& a, const Vec3& b, const Vec3& c, float& reach) {
  Vec3 in = b - a, out = c - b;
  float li = glm::length(in), lo = glm::length(out);
  reach = 0;
  if (li <= 0 || lo <= 0) return 0;
  // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A right angle
  // between segments of 30 m and 8 m turns 1.571 over 8 m: 0.196 per metre.
  float turn = std::acos(std::clamp(glm::dot(in, out) / (li * lo), -1.0f, 1.0f));
  reach = std::min({li, lo, kCornerRounding});
  return turn / reach;
}

}  // namespace

void WaypointPath::Describe(Schema<WaypointPath>& s) {
  s.Field("points", &WaypointPath::points).Unit("metres");
  s.Field("closed", &WaypointPath::closed);
  s.Field("reverse", &WaypointPath::reverse);
  s.Field("laneOffset", &WaypointPath::laneOffset).Unit("metres");
  s.Field("speedLimit", &WaypointPath::speedLimit).Unit("km/h");
  s.Field("next", &WaypointPath::next);
  s.Op("Invalidate", &WaypointPath::Invalidate);
}

// Has to cover every input Build reads, or a change to it would leave the old lane in place.
// speedLimit and next are left out because the lane's shape does not depend on them.
uint64_t WaypointPath::Signature() const {
  uint64_t h = 14695981039346656037ull;
  const Transform& t = transform();
  Mix(h, t.version());
  Mix(h, static_cast<uint64_t>(t.childCount()));
  for (const Transform* c : t.children()) Mix(h, c->version());
  Mix(h, static_cast<uint64_t>(points.size()));
  for (const Vec3& p : points) Mix(h, p.x), Mix(h, p.y), Mix(h, p.z);
  Mix(h, static_cast<uint64_t>(closed) | static_cast<uint64_t>(reverse) << 1);
  Mix(h, laneOffset);
  return h;
}

// The stamp lets repeated queries within one frame and fixed step return at once; only the first
// pays for hashing. Invalidate clears the stamp alone, so the next query hashes again but keeps
// the lane if the signature still matches.
void WaypointPath::Refresh() const {
  const Time& clock = world().time();
  Stamp now{clock.frameCount, clock.fixedTime};
  if (built_ && now == stamp_) return;
  stamp_ = now;
  uint64_t sig = Signature();
  if (built_ && sig == signature_) return;
  signature_ = sig;
  built_ = true;
  Build();
}

void WaypointPath::Build() const {
  const Transform& t = transform();
  std::vector<Vec3> raw;
  if (t.childCount() > 0)
    for (const Transform* c : t.children()) raw.push_back(c->position());
  else
    for (const Vec3& p : points) raw.push_back(t.TransformPoint(p));
  // Reversed before the offset is worked out, so that "right" follows the direction of travel.
  if (reverse) std::reverse(raw.begin(), raw.end());
  std::vector<Vec3> pts;
  // A zero-length segment could not be normalised, so waypoints that coincide with the last one
  // kept are dropped.
  for (const Vec3& p : raw)
    if (pts.empty() || glm::length(p - pts.back()) > kMinSegment) pts.push_back(p);
  // A closed path may repeat its first waypoint at the end; the closing segment already leads
  // there.
  if (closed && pts.size() > 2 && glm::length(pts.front() - pts.back()) <= kMinSegment) pts.pop_back();

  lane_.clear();
  start_.clear();
  curvature_.clear();
  cornerReach_.clear();
  segDir_.clear();
  segRight_.clear();
  const size_t n = pts.size();
  // An empty segDir_ is how the queries recognise a lane without length; start_ still gets its one
  // entry, so length() gives 0.
  if (n < 2) {
    lane_ = pts;
    start_.push_back(0);
    curvature_.assign(n, 0);
    cornerReach_.assign(n, 0);
    return;
  }
  // Two points cannot make a loop, so they stay a single open segment. Other methods test segs > 2
  // instead, which gives the same answer.
  const bool loop = closed && n > 2;
  const size_t segs = loop ? n : n - 1;
  std::vector<Vec3> dirs(segs);
  for (size_t k = 0; k < segs; ++k) dirs[k] = glm::normalize(pts[(k + 1) % n] - pts[k]);
  // Each corner moves sideways along the bisector of its two segments' right-hand sides,
  // so both lane segments keep the offset.
  lane_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    bool hasIn = loop || i > 0, hasOut = loop || i + 1 < n;
    Vec3 rin = hasIn ? RightOf(dirs[(i + segs - 1) % segs]) : Vec3(0);
    Vec3 rout = hasOut ? RightOf(dirs[i % segs]) : Vec3(0);
    Vec3 side = rin + rout;
    float len = glm::length(side);
    Vec3 offset(0);
    if (len > kMinFlat) {
      side /= len;
      Vec3 ref = hasOut ? rout : rin;
      // Dividing by the cosine lengthens the shift at a corner: 2 m at a right angle becomes 2 /
      // 0.707 = 2.83 m. An exact U-turn has sides that cancel, so its corner is not moved.
      offset = side * (laneOffset / std::max(glm::dot(side, ref), kMinMiterShare));
    }
    lane_[i] = pts[i] + offset;
  }
  start_.resize(segs + 1);
  segDir_.resize(segs);
  segRight_.resize(segs);
  start_[0] = 0;
  for (size_t k = 0; k < segs; ++k) {
    Vec3 d = lane_[(k + 1) % n] - lane_[k];
    // The offset can shrink a segment on the inside of a bend to nothing; the floor keeps the
    // division finite.
    float len = std::max(glm::length(d), kMinSegment);
    segDir_[k] = d / len;
    segRight_[k] = RightOf(segDir_[k]);
    start_[k + 1] = start_[k] + len;
  }
  curvature_.assign(n, 0);
  cornerReach_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (!loop && (i == 0 || i + 1 == n)) continue;
    curvature_[i] = CornerCurvature(lane_[(i + n - 1) % n], lane_[i], lane_[(i + 1) % n], cornerReach_[i]);
  }
}

float WaypointPath::length() const {
  Refresh();
  return start_.empty() ? 0 : start_.back();
}

const std::vector<Vec3>& WaypointPath::lane() const {
  Refresh();
  return lane_;
}

int WaypointPath::segmentCount() const {
  Refresh();
  return static_cast<int>(segDir_.size());
}

// On a 200 m loop 250 becomes 50 and -30 becomes 170; fmod keeps the sign, hence the added length.
// NaN and infinity become 0.
float WaypointPath::Wrap(float s) const {
  float len = length();
  if (len <= 0 || !std::isfinite(s)) return 0;
  if (closed && segmentCount() > 2) {
    s = std::fmod(s, len);
    return s < 0 ? s + len : s;
  }
  return std::clamp(s, 0.0f, len);
}

int WaypointPath::SegmentAt(float s) const {
  // start_ is sorted: the last corner at or before s.
  auto it = std::upper_bound(start_.begin(), start_.end(), s);
  int k = static_cast<int>(it - start_.begin()) - 1;
  // The end of the lane falls on the extra entry of start_: with {0, 10, 25}, s = 25 gives 2,
  // clamped to the last segment, 1.
  return std::clamp(k, 0, static_cast<int>(segDir_.size()) - 1);
}

Vec3 WaypointPath::PointAt(float s) const {
  Refresh();
  if (segDir_.empty()) return lane_.empty() ? transform().position() : lane_.front();
  s = Wrap(s);
  int k = SegmentAt(s);
  return lane_[static_cast<size_t>(k)] +
         segDir_[static_cast<size_t>(k)] * (s - start_[static_cast<size_t>(k)]);
}

Vec3 WaypointPath::DirectionAt(float s) const {
  Refresh();
  if (segDir_.empty()) return transform().forward();
  return segDir_[static_cast<size_t>(SegmentAt(Wrap(s)))];
}

float WaypointPath::CurvatureAt(float s) const {
  Refresh();
  if (segDir_.empty()) return 0;
  s = Wrap(s);
  // A corner bends the lane within half the length it is taken in, on either side of it.
  size_t k = static_cast<size_t>(SegmentAt(s));
  // On a loop the last segment ends at corner 0.
  size_t k1 = (k + 1) % lane_.size();
  float fromStart = s - start_[k], toEnd = start_[k + 1] - s;
  float a = fromStart <= cornerReach_[k] / 2 ? curvature_[k] : 0.0f;
  float b = toEnd <= cornerReach_[k1] / 2 ? curvature_[k1] : 0.0f;
  return std::max(a, b);
}

// Nearest place on one segment. Past either end the clamp settles on the corner, so distance can
// be large while lateral is small.
WaypointPath::Spot WaypointPath::Project(const Vec3& p, int segment) const {
  size_t k = static_cast<size_t>(segment);
  const Vec3& a = lane_[k];
  float len = start_[k + 1] - start_[k];
  float along = std::clamp(glm::dot(p - a, segDir_[k]), 0.0f, len);
  Spot out;
  out.segment = segment;
  out.s = start_[k] + along;
  out.point = a + segDir_[k] * along;
  out.direction = segDir_[k];
  out.distance = glm::length(p - out.point);
  out.lateral = glm::dot(p - out.point, segRight_[k]);
  return out;
}

WaypointPath::Spot WaypointPath::Nearest(const Vec3& p) const {
  Refresh();
  Spot best;
  if (segDir_.empty()) {
    best.point = lane_.empty() ? transform().position() : lane_.front();
    best.distance = glm::length(p - best.point);
    return best;
  }
  best.distance = std::numeric_limits<float>::infinity();
  for (int k = 0; k < static_cast<int>(segDir_.size()); ++k) {
    Spot s = Project(p, k);
    if (s.distance < best.distance) best = s;
  }
  return best;
}

WaypointPath::Spot WaypointPath::NearestAround(const Vec3& p, float s, float window) const {
  Refresh();
  const int segs = static_cast<int>(segDir_.size());
  if (segs == 0) return Nearest(p);
  const bool loop = closed && segs > 2;
  const float len = start_.back();
  // A window that is not positive, or that reaches round the whole lane, falls back to the full
  // search.
  if (!(window > 0) || window * 2 >= len) return Nearest(p);
  s = Wrap(s);
  const int home = SegmentAt(s);
  Spot best = Project(p, home);
  // Outwards from the segment at s, both ways, while the segments start within the window.
  for (int dir = -1; dir <= 1; dir += 2) {
    // Metres from s to the near edge of the next segment to try. With s = 30 in a segment from 20
    // to 45, that is 15 forwards and 10 backwards.
    float covered =
        dir > 0 ? start_[static_cast<size_t>(home) + 1] - s : s - start_[static_cast<size_t>(home)];
    int k = home;
    for (int steps = 1; steps < segs && covered < window; ++steps) {
      k += dir;
      if (k < 0 || k >= segs) {
        if (!loop) break;
        k = (k + segs) % segs;
      }
      Spot c = Project(p, k);
      if (c.distance < best.distance) best = c;
      covered += start_[static_cast<size_t>(k) + 1] - start_[static_cast<size_t>(k)];
    }
  }
  return best;
}

float WaypointPath::SpeedAhead(float s, float horizon, float lateralAccel, float decel) const {
  Refresh();
  const float inf = std::numeric_limits<float>::infinity();
  const int segs = static_cast<int>(segDir_.size());
  if (segs == 0 || !(lateralAccel > 0)) return inf;
  const bool loop = closed && segs > 2;
  const size_t n = lane_.size();
  decel = std::max(decel, 0.0f);
  s = Wrap(s);
  auto cornerSpeed = [&](float kappa) { return kappa > kStraight ? std::sqrt(lateralAccel / kappa) : inf; };
  // The corner being driven through now.
  float v = cornerSpeed(CurvatureAt(s));
  int k = SegmentAt(s);
  float ahead = start_[static_cast<size_t>(k) + 1] - s;  // to the corner at the end of segment k
  // The step limit ends the walk on a short loop with a long horizon, once each corner has been
  // seen.
  for (int steps = 0; steps < segs + 1 && ahead <= horizon; ++steps) {
    size_t corner = static_cast<size_t>(k + 1) % n;
    bool end = !loop && k + 1 == segs;
    float limit = end ? (next ? inf : 0.0f) : cornerSpeed(curvature_[corner]);
    // Braking from v to the limit over the distance ahead: v² = limit² + 2 · decel · ahead. A
    // corner of 0.04 per metre at 4 m/s² allows 10 m/s; 40 m before it, braking at 3, the car may
    // do √340 = 18.4 m/s.
    if (limit < inf) v = std::min(v, std::sqrt(limit * limit + 2 * decel * ahead));
    if (end) break;
    k = (k + 1) % segs;
    ahead += start_[static_cast<size_t>(k) + 1] - start_[static_cast<size_t>(k)];
  }
  return v;
}

}  // namespace kc
