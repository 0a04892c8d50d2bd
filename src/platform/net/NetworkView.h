// The networked identity of an object: its view id, the same on every peer of a room,
// and its owner (the actor that spawned it; 0 for a scene object, which the room's
// master speaks for). Remote calls and driving state are addressed to a view.
//
// A spawned object gets its view from the networking package before any of its
// components wakes, so IsMine() is right already in OnCreate. A scene object sets
// `viewId` (1..65535) in the scene, the same number in every peer's copy of the scene.
//
// A view without an id of its own on a child of a networked object is nested in it (a
// car's door, its horn): it has the object's owner, and calls on it travel on the
// object's id, so each of a car's props reaches its own copy on every peer. The object
// numbers its nested views from 1, depth first, when it registers (before any component
// wakes), the same on every peer; one that is destroyed later keeps the others' numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/NetTypes.h"

namespace kc {

class NetworkView : public Component {
 public:
  static void Describe(Schema<NetworkView>& s);

  int viewId = 0;      // set in the scene for scene objects; by the spawn otherwise
  int ownerActor = 0;  // the spawning actor; 0 for scene objects

  // True only on the peer that spawned the object; for a scene object, on the master.
  bool IsMine() const;
  bool isSceneObject() const { return rootView().ownerActor == 0; }
  // The spawning actor (0 for scene objects); for a nested view, its object's.
  int owner() const { return rootView().ownerActor; }
  // The object's view that this one is nested in (itself when it is not nested).
  const NetworkView& rootView() const;
  NetworkView& rootView() { return const_cast<NetworkView&>(std::as_const(*this).rootView()); }
  bool isNested() const { return viewId == 0 && nestedIn_; }
  // Its number among its object's nested views (from 1); 0 when not nested.
  int nestedIndex() const { return nestedIndex_; }
  // The nested view of that number, if it still exists.
  NetworkView* Nested(int index) const;
  // The resource the object was spawned from (empty for scene objects).
  const std::string& resourcePath() const { return resourcePath_; }

  // Remote calls by operation name on this view (see NetClient::Rpc).
  void Rpc(const std::string& op, RpcTarget target, std::span<const RpcArg> args = {});
  void Rpc(const std::string& op, RpcTarget target, std::initializer_list<RpcArg> args) {
    Rpc(op, target, std::span<const RpcArg>(args.begin(), args.size()));
  }
  void RpcTo(const std::string& op, int actor, std::span<const RpcArg> args = {});
  void RpcTo(const std::string& op, int actor, std::initializer_list<RpcArg> args) {
    RpcTo(op, actor, std::span<const RpcArg>(args.begin(), args.size()));
  }

  // Where the driving state received for this view goes (one receiver: the sync).
  using StateReceiver = std::function<void(std::span<const uint8_t> payload, int sender)>;
  void SetStateReceiver(StateReceiver r) { receiver_ = std::move(r); }
  void ReceiveState(std::span<const uint8_t> payload, int sender) {
    if (receiver_) receiver_(payload, sender);
  }

  void OnCreate() override;
  void Start() override;  // a view id set after creation registers here
  void OnDestroy() override;

 private:
  friend class NetClient;
  NetClient* client() const;
  // Numbers the nested views below this one (when it registers).
  void CollectNested();
  std::string resourcePath_;
  Ref<NetworkView> nestedIn_;
  int nestedIndex_ = 0;
  std::vector<Ref<NetworkView>> nested_;
  bool registered_ = false;
  bool goneByNetwork_ = false;  // destroyed because the room said so: nothing to send
  StateReceiver receiver_;
};

}  // namespace kc
