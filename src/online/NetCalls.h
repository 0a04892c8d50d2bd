// What the online components share about remote calls: the network view a component
// sends through, sending to every peer (or, with no room to send to, doing it here
// alone), and whether the call that is running came from the object's owner.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/net/NetTypes.h"

namespace kc {

class NetClient;
class NetworkView;

namespace netcalls {

// The World's network client, if it has one.
NetClient* Client(const Component& c);

// A call to every peer through the view on c's own object (calls reach the components of
// the view's object; the caller's own copy runs it at once). Outside a room, `alone`
// runs instead: a peer on its own is the whole room. So does a component without a view
// of its own, with a warning when it sits inside a networked object (the template lacks
// the prop's nested view).
void SendAll(Component& c, std::string_view call, RpcTarget target, std::initializer_list<RpcArg> args,
             const std::function<void()>& alone);

// Whether the remote call now running may change `view`'s object: true when it comes from
// the object's owner (for a scene object, the room's master), or when the game itself
// calls the operation (no remote call is running). Otherwise logs a line and says no.
bool FromOwner(const Component& c, const NetworkView* view, std::string_view call);

}  // namespace netcalls
}  // namespace kc
