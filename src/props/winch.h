// A load hanging on a rope under an anchor (a hovering helicopter set in the scene). The
// load's buttons pull it up, let it down and cut the rope. The rope is a length, not a
// spring: while the load is farther from the anchor than that length and falling, the
// winch pulls it back with `winchForce`; pulling up shortens the length to wherever the
// load got to, letting down lengthens it by `lowerSpeed` / 80 per physics step.
//
// The rope is hooked on once, when the winch starts (and again by AttachRope()), at the
// distance the load has then; a cut lasts until the rope is hooked on again and lowering
// adds up over the steps. The load's own line renderer draws the rope.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class LineRenderer;

class winch : public Component {
 public:
  int winchForce = 10000;  // newtons, along the rope
  int liftSpeed = 4;       // metres per second: no pulling at or above this load speed
  float lowerSpeed = 4;    // the rope grows by lowerSpeed / 80 metres per physics step
  EntityRef Helicopter;    // the anchor the rope hangs from
  EntityRef anchor;        // the current anchor; none: no rope
  Ref<LineRenderer> lineRenderer;
  float lastDistance = 0;  // metres: the rope's length
  bool winchUp = false;
  bool winchDown = false;
  bool winchBreak = false;

  static void Describe(Schema<winch>& s);
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void WinchUpPressed() { winchUp = true; }
  void WinchUpReleased() { winchUp = false; }
  void WinchDownPressed() { winchDown = true; }
  void WinchDownReleased() { winchDown = false; }
  void WinchBreak() { winchBreak = true; }
  // Hooks the rope on to `Helicopter`, as long as the load is from it now.
  void AttachRope();

 private:
  void SetRopeShown(bool shown);
  void DrawRope();
};

}  // namespace kc
