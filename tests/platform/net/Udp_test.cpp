// The same basics over real UDP: kitcar-rooms started as a process on a free local port,
// game clients (whole Worlds) in this process; the game serving rooms itself when
// nobody answers on this machine; and two room servers sharing one Redis directory
// (redis-server started by the test on a free port).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "NetFixture.h"
#include "platform/rooms/RespClient.h"

namespace kc::test {
namespace {

// A free port of the kind asked for (the system picks it; the race window is tiny).
uint16_t FreePort(int type) {
  int fd = ::socket(AF_INET, type, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A child process, ended (and reaped) when this goes.
class Child {
 public:
  explicit Child(std::vector<std::string> argv) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its servers along
      ::dup2(out[1], 1);
      ::close(out[0]);
      std::vector<char*> args;
      for (auto& s : argv) args.push_back(s.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      std::_Exit(127);
    }
    ::close(out[1]);
    out_ = ::fdopen(out[0], "r");
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
    if (out_) std::fclose(out_);
  }
  std::string ReadLine() {
    char buf[512];
    if (!out_ || !std::fgets(buf, sizeof buf, out_)) return {};
    return buf;
  }
  bool ok() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

// kitcar-rooms on a free port; its first line says where it listens.
struct RoomsProcess {
  std::unique_ptr<Child> child;
  std::string address;
  explicit RoomsProcess(std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{KC_ROOMS_BIN, "--port", "0", "--quiet"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    child = std::make_unique<Child>(argv);
    std::string line = child->ReadLine();
    auto at = line.find("listening on ");
    if (at != std::string::npos) address = line.substr(at + 13, line.find_last_not_of("\r\n") - at - 12);
  }
};

class UdpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = NetTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    auto full = std::filesystem::path(root_) / "prefabs/online/TestCar.json";
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << R"({"root": {"name": "TestCar", "components": [{"type": "NetworkView"}, {"type": "NetProbe"}]}})";
  }
  void TearDown() override {
    peers_.clear();
    std::filesystem::remove_all(root_);
  }
  NetPeer& AddPeer(const std::string& nick, const std::string& address) {
    auto p = std::make_unique<NetPeer>();
    World::Options wo;
    wo.assetRoot = root_;
    p->world = std::make_unique<World>(wo);
    p->net = &p->world->System<NetClient>();
    p->net->SetNickName(nick);
    p->net->SetServerOverride(address);
    p->net->SetEmbeddedServer(false);
    p->net->AddListener(&p->events);
    peers_.push_back(std::move(p));
    return *peers_.back();
  }
  // Frames on the real clock until done() (at most `seconds`).
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      for (auto& p : peers_) p->world->Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  NetPeer& JoinedOver(const std::string& nick, const std::string& address, const std::string& room) {
    NetPeer& p = AddPeer(nick, address);
    EXPECT_TRUE(p.net->ConnectUsingSettings());
    EXPECT_TRUE(RunUntil([&] { return p.net->state() == NetState::ConnectedToMaster; })) << nick;
    p.net->JoinOrCreateRoom(room, RoomOptions{});
    EXPECT_TRUE(RunUntil([&] { return p.net->inRoom(); })) << nick;
    return p;
  }
  std::vector<std::unique_ptr<NetPeer>> peers_;
  std::string root_;
};

TEST_F(UdpTest, ClientsMeetInARoomOfKitcarRoomsOverUdp) {
  RoomsProcess server;
  ASSERT_FALSE(server.address.empty());
  NetPeer& a = JoinedOver("Ann", server.address, "Udp");
  NetPeer& b = JoinedOver("Bob", server.address, "Udp");
  EXPECT_TRUE(a.net->IsMasterClient());
  EXPECT_TRUE(RunUntil([&] { return a.events.Has("entered " + std::to_string(b.net->localActor()) + " Bob"); }));

  NetworkView& v = *a.net->Spawn("Online Vehicles/TestCar", {1, 2, 3}, Quat(1, 0, 0, 0))->GetComponent<NetworkView>();
  v.Rpc("SetIndex", RpcTarget::AllBuffered, {int32_t{4}});
  v.Rpc("Honk", RpcTarget::All);
  const int id = v.viewId;  // the view goes when Ann leaves
  ASSERT_TRUE(RunUntil([&] { return b.ProbeOf(v.viewId) && b.ProbeOf(v.viewId)->calls.size() == 2; }));
  EXPECT_EQ(b.ProbeOf(v.viewId)->calls, (std::vector<std::string>{"SetIndex 4", "Honk"}));

  NetPeer& c = JoinedOver("Cid", server.address, "Udp");
  ASSERT_TRUE(RunUntil([&] { return c.ProbeOf(v.viewId) && !c.ProbeOf(v.viewId)->calls.empty(); }));
  EXPECT_EQ(c.ProbeOf(v.viewId)->calls, std::vector<std::string>{"SetIndex 4"});

  // A refused destroy comes back as a line in the log.
  c.net->Destroy(c.net->FindView(v.viewId));
  EXPECT_TRUE(RunUntil([&] { return c.world->log().Contains("the room server refused Destroy"); }));

  // The master leaves: Bob takes over, Ann's car goes.
  a.net->LeaveRoom();
  a.net->Disconnect();
  ASSERT_TRUE(RunUntil([&] { return b.net->IsMasterClient() && !b.ProbeOf(id); }));
  EXPECT_TRUE(c.events.Has("master " + std::to_string(b.net->localActor())));
}

TEST_F(UdpTest, WithNobodyServingOnThisMachineTheGameServesRoomsItself) {
  const std::string address = "127.0.0.1:" + std::to_string(FreePort(SOCK_DGRAM));
  NetPeer& a = AddPeer("Ann", address);
  a.net->SetEmbeddedServer(true);
  ASSERT_TRUE(a.net->ConnectUsingSettings());
  ASSERT_TRUE(RunUntil([&] { return a.net->state() == NetState::ConnectedToMaster; }, 8));
  EXPECT_TRUE(a.net->embeddedServerRunning());
  EXPECT_TRUE(a.world->log().Contains("starting one in the game"));
  // A second copy of the game on this machine finds it.
  NetPeer& b = AddPeer("Bob", address);
  b.net->SetEmbeddedServer(true);
  b.net->ConnectUsingSettings();
  ASSERT_TRUE(RunUntil([&] { return b.net->state() == NetState::ConnectedToMaster; }, 8));
  EXPECT_FALSE(b.net->embeddedServerRunning());
  a.net->JoinOrCreateRoom("Home", RoomOptions{});
  b.net->JoinOrCreateRoom("Home", RoomOptions{});
  ASSERT_TRUE(RunUntil([&] { return a.net->players().size() == 2 && b.net->players().size() == 2; }));
}

// ---- a shared directory -------------------------------------------------------------

bool HaveRedis() { return std::system("command -v redis-server >/dev/null 2>&1") == 0; }

struct RedisProcess {
  std::unique_ptr<Child> child;
  uint16_t port = 0;
  RedisProcess() {
    port = FreePort(SOCK_STREAM);
    child = std::make_unique<Child>(std::vector<std::string>{
        "/usr/bin/env", "redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
        "--appendonly", "no", "--daemonize", "no"});
  }
  bool WaitReady() {
    rooms::RespClient c;
    c.SetAddress("127.0.0.1:" + std::to_string(port));
    for (int i = 0; i < 200; ++i) {
      auto r = c.Command({"PING"});
      if (r && r->text == "PONG") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

TEST_F(UdpTest, TwoRoomServersShareOneRedisDirectory) {
  if (!HaveRedis()) GTEST_SKIP() << "redis-server is not installed (./dev setup installs it)";
  RedisProcess redis;
  ASSERT_TRUE(redis.WaitReady());
  const std::string dir = "redis://127.0.0.1:" + std::to_string(redis.port);
  RoomsProcess one({"--directory", dir});
  RoomsProcess two({"--directory", dir});
  ASSERT_FALSE(one.address.empty());
  ASSERT_FALSE(two.address.empty());

  // Ann makes a room on the first server; Bob asks the second for it by name.
  NetPeer& a = JoinedOver("Ann", one.address, "Shared");
  NetPeer& b = JoinedOver("Bob", two.address, "Shared");
  EXPECT_EQ(b.net->connectedAddress(), one.address);  // sent on to the room's server
  EXPECT_TRUE(b.world->log().Contains("is held at " + one.address));
  ASSERT_TRUE(RunUntil([&] { return a.net->players().size() == 2; }));

  // Cid asks the second server for any room: the first one's is found.
  NetPeer& c = AddPeer("Cid", two.address);
  c.net->ConnectUsingSettings();
  ASSERT_TRUE(RunUntil([&] { return c.net->state() == NetState::ConnectedToMaster; }));
  c.net->RequestRoomList();
  ASSERT_TRUE(RunUntil([&] { return c.net->roomListArrived(); }));
  ASSERT_EQ(c.net->roomList().size(), 1u);
  EXPECT_EQ(c.net->roomList()[0].name, "Shared");
  EXPECT_EQ(c.net->roomList()[0].players, 2);
  c.net->JoinRandomRoom();
  ASSERT_TRUE(RunUntil([&] { return c.net->inRoom(); }));
  EXPECT_EQ(c.net->roomName(), "Shared");

  // The room empties: its name leaves the directory.
  for (NetPeer* p : {&a, &b, &c}) p->net->Disconnect();
  rooms::RespClient redisClient;
  redisClient.SetAddress(dir);
  bool gone = RunUntil(
      [&] {
        auto r = redisClient.Command({"EXISTS", "kcrooms:room:Shared"});
        return r && r->integer == 0;
      },
      5);
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace kc::test
