// A lane for traffic: an ordered line of waypoints, open or closed, that cars drive in its
// order (or backwards, `reverse`, for the other lane of a two-way road). The waypoints are
// the path's children in order, or, when it has none, its `points` in its own space. The
// lane runs `laneOffset` metres to the right of the waypoints' line in the direction of
// travel (negative: to the left); every query here is about the lane.
//
// Distances along the lane ("s") are metres from its first point; a closed lane wraps
// round, an open one ends (and may lead into `next`). The lane is rebuilt when the path,
// a waypoint or a setting changes, checked once per frame and fixed step (Invalidate()
// forces it after a change made within one).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class WaypointPath : public Component {
 public:
  static void Describe(Schema<WaypointPath>& s);

  // ---- designer data ----
  std::vector<Vec3> points;  // metres, the path's own space; used when it has no children
  bool closed = false;       // the last waypoint leads back to the first
  bool reverse = false;      // driven from the last waypoint to the first
  float laneOffset = 0;      // metres to the right of the waypoints, in the direction of travel
  float speedLimit = 50;     // km/h
  Ref<WaypointPath> next;    // an open lane's end leads into this one

  // A place on the lane nearest to a point.
  struct Spot {
    float s = 0;               // metres along the lane
    Vec3 point{0};             // on the lane
    Vec3 direction{kForward};  // of travel there
    float lateral = 0;         // metres the point lies to the right of the lane (negative: left)
    float distance = 0;        // metres from the point to the lane
    int segment = -1;          // -1: the lane has no length
  };

  // ---- queries ----
  float length() const;                   // metres
  const std::vector<Vec3>& lane() const;  // the lane's corners, world space
  int segmentCount() const;
  // Into 0..length (closed: round; open: clamped).
  float Wrap(float s) const;
  Vec3 PointAt(float s) const;
  Vec3 DirectionAt(float s) const;
  // 1/metres: a corner's turn over the length it is taken in (the shorter segment, at
  // most 12 m), within half that length of the corner; 0 on the straight between.
  float CurvatureAt(float s) const;
  Spot Nearest(const Vec3& p) const;
  // Searches only the segments within `window` metres of s along the lane.
  Spot NearestAround(const Vec3& p, float s, float window) const;
  // The highest speed (m/s) from which a car at s can still take every corner of the next
  // `horizon` metres at `lateralAccel`, braking at `decel` before it; an open lane with no
  // `next` asks to stop at its end. Infinite when nothing ahead limits it.
  float SpeedAhead(float s, float horizon, float lateralAccel, float decel) const;
  // Rebuilds the lane at the next query.
  void Invalidate() { stamp_ = {}; }

  void OnEnable() override { Invalidate(); }

 private:
  struct Stamp {
    int64_t frame = -1;
    double fixedTime = -1;
    bool operator==(const Stamp&) const = default;
  };
  void Refresh() const;
  void Build() const;
  uint64_t Signature() const;
  int SegmentAt(float s) const;
  Spot Project(const Vec3& p, int segment) const;

  mutable Stamp stamp_;
  mutable uint64_t signature_ = 0;
  mutable bool built_ = false;
  mutable std::vector<Vec3> lane_;
  mutable std::vector<float> start_;        // s at each corner, one more than the segments
  mutable std::vector<float> curvature_;    // per corner
  mutable std::vector<float> cornerReach_;  // metres each corner is taken in
  mutable std::vector<Vec3> segDir_;
  mutable std::vector<Vec3> segRight_;
};

}  // namespace kc
