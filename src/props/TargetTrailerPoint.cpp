/*
 * When a trailer enters, records it, releases its hitch, zeroes its velocity and then moves it to
 * the respawn point.
 */
#include "props/TargetTrailerPoint.h"

#include "platform/physics/Rigidbody.h"
#include "props/PropZones.h"
#include "props/TrailerHitch.h"

namespace kc {

void TargetTrailerPoint::Describe(Schema<TargetTrailerPoint>& s) {
  s.Field("respawnPoint", &TargetTrailerPoint::respawnPoint);
  s.Field("player", &TargetTrailerPoint::player);
}
KC_COMPONENT(TargetTrailerPoint);

void TargetTrailerPoint::OnTriggerEnter(Collider& other) {
  if (!props::RootTagged(other, props::kTrailerTag)) return;
  // The collider may sit on a child, while the hitch, body and transform used below are the
  // root's.
  Entity& trailer = other.entity().Root();
  player = &trailer;
  // The car that brought it stays here; the trailer goes alone.
  if (TrailerHitch* hitch = trailer.GetComponent<TrailerHitch>()) hitch->Release();
  if (Rigidbody* body = trailer.GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
  // With no respawn point the trailer is still released and stopped, but stays where it is.
  if (Entity* at = respawnPoint.get())
    trailer.transform().SetPositionAndRotation(at->transform().position(), at->transform().rotation());
}

}  // namespace kc
