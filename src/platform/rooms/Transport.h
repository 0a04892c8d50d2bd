// How room messages travel: packets on a reliable-ordered channel and an unreliable one
// for driving state, between one server endpoint and its clients. Two kinds exist: ENet
// over UDP (EnetTransport.h) and an in-process loopback for tests (LoopbackTransport.h).
// Neither looks inside a packet; the protocol is Wire.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/rooms/Wire.h"

namespace kc::rooms {

// A connected client as the server's transport names it; never reused while running.
using PeerId = uint32_t;

struct NetEvent {
  enum class Kind : uint8_t { Connected, Disconnected, Received };
  Kind kind = Kind::Received;
  PeerId peer = 0;  // server side only
  wire::Channel channel = wire::Channel::Reliable;
  std::vector<uint8_t> data;
};

class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  // The next event, or false when none is waiting.
  virtual bool Poll(NetEvent& out) = 0;
  // Waits up to `milliseconds` for traffic (a server loop's idle wait).
  virtual void Wait(int milliseconds) { (void)milliseconds; }
  virtual void Send(PeerId peer, std::span<const uint8_t> data, wire::Channel channel) = 0;
  // One packet to several peers (ENet shares one copy).
  virtual void SendMany(std::span<const PeerId> peers, std::span<const uint8_t> data, wire::Channel channel) {
    for (PeerId p : peers) Send(p, data, channel);
  }
  // Ends the peer's connection; no Disconnected event follows for it.
  virtual void Disconnect(PeerId peer) = 0;
  virtual void Flush() {}
  virtual std::string PeerAddress(PeerId peer) const { return "peer " + std::to_string(peer); }
};

class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  // Starts connecting to "host:port" (ENet) or the hub (loopback); a Connected or a
  // Disconnected event follows. False when it cannot even start.
  virtual bool Connect(const std::string& address) = 0;
  virtual bool Poll(NetEvent& out) = 0;
  virtual void Send(std::span<const uint8_t> data, wire::Channel channel) = 0;
  // Ends the connection at once; no Disconnected event follows.
  virtual void Disconnect() = 0;
  virtual void Flush() {}
  // Waits up to `milliseconds` for traffic (the console's synchronous reads).
  virtual void Wait(int milliseconds) { (void)milliseconds; }
  virtual bool connected() const = 0;
};

// "host:port" split; false when it is not of that form or the port is out of range.
bool ParseAddress(const std::string& address, std::string& host, uint16_t& port);
// Whether host names this machine (127.x.x.x, localhost, ::1).
bool IsLoopbackHost(const std::string& host);

}  // namespace kc::rooms
