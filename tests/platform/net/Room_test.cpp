// Several Worlds in one room over the loopback transport: connecting, the lobby and the
// room rules, spawned objects on every peer, buffered calls for later joiners, the
// master's hand-over, calls to one player, a peer whose link drops.
#include <regex>

#include "NetFixture.h"
#include "support/TestComponent.h"

namespace kc::test {
KC_TEST_COMPONENT(NetProbe);

namespace {

const Vec3 kAt{3, 1, -2};
const Quat kFacing = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));

TEST_F(NetRoomTest, LobbyRandomRoomFailsThenANamedNewRoomIsMadeAndFound) {
  NetPeer& a = AddPeer("Ann");
  EXPECT_TRUE(a.net->ConnectUsingSettings());
  EXPECT_FALSE(a.net->ConnectUsingSettings());  // refused while connecting
  Frames(2);
  ASSERT_EQ(a.events.lines, std::vector<std::string>{"connected"});
  EXPECT_FALSE(a.net->ConnectUsingSettings());
  EXPECT_TRUE(a.world->log().Contains("Connect refused: already connected"));
  ASSERT_TRUE(a.net->JoinLobby());
  Frames(2);
  EXPECT_TRUE(a.net->inLobby());
  ASSERT_TRUE(a.net->JoinRandomRoom());
  Frames(2);
  EXPECT_TRUE(a.events.Has("random failed 32760 No match found"));

  // A room the server names, as the room manager asks for it.
  ASSERT_TRUE(a.net->CreateRoom("", RoomOptions{true, true, 4}));
  Frames(2);
  ASSERT_TRUE(a.net->inRoom());
  EXPECT_TRUE(std::regex_match(a.net->roomName(), std::regex("New Room (0|[1-9][0-9]{0,2})")));
  EXPECT_LE(std::stoi(a.net->roomName().substr(9)), 998);
  EXPECT_TRUE(a.events.Has("created"));
  EXPECT_TRUE(a.events.Has("joined"));
  EXPECT_TRUE(a.net->IsMasterClient());
  auto room = server_->FindRoom(a.net->roomName());
  ASSERT_TRUE(room);
  EXPECT_EQ(room->maxPlayers, 4);
  EXPECT_TRUE(room->visible && room->open);

  NetPeer& b = AddPeer("Bob");
  b.net->ConnectUsingSettings();
  Frames(2);
  b.net->JoinLobby();
  Frames(2);
  ASSERT_EQ(b.net->roomList().size(), 1u);
  EXPECT_EQ(b.net->roomList()[0].name, a.net->roomName());
  b.net->JoinRandomRoom();
  Frames(2);
  ASSERT_TRUE(b.net->inRoom());
  EXPECT_EQ(b.net->roomName(), a.net->roomName());
  EXPECT_FALSE(b.net->IsMasterClient());
  EXPECT_FALSE(b.events.Has("created"));
  // The player-entered notice carries the player.
  EXPECT_TRUE(a.events.Has("entered " + std::to_string(b.net->localActor()) + " Bob"));
  EXPECT_EQ(a.net->players().size(), 2u);
  EXPECT_EQ(b.net->players().size(), 2u);
}

TEST_F(NetRoomTest, RoomRulesPlayerLimitClosedAndHiddenRooms) {
  for (const char* n : {"A", "B", "C", "D"}) Joined(n, "Full");
  NetPeer& e = AddPeer("E");
  e.net->ConnectUsingSettings();
  Frames(2);
  e.net->JoinOrCreateRoom("Full", RoomOptions{});
  Frames(2);
  EXPECT_TRUE(e.events.Has("join failed 32765 Game full"));
  EXPECT_FALSE(e.net->inRoom());
  e.net->JoinRandomRoom();
  Frames(2);
  EXPECT_TRUE(e.events.Has("random failed 32760 No match found"));

  // Asking for more than four players gets four.
  e.net->JoinOrCreateRoom("Big", RoomOptions{true, true, 12});
  Frames(2);
  ASSERT_TRUE(e.net->inRoom());
  EXPECT_EQ(e.net->roomOptions().maxPlayers, 4);
  e.net->LeaveRoom();
  Frames(2);
  EXPECT_TRUE(e.events.Has("left"));
  EXPECT_FALSE(server_->FindRoom("Big"));  // the last one out closes it

  NetPeer& h = AddPeer("H");
  h.net->ConnectUsingSettings();
  Frames(2);
  h.net->JoinOrCreateRoom("Hidden", RoomOptions{false, true, 4});
  Frames(2);
  NetPeer& c = AddPeer("Closed");
  c.net->ConnectUsingSettings();
  Frames(2);
  c.net->JoinOrCreateRoom("Shut", RoomOptions{true, false, 4});
  Frames(2);
  e.net->JoinRandomRoom();  // neither the hidden nor the closed one
  Frames(2);
  EXPECT_FALSE(e.net->inRoom());
  e.net->JoinRoom("Shut");
  Frames(2);
  EXPECT_TRUE(e.events.Has("join failed 32764 Game closed"));
  e.net->JoinRoom("Hidden");  // by name it is found
  Frames(2);
  EXPECT_TRUE(e.net->inRoom());
}

TEST_F(NetRoomTest, SpawnIsSeenByAllPeersWithTheSpawnersOwnership) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  NetPeer& c = Joined("Cid");
  Entity* car = a.net->Spawn("Online Vehicles/TestCar", kAt, kFacing);
  ASSERT_TRUE(car);
  NetworkView* v = car->GetComponent<NetworkView>();
  EXPECT_EQ(v->ownerActor, a.net->localActor());
  EXPECT_EQ(v->viewId, a.net->localActor() * 65536 + 1);
  EXPECT_TRUE(v->IsMine());
  Frames(2);
  for (NetPeer* p : {&b, &c}) {
    NetProbe* probe = p->ProbeOf(v->viewId);
    ASSERT_TRUE(probe) << p->net->nickName();
    NetworkView* pv = probe->GetComponent<NetworkView>();
    EXPECT_EQ(pv->ownerActor, a.net->localActor());
    EXPECT_FALSE(pv->IsMine());
    EXPECT_FALSE(probe->createdAsMine);
    EXPECT_EQ(probe->createdWithOwner, a.net->localActor());  // known before any hook ran
    EXPECT_EQ(probe->entity().name(), "TestCar(Clone)");
    EXPECT_LT(glm::length(probe->transform().position() - kAt), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(probe->transform().rotation(), kFacing)), 0.9999f);
    EXPECT_EQ(pv->resourcePath(), "Online Vehicles/TestCar");
  }
  EXPECT_TRUE(a.ProbeOf(v->viewId)->createdAsMine);

  // A template without a network view gets one.
  Entity* bare = b.net->Spawn("Online Vehicles/Bare", {}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(bare && bare->GetComponent<NetworkView>());
  Frames(2);
  EXPECT_EQ(a.Probes().size(), 2u);

  // Outside a room nothing is spawned.
  NetPeer& d = AddPeer("Dee");
  EXPECT_FALSE(d.net->Spawn("Online Vehicles/TestCar", {}, Quat(1, 0, 0, 0)));
  EXPECT_TRUE(d.world->log().Contains("Spawn of \"Online Vehicles/TestCar\" refused: not in a room"));
  EXPECT_FALSE(a.net->Spawn("Online Vehicles/Missing", {}, Quat(1, 0, 0, 0)));

  // Destroy: gone everywhere.
  const int id = v->viewId;
  a.net->Destroy(car);
  Frames(2);
  for (NetPeer* p : {&a, &b, &c}) EXPECT_FALSE(p->ProbeOf(id)) << p->net->nickName();
}

TEST_F(NetRoomTest, BufferedCallsReachALaterJoinerInOrderAndGoWithTheirObject) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Entity* car = a.net->Spawn("Online Vehicles/TestCar", kAt, kFacing);
  NetworkView& v = *car->GetComponent<NetworkView>();
  const int first = v.viewId;
  NetProbe* mine = a.ProbeOf(v.viewId);
  v.Rpc("UpdateBody", RpcTarget::AllBuffered, {0.5f, 0.25f, 1.0f});
  v.Rpc("SetIndex", RpcTarget::AllBuffered, {int32_t{3}});
  v.Rpc("Honk", RpcTarget::All);  // not kept
  v.Rpc("SetIndex", RpcTarget::AllBuffered, {int32_t{4}});
  const std::vector<std::string> kept{"UpdateBody 0.5 0.25 1", "SetIndex 3", "SetIndex 4"};
  // The caller's own copy ran every call at once, inside the call.
  EXPECT_EQ(mine->calls, (std::vector<std::string>{"UpdateBody 0.5 0.25 1", "SetIndex 3", "Honk", "SetIndex 4"}));
  Frames(2);
  EXPECT_EQ(b.ProbeOf(first)->calls, mine->calls);

  NetPeer& c = Joined("Cid");
  Frames(2);
  ASSERT_TRUE(c.ProbeOf(first));
  EXPECT_EQ(c.ProbeOf(first)->calls, kept);

  // A respawn: the old car and its calls go; the new one brings its own.
  a.net->Destroy(car);
  Entity* again = a.net->Spawn("Online Vehicles/TestCar", kAt, kFacing);
  NetworkView& v2 = *again->GetComponent<NetworkView>();
  EXPECT_NE(v2.viewId, first);
  v2.Rpc("SetIndex", RpcTarget::AllBuffered, {int32_t{9}});
  Frames(2);
  EXPECT_FALSE(b.ProbeOf(first));
  EXPECT_EQ(server_->FindRoom("Garage")->buffered, 2u);  // the new spawn and its call

  NetPeer& d = Joined("Dee");
  Frames(2);
  EXPECT_EQ(d.Probes().size(), 1u);
  EXPECT_FALSE(d.ProbeOf(first));
  ASSERT_TRUE(d.ProbeOf(v2.viewId));
  EXPECT_EQ(d.ProbeOf(v2.viewId)->calls, std::vector<std::string>{"SetIndex 9"});
}

TEST_F(NetRoomTest, BufferedCallsOnASceneObjectWaitForItToExist) {
  NetPeer& a = Joined("Ann");
  Entity* gate = a.world->CreateEntity("Gate");
  gate->AddComponent<NetProbe>();
  gate->AddComponent<NetworkView>()->viewId = 12;  // a scene object: the same id everywhere
  EXPECT_TRUE(gate->GetComponent<NetworkView>()->IsMine());  // the master speaks for it
  gate->GetComponent<NetworkView>()->Rpc("SetIndex", RpcTarget::AllBuffered, {int32_t{1}});
  NetPeer& b = Joined("Bob");
  Frames(2);
  // Bob's scene makes its gate only now (built asleep, as the scene loader does).
  Entity* bgate = b.world->CreateEntity("Gate");
  bgate->SetActive(false);
  auto* probe = bgate->AddComponent<NetProbe>();
  bgate->AddComponent<NetworkView>()->viewId = 12;
  EXPECT_TRUE(probe->calls.empty());
  bgate->SetActive(true);
  EXPECT_FALSE(bgate->GetComponent<NetworkView>()->IsMine());
  EXPECT_EQ(probe->calls, std::vector<std::string>{"SetIndex 1"});
}

TEST_F(NetRoomTest, TheMastersLeavingNamesANewMasterAndTakesItsObjects) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  NetPeer& c = Joined("Cid");
  ASSERT_TRUE(a.net->IsMasterClient());
  int carA = a.net->Spawn("Online Vehicles/TestCar", kAt, kFacing)->GetComponent<NetworkView>()->viewId;
  int carB = b.net->Spawn("Online Vehicles/TestCar", kAt, kFacing)->GetComponent<NetworkView>()->viewId;
  Frames(2);
  ASSERT_TRUE(c.ProbeOf(carA) && c.ProbeOf(carB));

  const int actorA = a.net->localActor();
  a.net->LeaveRoom();
  EXPECT_FALSE(a.ProbeOf(carA) && !a.ProbeOf(carA)->entity().destroyQueued());
  EXPECT_FALSE(a.net->LeaveRoom());  // a second leave finds no room and changes nothing
  a.net->Disconnect();
  EXPECT_FALSE(a.net->LeaveRoom());
  Frames(2);
  const int newMaster = b.net->localActor();
  for (NetPeer* p : {&b, &c}) {
    EXPECT_TRUE(p->events.Has("gone " + std::to_string(actorA)));
    EXPECT_TRUE(p->events.Has("master " + std::to_string(newMaster)));
    EXPECT_EQ(p->net->masterActor(), newMaster);
    EXPECT_FALSE(p->ProbeOf(carA));
    EXPECT_TRUE(p->ProbeOf(carB));
  }
  EXPECT_TRUE(b.net->IsMasterClient());
  EXPECT_FALSE(c.net->IsMasterClient());
  EXPECT_EQ(a.net->state(), NetState::Disconnected);
}

TEST_F(NetRoomTest, CallsToOnePlayerRunOnlyOnThatPlayersCopy) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  NetPeer& c = Joined("Cid");
  NetworkView& v = *a.net->Spawn("Online Vehicles/TestCar", kAt, kFacing)->GetComponent<NetworkView>();
  Frames(2);
  v.RpcTo("SetIndex", b.net->localActor(), {int32_t{5}});
  v.RpcTo("Honk", a.net->localActor());  // to itself: at once, and nothing sent
  // Anyone may call on any view: Cid calls Bob's copy of Ann's car.
  c.ProbeOf(v.viewId)->GetComponent<NetworkView>()->RpcTo("SetIndex", b.net->localActor(), {int32_t{6}});
  Frames(2);
  EXPECT_EQ(a.ProbeOf(v.viewId)->calls, std::vector<std::string>{"Honk"});
  // Calls of two senders keep each sender's order, not one between them.
  EXPECT_THAT(b.ProbeOf(v.viewId)->calls, ::testing::UnorderedElementsAre("SetIndex 5", "SetIndex 6"));
  EXPECT_TRUE(c.ProbeOf(v.viewId)->calls.empty());
}

TEST_F(NetRoomTest, APeerWhoseLinkDropsLeavesARoomThatGoesOn) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  NetPeer& c = Joined("Cid");
  int carB = b.net->Spawn("Online Vehicles/TestCar", kAt, kFacing)->GetComponent<NetworkView>()->viewId;
  NetworkView& carA = *a.net->Spawn("Online Vehicles/TestCar", kAt, kFacing)->GetComponent<NetworkView>();
  Frames(2);
  hub_.Sever(hub_.peers()[1]);  // Bob's cable
  // The others keep talking; Bob's silence outlasts the server's patience.
  for (int i = 0; i < 12 * 60; ++i) Frames(1);
  EXPECT_TRUE(serverLog_.Contains("was silent for"));
  for (NetPeer* p : {&a, &c}) {
    EXPECT_TRUE(p->events.Has("gone " + std::to_string(b.net->localActor())));
    EXPECT_FALSE(p->ProbeOf(carB));
    EXPECT_EQ(p->net->players().size(), 2u);
  }
  carA.Rpc("Honk", RpcTarget::All);
  Frames(2);
  EXPECT_EQ(c.ProbeOf(carA.viewId)->calls, std::vector<std::string>{"Honk"});
  EXPECT_EQ(server_->FindRoom("Garage")->players, 2);
}

TEST_F(NetRoomTest, ARemoteCallThatDoesNotFitIsDroppedWhereItArrives) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  NetworkView& v = *a.net->Spawn("Online Vehicles/TestCar", kAt, kFacing)->GetComponent<NetworkView>();
  Frames(2);
  NetworkView& bv = *b.ProbeOf(v.viewId)->GetComponent<NetworkView>();
  struct Case {
    const char* op;
    std::vector<RpcArg> args;
    const char* log;
  } cases[] = {
      {"NoSuchOp", {}, "(unknown operation)"},
      {"LocalOnly", {}, "(unknown operation)"},  // an operation that is not remote-callable
      {"SetIndex", {1.5f}, "(wrong arguments)"},
      {"SetIndex", {int32_t{1}, int32_t{2}}, "(wrong arguments)"},
      {"UpdateBody", {int32_t{1}, int32_t{0}, int32_t{0}}, "(wrong arguments)"},
  };
  for (const Case& k : cases) {
    a.world->log().Clear();
    bv.Rpc(k.op, RpcTarget::All, k.args);
    Frames(2);
    EXPECT_TRUE(a.world->log().Contains(k.log)) << k.op;
    EXPECT_TRUE(a.ProbeOf(v.viewId)->calls.empty()) << k.op;
  }
  EXPECT_TRUE(b.ProbeOf(v.viewId)->calls.empty());
}

}  // namespace
}  // namespace kc::test
