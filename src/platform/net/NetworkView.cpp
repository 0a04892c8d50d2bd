#include "platform/net/NetworkView.h"

#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace kc {

KC_COMPONENT(NetworkView);

void NetworkView::Describe(Schema<NetworkView>& s) {
  s.Field("viewId", &NetworkView::viewId);
  s.Field("ownerActor", &NetworkView::ownerActor);
}

NetClient* NetworkView::client() const { return world().FindSystem<NetClient>(); }

bool NetworkView::IsMine() const {
  NetClient* c = client();
  if (!c || !c->inRoom()) return false;
  return isSceneObject() ? c->IsMasterClient() : ownerActor == c->localActor();
}

void NetworkView::Rpc(const std::string& op, RpcTarget target, std::span<const RpcArg> args) {
  world().System<NetClient>().Rpc(*this, op, target, args);
}

void NetworkView::RpcTo(const std::string& op, int actor, std::span<const RpcArg> args) {
  world().System<NetClient>().RpcTo(*this, op, actor, args);
}

void NetworkView::OnCreate() {
  if (!registered_ && viewId > 0) world().System<NetClient>().RegisterView(this);
}

void NetworkView::Start() { OnCreate(); }

void NetworkView::OnDestroy() {
  NetClient* c = client();
  if (!c) return;
  // An owned object destroyed here by other means than the network still leaves the
  // room: the other peers must not keep a ghost of it.
  if (registered_ && !goneByNetwork_ && !isSceneObject() && c->inRoom() && ownerActor == c->localActor()) {
    goneByNetwork_ = true;
    c->AnnounceDestroyed(*this);
  }
  if (registered_) c->UnregisterView(this);
}

}  // namespace kc
