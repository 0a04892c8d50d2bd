// Props switched on every peer: each sending operation reaches the prop's copy on every
// peer (also when another peer than the car's owner sends), a call on one prop leaves the
// car's other props alone, the no-collision zone, the gate, the copied material colour
// for a later joiner, and a peer on its own.
#include <functional>

#include "OnlineFixture.h"
#include "online/MaterialColorCopierOnline.h"
#include "online/NoCollisionZone.h"
#include "online/OpenGateOnline.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Console.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "props/ActiveComponent.h"
#include "props/Wipers.h"
#include "props/anim.h"
#include "props/anima3.h"
#include "props/anima4.h"

namespace kc::test {
namespace {

// The driver's flags, "1" for set, in state order: "100", "0010"...
std::string Flags(Entity& prop) {
  std::string out;
  if (auto* d = prop.GetComponent<AnimStateDriver>())
    for (int k = 1; k <= d->StateCount(); ++k) out += d->Flag(k) ? '1' : '0';
  return out;
}

class PropsTest : public OnlineTest {
 protected:
  // Ann's car, seen by Ann, Bob and Cid.
  void ThreeInARoom() {
    a_ = &Joined("Ann");
    b_ = &Joined("Bob");
    c_ = &Joined("Cid");
    for (auto& p : peers_) Ground(*p->world);
    Entity* car = a_->net->Spawn("Online Vehicles/Hatch", {0, 0.3f, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(car);
    car_ = car->GetComponent<NetworkView>()->viewId;
    Frames(3);
    ASSERT_EQ(SeenBy(car_), 3);
  }
  static void Ground(World& w) {
    Entity* g = w.CreateEntity("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  }
  // Calls a sending operation of the prop's online component on that peer's copy.
  void Send(NetPeer& p, const char* child, const char* type, const char* op) {
    Entity* e = CopyOf(p, car_);
    ASSERT_TRUE(e);
    if (child) e = e->Find(child);
    Component* c = e->GetComponent(std::string_view(type));
    ASSERT_TRUE(c) << type;
    ASSERT_TRUE(p.world->CallOperation(*c, op)) << op;
  }
  NetPeer* a_ = nullptr;
  NetPeer* b_ = nullptr;
  NetPeer* c_ = nullptr;
  int car_ = 0;
};

TEST_F(PropsTest, EachPropsCallReachesItsCopyOnEveryPeer) {
  ThreeInARoom();
  // What a peer's copy of the car shows, as text.
  using Probe = std::function<std::string(Entity & car)>;
  auto flags = [](const char* child) { return Probe([=](Entity& car) { return Flags(*car.Find(child)); }); };
  auto active = [](std::initializer_list<const char*> paths) {
    std::vector<std::string> ps(paths.begin(), paths.end());
    return Probe([=](Entity& car) {
      std::string out;
      for (const auto& p : ps) out += car.Find(p)->activeSelf() ? '1' : '0';
      return out;
    });
  };
  Probe horn = [](Entity& car) {
    return std::string(car.Find("Horn")->GetComponent<AudioSource>()->isPlaying() ? "on" : "off");
  };
  Probe wipers = [](Entity& car) {
    auto* w = car.Find("Wipers")->GetComponent<Wipers>();
    return std::string(w->isPlaying ? "wiping" : "still") + (w->animator->enabled() ? "+anim" : "");
  };
  Probe signalsOff = [](Entity& car) {
    auto* d = car.Find("Smerovky")->GetComponent<anima3>();
    return Flags(*car.Find("Smerovky")) + (d->animator->enabled() ? "+anim" : "");
  };
  struct Case {
    const char* child;  // null: the car's root
    const char* type;
    const char* op;
    Probe probe;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Door", "animOnline", "Anim1Online", flags("Door"), "10"},
      {"Door", "animOnline", "Anim2Online", flags("Door"), "01"},
      {"Smerovky", "anima3Online", "Anim1Online", flags("Smerovky"), "100"},
      {"Smerovky", "anima3Online", "Anim2Online", flags("Smerovky"), "010"},
      {"Smerovky", "anima3Online", "Anim3Online", flags("Smerovky"), "001"},
      {"Smerovky", "anima3Online", "AnimatorOFFOnline", signalsOff, "000"},
      {"Trunk", "anima4Online", "Anim1Online", flags("Trunk"), "1000"},
      {"Trunk", "anima4Online", "Anim2Online", flags("Trunk"), "0100"},
      {"Trunk", "anima4Online", "Anim3Online", flags("Trunk"), "0010"},
      {"Trunk", "anima4Online", "Anim4Online", flags("Trunk"), "0001"},
      {nullptr, "ButtonObjActivatorOnline", "ActiveObOnline", active({"HeadLight"}), "1"},
      {nullptr, "ButtonObjActivatorOnline", "DeactiveObOnline", active({"HeadLight"}), "0"},
      {"Extras", "ActiveComponentOnline", "ActiveObOnline",
       active({"Extras/RoofBox", "Extras/Siren", "Extras/NeonGlow"}), "100"},
      {"Extras", "ActiveComponentOnline", "ActiveSirenOnline",
       active({"Extras/RoofBox", "Extras/Siren", "Extras/NeonGlow"}), "110"},
      {"Extras", "ActiveComponentOnline", "ActiveNeonOnline",
       active({"Extras/RoofBox", "Extras/Siren", "Extras/NeonGlow"}), "111"},
      {"Extras", "ActiveComponentOnline", "DeactiveSirenOnline",
       active({"Extras/RoofBox", "Extras/Siren", "Extras/NeonGlow"}), "101"},
      {"Extras", "ActiveComponentOnline", "DeactiveNeonOnline",
       active({"Extras/RoofBox", "Extras/Siren", "Extras/NeonGlow"}), "100"},
      {"Extras", "ActiveComponentOnline", "DeactiveObOnline",
       active({"Extras/RoofBox", "Extras/Siren", "Extras/NeonGlow"}), "000"},
      {"Horn", "CarHornOnline", "PlayHornOnline", horn, "on"},
      {"Horn", "CarHornOnline", "StopHornOnline", horn, "off"},
      {"Wipers", "WipersOnline", "StartWipersOnline", wipers, "wiping+anim"},
      // Twice: back to the start pose, standing still, on every peer.
      {"Wipers", "WipersOnline", "StartWipersOnline", wipers, "still"},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.type) + "." + k.op);
    // Nobody checks ownership before sending: every other call comes from a peer that
    // does not own the car.
    NetPeer& sender = n++ % 2 ? *b_ : *a_;
    Send(sender, k.child, k.type, k.op);
    Frames(2);
    for (NetPeer* p : {a_, b_, c_}) EXPECT_EQ(k.probe(*CopyOf(*p, car_)), k.expected) << p->net->nickName();
  }
  // Each call went to its own prop: the door's "Anim1P" never touched the trunk's driver.
  EXPECT_EQ(Flags(*CopyOf(*c_, car_)->Find("Door")), "01");
  EXPECT_EQ(Flags(*CopyOf(*c_, car_)->Find("Trunk")), "0001");
  // None of these calls is kept for later joiners: only the spawn and the car's appearance.
  EXPECT_EQ(server_->FindRoom("Garage")->buffered, 6u);
}

// The calls of a car's props travel on the car's id, with the prop's number among the
// car's nested views: one that names no such prop is dropped.
TEST_F(PropsTest, ACallForAPropTheCarDoesNotHaveIsDropped) {
  ThreeInARoom();
  NetworkView* door = CopyOf(*a_, car_)->Find("Door")->GetComponent<NetworkView>();
  ASSERT_TRUE(door->isNested());
  EXPECT_EQ(door->owner(), a_->net->localActor());
  EXPECT_TRUE(door->IsMine());
  EXPECT_FALSE(CopyOf(*b_, car_)->Find("Door")->GetComponent<NetworkView>()->IsMine());
  Console bobs(*b_->world);
  const std::string car = "/Hatch(Clone)";
  EXPECT_EQ(bobs.Execute("net call " + car + "/Door Anim1P"), "{\"ok\":true}");
  Frames(2);
  EXPECT_EQ(Flags(*CopyOf(*c_, car_)->Find("Door")), "10");
  // What a bad peer could send: a prop number that does not exist, a malformed one, and
  // a prop's call on the car itself.
  NetworkView& root = *CopyOf(*b_, car_)->GetComponent<NetworkView>();
  root.Rpc("Anim2P", RpcTarget::All);
  Frames(2);
  EXPECT_TRUE(c_->world->log().Contains("call \"Anim2P\" from actor 2 on /Hatch(Clone) (unknown operation)"));
  const rooms::PeerId bob = hub_.peers()[1];
  for (const char* op : {"99/Anim2P", "x/Anim2P", "/Anim2P", "0/Anim2P", "12345/Anim2P"}) {
    wire::Rpc bad;
    bad.viewId = static_cast<uint32_t>(car_);
    bad.op = op;
    hub_.InjectToServer(bob, wire::Encode(bad, static_cast<uint16_t>(b_->net->localActor())),
                        wire::Channel::Reliable);
    Frames(2);
    EXPECT_TRUE(c_->world->log().Contains(std::string("call \"") + op +
                                          "\" from actor 2 on /Hatch(Clone): no such nested view"))
        << op;
  }
  EXPECT_EQ(Flags(*CopyOf(*c_, car_)->Find("Door")), "10");
}

// A car in a no-collision zone: its collision parts go to layer 20 on every peer, and back
// to 11 when it leaves; only its owner sees the notice.
TEST_F(PropsTest, TheNoCollisionZoneSwitchesTheCarsLayersOnEveryPeerAndTheOwnersNotice) {
  ThreeInARoom();
  for (auto& p : peers_) {
    Entity* zone = p->world->CreateEntity("NoCollisionZone");
    zone->transform().SetPosition({0, 1, 40});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {10, 4, 10};
    // Elsewhere on the map, a trigger of another name does nothing.
    Entity* other = p->world->CreateEntity("CarWash");
    other->transform().SetPosition({0, 1, -40});
    auto* wash = other->AddComponent<BoxCollider>();
    wash->isTrigger = true;
    wash->size = {10, 4, 10};
  }
  Entity* car = CopyOf(*a_, car_);
  auto layers = [&] {
    std::string out;
    for (NetPeer* p : {a_, b_, c_}) out += std::to_string(CopyOf(*p, car_)->layer()) + " ";
    return out;
  };
  auto notices = [&] {
    std::string out;
    for (NetPeer* p : {a_, b_, c_}) out += CopyOf(*p, car_)->Find("NoCollisionGui")->activeSelf() ? '1' : '0';
    return out;
  };
  car->transform().SetPosition({0, 0.3f, -40});
  Frames(30);
  EXPECT_EQ(layers(), "11 11 11 ");
  car->transform().SetPosition({0, 0.3f, 40});
  Frames(30);  // the remote copies follow, and touch the zone there too
  EXPECT_EQ(layers(), "20 20 20 ");
  EXPECT_EQ(notices(), "100");
  EXPECT_LT(glm::distance(CopyOf(*c_, car_)->transform().position(), Vec3(0, 0.3f, 40)), 1.0f);
  car->transform().SetPosition({0, 0.3f, 0});
  Frames(30);
  EXPECT_EQ(layers(), "11 11 11 ");
  EXPECT_EQ(notices(), "000");
}

TEST_F(PropsTest, TheGateOpensAndClosesOnEveryPeerAndTheNewMasterSpeaksForIt) {
  ThreeInARoom();
  std::vector<Entity*> gates;
  for (auto& p : peers_) {
    Entity* gate = p->world->CreateEntity("Gate");
    gate->transform().SetPosition({0, 1, 30});
    gate->AddComponent<NetworkView>()->viewId = 7;  // the same scene object on every peer
    auto* animator = gate->AddComponent<Animator>();
    animator->controller = p->world->assets().Load<AnimatorController>("animations/props.controller.json");
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {8, 4, 4};
    gate->AddComponent<OpenGateOnline>()->animator = animator;
    gates.push_back(gate);
  }
  Frames(2);
  auto open = [&] {
    std::string out;
    for (Entity* g : gates) out += g->GetComponent<Animator>()->GetBool("isopen") ? '1' : '0';
    return out;
  };
  EXPECT_EQ(open(), "000");
  CopyOf(*a_, car_)->transform().SetPosition({0, 0.3f, 30});
  Frames(30);
  EXPECT_EQ(open(), "111");
  CopyOf(*a_, car_)->transform().SetPosition({0, 0.3f, 0});
  Frames(30);
  EXPECT_EQ(open(), "000");

  // The master speaks for scene objects; when it leaves, the next one does.
  EXPECT_TRUE(gates[0]->GetComponent<NetworkView>()->IsMine());
  EXPECT_FALSE(gates[1]->GetComponent<NetworkView>()->IsMine());
  a_->net->LeaveRoom();
  Frames(3);
  EXPECT_TRUE(b_->events.Has("master " + std::to_string(b_->net->localActor())));
  EXPECT_TRUE(gates[1]->GetComponent<NetworkView>()->IsMine());
  EXPECT_FALSE(gates[2]->GetComponent<NetworkView>()->IsMine());
  EXPECT_EQ(SeenBy(car_), 0);  // Ann's car went with her
  // Bob opens the gate through the console as the game would: Cid's opens too.
  Console bobs(*b_->world);
  EXPECT_EQ(bobs.Execute("net call /Gate OpenGate"), "{\"ok\":true}");
  Frames(2);
  EXPECT_EQ(open().substr(1), "11");
}

TEST_F(PropsTest, TheCopiedColourReachesALaterJoinerAndOnlyItsOwnerMaySendIt) {
  WriteAsset("prefabs/online/Flag.json", R"({"root": {"name": "Flag", "components": [{"type": "NetworkView"},
      {"type": "MaterialColorCopierOnline", "fields": {"sourceMaterial": "@materials/source.mat",
                                                       "targetMaterial": "@materials/target.mat"}}]}})");
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  // A scene object with the copier, in each peer's scene before the peer is in a room.
  NetPeer& late = AddPeer("Dee");
  auto sceneCopier = [](NetPeer& p) {
    Entity* e = p.world->CreateEntity("Banner");
    e->AddComponent<NetworkView>()->viewId = 21;
    auto* c = e->AddComponent<MaterialColorCopierOnline>();
    c->sourceMaterial = p.world->assets().Load<Material>("materials/source.mat");
    c->targetMaterial = std::make_shared<Material>("Standard");
    return c;
  };
  MaterialColorCopierOnline* annsBanner = sceneCopier(a);
  MaterialColorCopierOnline* deesBanner = sceneCopier(late);
  Frames(2);
  const Color red(0.9f, 0.2f, 0.1f, 1);
  auto target = [](NetPeer& p) { return p.world->assets().Load<Material>("materials/target.mat")->color(); };

  Entity* flag = a.net->Spawn("Online Vehicles/Flag", {}, Quat(1, 0, 0, 0));
  Frames(3);
  EXPECT_EQ(target(a), red);
  EXPECT_EQ(target(b), red);
  // The master's scene copier sent once it was in a room.
  EXPECT_EQ(annsBanner->targetMaterial->color(), red);

  late.net->ConnectUsingSettings();
  Frames(2);
  late.net->JoinOrCreateRoom("Garage", RoomOptions{});
  Frames(3);
  ASSERT_TRUE(late.net->inRoom());
  EXPECT_EQ(target(late), red);
  EXPECT_EQ(deesBanner->targetMaterial->color(), red);  // kept for it, and not sent by it

  // Bob's colour for Ann's flag is refused everywhere.
  Console bobs(*b.world);
  EXPECT_EQ(bobs.Execute("net call --buffered /Flag(Clone) SyncColor 0 0 1 1"), "{\"ok\":true}");
  Frames(2);
  for (NetPeer* p : {&a, &b, &late}) EXPECT_EQ(target(*p), red) << p->net->nickName();
  EXPECT_TRUE(a.world->log().Contains("\"SyncColor\" from actor 2 refused"));
  ASSERT_TRUE(flag);
}

// With no room to send to, the sending operations do it here alone.
TEST_F(OnlineTest, APropOnItsOwnDoesItsJobHere) {
  NetPeer& p = AddPeer("Solo");
  Entity* car = p.world->Instantiate("prefabs/online/Hatch.json", {0, 1, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(car);
  Frames(1);
  p.world->CallOperation(*car->GetComponent("ButtonObjActivatorOnline"), "ActiveObOnline");
  p.world->CallOperation(*car->Find("Door")->GetComponent("animOnline"), "Anim1Online");
  p.world->CallOperation(*car->Find("Wipers")->GetComponent("WipersOnline"), "StartWipersOnline");
  Frames(1);
  EXPECT_TRUE(car->Find("HeadLight")->activeSelf());
  EXPECT_EQ(Flags(*car->Find("Door")), "10");
  EXPECT_TRUE(car->Find("Wipers")->GetComponent<Wipers>()->isPlaying);
  EXPECT_FALSE(p.world->log().Contains("refused"));
}

}  // namespace
}  // namespace kc::test
