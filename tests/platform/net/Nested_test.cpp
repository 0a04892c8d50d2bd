// The views nested in a networked object (a car's door, its horn: views with no id of
// their own on the object's children), the sender of a running call, the online vehicle
// list and the device's reachability.
#include "NetFixture.h"
#include "platform/net/OnlineVehicleList.h"
#include "support/TestComponent.h"

namespace kc::test {

// Writes down each call with the actor whose call it was.
class SenderProbe : public Component {
 public:
  static void Describe(Schema<SenderProbe>& s) { s.Remote("Ping", &SenderProbe::Ping); }
  std::vector<std::string> calls;
  void Ping(int n) {
    calls.push_back(std::to_string(n) + " from " + std::to_string(world().System<NetClient>().callSender()));
  }
};
KC_TEST_COMPONENT(SenderProbe);

namespace {

class NestedViewTest : public NetRoomTest {
 protected:
  void SetUp() override {
    NetRoomTest::SetUp();
    // Door and Horn have views of their own; Trailer is an object with its own id; the
    // Hud, before the horn in the tree, is removed on some copies.
    WriteAsset("prefabs/online/Van.json", R"({"root": {"name": "Van", "components": [
        {"type": "NetworkView"}, {"type": "SenderProbe"}],
      "children": [
        {"name": "Body", "children": [
          {"name": "Door", "components": [{"type": "NetworkView"}, {"type": "SenderProbe"}]}]},
        {"name": "Hud", "components": [{"type": "NetworkView"}, {"type": "SenderProbe"}]},
        {"name": "Trailer", "components": [{"type": "NetworkView", "fields": {"viewId": 40}}],
         "children": [{"name": "Lamp", "components": [{"type": "NetworkView"}]}]},
        {"name": "Horn", "components": [{"type": "NetworkView"}, {"type": "SenderProbe"}]}]}})");
  }
  static SenderProbe* Probe(Entity* car, const char* child) {
    return (child ? car->Find(child) : car)->GetComponent<SenderProbe>();
  }
  static Entity* Copy(NetPeer& p, int id) { return &p.net->FindView(id)->entity(); }
};

TEST_F(NestedViewTest, CallsOnANestedViewReachThatChildOnEveryPeerWithItsSender) {
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  Entity* van = a.net->Spawn("Online Vehicles/Van", {}, Quat(1, 0, 0, 0));
  const int id = van->GetComponent<NetworkView>()->viewId;
  Frames(2);
  // Numbered depth first; the trailer's subtree is its own.
  auto* door = van->Find("Body/Door")->GetComponent<NetworkView>();
  auto* hud = van->Find("Hud")->GetComponent<NetworkView>();
  auto* horn = van->Find("Horn")->GetComponent<NetworkView>();
  EXPECT_EQ(door->nestedIndex(), 1);
  EXPECT_EQ(hud->nestedIndex(), 2);
  EXPECT_EQ(horn->nestedIndex(), 3);
  EXPECT_EQ(&van->Find("Trailer/Lamp")->GetComponent<NetworkView>()->rootView(),
            van->Find("Trailer")->GetComponent<NetworkView>());
  EXPECT_EQ(&door->rootView(), van->GetComponent<NetworkView>());
  EXPECT_EQ(door->owner(), a.net->localActor());
  EXPECT_TRUE(door->IsMine() && !door->isSceneObject());
  EXPECT_FALSE(Copy(b, id)->Find("Body/Door")->GetComponent<NetworkView>()->IsMine());

  // Bob's copy loses its Hud (as owner-only parts go on other peers' copies): the horn
  // keeps its number, so Ann's horn calls still reach Bob's horn.
  b.world->DestroyImmediate(Copy(b, id)->Find("Hud"));
  horn->Rpc("Ping", RpcTarget::AllBuffered, {int32_t{1}});
  Copy(b, id)->Find("Body/Door")->GetComponent<NetworkView>()->Rpc("Ping", RpcTarget::All, {int32_t{2}});
  van->GetComponent<NetworkView>()->Rpc("Ping", RpcTarget::All, {int32_t{3}});
  hud->Rpc("Ping", RpcTarget::All, {int32_t{4}});
  Frames(2);
  const std::string ann = std::to_string(a.net->localActor()), bob = std::to_string(b.net->localActor());
  for (NetPeer* p : {&a, &b}) {
    SCOPED_TRACE(p->net->nickName());
    Entity* copy = Copy(*p, id);
    EXPECT_EQ(Probe(copy, "Horn")->calls, std::vector<std::string>{"1 from " + ann});
    EXPECT_EQ(Probe(copy, "Body/Door")->calls, std::vector<std::string>{"2 from " + bob});
    EXPECT_EQ(Probe(copy, nullptr)->calls, std::vector<std::string>{"3 from " + ann});
  }
  EXPECT_EQ(Probe(van, "Hud")->calls, std::vector<std::string>{"4 from " + ann});
  EXPECT_TRUE(b.world->log().Contains("call \"2/Ping\" from actor " + ann + " on /Van(Clone): no such nested view"));
  // Outside a call there is no sender.
  EXPECT_EQ(a.net->callSender(), 0);

  // A later joiner: the buffered horn call reaches its horn.
  NetPeer& c = Joined("Cid");
  Frames(2);
  EXPECT_EQ(Probe(Copy(c, id), "Horn")->calls, std::vector<std::string>{"1 from " + ann});
  EXPECT_TRUE(Probe(Copy(c, id), "Body/Door")->calls.empty());
}

TEST(OnlineVehicleList, ReadsTheTemplateNamesAndRefusesABrokenList) {
  struct Case {
    const char* what;
    const char* file;  // null: no file
    std::vector<std::string> names;
    bool usable;
  };
  const Case cases[] = {
      {"good", R"({"vehicles": ["Hatch", "Coupe GT"]})", {"Hatch", "Coupe GT"}, true},
      {"missing", nullptr, {}, false},
      {"not a list", R"({"vehicles": "Hatch"})", {}, false},
      {"a path", R"({"vehicles": ["../scenes/Garage"]})", {}, false},
      {"a folder", R"({"vehicles": ["cars/Hatch"]})", {}, false},
      {"not a name", R"({"vehicles": [3]})", {}, false},
      {"empty name", R"({"vehicles": [""]})", {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string dir = NetTempDir(std::string("list-") + std::to_string(&k - cases));
    if (k.file) {
      std::filesystem::create_directories(std::filesystem::path(dir) / "settings");
      std::ofstream(std::filesystem::path(dir) / OnlineVehicleList::kPath) << k.file;
    }
    World::Options o;
    o.assetRoot = dir;
    World w(o);
    const OnlineVehicleList* list = OnlineVehicleList::Get(w);
    EXPECT_EQ(list != nullptr, k.usable);
    if (list) {
      EXPECT_EQ(list->vehicles, k.names);
      EXPECT_EQ(list->ResourcePath(1), "Online Vehicles/Coupe GT");
      EXPECT_EQ(list->ResourcePath(2), "");
      EXPECT_EQ(list->ResourcePath(-1), "");
      EXPECT_EQ(OnlineVehicleList::Get(w), list);  // loaded once
    } else {
      EXPECT_TRUE(w.log().Contains("settings/OnlineVehicleList.json"));
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(NetClientReachability, TheOverrideDecidesAndTheDeviceIsAskedOtherwise) {
  World w;
  NetClient& n = w.System<NetClient>();
  n.SetReachabilityOverride(false);
  EXPECT_FALSE(n.InternetReachable());
  n.SetReachabilityOverride(true);
  EXPECT_TRUE(n.InternetReachable());
  n.SetReachabilityOverride(std::nullopt);
  (void)n.InternetReachable();  // whatever this machine has; it must answer without a room
}

}  // namespace
}  // namespace kc::test
