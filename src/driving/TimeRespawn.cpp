#include "driving/TimeRespawn.h"

#include "platform/core/Format.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace kc {

namespace {
constexpr float kCountdownRate = 0.5f;  // display units per second of game time
constexpr float kRearmedTime = 10.0f;   // after the car left the volume
}  // namespace

void TimeRespawn::Describe(Schema<TimeRespawn>& s) {
  s.Field("player", &TimeRespawn::player);
  s.Field("timeLeft", &TimeRespawn::timeLeft);
  s.Field("startText", &TimeRespawn::startText);
  s.Field("TimeObj", &TimeRespawn::TimeObj);
  s.Field("respawnPoint", &TimeRespawn::respawnPoint);
}
KC_COMPONENT(TimeRespawn);

// Only a collider whose own object is tagged drives the countdown; the car is moved by
// its root, which must be tagged too.
void TimeRespawn::OnTriggerStay(Collider& other) {
  if (!other.entity().CompareTag("Player")) return;
  if (Entity* panel = TimeObj.get()) panel->SetActive(true);
  timeLeft -= kCountdownRate * time().deltaTime;
  if (Text* t = startText.get()) t->text = FormatNumber(timeLeft, "0");
  if (timeLeft >= 0) return;
  Entity& root = other.entity().Root();
  if (!root.CompareTag("Player")) return;
  if (Entity* panel = TimeObj.get()) panel->SetActive(false);
  player = &root;
  if (Rigidbody* body = root.GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
  if (Entity* at = respawnPoint.get())
    root.transform().SetPositionAndRotation(at->transform().position(), at->transform().rotation());
}

void TimeRespawn::OnTriggerExit(Collider& other) {
  if (!other.entity().CompareTag("Player")) return;
  timeLeft = kRearmedTime;
  if (Entity* panel = TimeObj.get()) panel->SetActive(false);
}

}  // namespace kc
