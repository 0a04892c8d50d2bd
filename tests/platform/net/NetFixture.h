// Several Worlds in one room: a RoomServer on the loopback transport (with a clock the
// test runs), peers that are whole Worlds with their NetClient, a probe component with
// remote operations on the networked test car, and listeners that write down every
// notification.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/rooms/LoopbackTransport.h"
#include "platform/rooms/RoomServer.h"

namespace kc::test {

// The name keeps the tests of one process apart and the process id keeps test programs running
// side by side apart: with KC_TEST_TMP unset, "list-0" in process 4242 becomes
// /tmp/net-list-0-4242. The folder is emptied first, so a second call with the same name in one
// process wipes what the first one wrote.
inline std::string NetTempDir(const std::string& name) {
  const char* base = std::getenv("KC_TEST_TMP");
  std::filesystem::path p = std::filesystem::path(base ? base : "/tmp") /
                            ("net-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

// What a car template's own components do with remote calls: write them down.
class NetProbe : public Component {
 public:
  // Op instead of Remote keeps LocalOnly out of other peers' reach: a room test calls it from afar
  // and expects "(unknown operation)".
  static void Describe(Schema<NetProbe>& s) {
    s.Field("label", &NetProbe::label);
    s.Remote("UpdateBody", &NetProbe::UpdateBody);
    s.Remote("SetIndex", &NetProbe::SetIndex);
    s.Remote("Honk", &NetProbe::Honk);
    s.Op("LocalOnly", &NetProbe::LocalOnly);
  }
  std::string label;
  std::vector<std::string> calls;
  // Both values are taken inside OnCreate, because reading the view later would not show whether
  // the owner was set before the hooks ran. An owner of -1 means no view was found at that moment.
  bool createdAsMine = false;
  int createdWithOwner = -1;
  void UpdateBody(float r, float g, float b) {
    calls.push_back("UpdateBody " + Num(r) + " " + Num(g) + " " + Num(b));
  }
  void SetIndex(int i) { calls.push_back("SetIndex " + std::to_string(i)); }
  void Honk() { calls.push_back("Honk"); }
  void LocalOnly() { calls.push_back("LocalOnly"); }
  void OnCreate() override {
    if (auto* v = GetComponent<NetworkView>()) {
      createdAsMine = v->IsMine();
      createdWithOwner = v->ownerActor;
    }
  }

 private:
  // %g drops trailing zeros, so 1.0f is written "1" and 0.25f "0.25"; the expected strings in the
  // tests rely on that form.
  static std::string Num(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", f);
    return buf;
  }
};

// Every notification of one peer, as text.
struct EventLog : NetListener {
  std::vector<std::string> lines;
  // Matches whole lines, so "gone 1" does not match "gone 12", and a changed wording above needs
  // the tests' strings changed too.
  bool Has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
  void OnConnectedToMaster() override { lines.push_back("connected"); }
  void OnJoinedLobby() override { lines.push_back("lobby"); }
  void OnJoinRandomFailed(short code, const std::string& m) override {
    lines.push_back("random failed " + std::to_string(code) + " " + m);
  }
  void OnJoinRoomFailed(short code, const std::string& m) override {
    lines.push_back("join failed " + std::to_string(code) + " " + m);
  }
  void OnCreatedRoom() override { lines.push_back("created"); }
  void OnJoinedRoom() override { lines.push_back("joined"); }
  void OnLeftRoom() override { lines.push_back("left"); }
  void OnPlayerEnteredRoom(const NetPlayer& p) override {
    lines.push_back("entered " + std::to_string(p.actor) + " " + p.nick);
  }
  void OnPlayerLeftRoom(const NetPlayer& p) override { lines.push_back("gone " + std::to_string(p.actor)); }
  void OnMasterClientSwitched(const NetPlayer& p) override { lines.push_back("master " + std::to_string(p.actor)); }
  void OnChatMessage(const NetPlayer& p, const std::string& t) override { lines.push_back("chat " + p.nick + ": " + t); }
  void OnDisconnected(const std::string& cause) override { lines.push_back("disconnected " + cause); }
};

// The world owns the client that net points to, and the client is given the address of events, so
// a peer must not move once AddPeer has set it up.
struct NetPeer {
  std::unique_ptr<World> world;
  NetClient* net = nullptr;
  EventLog events;
  std::vector<NetProbe*> Probes() const { return world->FindObjectsOfType<NetProbe>(); }
  // Null when no probe carries the id, which is how the tests see that an object is gone. Each
  // probe looked at must have a NetworkView, since its id is read without a check.
  NetProbe* ProbeOf(int viewId) const {
    for (NetProbe* p : Probes())
      if (p->GetComponent<NetworkView>()->viewId == viewId) return p;
    return nullptr;
  }
};

class NetRoomTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    root_ = NetTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteAsset("prefabs/online/TestCar.json", R"({"root": {"name": "TestCar", "components": [
        {"type": "NetworkView"}, {"type": "NetProbe", "fields": {"label": "car"}}]}})");
    // A template without a view of its own: the package adds one.
    WriteAsset("prefabs/online/Bare.json", R"({"root": {"name": "Bare", "components": [
        {"type": "NetProbe", "fields": {"label": "bare"}}]}})");
    rooms::RoomServerOptions o;
    // Server time moves only in Frames, so a long silence costs no real waiting: 720 frames are 12
    // seconds.
    o.clock = [this] { return clock_; };
    o.randomSeed = 7;
    server_ = std::make_unique<rooms::RoomServer>(hub_.server(), serverLog_, o);
    // Frames does not call the server itself; its turn comes through this callback, which the hub
    // holds.
    hub_.AttachServer([this] { server_->Service(); });
  }
  void TearDown() override {
    // The worlds go while the hub, the server and their asset folder still exist.
    peers_.clear();
    std::filesystem::remove_all(root_);
  }

  void WriteAsset(const std::string& path, const std::string& text) {
    auto full = std::filesystem::path(root_) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }

  NetPeer& AddPeer(const std::string& nick) {
    auto p = std::make_unique<NetPeer>();
    World::Options wo;
    wo.assetRoot = root_;
    // The first peer gets seed 1, the second 2: different from each other, the same on each run.
    wo.seed = 1 + peers_.size();
    p->world = std::make_unique<World>(wo);
    p->net = &p->world->System<NetClient>();
    p->net->UseLoopback(hub_);
    p->net->SetNickName(nick);
    // Listening starts before any connect, so the log holds the first notification too.
    p->net->AddListener(&p->events);
    peers_.push_back(std::move(p));
    return *peers_.back();
  }

  // One frame of every peer, the server's clock running along.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // One step per round, however many peers there are.
      clock_ += kFrame;
      for (auto& p : peers_) p->world->Frame(kFrame);
    }
  }

  // Connected and in the named room (created by the first who asks).
  NetPeer& Joined(const std::string& nick, const std::string& room = "Garage") {
    // EXPECT is used here because ASSERT cannot return from a function that yields a reference;
    // after a failure the steps simply go on.
    NetPeer& p = AddPeer(nick);
    EXPECT_TRUE(p.net->ConnectUsingSettings());
    Frames(2);
    EXPECT_EQ(p.net->state(), NetState::ConnectedToMaster);
    // Default options admit four players, so a fifth peer joined to the same room fails the check
    // below.
    EXPECT_TRUE(p.net->JoinOrCreateRoom(room, RoomOptions{}));
    Frames(2);
    EXPECT_TRUE(p.net->inRoom()) << nick;
    return p;
  }

  rooms::LoopbackHub hub_;
  Log serverLog_;
  double clock_ = 100;
  std::unique_ptr<rooms::RoomServer> server_;
  std::vector<std::unique_ptr<NetPeer>> peers_;
  std::string root_;
};

}  // namespace kc::test
