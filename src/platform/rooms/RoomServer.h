// The room server's logic, apart from any socket: peers say hello, browse the lobby,
// join or create rooms of at most four players, and inside a room spawn and destroy
// networked objects, make remote calls (relayed; buffered ones kept in order for later
// joiners and dropped with their object), send driving state and chat. The server
// checks every packet (format, size, the sender's identity, ownership) and drops what
// is wrong with a rate-limited log line; each peer has a message budget, so one peer's
// flood costs the others nothing; a peer that goes silent is dropped and its room goes
// on without it (its objects and calls go with it, and a new master is named).
//
// Service() runs one pass; the caller's loop (kitcar-rooms, the game's embedded server,
// a test) calls it as often as it likes. The clock is injected so tests can run time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rooms/RateLimitedLog.h"
#include "platform/rooms/RoomDirectory.h"
#include "platform/rooms/Transport.h"

namespace kc::rooms {

struct RoomServerOptions {
  std::string name = "kitcar-rooms";
  // What other servers of a shared directory tell clients to connect to.
  std::string publicAddress;
  double silenceTimeout = 10;       // seconds without a packet before a peer is dropped
  double messagesPerSecond = 200;   // each peer's sustained budget
  double burstMessages = 400;       // and how far it may run ahead
  size_t maxQueuedPerPeer = 512;    // waiting beyond the budget; more is dropped
  size_t maxBufferedPerRoom = 4096; // kept remote calls and spawns of one room
  size_t maxObjectsPerActor = 64;
  size_t maxRooms = 4096;
  double directoryRefresh = 5;      // seconds between refreshes of this server's claims
  uint32_t randomSeed = 0;          // 0: from the clock (generated room names)
  std::function<double()> clock;    // seconds; default a steady clock
};

struct RoomServerStats {
  uint64_t received = 0;
  uint64_t relayed = 0;  // packets sent on to peers (one per receiver)
  uint64_t dropped = 0;  // bad, refused or over budget
  uint64_t overBudget = 0;
  uint64_t timedOut = 0;
};

class RoomServer {
 public:
  RoomServer(ServerTransport& transport, Log& log, RoomServerOptions options = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Shares rooms with other servers (not owned; null: this server alone).
  void SetDirectory(RoomDirectory* directory) { directory_ = directory; }

  // Takes the transport's events, works through each peer's queue within its budget,
  // drops silent peers and flushes.
  void Service();

  // ---- what the server holds (tests, the bench, the log) ----
  struct RoomView {
    std::string name;
    int players = 0;
    int maxPlayers = 0;
    bool visible = true, open = true;
    uint16_t master = 0;
    size_t objects = 0;
    size_t buffered = 0;  // kept calls and spawns
  };
  std::vector<RoomView> Rooms() const;
  std::optional<RoomView> FindRoom(const std::string& name) const;
  size_t peerCount() const { return peers_.size(); }
  const RoomServerStats& stats() const { return stats_; }
  double now() const { return clock_(); }

 private:
  struct Peer;
  struct Room;
  struct Packet {
    wire::Channel channel;
    std::vector<uint8_t> data;
  };

  void OnConnected(PeerId id);
  void OnDisconnected(PeerId id, const char* why);
  void OnReceived(PeerId id, NetEvent& ev);
  void Process(Peer& p, const Packet& packet);
  void Drop(Peer& p, const wire::Header* h, std::string_view kind, const std::string& detail);
  void Refuse(Peer& p, wire::MsgType request, const std::string& reason);

  void HandleHello(Peer& p, std::span<const uint8_t> data);
  void HandleJoinLobby(Peer& p);
  void HandleListRooms(Peer& p);
  void HandleJoinRandom(Peer& p);
  void HandleJoinRoom(Peer& p, std::span<const uint8_t> data);
  void HandleLeave(Peer& p);
  void HandleSpawn(Peer& p, const wire::Header& h, std::span<const uint8_t> data);
  void HandleDestroy(Peer& p, const wire::Header& h, std::span<const uint8_t> data);
  void HandleRpc(Peer& p, const wire::Header& h, std::span<const uint8_t> data);
  void HandleState(Peer& p, const wire::Header& h, std::span<const uint8_t> data);
  void HandleChat(Peer& p, const wire::Header& h, std::span<const uint8_t> data);

  Room* CreateRoom(const std::string& name, uint8_t flags, uint8_t maxPlayers);
  void Enter(Peer& p, Room& room, bool created);
  void LeaveRoom(Peer& p, bool tellPeer);
  void RemoveObject(Room& room, uint32_t viewId, bool announce);
  void SendToRoom(Room& room, std::span<const uint8_t> data, wire::Channel ch, PeerId except);
  void Send(Peer& p, std::span<const uint8_t> data, wire::Channel ch = wire::Channel::Reliable);
  wire::RoomList ListVisible();
  void RoomChanged(Room& room);
  void PushLobbyLists();
  wire::RoomInfo InfoOf(const Room& room) const;
  std::string NewRoomName();

  ServerTransport& transport_;
  Log& log_;
  RoomServerOptions opt_;
  std::function<double()> clock_;
  RateLimitedLog warn_;
  RoomDirectory* directory_ = nullptr;
  std::unordered_map<PeerId, std::unique_ptr<Peer>> peers_;
  std::vector<PeerId> order_;  // service order, rotated every pass
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  RoomServerStats stats_;
  bool lobbyDirty_ = false;
  double lastLobbyPush_ = -1e9;
  double lastRefresh_ = -1e9;
  uint32_t rng_;
  std::vector<PeerId> scratch_;
};

}  // namespace kc::rooms
