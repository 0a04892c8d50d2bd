// The room manager over the loopback transport: the connection chain through the lobby
// to a new room, the car spawned once the room is joined, respawns seen by every peer,
// bad stored choices, leaving; the offline notice, chat lines and room list entries.
#include <regex>

#include "OnlineFixture.h"
#include "online/ChatLineView.h"
#include "online/CheckConnection.h"
#include "online/OnlineRoomManager.h"
#include "online/OnlineRoomPanel.h"
#include "online/RoomListEntry.h"
#include "platform/net/ChatList.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInfoLabel.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace kc::test {
namespace {

const Quat kFacingEast = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));

class RoomManagerTest : public OnlineTest {
 protected:
  struct Scene {
    OnlineRoomManager* manager = nullptr;
    ChaseCamera* camera = nullptr;
    VehicleInfoLabel* label = nullptr;
  };
  // The online scene's pieces: the manager with two spawn points, a chase camera and the
  // info label.
  Scene Build(NetPeer& p) {
    World& w = *p.world;
    Scene s;
    Entity* ground = w.CreateEntity("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
    Entity* cam = w.CreateEntity("Camera");
    s.camera = cam->AddComponent<ChaseCamera>();
    s.label = w.CreateEntity("Info")->AddComponent<VehicleInfoLabel>();
    w.System<VehicleSceneManager>().SetInfoLabel(s.label);
    Entity* sp0 = w.CreateEntity("Spawn0");
    sp0->transform().SetPositionAndRotation({10, 0, 0}, kFacingEast);
    Entity* sp1 = w.CreateEntity("Spawn1");
    sp1->transform().SetPosition({0, 0, 50});
    Entity* m = w.CreateEntity("RoomManager");
    s.manager = m->AddComponent<OnlineRoomManager>();
    s.manager->SpawnPoints = {sp0, sp1};
    return s;
  }
  // Frames until the peer is in a room (or the frames run out).
  void UntilInRoom(NetPeer& p, int frames = 30) {
    for (int i = 0; i < frames && !p.net->inRoom(); ++i) Frames(1);
    Frames(2);
  }
  static std::vector<std::string> InfoLines(World& w) {
    std::vector<std::string> out;
    for (const LogLine& l : w.log().Lines())
      if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
  }
  static int ViewOfCar(const OnlineRoomManager& m) {
    Entity* car = m.car();
    return car ? car->GetComponent<NetworkView>()->viewId : 0;
  }
};

TEST_F(RoomManagerTest, ConnectsThroughTheLobbyToANewRoomAndSpawnsTheSelectedCarOnceInIt) {
  NetPeer& a = AddPeer("Ann");
  Scene s = Build(a);
  Frames(1);  // Start: the connect request
  EXPECT_TRUE(s.manager->connectedWithThis());
  EXPECT_TRUE(s.manager->spawnWaiting());
  EXPECT_FALSE(s.manager->car());
  UntilInRoom(a);
  ASSERT_TRUE(a.net->inRoom());

  // The chain's log lines, in order, and the info label's last message.
  std::vector<std::string> info = InfoLines(*a.world);
  auto at = [&](const std::string& line) { return std::find(info.begin(), info.end(), line) - info.begin(); };
  EXPECT_LT(at("Connected to server"), at("Entering to lobby"));
  EXPECT_LT(at("Entering to lobby"), at("Entered to lobby"));
  EXPECT_LT(at("Entered to lobby"), static_cast<long>(info.size()));
  EXPECT_EQ(s.label->text, "Creating / Joining Random Room");
  EXPECT_TRUE(a.events.Has("random failed 32760 No match found"));

  // No room was free: a new one, named by the server, visible, open, four players.
  ASSERT_TRUE(std::regex_match(a.net->roomName(), std::regex("New Room (0|[1-9][0-9]{0,2})")));
  EXPECT_LE(std::stoi(a.net->roomName().substr(9)), 998);
  auto room = server_->FindRoom(a.net->roomName());
  ASSERT_TRUE(room);
  EXPECT_EQ(room->maxPlayers, 4);
  EXPECT_TRUE(room->visible && room->open);

  // Nothing stored: car 0 at spawn point 0, one unit up, with its rotation, driven by the
  // player and followed by the camera.
  Entity* car = s.manager->car();
  ASSERT_TRUE(car);
  EXPECT_FALSE(s.manager->spawnWaiting());
  EXPECT_EQ(car->name(), "Hatch(Clone)");
  EXPECT_EQ(s.manager->ObjToSpawn, 0);
  EXPECT_EQ(s.manager->SpawnIndex, 0);
  EXPECT_EQ(car->GetComponent<NetworkView>()->resourcePath(), "Online Vehicles/Hatch");
  EXPECT_TRUE(car->GetComponent<NetworkView>()->IsMine());
  auto& vehicles = a.world->System<VehicleSceneManager>();
  EXPECT_EQ(vehicles.activePlayerVehicle(), car->GetComponent<VehicleController>());
  EXPECT_TRUE(car->GetComponent<VehicleController>()->canControl);
  EXPECT_EQ(s.camera->target.get(), car);

  // A second player with other choices joins that room at random, and each sees both cars.
  NetPeer& b = AddPeer("Bob");
  Prefs(*b.world).SetInt("CarSelected", 1);
  Prefs(*b.world).SetInt("SpawnSelected", 1);
  Scene sb = Build(b);
  Frames(1);
  UntilInRoom(b);
  ASSERT_TRUE(b.net->inRoom());
  EXPECT_EQ(b.net->roomName(), a.net->roomName());
  EXPECT_FALSE(b.events.Has("created"));
  ASSERT_TRUE(sb.manager->car());
  EXPECT_EQ(sb.manager->car()->name(), "Coupe(Clone)");
  Frames(2);
  EXPECT_EQ(SeenBy(ViewOfCar(*s.manager)), 2);
  EXPECT_EQ(SeenBy(ViewOfCar(*sb.manager)), 2);
  Entity* bobsOnAnn = CopyOf(a, ViewOfCar(*sb.manager));
  ASSERT_TRUE(bobsOnAnn);
  EXPECT_LT(glm::length(bobsOnAnn->transform().position() - Vec3(0, 1, 50)), 0.3f);
  // Each peer drives only its own car.
  EXPECT_EQ(vehicles.activePlayerVehicle(), car->GetComponent<VehicleController>());
}

TEST_F(RoomManagerTest, ForceSpawnReplacesTheCarOnEveryPeerAndALaterJoinerSeesOnlyTheNewOne) {
  NetPeer& a = AddPeer("Ann");
  Scene s = Build(a);
  Frames(1);
  UntilInRoom(a);
  NetPeer& b = AddPeer("Bob");
  Build(b);
  Frames(1);
  UntilInRoom(b);
  const int first = ViewOfCar(*s.manager);
  ASSERT_NE(first, 0);
  EXPECT_EQ(SeenBy(first), 2);

  Prefs(*a.world).SetInt("SpawnSelected", 1);
  Prefs(*a.world).SetInt("CarSelected", 1);
  a.world->CallOperation(*s.manager, "ForceSpawn");
  EXPECT_TRUE(a.world->log().Contains("Connect refused: already connected"));  // and the sequence went on
  const int second = ViewOfCar(*s.manager);
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  Frames(3);
  EXPECT_EQ(SeenBy(first), 0);
  EXPECT_EQ(SeenBy(second), 2);
  Entity* now = CopyOf(a, second);
  EXPECT_EQ(now->name(), "Coupe(Clone)");
  EXPECT_LT(glm::length(now->transform().position() - Vec3(0, 1, 50)), 0.3f);
  EXPECT_EQ(a.world->System<VehicleSceneManager>().activePlayerVehicle(),
            now->GetComponent<VehicleController>());
  EXPECT_EQ(s.camera->target.get(), now);

  NetPeer& c = AddPeer("Cid");
  Build(c);
  Frames(1);
  UntilInRoom(c);
  EXPECT_TRUE(CopyOf(c, second));
  EXPECT_FALSE(c.net->FindView(first));
  EXPECT_EQ(SeenBy(second), 3);
}

// A stored choice the scene does not have, or no vehicle list: no new car, and the old
// one (removed first) stays gone.
TEST_F(RoomManagerTest, ABadStoredChoiceOrAMissingListSpawnsNothing) {
  struct Case {
    const char* what;
    int car, spawn;
    bool dropList;
    const char* logged;
  };
  const Case cases[] = {
      {"car outside the list", 2, 0, false,
       "the stored \"CarSelected\" 2 is not one of the 2 online vehicles"},
      {"negative car", -1, 0, false, "the stored \"CarSelected\" -1"},
      {"spawn point outside", 0, 2, false,
       "the stored \"SpawnSelected\" 2 is not one of the scene's 2 spawn points"},
      {"no list", 0, 0, true, "there is no online vehicle list"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    NetPeer& a = AddPeer("Ann");
    Scene s = Build(a);
    Frames(1);
    UntilInRoom(a);
    const int first = ViewOfCar(*s.manager);
    ASSERT_NE(first, 0);
    Prefs(*a.world).SetInt("CarSelected", k.car);
    Prefs(*a.world).SetInt("SpawnSelected", k.spawn);
    if (k.dropList) {
      std::filesystem::remove(std::filesystem::path(root_) / "settings/OnlineVehicleList.json");
      a.world->assets().Clear();
    }
    s.manager->ForceSpawn();
    Frames(2);
    EXPECT_TRUE(a.world->log().Contains(k.logged));
    EXPECT_FALSE(a.net->FindView(first));
    EXPECT_FALSE(s.manager->car());
    EXPECT_TRUE(a.world->FindObjectsOfType<VehicleController>().empty());
  }
}

TEST_F(RoomManagerTest, LeftTakesThePeerAndItsCarOutAndASecondLeftChangesNothing) {
  NetPeer& a = AddPeer("Ann");
  Build(a);
  Frames(1);
  UntilInRoom(a);
  NetPeer& b = AddPeer("Bob");
  Scene sb = Build(b);
  Frames(1);
  UntilInRoom(b);
  const int bobs = ViewOfCar(*sb.manager);
  EXPECT_EQ(SeenBy(bobs), 2);
  b.world->CallOperation(*sb.manager, "Left");
  Frames(3);
  EXPECT_EQ(b.net->state(), NetState::Disconnected);
  EXPECT_EQ(SeenBy(bobs), 0);
  EXPECT_EQ(a.net->players().size(), 1u);
  EXPECT_TRUE(a.net->inRoom());  // the room goes on

  EXPECT_EQ(b.events.lines.back(), "disconnected DisconnectByClientLogic");
  const size_t events = b.events.lines.size();
  const size_t lines = b.world->log().Lines().size();
  sb.manager->Left();
  Frames(2);
  EXPECT_EQ(b.net->state(), NetState::Disconnected);
  EXPECT_EQ(b.events.lines.size(), events);
  EXPECT_LE(b.world->log().Lines().size(), lines + 1);  // at most the "not in a room" warning
  EXPECT_FALSE(sb.manager->spawnWaiting());
  // The scene stays: no reconnecting, no car.
  Frames(10);
  EXPECT_EQ(b.net->state(), NetState::Disconnected);
  EXPECT_FALSE(sb.manager->car());
}

// The handlers act only for the manager's own connection: before its connect request they
// leave a connection alone.
TEST_F(RoomManagerTest, HandlersLeaveAConnectionThatIsNotTheManagersAlone) {
  NetPeer& a = AddPeer("Ann");
  Entity* m = a.world->CreateEntity("RoomManager");
  m->SetActive(false);
  auto* manager = m->AddComponent<OnlineRoomManager>();
  manager->SpawnPoints = {a.world->CreateEntity("Spawn0")};
  ASSERT_TRUE(a.net->ConnectUsingSettings());
  Frames(2);
  ASSERT_EQ(a.net->state(), NetState::ConnectedToMaster);
  manager->OnConnectedToMaster();
  manager->OnJoinedLobby();
  manager->OnJoinRandomFailed(32760, "No match found");
  Frames(2);
  EXPECT_EQ(a.net->state(), NetState::ConnectedToMaster);
  EXPECT_FALSE(a.world->log().Contains("Entering to lobby"));

  // Once the manager starts it finds the client connected and carries on from there.
  m->SetActive(true);
  Frames(1);
  UntilInRoom(a);
  EXPECT_TRUE(manager->connectedWithThis());
  ASSERT_TRUE(a.net->inRoom());
  EXPECT_TRUE(manager->car());
}

TEST_F(OnlineTest, TheOfflineNoticeShowsOnlyWithoutANetworkLink) {
  for (bool reachable : {false, true}) {
    NetPeer& p = AddPeer(reachable ? "On" : "Off");
    p.net->SetReachabilityOverride(reachable);
    Entity* notice = p.world->CreateEntity("OfflineNotify");
    notice->SetActive(!reachable);  // the opposite of what it should end as
    p.world->CreateEntity("Check")->AddComponent<CheckConnection>()->OfflineNotify = notice;
    Frames(1);
    EXPECT_EQ(notice->activeSelf(), !reachable);
    EXPECT_EQ(p.world->log().Contains("Connected to Network"), reachable);
  }
}

TEST_F(OnlineTest, ChatLinesShowTheSenderAndRoomEntriesKeepTheLastRoom) {
  WriteAsset("prefabs/ui/ChatLine.json",
             R"({"root": {"name": "ChatLine", "components": [{"type": "Text"}, {"type": "ChatLineView"}]}})");
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  auto* list = b.world->CreateEntity("Chat")->AddComponent<ChatList>();
  list->linePrefab = b.world->assets().Load<Prefab>("prefabs/ui/ChatLine.json");
  a.net->SendChat("hello");
  Frames(2);
  auto lines = b.world->FindObjectsOfType<ChatLineView>();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_TRUE(lines[0]->text);
  EXPECT_EQ(lines[0]->text->text, "Ann : hello");

  Entity* e = b.world->CreateEntity("Room");
  auto* entry = e->AddComponent<RoomListEntry>();
  entry->roomName = b.world->CreateEntity("Name", e)->AddComponent<Text>();
  entry->maxPlayers = b.world->CreateEntity("Max", e)->AddComponent<Text>();
  entry->Check("New Room 3", "4");
  entry->Check("New Room 12", "2");
  EXPECT_EQ(entry->roomNameString, "New Room 12");
  EXPECT_EQ(entry->roomName->text, "New Room 12");
  EXPECT_EQ(entry->maxPlayers->text, "2");
}

// The HUD's room panel: the connection's state until the room, then the room's name and
// head count, its players with the host and this player marked, a leaver gone; the chat's
// lines stacked upwards, the newest lowest, the oldest dropped beyond the list's limit.
TEST_F(OnlineTest, TheRoomPanelShowsTheRoomItsPlayersAndTheChatNewestLowest) {
  WriteAsset("prefabs/ui/ChatLine.json", R"({"root": {"name": "ChatLine", "components": [
      {"type": "RectTransformUI"}, {"type": "Text"}, {"type": "ChatLineView"}]}})");
  NetPeer& a = AddPeer("Ann");
  World& w = *a.world;
  auto* panel = w.CreateEntity("Hud")->AddComponent<OnlineRoomPanel>();
  panel->roomLabel = w.CreateEntity("Room")->AddComponent<Text>();
  panel->playersLabel = w.CreateEntity("Players")->AddComponent<Text>();
  Entity* lines = w.CreateEntity("Lines");
  lines->AddComponent<RectTransformUI>();
  panel->chatContent = lines;
  auto* chat = w.CreateEntity("Chat")->AddComponent<ChatList>();
  chat->linePrefab = w.assets().Load<Prefab>("prefabs/ui/ChatLine.json");
  chat->content = lines;
  chat->maxLines = 2;
  Frames(1);
  EXPECT_EQ(panel->roomLabel->text, "OFFLINE");
  ASSERT_TRUE(a.net->ConnectUsingSettings());
  Frames(1);
  EXPECT_EQ(panel->roomLabel->text, "CONNECTING...");
  ASSERT_TRUE(a.net->JoinOrCreateRoom("Garage", RoomOptions{}));
  Frames(2);
  NetPeer& b = Joined("Bob");
  Frames(2);
  EXPECT_EQ(panel->roomLabel->text, "Garage   2 / 4");
  EXPECT_EQ(panel->playersLabel->text, "Ann  (host)  (you)\nBob");

  for (const char* m : {"one", "two", "three"}) {
    b.net->SendChat(m);
    Frames(2);
  }
  std::vector<std::pair<std::string, float>> shown;
  for (Transform* t : lines->transform().children())
    if (!t->entity().destroyQueued())
      shown.emplace_back(t->entity().GetComponent<Text>()->text,
                         t->entity().GetComponent<RectTransformUI>()->anchoredPosition.y);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, float>>{{"Bob : two", 24.0f}, {"Bob : three", 0.0f}}));

  b.net->LeaveRoom();
  Frames(3);
  EXPECT_EQ(panel->roomLabel->text, "Garage   1 / 4");
  EXPECT_EQ(panel->playersLabel->text, "Ann  (host)  (you)");
}

}  // namespace
}  // namespace kc::test
