// The room server's speed on the loopback address, side by side in one run:
//   * relay: messages a second from one peer to another through a room of the server
//     (RoomsHost on a thread, ENet over UDP), against a raw ENet echo server doing the
//     least a relay can (take a packet, send it back): the goal is at least half its rate;
//   * round trip: one message there and back, relay against raw echo;
//   * cost per room: 250 rooms of 4 peers sending driving state at 20 Hz, one 50 ms tick
//     of the server's logic (loopback transport, so only the server's own work counts);
//   * bytes a second that one car's driving state costs on the wire.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/DrivingState.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/LoopbackTransport.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomsHost.h"

namespace kc {
namespace {

using namespace kc::rooms;
using wire::MsgType;
constexpr int kBatch = 2000;

// ---- a raw ENet echo server -------------------------------------------------------------

class RawEcho {
 public:
  RawEcho() {
    EnsureEnet();
    ENetAddress a;
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = 0;
    host_ = enet_host_create(&a, 8, 2, 0, 0);
    ENetAddress bound;
    enet_socket_get_address(host_->socket, &bound);
    port = bound.port;
    thread_ = std::thread([this] {
      ENetEvent ev;
      while (!stop_) {
        if (enet_host_service(host_, &ev, 1) <= 0) continue;
        do {
          if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            ENetPacket* p = enet_packet_create(ev.packet->data, ev.packet->dataLength, ev.packet->flags);
            enet_peer_send(ev.peer, ev.channelID, p);
            enet_packet_destroy(ev.packet);
          }
        } while (enet_host_check_events(host_, &ev) > 0);
        enet_host_flush(host_);
      }
    });
  }
  ~RawEcho() {
    stop_ = true;
    thread_.join();
    enet_host_destroy(host_);
  }
  uint16_t port = 0;

 private:
  ENetHost* host_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A client of either server, serviced from the benchmark's thread.
struct Client {
  EnetClientTransport t{2000, 8000};
  uint16_t actor = 0;
  std::vector<std::vector<uint8_t>> got;
  bool Connect(const std::string& address) {
    t.Connect(address);
    return Until([&] { return t.connected(); });
  }
  void Pump() {
    NetEvent e;
    while (t.Poll(e))
      if (e.kind == NetEvent::Kind::Received) got.push_back(std::move(e.data));
  }
  template <class F>
  bool Until(F done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      Pump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      t.Wait(1);
    }
  }
  bool JoinRoom(const std::string& room) {
    t.Send(wire::Encode(wire::Hello{"bench", "bench"}), wire::Channel::Reliable);
    wire::JoinRoom j;
    j.name = room;
    t.Send(wire::Encode(j), wire::Channel::Reliable);
    t.Flush();
    return Until([&] {
      for (auto& p : got) {
        wire::Joined m;
        if (p.size() > 1 && p[1] == static_cast<uint8_t>(MsgType::Joined) && wire::Decode(p, m, nullptr)) {
          actor = m.self;
          got.clear();
          return true;
        }
      }
      return false;
    });
  }
};

RoomsHost& Server() {
  static Log log;  // outlives every run of every benchmark
  static RoomsHost host(log);
  static bool open = [&] {
    RoomsHostOptions o;
    o.bind = "127.0.0.1";
    o.port = 0;
    o.server.messagesPerSecond = 1e9;  // the budget is not what is measured here
    o.server.burstMessages = 1e9;
    o.server.maxQueuedPerPeer = 1 << 20;
    host.Open(o);
    host.StartThread();
    return true;
  }();
  (void)open;
  return host;
}

void BM_RawEnetEcho(benchmark::State& state) {
  RawEcho echo;
  Client c;
  if (!c.Connect("127.0.0.1:" + std::to_string(echo.port))) return state.SkipWithError("no echo server");
  std::vector<uint8_t> msg(32, 7);
  for (auto _ : state) {
    c.got.clear();
    for (int i = 0; i < kBatch; ++i) c.t.Send(msg, wire::Channel::Reliable);
    c.t.Flush();
    if (!c.Until([&] { return c.got.size() >= static_cast<size_t>(kBatch); })) return state.SkipWithError("lost");
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RawEnetEcho)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoomsRelay(benchmark::State& state) {
  RoomsHost& host = Server();
  Client a, b;
  if (!a.Connect(host.address()) || !b.Connect(host.address()) || !a.JoinRoom("Relay") || !b.JoinRoom("Relay"))
    return state.SkipWithError("no room server");
  // Scene view 5: any peer may call on it, no spawn needed.
  wire::Rpc rpc;
  rpc.viewId = 5;
  rpc.op = "Horn";
  rpc.args = {int32_t{1}, 2.0f};
  std::vector<uint8_t> msg = wire::Encode(rpc, a.actor);
  for (auto _ : state) {
    b.got.clear();
    for (int i = 0; i < kBatch; ++i) a.t.Send(msg, wire::Channel::Reliable);
    a.t.Flush();
    if (!b.Until([&] {
          a.Pump();
          return b.got.size() >= static_cast<size_t>(kBatch);
        }))
      return state.SkipWithError("lost");
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  a.t.Disconnect();
  b.t.Disconnect();
}
BENCHMARK(BM_RoomsRelay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawEnetRoundTrip(benchmark::State& state) {
  RawEcho echo;
  Client c;
  if (!c.Connect("127.0.0.1:" + std::to_string(echo.port))) return state.SkipWithError("no echo server");
  std::vector<uint8_t> msg(32, 7);
  for (auto _ : state) {
    c.got.clear();
    c.t.Send(msg, wire::Channel::Reliable);
    c.t.Flush();
    c.Until([&] { return !c.got.empty(); });
  }
}
BENCHMARK(BM_RawEnetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A call to one player and that player's answer: two relays through the room.
void BM_RoomsRoundTrip(benchmark::State& state) {
  RoomsHost& host = Server();
  Client a, b;
  if (!a.Connect(host.address()) || !b.Connect(host.address()) || !a.JoinRoom("Trip") || !b.JoinRoom("Trip"))
    return state.SkipWithError("no room server");
  wire::Rpc there;
  there.viewId = 5;
  there.op = "Ping";
  there.target = wire::RpcTarget::Player;
  there.targetActor = b.actor;
  wire::Rpc back = there;
  back.targetActor = a.actor;
  std::vector<uint8_t> go = wire::Encode(there, a.actor), answer = wire::Encode(back, b.actor);
  for (auto _ : state) {
    a.got.clear();
    b.got.clear();
    a.t.Send(go, wire::Channel::Reliable);
    a.t.Flush();
    b.Until([&] { return !b.got.empty(); });
    b.t.Send(answer, wire::Channel::Reliable);
    b.t.Flush();
    a.Until([&] { return !a.got.empty(); });
  }
  a.t.Disconnect();
  b.t.Disconnect();
}
BENCHMARK(BM_RoomsRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- the cost of a room -------------------------------------------------------------------

void BM_ServerTick250Rooms(benchmark::State& state) {
  LoopbackHub hub;
  Log log;
  double clock = 0;
  RoomServerOptions o;
  o.clock = [&] { return clock; };
  RoomServer server(hub.server(), log, o);
  struct Peer {
    std::unique_ptr<ClientTransport> t;
    uint16_t actor = 0;
    uint32_t view = 0;
  };
  std::vector<Peer> peers;
  for (int r = 0; r < 250; ++r)
    for (int k = 0; k < 4; ++k) {
      Peer p;
      p.t = hub.NewClient();
      p.t->Connect("loopback");
      p.t->Send(wire::Encode(wire::Hello{"p", "b"}), wire::Channel::Reliable);
      wire::JoinRoom j;
      j.name = "Room " + std::to_string(r);
      p.t->Send(wire::Encode(j), wire::Channel::Reliable);
      peers.push_back(std::move(p));
    }
  server.Service();
  for (Peer& p : peers) {
    NetEvent e;
    while (p.t->Poll(e)) {
      wire::Joined m;
      if (e.kind == NetEvent::Kind::Received && e.data[1] == static_cast<uint8_t>(MsgType::Joined) &&
          wire::Decode(e.data, m, nullptr))
        p.actor = m.self;
    }
    p.view = p.actor * wire::kViewsPerActor + 1;
    wire::Spawn s;
    s.viewId = p.view;
    s.path = "Online Vehicles/Car";
    p.t->Send(wire::Encode(s, p.actor), wire::Channel::Reliable);
  }
  server.Service();
  DrivingState ds;
  std::vector<uint8_t> payload = EncodeDrivingState(ds);
  for (auto _ : state) {
    state.PauseTiming();
    clock += 0.05;
    for (Peer& p : peers) {
      p.t->Send(wire::Encode(wire::State{p.view, payload}, p.actor), wire::Channel::State);
    }
    state.ResumeTiming();
    server.Service();
    state.PauseTiming();
    NetEvent e;
    for (Peer& p : peers)
      while (p.t->Poll(e)) {
      }
    state.ResumeTiming();
  }
  state.counters["rooms"] = 250;
  state.counters["relayed"] = static_cast<double>(server.stats().relayed);
}
BENCHMARK(BM_ServerTick250Rooms)->Unit(benchmark::kMicrosecond);

// ---- one car's driving state on the wire ----------------------------------------------

void BM_DrivingStateBytesPerSecond(benchmark::State& state) {
  RoomsHost& host = Server();
  Client a;
  if (!a.Connect(host.address()) || !a.JoinRoom("Bytes")) return state.SkipWithError("no room server");
  const uint32_t view = a.actor * wire::kViewsPerActor + 1;
  wire::Spawn s;
  s.viewId = view;
  s.path = "Online Vehicles/Car";
  a.t.Send(wire::Encode(s, a.actor), wire::Channel::Reliable);
  a.t.Flush();
  DrivingState ds;
  size_t message = 0;
  for (auto _ : state) {
    // One second of driving: 20 updates, each its own flush, as a frame sends it.
    for (int i = 0; i < 20; ++i) {
      ds.time += 0.05;
      std::vector<uint8_t> m = wire::Encode(wire::State{view, EncodeDrivingState(ds)}, a.actor);
      message = m.size();
      a.t.Send(m, wire::Channel::State);
      a.t.Flush();
    }
  }
  // Message, ENet's headers (protocol header with sent time, an unreliable send command)
  // and UDP over IPv4 (28 bytes) per update.
  const double enet = 4 + 2 + 8;
  state.counters["message_bytes"] = static_cast<double>(message);
  state.counters["payload_Bps"] = static_cast<double>(message) * 20;
  state.counters["wire_Bps"] = (static_cast<double>(message) + enet + 28) * 20;
  a.t.Disconnect();
}
BENCHMARK(BM_DrivingStateBytesPerSecond)->Iterations(10);

}  // namespace
}  // namespace kc
