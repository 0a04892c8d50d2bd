#include "platform/net/NetworkView.h"

#include <functional>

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
  return isSceneObject() ? c->IsMasterClient() : owner() == c->localActor();
}

const NetworkView& NetworkView::rootView() const {
  if (viewId == 0)
    if (const NetworkView* r = nestedIn_.get()) return *r;
  return *this;
}

NetworkView* NetworkView::Nested(int index) const {
  if (index < 1 || index > static_cast<int>(nested_.size())) return nullptr;
  NetworkView* v = nested_[static_cast<size_t>(index - 1)].get();
  return v && !v->destroyQueued() ? v : nullptr;
}

// Depth first over the object's children, inactive ones too; a child that is an object
// of its own (a view with an id) keeps its subtree.
void NetworkView::CollectNested() {
  nested_.clear();
  std::function<void(Entity&)> walk = [&](Entity& e) {
    for (Transform* t : e.transform().children()) {
      Entity& child = t->entity();
      bool own = false;
      for (NetworkView* v : child.GetComponents<NetworkView>()) {
        if (v->viewId != 0) {
          own = true;
          continue;
        }
        v->nestedIn_ = this;
        v->nestedIndex_ = static_cast<int>(nested_.size()) + 1;
        nested_.push_back(v);
      }
      if (!own) walk(child);
    }
  };
  walk(entity());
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
