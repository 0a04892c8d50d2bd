// The real transport: ENet over UDP. Channel 0 is reliable and ordered, channel 1
// unreliable and sequenced (driving state, where only the newest matters). One ENetHost
// per object; each object is used from one thread.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/rooms/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace kc::rooms {

// ENet's process-wide initialisation, done once (thread-safe).
bool EnsureEnet();

class EnetServerTransport : public ServerTransport {
 public:
  ~EnetServerTransport() override;
  // Binds host:port (port 0: a free one); false when the address cannot be bound.
  bool Listen(const std::string& host, uint16_t port, size_t maxPeers = 2048);
  uint16_t port() const { return port_; }

  bool Poll(NetEvent& out) override;
  void Wait(int milliseconds) override;
  void Send(PeerId peer, std::span<const uint8_t> data, wire::Channel channel) override;
  void SendMany(std::span<const PeerId> peers, std::span<const uint8_t> data, wire::Channel channel) override;
  void Disconnect(PeerId peer) override;
  void Flush() override;
  std::string PeerAddress(PeerId peer) const override;

 private:
  bool Take(ENetEvent& ev, NetEvent& out);
  ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  PeerId nextPeer_ = 1;
  std::unordered_map<PeerId, ENetPeer*> peers_;
  std::deque<NetEvent> pending_;
};

class EnetClientTransport : public ClientTransport {
 public:
  // A connection attempt gives up after this long (a room server on this machine
  // answers in well under a millisecond).
  explicit EnetClientTransport(int connectTimeoutMs = 2000, int linkTimeoutMs = 8000);
  ~EnetClientTransport() override;
  bool Connect(const std::string& address) override;
  bool Poll(NetEvent& out) override;
  void Send(std::span<const uint8_t> data, wire::Channel channel) override;
  void Disconnect() override;
  void Flush() override;
  bool connected() const override { return connected_; }
  void Wait(int milliseconds) override;

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  int connectTimeoutMs_;
  int linkTimeoutMs_;
  std::deque<NetEvent> pending_;
};

}  // namespace kc::rooms
