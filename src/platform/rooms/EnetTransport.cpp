/*
 * Carries room traffic over ENet, with a server end that serves many peers and a client end that
 * holds one link. Both turn ENet events into NetEvents: Poll hands out one per call without
 * blocking, while Wait sleeps in ENet and parks what it caught in pending_, which the next Poll
 * empties first so that order is kept. The server names its peers by PeerId, kept both in peers_
 * and in the ENet peer's data pointer, and the two must change together. Listen or Connect has to
 * succeed before traffic can flow, and sent packets may sit queued until a Flush, Poll or Wait.
 */
#include "platform/rooms/EnetTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace kc::rooms {

bool EnsureEnet() {
  static std::once_flag once;
  static bool ok = false;
  // call_once runs this a single time even if ENet fails to start, so a failure sticks: later
  // callers get the same false and no second attempt is made.
  std::call_once(once, [] {
    ok = enet_initialize() == 0;
    if (ok) std::atexit(enet_deinitialize);
  });
  return ok;
}

// Splits at the last colon, so "[::1]:7777" gives host "::1" and port 7777. The outputs are
// written only once the checks have passed, and a caller's old host and port survive a failure.
bool ParseAddress(const std::string& address, std::string& host, uint16_t& port) {
  size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= address.size()) return false;
  std::string p = address.substr(colon + 1);
  // Five digits at most keeps stoi from overflowing; a value such as 70000 still gets through here
  // and is turned down by the range check below.
  if (p.size() > 5 || !std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  int v = std::stoi(p);
  if (v < 0 || v > 65535) return false;
  host = address.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  port = static_cast<uint16_t>(v);
  return true;
}

bool IsLoopbackHost(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// ENet copies the bytes into the packet, so the caller's buffer may go away at once. Without the
// reliable flag a packet can be lost, but late ones are still dropped in favour of newer ones.
static ENetPacket* MakePacket(std::span<const uint8_t> data, wire::Channel channel) {
  uint32_t flags = channel == wire::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  return enet_packet_create(data.data(), data.size(), flags);
}

static NetEvent Received(const ENetEvent& ev) {
  NetEvent e;
  e.kind = NetEvent::Kind::Received;
  e.channel = ev.channelID == 1 ? wire::Channel::State : wire::Channel::Reliable;
  // A received packet belongs to us, so the bytes are copied out before it is destroyed; each
  // receive event must pass through here or be destroyed by hand.
  e.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
  enet_packet_destroy(ev.packet);
  return e;
}

// ---- server --------------------------------------------------------------------------------

EnetServerTransport::~EnetServerTransport() {
  // The pointers in peers_ lead into memory owned by the host, so they are reset before it is
  // destroyed. A reset sends nothing: the far side learns of it only through its own timeout.
  if (host_) {
    for (auto& [id, peer] : peers_) enet_peer_reset(peer);
    enet_host_destroy(host_);
  }
}

bool EnetServerTransport::Listen(const std::string& host, uint16_t port, size_t maxPeers) {
  if (!EnsureEnet()) return false;
  ENetAddress addr;
  // A numeric address is tried before a name, which spares it a lookup; resolving a name can block
  // the calling thread.
  if (host.empty() || host == "0.0.0.0" || host == "*") {
    addr.host = ENET_HOST_ANY;
  } else if (enet_address_set_host_ip(&addr, host.c_str()) != 0 && enet_address_set_host(&addr, host.c_str()) != 0) {
    return false;
  }
  addr.port = port;
  // ENet refuses to create a host with more peers than its protocol limit, hence the clamp. The
  // two channels match wire::Channel, and the zeros leave bandwidth unlimited.
  host_ = enet_host_create(&addr, std::min<size_t>(maxPeers, ENET_PROTOCOL_MAXIMUM_PEER_ID), 2, 0, 0);
  if (!host_) return false;
  port_ = host_->address.port;
  if (port_ == 0) {
    // ENet keeps the asked port; find the one the system chose.
    ENetAddress bound;
    if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  }
  return true;
}

// Turns one ENet event into a NetEvent and keeps peers_ in step. False means the event was used up
// with nothing to report, so callers should go on to the next one rather than take it as an empty
// queue.
bool EnetServerTransport::Take(ENetEvent& ev, NetEvent& out) {
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      PeerId id = nextPeer_++;
      // The id travels in the pointer itself, with no allocation behind it. Ids start at 1, which
      // leaves 0 (a null pointer) to mean a peer we no longer know.
      ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
      peers_[id] = ev.peer;
      // A peer that stops answering is dropped by ENet after this long as well.
      enet_peer_timeout(ev.peer, 0, 5000, 15000);
      out = NetEvent{};
      out.kind = NetEvent::Kind::Connected;
      out.peer = id;
      return true;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      PeerId id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(ev.peer->data));
      // ENet uses its peer slots again for later connections, so the old id must not stay behind
      // in this one.
      ev.peer->data = nullptr;
      if (id == 0 || !peers_.erase(id)) return false;  // one we dropped ourselves
      out = NetEvent{};
      out.kind = NetEvent::Kind::Disconnected;
      out.peer = id;
      return true;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      PeerId id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(ev.peer->data));
      // Packets can still arrive from a peer that Disconnect has already forgotten; they are not
      // reported, but they still have to be freed.
      if (id == 0) {
        enet_packet_destroy(ev.packet);
        return false;
      }
      out = Received(ev);
      out.peer = id;
      return true;
    }
    case ENET_EVENT_TYPE_NONE: break;
  }
  return false;
}

bool EnetServerTransport::Poll(NetEvent& out) {
  if (!pending_.empty()) {
    out = std::move(pending_.front());
    pending_.pop_front();
    return true;
  }
  if (!host_) return false;
  ENetEvent ev;
  // A timeout of 0 makes this return at once when nothing is waiting. The loop skips events that
  // Take swallows, so false here really means nothing is left for now.
  while (enet_host_service(host_, &ev, 0) > 0)
    if (Take(ev, out)) return true;
  return false;
}

// Sleeps until something arrives or the time is up, and returns at once if an event is already
// parked. It can also return early with nothing parked, when Take swallows the event.
void EnetServerTransport::Wait(int milliseconds) {
  if (!host_ || !pending_.empty()) return;
  ENetEvent ev;
  NetEvent out;
  // The clamp matters because the cast is to unsigned: -1 would become a wait of 4294967295 ms.
  if (enet_host_service(host_, &ev, static_cast<enet_uint32>(std::max(milliseconds, 0))) > 0 && Take(ev, out))
    pending_.push_back(std::move(out));
}

void EnetServerTransport::Send(PeerId peer, std::span<const uint8_t> data, wire::Channel channel) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  ENetPacket* p = MakePacket(data, channel);
  // ENet owns the packet once a send succeeds; on failure it is still ours to free.
  if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), p) != 0) enet_packet_destroy(p);
}

void EnetServerTransport::SendMany(std::span<const PeerId> peers, std::span<const uint8_t> data,
                                   wire::Channel channel) {
  if (peers.empty()) return;
  // One packet is shared by the whole list, so the bytes are copied once. Each successful send
  // adds to its reference count, and unknown ids are skipped.
  ENetPacket* p = MakePacket(data, channel);
  for (PeerId id : peers) {
    auto it = peers_.find(id);
    if (it != peers_.end()) enet_peer_send(it->second, static_cast<enet_uint8>(channel), p);
  }
  // Sent to nobody: ours to free (ENet frees it once every send is done otherwise).
  if (p->referenceCount == 0) enet_packet_destroy(p);
}

// Forgets the peer at once but lets ENet deliver what is already queued before it closes the link.
// With the id cleared here, the later ENet disconnect is swallowed by Take, so Poll gives no
// Disconnected event for a peer dropped this way.
void EnetServerTransport::Disconnect(PeerId peer) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  it->second->data = nullptr;
  enet_peer_disconnect_later(it->second, 0);
  peers_.erase(it);
}

void EnetServerTransport::Flush() {
  if (host_) enet_host_flush(host_);
}

std::string EnetServerTransport::PeerAddress(PeerId peer) const {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return "peer " + std::to_string(peer);
  char ip[64] = {0};
  enet_address_get_host_ip(&it->second->address, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(it->second->address.port);
}

// ---- client --------------------------------------------------------------------------------

EnetClientTransport::EnetClientTransport(int connectTimeoutMs, int linkTimeoutMs)
    : connectTimeoutMs_(connectTimeoutMs), linkTimeoutMs_(linkTimeoutMs) {}

EnetClientTransport::~EnetClientTransport() {
  Disconnect();
  if (host_) enet_host_destroy(host_);
}

// True means only that the attempt has begun: the link is up once Poll or Wait has seen the
// connect event, and Send drops data until then. A failed attempt shows up later as a Disconnected
// event.
bool EnetClientTransport::Connect(const std::string& address) {
  if (!EnsureEnet()) return false;
  // The host has a single peer slot, so the old link must be given up before a new one can be
  // opened on it.
  Disconnect();
  std::string hostName;
  uint16_t port = 0;
  if (!ParseAddress(address, hostName, port)) return false;
  ENetAddress addr;
  if (enet_address_set_host_ip(&addr, hostName.c_str()) != 0 && enet_address_set_host(&addr, hostName.c_str()) != 0)
    return false;
  addr.port = port;
  if (!host_) host_ = enet_host_create(nullptr, 1, 2, 0, 0);
  if (!host_) return false;
  peer_ = enet_host_connect(host_, &addr, 2, 0);
  if (!peer_) return false;
  // The minimum and maximum are equal so that an unanswered attempt is given up close to
  // connectTimeoutMs_; the longer link timeout takes over on connect.
  enet_peer_timeout(peer_, 0, static_cast<enet_uint32>(connectTimeoutMs_), static_cast<enet_uint32>(connectTimeoutMs_));
  // Events parked from an earlier link must not be taken for news about this one.
  pending_.clear();
  return true;
}

bool EnetClientTransport::Poll(NetEvent& out) {
  if (!pending_.empty()) {
    out = std::move(pending_.front());
    pending_.pop_front();
    return true;
  }
  if (!host_ || !peer_) return false;
  ENetEvent ev;
  while (peer_ && enet_host_service(host_, &ev, 0) > 0) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        // Replaces the connect timeout with the link's own: with linkTimeoutMs_ at 8000, ENet may
        // drop a silent server from 4000 ms and does so by 8000 ms.
        enet_peer_timeout(peer_, 0, static_cast<enet_uint32>(linkTimeoutMs_ / 2),
                          static_cast<enet_uint32>(linkTimeoutMs_));
        out = NetEvent{};
        out.kind = NetEvent::Kind::Connected;
        return true;
      case ENET_EVENT_TYPE_DISCONNECT:
        connected_ = false;
        // ENet has already reset this peer. Clearing the pointer stops further use of it, and Poll
        // then reports nothing until the next Connect.
        peer_ = nullptr;
        out = NetEvent{};
        out.kind = NetEvent::Kind::Disconnected;
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        out = Received(ev);
        return true;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return false;
}

// Makes the same state changes as Poll, but parks the event. connected() can therefore change
// here, before the caller has polled the event that explains it.
void EnetClientTransport::Wait(int milliseconds) {
  if (!host_ || !peer_ || !pending_.empty()) return;
  ENetEvent ev;
  if (enet_host_service(host_, &ev, static_cast<enet_uint32>(std::max(milliseconds, 0))) <= 0) return;
  NetEvent out;
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
      connected_ = true;
      enet_peer_timeout(peer_, 0, static_cast<enet_uint32>(linkTimeoutMs_ / 2), static_cast<enet_uint32>(linkTimeoutMs_));
      out.kind = NetEvent::Kind::Connected;
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      connected_ = false;
      peer_ = nullptr;
      out.kind = NetEvent::Kind::Disconnected;
      break;
    case ENET_EVENT_TYPE_RECEIVE: out = Received(ev); break;
    case ENET_EVENT_TYPE_NONE: return;
  }
  pending_.push_back(std::move(out));
}

void EnetClientTransport::Send(std::span<const uint8_t> data, wire::Channel channel) {
  if (!peer_ || !connected_) return;
  ENetPacket* p = MakePacket(data, channel);
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), p) != 0) enet_packet_destroy(p);
}

// Ends the link at once and leaves no Disconnected event for Poll, since neither ENet call below
// produces one.
void EnetClientTransport::Disconnect() {
  // enet_peer_disconnect_now throws away the peer's queues, so this flush has to come before it.
  if (host_) enet_host_flush(host_);  // what was queued (a Leave) goes first
  if (peer_) {
    if (connected_) {
      enet_peer_disconnect_now(peer_, 0);
    } else {
      // An attempt that was not completed has no established link to close, so the local state is
      // simply dropped.
      enet_peer_reset(peer_);
    }
  }
  if (host_) enet_host_flush(host_);
  peer_ = nullptr;
  connected_ = false;
}

void EnetClientTransport::Flush() {
  if (host_) enet_host_flush(host_);
}

}  // namespace kc::rooms
