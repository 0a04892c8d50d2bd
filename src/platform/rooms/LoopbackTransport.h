// The in-process transport: a hub holds the server's endpoint and any number of client
// endpoints, with packets in memory queues, so tests put several Worlds in one room of a
// RoomServer inside one process. Single-threaded. A client endpoint polling its queue
// first lets the hub's server run once (AttachServer), so no test has to step it.
//
// Severing a client's link drops its traffic in both directions without telling either
// side, as a pulled cable does; the server notices only by the silence.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <map>

#include "platform/rooms/Transport.h"

namespace kc::rooms {

class LoopbackClient;

class LoopbackHub {
 public:
  LoopbackHub();
  ~LoopbackHub();
  LoopbackHub(const LoopbackHub&) = delete;
  LoopbackHub& operator=(const LoopbackHub&) = delete;

  ServerTransport& server();
  // A new client endpoint (owned by the caller; it may outlive the hub's use of it).
  std::unique_ptr<ClientTransport> NewClient();
  // Runs whenever a client polls: typically [&]{ roomServer.Service(); }.
  void AttachServer(std::function<void()> service) { service_ = std::move(service); }
  void ServiceServer();

  // Drops the link of the client with this server-side peer id, silently.
  void Sever(PeerId peer);
  // Packets sent to the server from outside any client: what a hostile peer could send.
  // The peer is a connected client's id (the packet claims to come from it).
  void InjectToServer(PeerId peer, std::span<const uint8_t> data, wire::Channel channel);
  size_t serverQueueSize() const;
  // The server-side ids of the clients connected now, in the order they came.
  std::vector<PeerId> peers() const;

 private:
  friend class LoopbackClient;
  class Server;
  struct Link {
    LoopbackClient* client = nullptr;
    bool severed = false;
  };
  void ClientGone(PeerId peer);
  std::unique_ptr<Server> server_;
  std::map<PeerId, Link> links_;
  PeerId nextPeer_ = 1;
  std::function<void()> service_;
  bool servicing_ = false;
};

class LoopbackClient : public ClientTransport {
 public:
  explicit LoopbackClient(LoopbackHub& hub) : hub_(&hub) {}
  ~LoopbackClient() override;
  bool Connect(const std::string& address) override;
  bool Poll(NetEvent& out) override;
  void Send(std::span<const uint8_t> data, wire::Channel channel) override;
  void Disconnect() override;
  bool connected() const override { return peer_ != 0; }
  PeerId peer() const { return peer_; }

 private:
  friend class LoopbackHub;
  LoopbackHub* hub_;
  PeerId peer_ = 0;
  std::deque<NetEvent> inbox_;
};

}  // namespace kc::rooms
