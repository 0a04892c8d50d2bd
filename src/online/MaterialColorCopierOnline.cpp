/*
 * Start sends the colour at once or, if there is a view but no room yet, hands over to a routine
 * that waits for the room. Send reads the source colour on the owner and passes it as four floats.
 * SyncColor checks the sender and writes the colour into the target material.
 */
#include "online/MaterialColorCopierOnline.h"

#include "online/NetCalls.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"

namespace kc {

void MaterialColorCopierOnline::Describe(Schema<MaterialColorCopierOnline>& s) {
  s.Field("sourceMaterial", &MaterialColorCopierOnline::sourceMaterial);
  s.Field("targetMaterial", &MaterialColorCopierOnline::targetMaterial);
  s.Remote("SyncColor", &MaterialColorCopierOnline::SyncColor);
}
KC_COMPONENT(MaterialColorCopierOnline);

void MaterialColorCopierOnline::Start() {
  NetClient* net = netcalls::Client(*this);
  if (net && !net->inRoom() && GetComponent<NetworkView>()) {
    StartRoutine(SendWhenInRoom());
    return;
  }
  Send();
}

Routine MaterialColorCopierOnline::SendWhenInRoom() {
  co_await WaitUntil([this] {
    // The client is looked up again at each check, so the wait goes on while there is none.
    NetClient* net = netcalls::Client(*this);
    return net && net->inRoom();
  });
  Send();
}

void MaterialColorCopierOnline::Send() {
  NetworkView* view = GetComponent<NetworkView>();
  // Ownership is tested when sending, after any wait, so it reflects the room that was joined.
  if (!view || !view->IsMine()) return;
  if (!sourceMaterial || !targetMaterial || !sourceMaterial->HasProperty("_Color") ||
      !targetMaterial->HasProperty("_Color"))
    return;
  const Color c = sourceMaterial->color();
  view->Rpc("SyncColor", RpcTarget::AllBuffered, {c.r, c.g, c.b, c.a});
}

void MaterialColorCopierOnline::SyncColor(float r, float g, float b, float a) {
  if (!netcalls::FromOwner(*this, GetComponent<NetworkView>(), "SyncColor")) return;
  // Checked again here because the receiving peer has its own material reference.
  if (targetMaterial && targetMaterial->HasProperty("_Color"))
    targetMaterial->SetMainColor(Color(r, g, b, a));
}

}  // namespace kc
