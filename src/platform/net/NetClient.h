// The networking package's client: one per World (world.System<NetClient>()), at the
// Network place of the frame, so peers' messages are applied before the simulation.
//
// It connects to a room server (kitcar-rooms, or one the game starts inside itself when
// nobody answers on this machine), joins the lobby and rooms, spawns and destroys
// networked objects by resource path (each owned by the peer that spawned it), makes
// remote calls by operation name on network views, sends driving state and chat, and
// tells its listeners what happened. Everything runs on the main thread; what arrives is
// handled in the input phase of the next frame.
//
// Remote calls reach the operations that components declare with Schema::Remote on the
// view's entity; an arriving call whose object, operation or argument list does not fit
// is dropped with a (rate-limited) log line and never applied.
//
// Where the server is: SetServerOverride (the --rooms option) if given, else the stored
// setting "RoomsAddress" in the preference store, else kDefaultAddress.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/net/NetTypes.h"
#include "platform/rooms/RateLimitedLog.h"
#include "platform/rooms/Transport.h"

namespace kc {

namespace rooms {
class LoopbackHub;
class RoomsHost;
}  // namespace rooms

class NetworkView;

struct NetStats {
  uint64_t messagesSent = 0, bytesSent = 0;
  uint64_t messagesReceived = 0, bytesReceived = 0;
  uint64_t dropped = 0;  // arriving messages refused by this client
};

class NetClient : public WorldSystem {
 public:
  static constexpr const char* kDefaultAddress = "127.0.0.1:47800";
  static constexpr const char* kAddressKey = "RoomsAddress";

  explicit NetClient(World& world);
  ~NetClient() override;
  SystemPlace place() const override { return SystemPlace::Network; }
  void OnInput() override;
  void OnEndFrame() override;
  void OnQuit() override;

  // ---- settings ----
  void SetServerOverride(std::string address) { override_ = std::move(address); }
  std::string ServerAddress() const;
  // Tests: talk to this hub's server instead of over UDP (until Disconnect).
  void UseLoopback(rooms::LoopbackHub& hub);
  void SetNickName(std::string nick) { nick_ = std::move(nick); }
  const std::string& nickName() const { return nick_; }
  // Whether an unanswered loopback address makes the game serve rooms itself (default on).
  void SetEmbeddedServer(bool on) { embedAllowed_ = on; }
  bool embeddedServerRunning() const;

  // Whether the device has a network link beyond itself: an interface that is up and
  // running with an address that is not a loopback one. Tests decide it with the override.
  bool InternetReachable() const;
  void SetReachabilityOverride(std::optional<bool> reachable) { reachability_ = reachable; }

  // ---- connection, lobby, rooms ----
  // Starts connecting with the stored settings; false (a warning) while already connected.
  bool ConnectUsingSettings();
  bool Connect(const std::string& address);
  void Disconnect();
  bool JoinLobby();
  bool JoinRandomRoom();
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name);
  // An empty name: the server names it "New Room <n>".
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  // Leaves the room; becomeInactive asks to stay known to the room for a while (this
  // server keeps no inactive players, so it leaves all the same).
  bool LeaveRoom(bool becomeInactive = false);
  void RequestRoomList();

  NetState state() const { return state_; }
  bool connected() const;
  bool inRoom() const { return state_ == NetState::InRoom; }
  bool inLobby() const { return state_ == NetState::InLobby; }
  const std::string& roomName() const { return room_; }
  const RoomOptions& roomOptions() const { return roomOptions_; }
  int localActor() const { return self_; }
  int masterActor() const { return master_; }
  bool IsMasterClient() const { return inRoom() && self_ != 0 && self_ == master_; }
  const std::vector<NetPlayer>& players() const { return players_; }
  const NetPlayer* FindPlayer(int actor) const;
  const std::vector<wire::RoomInfo>& roomList() const { return roomList_; }
  // Whether a list came since the last RequestRoomList.
  bool roomListArrived() const { return roomListArrived_; }
  const std::string& connectedAddress() const { return address_; }
  // Runs the network alone (no frame) until done() or the time is up; the console's
  // synchronous reads use it. Returns done().
  bool PumpUntil(const std::function<bool()>& done, double seconds);

  // ---- networked objects ----
  // The prefab behind a resource path: "Online Vehicles/<Name>" is
  // prefabs/online/<Name>.json; a path ending in .json is an asset path as it is.
  static std::string ResourceAsset(const std::string& resourcePath);
  // Creates the object here and on every peer of the room, owned by this peer. Null
  // (and a log line) outside a room or when the resource cannot be loaded.
  Entity* Spawn(const std::string& resourcePath, const Vec3& position, const Quat& rotation, int group = 0);
  // Removes the object on every peer. An object owned by another peer is asked of the
  // server all the same, which refuses (and says so in the log).
  void Destroy(NetworkView* view);
  void Destroy(Entity* entity);
  NetworkView* FindView(int viewId) const;

  // ---- remote calls, state, chat ----
  void Rpc(NetworkView& view, const std::string& op, RpcTarget target, std::span<const RpcArg> args);
  void RpcTo(NetworkView& view, const std::string& op, int actor, std::span<const RpcArg> args);
  // Driving state of an owned view (unreliable; only the newest matters).
  void SendState(NetworkView& view, std::span<const uint8_t> payload);
  void SendChat(const std::string& text);
  // Sends what is queued now instead of at the frame's end (the console does).
  void Flush();

  // ---- listeners ----
  void AddListener(NetListener* l);
  void RemoveListener(NetListener* l);

  const NetStats& stats() const { return stats_; }

  // ---- used by NetworkView ----
  void RegisterView(NetworkView* view);
  void UnregisterView(NetworkView* view);
  // An owned view was destroyed here without Destroy: tells the room.
  void AnnounceDestroyed(NetworkView& view);
  // Runs a call on the view's components (what arrives, and calls to all at the caller).
  bool Dispatch(NetworkView& view, const std::string& op, std::span<const RpcArg> args, int sender);
  // While a remote-callable operation runs: the actor whose call it is (this peer's own
  // for its calls to all); 0 outside a call, as when the game calls the operation itself.
  int callSender() const { return callSender_; }

 private:
  struct PendingCall {
    int viewId;
    int sender;
    std::string op;
    std::vector<RpcArg> args;
  };
  void Send(std::vector<uint8_t> packet, wire::Channel ch = wire::Channel::Reliable);
  void Handle(const rooms::NetEvent& ev);
  void HandleMessage(std::span<const uint8_t> data);
  void HandleJoined(std::span<const uint8_t> data);
  void HandleSpawned(const wire::Header& h, std::span<const uint8_t> data);
  void HandleRpc(const wire::Header& h, std::span<const uint8_t> data);
  void HandleState(const wire::Header& h, std::span<const uint8_t> data);
  // A call as it came from the room: its operation may name a nested view ("<n>/<op>").
  bool DispatchArrived(NetworkView& view, const std::string& wireOp, std::span<const RpcArg> args,
                       int sender);
  void Reject(const std::string& kind, const std::string& text);
  void LinkLost(const std::string& cause);
  void ClearRoom();
  void DestroyNetworkedObjects();
  bool StartTransport(const std::string& address);
  bool NeedState(std::initializer_list<NetState> ok, const char* what);
  template <class F>
  void Notify(F&& f);
  double Now() const;
  static double WallSeconds();

  World& world_;
  std::unique_ptr<rooms::ClientTransport> transport_;
  rooms::LoopbackHub* loopback_ = nullptr;
  std::unique_ptr<rooms::RoomsHost> embedded_;
  rooms::RateLimitedLog rejects_;
  NetState state_ = NetState::Disconnected;
  std::string override_;
  std::string address_;
  std::string nick_;
  bool embedAllowed_ = true;
  std::optional<bool> reachability_;
  bool triedEmbedding_ = false;
  bool welcomed_ = false;
  // A join that a redirect carries to another server.
  std::optional<std::string> redirectRoom_;
  bool redirectRandom_ = false;

  std::string room_;
  RoomOptions roomOptions_;
  int self_ = 0;
  int master_ = 0;
  std::vector<NetPlayer> players_;
  std::vector<wire::RoomInfo> roomList_;
  bool roomListArrived_ = false;

  std::unordered_map<int, NetworkView*> views_;
  uint32_t nextView_ = 1;
  std::deque<PendingCall> pending_;  // buffered calls for scene views not loaded yet
  std::vector<NetListener*> listeners_;
  bool notifying_ = false;
  int callSender_ = 0;
  double lastPing_ = 0;
  double lastPingWall_ = 0;
  double lastHeard_ = 0;
  NetStats stats_;
};

}  // namespace kc
