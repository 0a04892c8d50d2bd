/*
 * Tests once, at start, whether the internet can be reached, sets the notice's visibility either
 * way, and logs only when it can.
 */
#include "online/CheckConnection.h"

#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace kc {

void CheckConnection::Describe(Schema<CheckConnection>& s) {
  s.Field("OfflineNotify", &CheckConnection::OfflineNotify);
}
KC_COMPONENT(CheckConnection);

void CheckConnection::Start() {
  const bool reachable = world().System<NetClient>().InternetReachable();
  if (Entity* notice = OfflineNotify.get()) notice->SetActive(!reachable);
  if (reachable) world().log().Info("Connected to Network");
}

}  // namespace kc
