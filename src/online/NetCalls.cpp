/*
 * SendAll either sends a call through the component's own view or runs the local substitute.
 * FromOwner is the matching check on the receiving side: a remote-callable method asks it first
 * and returns early on false.
 */
#include "online/NetCalls.h"

#include <string>

#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"

namespace kc::netcalls {

NetClient* Client(const Component& c) { return c.entity().world().FindSystem<NetClient>(); }

void SendAll(Component& c, std::string_view call, RpcTarget target, std::initializer_list<RpcArg> args,
             const std::function<void()>& alone) {
  NetClient* net = Client(c);
  NetworkView* view = c.GetComponent<NetworkView>();
  if (!net || !net->inRoom() || !view) {
    // The warning is only for a peer in a room whose component has a view further up. Outside a
    // room the local substitute runs silently.
    if (!view && net && net->inRoom() && c.entity().GetComponentInParent<NetworkView>())
      c.entity().world().log().Warning(c.typeName() + " on " + EntityPathOf(&c.entity()) +
                                       " has no network view of its own: \"" + std::string(call) +
                                       "\" stays on this peer");
    if (alone) alone();
    return;
  }
  view->Rpc(std::string(call), target, args);
}

bool FromOwner(const Component& c, const NetworkView* view, std::string_view call) {
  NetClient* net = Client(c);
  // Zero means that no remote call is running, so a direct call from the game passes. It also
  // means that net is not null below this point.
  const int sender = net ? net->callSender() : 0;
  if (sender == 0 || !view) return true;
  const int owner = view->isSceneObject() ? net->masterActor() : view->owner();
  // For example, a call from actor 3 on an object of actor 2 is logged and refused.
  if (sender == owner) return true;
  c.entity().world().log().Warning(c.typeName() + " on " + EntityPathOf(&c.entity()) + ": \"" +
                                   std::string(call) + "\" from actor " + std::to_string(sender) +
                                   " refused: the object is actor " + std::to_string(owner) + "'s");
  return false;
}

}  // namespace kc::netcalls
