/*
 * Simulates a rope by comparing the load's distance from the anchor with a stored length. The
 * button methods set flags; FixedUpdate reads them in each physics step, applies force to the
 * load's body, changes the length or cuts the rope. AttachRope, run from Start and on demand, sets
 * the anchor and measures the length. While the anchor is empty, both the physics and the drawing
 * return early.
 */
#include "props/winch.h"

#include <glm/geometric.hpp>

#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace kc {

namespace {
constexpr float kLowerSteps = 80;         // lowerSpeed / kLowerSteps metres per physics step
constexpr float kNoDirection = 0.00001f;  // metres: closer than this the rope pulls nowhere
}  // namespace

void winch::Describe(Schema<winch>& s) {
  s.Field("winchForce", &winch::winchForce).Unit("N");
  s.Field("liftSpeed", &winch::liftSpeed).Unit("m/s");
  s.Field("lowerSpeed", &winch::lowerSpeed).Unit("m/s");
  s.Field("Helicopter", &winch::Helicopter);
  s.Field("anchor", &winch::anchor);
  s.Field("lineRenderer", &winch::lineRenderer);
  s.Field("lastDistance", &winch::lastDistance).Unit("metres");
  s.Field("winchUp", &winch::winchUp);
  s.Field("winchDown", &winch::winchDown);
  s.Field("winchBreak", &winch::winchBreak);
  s.Op("WinchUpPressed", &winch::WinchUpPressed);
  s.Op("WinchUpReleased", &winch::WinchUpReleased);
  s.Op("WinchDownPressed", &winch::WinchDownPressed);
  s.Op("WinchDownReleased", &winch::WinchDownReleased);
  s.Op("WinchBreak", &winch::WinchBreak);
  s.Op("AttachRope", &winch::AttachRope);
}
KC_COMPONENT(winch);

void winch::Start() {
  // Must come before AttachRope, which shows and draws the rope through this reference.
  lineRenderer = GetComponent<LineRenderer>();
  AttachRope();
}

void winch::AttachRope() {
  Entity* at = Helicopter.get();
  if (!at) {
    world().log().Warning("winch on " + EntityPathOf(&entity()) + ": no Helicopter to hang from");
    return;
  }
  anchor = at;
  lastDistance = glm::distance(transform().position(), at->transform().position());
  // Drops a cut still pending from before, which would otherwise remove the new rope at the next
  // step.
  winchBreak = false;
  SetRopeShown(true);
  DrawRope();
}

void winch::SetRopeShown(bool shown) {
  if (LineRenderer* line = lineRenderer.get()) line->SetEnabled(shown);
}

void winch::DrawRope() {
  LineRenderer* line = lineRenderer.get();
  Entity* at = anchor.get();
  if (!line || !at) return;
  line->useWorldSpace = true;
  line->SetPositionCount(2);
  line->SetPosition(0, transform().position());
  line->SetPosition(1, at->transform().position());
}

void winch::FixedUpdate() {
  Entity* at = anchor.get();
  if (!at) return;
  DrawRope();
  const Vec3 load = transform().position();
  const Vec3 toAnchor = at->transform().position() - load;
  const float distance = glm::length(toAnchor);
  // Avoids dividing by a length near zero when the load is at the anchor; a zero direction makes
  // the force zero.
  const Vec3 d = distance > kNoDirection ? toAnchor / distance : Vec3(0);
  Rigidbody* body = GetComponent<Rigidbody>();
  const Vec3 v = body ? body->velocity : Vec3(0);
  Log& log = world().log();

  // The speed counts in any direction. With liftSpeed 4, a load moving at 4 m/s gets no pull here
  // and goes on to the taut test below.
  if (winchUp && glm::length(v) < static_cast<float>(liftSpeed)) {
    log.Info("up");
    if (body) body->AddForce(static_cast<float>(winchForce) * d);
    // The length follows the load, so that once the button is released the rope holds it at the
    // distance reached.
    lastDistance = distance;
  } else if (distance > lastDistance && v.y < 0) {
    // Taut and falling: the rope holds the load.
    if (body) body->AddForce(static_cast<float>(winchForce) * d);
    log.Info("DEBUUG");
  }
  // Stands apart from the branches above, so lowering also works in a step that pulled.
  if (winchDown) {
    log.Info(FloatToString(lastDistance));
    // At the default speed of 4, each step adds 4 / 80 = 0.05 metres.
    lastDistance += lowerSpeed / kLowerSteps;
  }
  if (winchBreak) {
    log.Info("break");
    // Later steps return early from here on, until AttachRope sets the anchor again.
    anchor = nullptr;
    SetRopeShown(false);
    winchBreak = false;
  }
}

// The rope as the frame shows it, after the physics moved the load.
void winch::LateUpdate() { DrawRope(); }

}  // namespace kc
