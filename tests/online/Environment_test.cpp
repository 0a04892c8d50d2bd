// The room's weather and clock: the master alone draws and advances the forecast, every
// peer applies it and counts it down, a joiner gets the forecast and the clock from the
// peers already there, the master's hand-over, skipping, the calls that do not fit, and
// the online day-night cycle's spray requests through the online zone grid.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "driving/GridRange.h"
#include "driving/WheelSpray.h"
#include "online/DayNightCycleOnline.h"
#include "online/GridManagerOnline.h"
#include "online/RandomWeatherGeneratorOnline.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"
#include "support/TestComponent.h"

namespace kc::test {

// The wheels' spray of a car, as the online grid switches it.
class RoomSpray : public Component, public WheelSpray {
 public:
  static void Describe(Schema<RoomSpray>&) {}
  std::vector<bool> calls;
  void SetSplashActive(bool on) override { calls.push_back(on); }
};
KC_TEST_COMPONENT(RoomSpray);

namespace {

// One peer's copy of the scene's weather object (view id 1, as the scene sets it) and its
// day-night cycle, with icon templates and the row they go in.
struct Sky {
  DayNightCycleOnline* cycle = nullptr;
  RandomWeatherGeneratorOnline* gen = nullptr;
  Entity* row = nullptr;
  Text* timer = nullptr;

  // The icons shown, by the first letter of the template they copy.
  std::string icons() const {
    std::string s;
    for (Transform* t : row->transform().children())
      if (!t->entity().destroyQueued()) s += t->entity().name()[0];
    return s;
  }
  std::string types() const {
    std::string s;
    for (int t : gen->forecastTypes) s += std::to_string(t);
    return s;
  }
};

class EnvironmentTest : public OnlineTest {
 protected:
  // Durations short enough to run through in a test; the rule is the same.
  static constexpr float kDuration = 12, kFog = 4;

  Sky MakeSky(NetPeer& p, float timeOfDay = 0.3f) {
    World& w = *p.world;
    Sky s;
    Entity* holder = w.CreateEntity("WeatherManager");
    holder->SetActive(false);  // fields first, as a scene sets them
    holder->AddComponent<NetworkView>()->viewId = 1;
    s.cycle = holder->AddComponent<DayNightCycleOnline>();
    s.cycle->timeOfDay = timeOfDay;
    s.cycle->dayLength = 1000;
    s.cycle->PlayerSpawner = w.Find("PlayerSpawner");
    s.gen = holder->AddComponent<RandomWeatherGeneratorOnline>();
    s.gen->DayNightScript = s.cycle;
    s.gen->defaultWeatherDuration = kDuration;
    s.gen->fogWeatherDuration = kFog;
    s.timer = w.CreateEntity("Timer")->AddComponent<Text>();
    s.gen->timerText = s.timer;
    s.row = w.CreateEntity("Row");
    s.row->AddComponent<RectTransformUI>();
    Entity* templates = w.CreateEntity("Templates");
    templates->SetActive(false);
    for (auto [name, field] : {std::pair{"Clear", &s.gen->clearIcon}, std::pair{"Normal", &s.gen->normalIcon},
                               std::pair{"Rain", &s.gen->rainIcon}, std::pair{"Fog", &s.gen->fogIcon}}) {
      Entity* t = w.CreateEntity(name, templates);
      t->AddComponent<RectTransformUI>();
      *field = t;
    }
    s.gen->forecastContainer = s.row;
    holder->SetActive(true);
    return s;
  }
  // A peer in the room with its scene's sky started.
  std::pair<NetPeer*, Sky> JoinWithSky(const std::string& nick, float timeOfDay = 0.3f) {
    NetPeer& p = Joined(nick);
    Sky s = MakeSky(p, timeOfDay);
    Frames(3);
    return {&p, s};
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

// Alone in a new room the peer is the master: it draws three weathers, applies the first,
// shows it first in the row and counts its time down; at the end it advances by one.
TEST_F(EnvironmentTest, TheMasterDrawsAppliesAndAdvancesTheForecast) {
  auto [a, sky] = JoinWithSky("Ann");
  ASSERT_TRUE(a->net->IsMasterClient());
  const std::string first = sky.types();
  EXPECT_EQ(sky.icons().size(), 3u);
  EXPECT_EQ(sky.icons()[0], "CNRF"[sky.gen->forecastTypes[0]]);
  const float expected = sky.gen->forecastTypes[0] == 3 ? kFog : kDuration;
  EXPECT_NEAR(sky.gen->countdownTime, expected, 1.01f);
  EXPECT_EQ(sky.timer->text, "00:" + std::string(expected >= 10 ? "" : "0") + std::to_string(int(expected)));
  Seconds(expected + 1.5f);
  // The old next two moved up by one, and one more came at the end.
  EXPECT_EQ(sky.types().substr(0, 2), first.substr(1, 2));
  EXPECT_TRUE(sky.gen->countdownRunning());
}

// A scene that starts while its peer is still connecting decides nothing: no master yet.
// Once in the room, the master draws; a peer that joins an occupied room shows three clear
// icons only until the forecast arrives from the peers already there.
TEST_F(EnvironmentTest, NothingIsDecidedBeforeTheRoomAndAJoinerGetsTheRoomsForecastAndClock) {
  NetPeer& a = AddPeer("Ann");
  Sky skyA = MakeSky(a, 0.4f);
  ASSERT_TRUE(a.net->ConnectUsingSettings());
  Frames(2);
  EXPECT_EQ(skyA.types(), "000");
  EXPECT_FALSE(skyA.gen->countdownRunning());
  ASSERT_TRUE(a.net->JoinOrCreateRoom("Garage", RoomOptions{}));
  Frames(4);
  ASSERT_TRUE(a.net->IsMasterClient());
  EXPECT_TRUE(skyA.gen->countdownRunning());
  Seconds(3);

  auto [b, skyB] = JoinWithSky("Bob", 0.9f);
  Frames(3);
  EXPECT_EQ(skyB.types(), skyA.types());
  EXPECT_EQ(skyB.icons(), skyA.icons());
  // The joiner's clock is the room's; its countdown starts at the full duration.
  EXPECT_NEAR(skyB.cycle->timeOfDay, skyA.cycle->timeOfDay, 0.001f);
  EXPECT_NEAR(skyB.gen->TOD, skyB.cycle->timeOfDay, 0.001f);
  const float full = skyB.gen->forecastTypes[0] == 3 ? kFog : kDuration;
  EXPECT_NEAR(skyB.gen->countdownTime, full, 1.01f);
  // The master's advance reaches the joiner, whose own countdown ends without a change.
  const std::string before = skyA.types();
  Seconds(full + 1);
  EXPECT_NE(skyA.types(), before);
  EXPECT_EQ(skyB.types(), skyA.types());
}

// A fourth player receives a forecast and a clock from each of the three already there;
// the master's clock is the one that came last or the others agree with it.
TEST_F(EnvironmentTest, AFourthPlayerHearsFromEveryPeerInTheRoom) {
  auto [a, skyA] = JoinWithSky("Ann", 0.2f);
  auto [b, skyB] = JoinWithSky("Bob", 0.5f);
  auto [c, skyC] = JoinWithSky("Cid", 0.7f);
  Frames(3);
  (void)skyB, (void)skyC;
  NetPeer& d = Joined("Dan");
  Sky skyD = MakeSky(d, 0.95f);
  Frames(6);
  EXPECT_EQ(skyD.types(), skyA.types());
  // Every clock in the room is the master's, set when each joined, give or take the frames.
  EXPECT_NEAR(skyD.cycle->timeOfDay, skyA.cycle->timeOfDay, 0.01f);
  EXPECT_EQ(d.world->log().Count("RandomWeatherGeneratorOnline: a time of day"), 0u);
}

// Skipping on a peer that is not the master does nothing; on the master every peer
// changes at once.
TEST_F(EnvironmentTest, OnlyTheMastersSkipChangesTheWeather) {
  auto [a, skyA] = JoinWithSky("Ann");
  auto [b, skyB] = JoinWithSky("Bob");
  Frames(3);
  const std::string before = skyA.types();
  skyB.gen->SkipWeather();
  Frames(3);
  EXPECT_EQ(skyA.types(), before);
  EXPECT_EQ(skyB.types(), before);
  skyA.gen->SkipWeather();
  Frames(3);
  EXPECT_EQ(skyA.types().substr(0, 2), before.substr(1, 2));
  EXPECT_EQ(skyB.types(), skyA.types());
}

// When the master leaves, the next one advances when its own countdown ends; if its
// countdown had already ended, it moves the weather on at once rather than never.
TEST_F(EnvironmentTest, TheNewMasterAdvancesTheForecast) {
  auto [a, skyA] = JoinWithSky("Ann");
  auto [b, skyB] = JoinWithSky("Bob");
  Frames(3);
  const std::string before = skyB.types();
  a->net->LeaveRoom();
  Frames(4);
  ASSERT_TRUE(b->net->IsMasterClient());
  Seconds(kDuration + 1);
  EXPECT_EQ(skyB.types().substr(0, 2), before.substr(1, 2));

  // A countdown that ran out while another was master: the hand-over moves it on.
  auto [c, skyC] = JoinWithSky("Cid");
  Frames(3);
  skyC.gen->StopAllRoutines();
  ASSERT_FALSE(skyC.gen->countdownRunning());
  const std::string standing = skyC.types();
  b->net->LeaveRoom();
  Frames(4);
  ASSERT_TRUE(c->net->IsMasterClient());
  EXPECT_EQ(skyC.types().substr(0, 2), standing.substr(1, 2));
  EXPECT_TRUE(skyC.gen->countdownRunning());
}

// What arrives is applied as far as it makes sense: unknown weathers apply and show
// nothing (the countdown runs the default duration), a clock that is no fraction of a day
// is refused with a line in the log.
TEST_F(EnvironmentTest, CallsThatDoNotFitApplyNothing) {
  auto [a, skyA] = JoinWithSky("Ann");
  auto [b, skyB] = JoinWithSky("Bob");
  Frames(3);
  NetworkView* view = skyA.gen->GetComponent<NetworkView>();
  view->Rpc("RPC_SetForecast", RpcTarget::All, {7, 2, -1});
  Frames(3);
  EXPECT_EQ(skyB.types(), "72-1");
  EXPECT_EQ(skyB.icons(), "R");
  EXPECT_NEAR(skyB.gen->countdownTime, kDuration, 1.01f);
  const float clock = skyB.cycle->timeOfDay;
  for (float bad : {-0.5f, 1.5f, 1e9f}) {
    view->RpcTo("RPC_SetTimeOfDay", b->net->localActor(), {bad});
    Frames(2);
    EXPECT_NEAR(skyB.cycle->timeOfDay, clock, 0.01f) << bad;
  }
  EXPECT_TRUE(b->world->log().Contains("is no fraction of a day: ignored"));
  view->RpcTo("RPC_SetTimeOfDay", b->net->localActor(), {0.75f});
  Frames(2);
  EXPECT_NEAR(skyB.cycle->timeOfDay, 0.75f, 0.01f);
}

// The weather and the clock are the master's: the same calls sent by another peer change
// nothing anywhere and are named in the log (the server vouches for the sender's number).
TEST_F(EnvironmentTest, AForecastOrClockFromAPeerThatIsNotTheMasterIsIgnored) {
  auto [a, skyA] = JoinWithSky("Ann");
  auto [b, skyB] = JoinWithSky("Bob");
  auto [c, skyC] = JoinWithSky("Cid");
  Frames(3);
  const std::string before = skyA.types();
  const float clock = skyC.cycle->timeOfDay;
  NetworkView* fromBob = skyB.gen->GetComponent<NetworkView>();
  const int other = before == "111" ? 2 : 1;
  for (NetPeer* to : {a, c}) fromBob->RpcTo("RPC_SetForecast", to->net->localActor(), {other, other, other});
  fromBob->RpcTo("RPC_SetTimeOfDay", c->net->localActor(), {clock < 0.5f ? 0.9f : 0.1f});
  Frames(3);
  EXPECT_EQ(skyA.types(), before);
  EXPECT_EQ(skyC.types(), before);
  EXPECT_NEAR(skyC.cycle->timeOfDay, clock, 0.01f);
  EXPECT_TRUE(c->world->log().Contains("RPC_SetForecast from actor"));
  EXPECT_TRUE(c->world->log().Contains("RPC_SetTimeOfDay from actor"));
  // The master's own calls still go through.
  skyA.gen->SkipWeather();
  Frames(3);
  EXPECT_EQ(skyC.types(), skyA.types());
  EXPECT_NE(skyC.types(), before);
}

// The online cycle's spray goes through the online zone grid to the local car only, and a
// car found in the rain later (a respawn) gets the spray too.
TEST_F(EnvironmentTest, TheSprayReachesTheLocalCarThroughTheOnlineGrid) {
  Json t = CarTemplate("Hatch", 0);
  t["root"]["children"].push_back({{"name", "Wheels"}, {"components", {{{"type", "RoomSpray"}}}}});
  WriteAsset("prefabs/online/Hatch.json", t.dump());
  NetPeer& a = Joined("Ann");
  NetPeer& b = Joined("Bob");
  for (auto& p : peers_) {
    Entity* g = p->world->CreateEntity("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
    Entity* holder = p->world->CreateEntity("PlayerSpawner");
    holder->AddComponent<GridManagerOnline>();
  }
  Entity* other = a.net->Spawn("Online Vehicles/Hatch", {5, 0.3f, 0}, Quat(1, 0, 0, 0));
  Entity* mine = b.net->Spawn("Online Vehicles/Hatch", {0, 0.3f, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(other && mine);
  Sky skyB = MakeSky(b);
  Frames(10);
  skyB.cycle->RainyDay();
  Seconds(41);  // the rain's effects come 40 s after it begins
  auto spray = [](Entity* car) { return car->Find("Wheels")->GetComponent<RoomSpray>(); };
  EXPECT_EQ(spray(mine)->calls, std::vector<bool>{true});
  const int otherId = other->GetComponent<NetworkView>()->viewId;
  EXPECT_TRUE(spray(CopyOf(b, otherId))->calls.empty());
  // A new car in the rain: it sprays from the moment the grid finds it.
  b.net->Destroy(mine);
  Entity* again = b.net->Spawn("Online Vehicles/Hatch", {0, 0.3f, 10}, Quat(1, 0, 0, 0));
  Seconds(3);
  EXPECT_EQ(spray(again)->calls, std::vector<bool>{true});
  skyB.cycle->NormalDay();
  Seconds(skyB.cycle->dryDelay + 1);
  EXPECT_EQ(spray(again)->calls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace kc::test
