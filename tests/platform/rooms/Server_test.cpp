// The room server against peers that speak the wire format by hand: the wire format's
// own checks, the packets a bad peer may send (a table: each is dropped and logged, and
// nobody else sees it), a flood from one peer beside a quiet one, and a fuzz run of
// random and damaged packets that must never crash the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/rooms/LoopbackTransport.h"
#include "platform/rooms/RoomServer.h"

namespace kc::test {
namespace {

using namespace kc::rooms;
using wire::MsgType;

struct Raw {
  std::unique_ptr<ClientTransport> t;
  PeerId peer = 0;
  uint16_t actor = 0;
  std::vector<std::vector<uint8_t>> got;
  void Send(const std::vector<uint8_t>& p, wire::Channel ch = wire::Channel::Reliable) { t->Send(p, ch); }
  void Pump() {
    NetEvent e;
    while (t->Poll(e))
      if (e.kind == NetEvent::Kind::Received) got.push_back(e.data);
  }
  int Count(MsgType type) const {
    int n = 0;
    for (auto& p : got) n += p.size() > 1 && p[1] == static_cast<uint8_t>(type);
    return n;
  }
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RoomServerOptions o;
    o.clock = [this] { return clock_; };
    o.randomSeed = 3;
    o.silenceTimeout = 1e9;  // the tests run the clock by whole log windows
    server_ = std::make_unique<RoomServer>(hub_.server(), log_, o);
    hub_.AttachServer([this] { server_->Service(); });
  }
  Raw Connect(const std::string& nick) {
    Raw r;
    r.t = hub_.NewClient();
    r.t->Connect("loopback");
    r.peer = static_cast<LoopbackClient&>(*r.t).peer();
    r.Send(wire::Encode(wire::Hello{nick, "test"}));
    r.Pump();
    return r;
  }
  Raw Join(const std::string& nick, const std::string& room = "R") {
    Raw r = Connect(nick);
    wire::JoinRoom j;
    j.name = room;
    r.Send(wire::Encode(j));
    r.Pump();
    for (auto& p : r.got) {
      wire::Joined m;
      if (p[1] == static_cast<uint8_t>(MsgType::Joined) && wire::Decode(p, m, nullptr)) r.actor = m.self;
    }
    EXPECT_NE(r.actor, 0) << nick;
    r.got.clear();
    return r;
  }
  void Service() {
    server_->Service();
  }

  LoopbackHub hub_;
  Log log_;
  double clock_ = 10;
  std::unique_ptr<RoomServer> server_;
};

TEST(Wire, EveryMessageRoundTripsAndEveryCutIsRefused) {
  wire::Rpc rpc;
  rpc.viewId = 65537;
  rpc.target = wire::RpcTarget::AllBuffered;
  rpc.op = "UpdateBody";
  rpc.args = {0.5f, int32_t{-7}, 1e6f};
  std::vector<uint8_t> p = wire::Encode(rpc, 1);
  auto h = wire::ReadHeader(p);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->type, MsgType::Rpc);
  EXPECT_EQ(h->actor, 1);
  wire::Rpc back;
  ASSERT_TRUE(wire::Decode(p, back, nullptr));
  EXPECT_EQ(back.op, "UpdateBody");
  ASSERT_EQ(back.args.size(), 3u);
  EXPECT_EQ(std::get<float>(back.args[0]), 0.5f);
  EXPECT_EQ(std::get<int32_t>(back.args[1]), -7);
  // Little-endian on the wire: view id 65537 is 01 00 01 00 after the header.
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 4, p.begin() + 8), (std::vector<uint8_t>{1, 0, 1, 0}));
  for (size_t cut = 0; cut < p.size(); ++cut) {
    std::vector<uint8_t> shortP(p.begin(), p.begin() + cut);
    EXPECT_FALSE(wire::Decode(shortP, back, nullptr)) << cut;
  }
  std::vector<uint8_t> longer = p;
  longer.push_back(0);
  const char* why = "";
  EXPECT_FALSE(wire::Decode(longer, back, &why));
  EXPECT_STREQ(why, "trailing bytes");

  wire::Joined j{"New Room 5", true, 4, 3, 2, 1, {{1, "Ann"}, {2, "Bob"}}};
  wire::Joined jb;
  ASSERT_TRUE(wire::Decode(wire::Encode(j), jb, nullptr));
  EXPECT_EQ(jb.name, "New Room 5");
  EXPECT_EQ(jb.players.size(), 2u);
  EXPECT_EQ(jb.players[1].nick, "Bob");
  EXPECT_TRUE(wire::CleanPath("Online Vehicles/Car"));
  EXPECT_FALSE(wire::CleanPath("../etc/passwd"));
  EXPECT_FALSE(wire::CleanPath("/abs"));
}

// Each bad packet from Bob is dropped and logged by its kind; Ann, who owns the car,
// sees none of it, and the room keeps her car and nothing else.
TEST_F(ServerTest, BadPacketsAreDroppedLoggedAndNeverApplied) {
  Raw ann = Join("Ann");
  Raw bob = Join("Bob");
  const uint32_t car = ann.actor * wire::kViewsPerActor + 1;
  wire::Spawn spawn;
  spawn.viewId = car;
  spawn.path = "Online Vehicles/Car";
  ann.Send(wire::Encode(spawn, ann.actor));
  ann.Pump();
  bob.Pump();
  ASSERT_EQ(bob.Count(MsgType::Spawned), 1);

  auto rpc = [&](uint32_t view, std::string op, std::vector<wire::RpcArg> args, uint16_t actor) {
    wire::Rpc m;
    m.viewId = view;
    m.op = std::move(op);
    m.args = std::move(args);
    return wire::Encode(m, actor);
  };
  std::vector<uint8_t> good = rpc(car, "Honk", {}, bob.actor);
  auto cut = [](std::vector<uint8_t> p, size_t n) {
    p.resize(p.size() - n);
    return p;
  };
  auto with = [](std::vector<uint8_t> p, size_t at, uint8_t v) {
    p[at] = v;
    return p;
  };
  std::vector<uint8_t> tooManyArgs = rpc(car, "Honk", {}, bob.actor);
  tooManyArgs.back() = 17;
  for (int i = 0; i < 17; ++i) tooManyArgs.insert(tooManyArgs.end(), {0, 1, 0, 0, 0});
  std::vector<uint8_t> badKind = rpc(car, "Honk", {int32_t{1}}, bob.actor);
  badKind[badKind.size() - 5] = 5;
  wire::Spawn stolen = spawn;
  stolen.viewId = car + 1;
  wire::Spawn nanSpawn = spawn;
  nanSpawn.viewId = bob.actor * wire::kViewsPerActor + 1;
  std::vector<uint8_t> nan = wire::Encode(nanSpawn, bob.actor);
  size_t posAt = 4 + 4 + 1 + nanSpawn.path.size();
  nan[posAt + 3] = 0x7f;
  nan[posAt + 2] = 0xc0;
  wire::Rpc toNobody;
  toNobody.viewId = car;
  toNobody.op = "Honk";
  toNobody.target = wire::RpcTarget::Player;
  toNobody.targetActor = 99;
  std::vector<uint8_t> destroyTrailing = wire::Encode(wire::Destroy{car}, bob.actor);
  destroyTrailing.push_back(1);

  struct Case {
    const char* what;
    std::vector<uint8_t> packet;
    const char* kind;
  } cases[] = {
      {"a truncated call", cut(good, 1), "malformed"},
      {"an oversized packet", std::vector<uint8_t>(wire::kMaxClientMessage + 1, 1), "oversized"},
      {"a short header", {1, 9, 0}, "bad header"},
      {"another protocol version", with(good, 0, 9), "bad header"},
      {"an unknown message type", with(good, 1, 200), "unknown type"},
      {"a server-only message type", with(good, 1, static_cast<uint8_t>(MsgType::RpcCall)), "unknown type"},
      {"a call claiming Ann's identity", rpc(car, "Honk", {}, ann.actor), "identity"},
      {"a spawn in Ann's view range", wire::Encode(stolen, bob.actor), "identity"},
      {"a call on an unknown object", rpc(9 * wire::kViewsPerActor + 1, "Honk", {}, bob.actor), "unknown object"},
      {"a call to an unknown player", wire::Encode(toNobody, bob.actor), "unknown player"},
      {"seventeen arguments", tooManyArgs, "malformed"},
      {"an argument of no kind", badKind, "malformed"},
      {"a control character in a name", rpc(car, "Ho\x01nk", {}, bob.actor), "malformed"},
      {"an empty operation name", rpc(car, "", {}, bob.actor), "malformed"},
      {"a NaN in a spawn's position", nan, "malformed"},
      {"trailing bytes", destroyTrailing, "malformed"},
      {"destroying Ann's car", wire::Encode(wire::Destroy{car}, bob.actor), "not owner"},
      {"driving Ann's car", wire::Encode(wire::State{car, {1, 2, 3}}, bob.actor), "not owner"},
      {"driving an unknown car", wire::Encode(wire::State{car + 7, {1}}, bob.actor), "unknown object"},
      {"a state too long", wire::Encode(wire::State{car, std::vector<uint8_t>(200, 0)}, bob.actor), "malformed"},
      {"a second hello", wire::Encode(wire::Hello{"Eve", "x"}), "identity"},
  };
  ann.got.clear();
  for (const Case& c : cases) {
    log_.Clear();
    clock_ += 11;  // a fresh window of the rate-limited log
    const uint64_t dropped = server_->stats().dropped;
    bob.Send(c.packet);
    ann.Pump();
    bob.Pump();
    EXPECT_EQ(server_->stats().dropped, dropped + 1) << c.what;
    EXPECT_TRUE(log_.Contains(std::string(": ") + c.kind + ":")) << c.what << ": " <<
        (log_.Lines().empty() ? std::string("no log") : log_.Lines().back().text);
    EXPECT_EQ(ann.got.size(), 0u) << c.what;
    ann.got.clear();
  }
  auto room = server_->FindRoom("R");
  ASSERT_TRUE(room);
  EXPECT_EQ(room->objects, 1u);
  EXPECT_EQ(room->buffered, 1u);
  EXPECT_EQ(room->players, 2);
  // Bob is still a peer in good standing: his good call goes through.
  bob.Send(good);
  ann.Pump();
  EXPECT_EQ(ann.Count(MsgType::RpcCall), 1);

  // Before its hello a peer is heard on nothing.
  Raw eve;
  eve.t = hub_.NewClient();
  eve.t->Connect("loopback");
  eve.Send(wire::EncodeEmpty(MsgType::JoinRandom));
  eve.Pump();
  EXPECT_TRUE(log_.Contains(": no hello:"));
  EXPECT_EQ(eve.Count(MsgType::Joined), 0);
}

TEST_F(ServerTest, TheLogOfBadPacketsIsRateLimited) {
  Raw bob = Join("Bob");
  const std::vector<uint8_t> junk{wire::kWireVersion, 200, static_cast<uint8_t>(bob.actor), 0};
  for (int i = 0; i < 300; ++i) bob.Send(junk);
  bob.Pump();
  size_t lines = 0;
  for (const LogLine& l : log_.Lines()) lines += l.text.find("unknown type") != std::string::npos;
  EXPECT_LE(lines, 5u);
  clock_ += 11;
  bob.Send(junk);
  bob.Pump();
  EXPECT_TRUE(log_.Contains("more \"unknown type\" lines held back"));
}

// Bob floods; Cid's one call still reaches Ann in the same pass, and Bob's flood is cut
// to his budget.
TEST_F(ServerTest, AFloodFromOnePeerDoesNotStallTheOthers) {
  Raw ann = Join("Ann");
  Raw bob = Join("Bob");
  Raw cid = Join("Cid");
  wire::Spawn spawn;
  spawn.viewId = ann.actor * wire::kViewsPerActor + 1;
  spawn.path = "Online Vehicles/Car";
  ann.Send(wire::Encode(spawn, ann.actor));
  ann.Pump();
  wire::Rpc flood;
  flood.viewId = spawn.viewId;
  flood.op = "Honk";
  for (int i = 0; i < 5000; ++i) hub_.InjectToServer(bob.peer, wire::Encode(flood, bob.actor), wire::Channel::Reliable);
  wire::Rpc quiet = flood;
  quiet.op = "Quiet";
  cid.Send(wire::Encode(quiet, cid.actor));
  ann.got.clear();
  Service();
  ann.Pump();
  int quietSeen = 0, honks = 0;
  for (auto& p : ann.got) {
    wire::Rpc m;
    if (p[1] == static_cast<uint8_t>(MsgType::RpcCall) && wire::DecodeRpcCall(p, m, nullptr))
      (m.op == "Quiet" ? quietSeen : honks)++;
  }
  EXPECT_EQ(quietSeen, 1);
  EXPECT_LE(honks, 400);  // the burst budget
  EXPECT_GT(server_->stats().overBudget, 4000u);
  EXPECT_TRUE(log_.Contains(": over budget:"));
  // Bob's queue drains at his rate; he is not dropped.
  clock_ += 3;
  Service();
  EXPECT_EQ(server_->FindRoom("R")->players, 3);
}

// Random and damaged packets from a peer in a room: the server never falls over and a
// good call afterwards still goes through. KC_NET_FUZZ_PACKETS sets the count (the soak
// run uses many more).
TEST_F(ServerTest, FuzzedPacketsNeverCrashTheServer) {
  const char* env = std::getenv("KC_NET_FUZZ_PACKETS");
  const long count = env ? std::atol(env) : 20000;
  Raw ann = Join("Ann");
  Raw bob = Join("Bob");
  const uint32_t car = bob.actor * wire::kViewsPerActor + 1;
  wire::Spawn spawn;
  spawn.viewId = car;
  spawn.path = "Online Vehicles/Car";
  wire::Rpc rpc;
  rpc.viewId = car;
  rpc.op = "UpdateBody";
  rpc.args = {1.0f, int32_t{2}};
  wire::JoinRoom join;
  join.name = "Other";
  std::vector<std::vector<uint8_t>> seeds = {
      wire::Encode(spawn, bob.actor),
      wire::Encode(rpc, bob.actor),
      wire::Encode(wire::State{car, std::vector<uint8_t>(41, 7)}, bob.actor),
      wire::Encode(wire::Destroy{car}, bob.actor),
      wire::Encode(wire::Chat{"hello"}, bob.actor),
      wire::Encode(wire::Ping{5}, bob.actor),
      wire::Encode(join),
      wire::EncodeEmpty(MsgType::JoinRandom),
      wire::EncodeEmpty(MsgType::ListRooms),
      wire::Encode(wire::Hello{"x", "y"}),
  };
  std::mt19937 rng(1234);
  auto r = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  for (long i = 0; i < count; ++i) {
    std::vector<uint8_t> p = seeds[r(static_cast<uint32_t>(seeds.size()))];
    switch (r(5)) {
      case 0:  // random bytes
        p.resize(r(64));
        for (auto& b : p) b = static_cast<uint8_t>(rng());
        break;
      case 1:  // flipped bytes
        for (uint32_t k = 0, n = 1 + r(4); k < n && !p.empty(); ++k) p[r(static_cast<uint32_t>(p.size()))] ^= 1u << r(8);
        break;
      case 2:  // cut
        p.resize(r(static_cast<uint32_t>(p.size()) + 1));
        break;
      case 3:  // grown
        for (uint32_t k = 0, n = 1 + r(16); k < n; ++k) p.insert(p.begin() + r(static_cast<uint32_t>(p.size()) + 1), static_cast<uint8_t>(rng()));
        break;
      default: break;  // as it is (a valid message, or a repeated one)
    }
    if (p.size() >= 4 && r(4) == 0) p[0] = wire::kWireVersion;  // mostly past the header check
    hub_.InjectToServer(bob.peer, p, r(2) ? wire::Channel::Reliable : wire::Channel::State);
    if (i % 64 == 0) {
      clock_ += 0.05;
      Service();
      ann.Pump();
      bob.Pump();
      ann.got.clear();
      bob.got.clear();
    }
  }
  clock_ += 5;
  Service();
  ann.Pump();
  // Ann and the server are fine: Ann's own call reaches whoever is left.
  Raw cid = Join("Cid", "Fresh");
  Raw dee = Join("Dee", "Fresh");
  wire::Spawn s2;
  s2.viewId = cid.actor * wire::kViewsPerActor + 1;
  s2.path = "Online Vehicles/Car";
  cid.Send(wire::Encode(s2, cid.actor));
  dee.Pump();
  EXPECT_EQ(dee.Count(MsgType::Spawned), 1);
  EXPECT_GT(server_->stats().dropped, 0u);
}

}  // namespace
}  // namespace kc::test
