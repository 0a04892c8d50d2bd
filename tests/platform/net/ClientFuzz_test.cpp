// What a client does with damaged messages from its server: random and damaged copies
// of every server message, sent to a peer in a room with a car, never crash it or its
// World. KC_NET_FUZZ_PACKETS sets the count (the soak run uses many more).
#include <random>

#include "NetFixture.h"

namespace kc::test {
namespace {

using wire::MsgType;

TEST_F(NetRoomTest, FuzzedServerMessagesNeverCrashAClient) {
  const char* env = std::getenv("KC_NET_FUZZ_PACKETS");
  const long count = env ? std::atol(env) / 4 : 5000;
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  const int car = b.net->Spawn("Online Vehicles/TestCar", {}, Quat(1, 0, 0, 0))->GetComponent<NetworkView>()->viewId;
  Frames(2);
  const auto bActor = static_cast<uint16_t>(b.net->localActor());
  wire::Spawn spawn;
  spawn.viewId = bActor * wire::kViewsPerActor + 7;
  spawn.path = "Online Vehicles/TestCar";
  std::vector<wire::RpcArg> args{int32_t{3}};
  std::vector<std::vector<uint8_t>> seeds = {
      wire::Encode(spawn, bActor, MsgType::Spawned),
      wire::EncodeRpcCall(static_cast<uint32_t>(car), "SetIndex", args, bActor),
      wire::EncodeRpcCall(static_cast<uint32_t>(car), "UpdateBody", {}, bActor),
      wire::Encode(wire::State{static_cast<uint32_t>(car), std::vector<uint8_t>(41, 1)}, bActor, MsgType::StateUpdate),
      wire::Encode(wire::Destroy{static_cast<uint32_t>(car)}, 0, MsgType::Destroyed),
      wire::Encode(wire::Chat{"hi"}, bActor, MsgType::ChatLine),
      wire::Encode(wire::PlayerEntered{{9, "Zed"}}),
      wire::Encode(wire::PlayerLeft{9, 1}),
      wire::Encode(wire::Joined{"X", false, 4, 3, 5, 5, {{5, "Me"}}}),
      wire::Encode(wire::RoomList{{{"R", 1, 4, 3}}}),
      wire::Encode(wire::Refused{MsgType::Destroy, "no"}),
      wire::Encode(wire::Welcome{1, "s"}),
      wire::EncodeEmpty(MsgType::LeftRoom),
  };
  const rooms::PeerId annPeer = hub_.peers()[0];
  std::mt19937 rng(99);
  auto r = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  for (long i = 0; i < count; ++i) {
    std::vector<uint8_t> p = seeds[r(static_cast<uint32_t>(seeds.size()))];
    switch (r(4)) {
      case 0:
        p.resize(r(48));
        for (auto& x : p) x = static_cast<uint8_t>(rng());
        if (p.size() > 1) p[0] = wire::kWireVersion;
        break;
      case 1:
        for (uint32_t k = 0, n = 1 + r(3); k < n && p.size() > 4; ++k) p[4 + r(static_cast<uint32_t>(p.size() - 4))] ^= 1u << r(8);
        break;
      case 2: p.resize(r(static_cast<uint32_t>(p.size()) + 1)); break;
      default: break;
    }
    hub_.server().Send(annPeer, p, r(2) ? wire::Channel::Reliable : wire::Channel::State);
    if (i % 32 == 0) Frames(1);
  }
  Frames(5);
  EXPECT_GT(a.net->stats().dropped, 0u);
  // The World goes on, whatever the client made of it.
  a.world->CreateEntity("StillHere");
  Frames(2);
  EXPECT_TRUE(a.world->Find("StillHere"));
}

}  // namespace
}  // namespace kc::test
