// The console speaks network:
//   net status                       connected, state, room, players, master, own actor
//   net rooms                        the server's room list
//   net connect [HOST:PORT]          connect (the stored settings without an address)
//   net join [NAME]                  join or create that room (no name: a random room,
//                                    else a new "New Room <n>")
//   net leave | net disconnect
//   net spawn RESOURCE [X Y Z]       spawn a networked object ("Online Vehicles/<Car>")
//   net destroy PATH                 destroy the networked object there
//   net call [--buffered | --to ACTOR] PATH OPERATION [ARGS...]   a remote call
//   net chat "TEXT"
//   net wait STATE [SECONDS]         frames run until the client is in that state
// destroy and call send exactly what the game would send, so the server's refusals (a
// car of another peer, an object that is not in the room) can be tried from outside.
// The commands that wait (connect, join, leave, rooms) run the network alone for at
// most a few seconds, not the frame.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/core/Console.h"
#include "platform/core/Format.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"

namespace kc {

namespace {

constexpr double kWait = 5.0;  // seconds a waiting command gives the network

Json Status(NetClient& n) {
  Json players = Json::array();
  for (const NetPlayer& p : n.players())
    players.push_back({{"actor", p.actor}, {"nick", p.nick}, {"local", p.isLocal}, {"master", p.actor == n.masterActor()}});
  Json v = {{"connected", n.connected()},
            {"state", NetStateName(n.state())},
            {"server", n.connected() ? Json(n.connectedAddress()) : Json(nullptr)},
            {"room", n.inRoom() ? Json(n.roomName()) : Json(nullptr)},
            {"players", players},
            {"master", n.inRoom() ? Json(n.masterActor()) : Json(nullptr)},
            {"self", n.inRoom() ? Json(n.localActor()) : Json(nullptr)},
            {"isMaster", n.IsMasterClient()}};
  return v;
}

NetworkView& ViewAt(Console& c, const std::string& path) {
  Entity& e = c.EntityAt(path);
  NetworkView* v = e.GetComponentInParent<NetworkView>();
  if (!v) throw ConsoleError(path + " has no network view");
  return *v;
}

// A word as a remote-call argument: an int unless it has a point or an exponent.
RpcArg ParseArg(const std::string& w) {
  try {
    size_t used = 0;
    if (w.find_first_of(".eE") == std::string::npos) {
      long long v = std::stoll(w, &used);
      if (used == w.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    } else {
      float f = std::stof(w, &used);
      if (used == w.size() && std::isfinite(f)) return f;
    }
  } catch (const std::exception&) {
  }
  throw ConsoleError("not a number: " + w);
}

std::optional<Json> NetCommandBody(Console& c, const ConsoleArgs& a);

// What a command queued goes out at once: the console may not run a frame for a while.
std::optional<Json> NetCommand(Console& c, const ConsoleArgs& a) {
  auto answer = NetCommandBody(c, a);
  c.world().System<NetClient>().Flush();
  return answer;
}

std::optional<Json> NetCommandBody(Console& c, const ConsoleArgs& a) {
  NetClient& n = c.world().System<NetClient>();
  const std::string sub = a.size() > 1 ? a[1] : "status";
  if (sub == "status") return Json{{"value", Status(n)}};

  if (sub == "connect") {
    bool started = a.size() > 2 ? n.Connect(a[2]) : n.ConnectUsingSettings();
    if (!started) throw ConsoleError(std::string("cannot connect: the client is ") + NetStateName(n.state()));
    n.PumpUntil([&] { return n.state() != NetState::Connecting; }, kWait);
    if (!n.connected()) throw ConsoleError("no room server answers at " + n.ServerAddress());
    return Json{{"value", Status(n)}};
  }
  if (sub == "disconnect") {
    n.Disconnect();
    return Json::object();
  }
  if (sub == "rooms") {
    if (!n.connected()) throw ConsoleError("not connected");
    n.RequestRoomList();
    if (!n.PumpUntil([&] { return n.roomListArrived(); }, kWait)) throw ConsoleError("the room server sent no list");
    Json rooms = Json::array();
    for (const wire::RoomInfo& r : n.roomList())
      rooms.push_back({{"name", r.name},
                       {"players", r.players},
                       {"maxPlayers", r.maxPlayers},
                       {"open", (r.flags & wire::kRoomOpen) != 0},
                       {"visible", (r.flags & wire::kRoomVisible) != 0}});
    return Json{{"value", rooms}};
  }
  if (sub == "join") {
    if (!n.connected()) throw ConsoleError("not connected");
    bool ok = false;
    if (a.size() > 2) {
      ok = n.JoinOrCreateRoom(a[2], RoomOptions{});
    } else {
      ok = n.JoinRandomRoom();
      if (ok) {
        n.PumpUntil([&] { return n.state() != NetState::Joining; }, kWait);
        if (!n.inRoom() && n.connected()) ok = n.CreateRoom("", RoomOptions{});
      }
    }
    if (!ok) throw ConsoleError(std::string("cannot join: the client is ") + NetStateName(n.state()));
    n.PumpUntil([&] { return n.state() != NetState::Joining && n.state() != NetState::Connecting; }, kWait);
    if (!n.inRoom()) throw ConsoleError("the room could not be joined (see log)");
    return Json{{"value", Status(n)}};
  }
  if (sub == "leave") {
    if (!n.LeaveRoom()) throw ConsoleError("not in a room");
    n.PumpUntil([&] { return n.state() != NetState::Leaving; }, kWait);
    return Json::object();
  }
  if (sub == "spawn") {
    if (a.size() != 3 && a.size() != 6) throw ConsoleError("net spawn RESOURCE [X Y Z]");
    Vec3 at(0);
    for (int i = 0; i < 3 && a.size() == 6; ++i) {
      RpcArg v = ParseArg(a[3 + i]);
      at[i] = std::holds_alternative<int32_t>(v) ? static_cast<float>(std::get<int32_t>(v)) : std::get<float>(v);
    }
    Entity* e = n.Spawn(a[2], at, Quat(1, 0, 0, 0));
    if (!e) throw ConsoleError("spawn refused (see log)");
    return Json{{"value", EntityPathOf(e)}};
  }
  if (sub == "destroy") {
    if (a.size() != 3) throw ConsoleError("net destroy PATH");
    if (!n.inRoom()) throw ConsoleError("not in a room");
    n.Destroy(&ViewAt(c, a[2]));
    return Json::object();
  }
  if (sub == "call") {
    size_t i = 2;
    RpcTarget target = RpcTarget::All;
    int to = 0;
    if (i < a.size() && a[i] == "--buffered") {
      target = RpcTarget::AllBuffered;
      ++i;
    } else if (i + 1 < a.size() && a[i] == "--to") {
      RpcArg v = ParseArg(a[i + 1]);
      if (!std::holds_alternative<int32_t>(v)) throw ConsoleError("--to takes an actor number");
      target = RpcTarget::Player;
      to = std::get<int32_t>(v);
      i += 2;
    }
    if (a.size() < i + 2) throw ConsoleError("net call [--buffered | --to ACTOR] PATH OPERATION [ARGS...]");
    if (!n.inRoom()) throw ConsoleError("not in a room");
    NetworkView& view = ViewAt(c, a[i]);
    const std::string op = a[i + 1];
    std::vector<RpcArg> args;
    for (size_t k = i + 2; k < a.size(); ++k) args.push_back(ParseArg(a[k]));
    // Where this peer's own copy knows the operation, the numbers take its kinds, as the
    // game's code would send them; otherwise they go as written.
    for (const auto& comp : view.entity().components()) {
      const TypeInfo* t = comp->type();
      if (!t) continue;
      for (const OpInfo& o : t->ops) {
        if (!o.remote || o.name != op || o.params.size() != args.size()) continue;
        for (size_t k = 0; k < args.size(); ++k) {
          if (o.params[k] == ArgKind::Float && std::holds_alternative<int32_t>(args[k]))
            args[k] = static_cast<float>(std::get<int32_t>(args[k]));
        }
      }
    }
    if (target == RpcTarget::Player) n.RpcTo(view, op, to, args);
    else n.Rpc(view, op, target, args);
    return Json::object();
  }
  if (sub == "chat") {
    if (a.size() != 3) throw ConsoleError("net chat \"TEXT\"");
    if (!n.inRoom()) throw ConsoleError("not in a room");
    n.SendChat(a[2]);
    return Json::object();
  }
  if (sub == "wait") {
    // The game's own frames run until the client is in that state: what the scene does
    // on its own (a room manager connecting and joining) takes the network's time, which
    // frames of a console that runs faster or slower than the clock do not measure.
    if (a.size() < 3 || a.size() > 4) throw ConsoleError("net wait STATE [SECONDS]");
    const double limit = a.size() == 4 ? a.Float(3, 0, 600) : 10.0;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (NetStateName(n.state()) != a[2]) {
      if (elapsed() > limit)
        throw ConsoleError("still " + std::string(NetStateName(n.state())) + " after " + FloatToString(static_cast<float>(limit)) +
                           " s, not " + a[2]);
      c.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Json{{"value", Status(n)}};
  }
  throw ConsoleError("net status|rooms|connect|join|leave|disconnect|spawn|destroy|call|chat|wait");
}

}  // namespace

KC_CONSOLE_COMMAND(net, "net",
                   "net status | rooms | connect [HOST:PORT] | join [NAME] | leave | disconnect | spawn RESOURCE "
                   "[X Y Z] | destroy PATH | call [--buffered|--to ACTOR] PATH OPERATION [ARGS] | chat TEXT | "
                   "wait STATE [SECONDS]",
                   NetCommand);

}  // namespace kc
