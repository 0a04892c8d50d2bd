#include "online/RandomWeatherGeneratorOnline.h"

#include <cmath>

#include "online/DayNightCycleOnline.h"
#include "online/NetCalls.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"

namespace kc {

namespace {
constexpr int kSlots = 3;
constexpr float kIconRefreshDelay = 0.1f;  // game seconds after a forecast arrives

bool Known(int type) { return type >= 0 && type <= static_cast<int>(WeatherType::Fog); }

// The draw's entries (the single-player forecast's apply operations) as types.
int TypeOfEntry(const std::string& entry) {
  if (entry == "ClearDay") return static_cast<int>(WeatherType::Clear);
  if (entry == "RainyDay") return static_cast<int>(WeatherType::Rain);
  if (entry == "FogDay") return static_cast<int>(WeatherType::Fog);
  return static_cast<int>(WeatherType::Normal);
}
}  // namespace

void RandomWeatherGeneratorOnline::Describe(Schema<RandomWeatherGeneratorOnline>& s) {
  s.Inherit<RandomWeatherGenerator>();
  s.Field("TOD", &RandomWeatherGeneratorOnline::TOD).Unit("fraction of a day");
  s.Field("forecastTypes", &RandomWeatherGeneratorOnline::forecastTypes);
  s.Op("AdvanceWeather", &RandomWeatherGeneratorOnline::AdvanceWeather);
  s.Op("ApplyWeather", &RandomWeatherGeneratorOnline::ApplyWeather);
  s.Op("UpdateForecastUI", &RandomWeatherGeneratorOnline::UpdateForecastUI);
  s.Remote("RPC_SetForecast", &RandomWeatherGeneratorOnline::RPC_SetForecast);
  s.Remote("RPC_SetTimeOfDay", &RandomWeatherGeneratorOnline::RPC_SetTimeOfDay);
}
KC_COMPONENT(RandomWeatherGeneratorOnline);

NetClient* RandomWeatherGeneratorOnline::Net() const { return netcalls::Client(*this); }

DayNightCycleOnline* RandomWeatherGeneratorOnline::Cycle() const {
  return dynamic_cast<DayNightCycleOnline*>(DayNightScript.get());
}

void RandomWeatherGeneratorOnline::OnEnable() { world().System<NetClient>().AddListener(this); }

void RandomWeatherGeneratorOnline::OnDisable() {
  if (NetClient* n = Net()) n->RemoveListener(this);
}

bool RandomWeatherGeneratorOnline::IsMaster() const {
  const NetClient* n = Net();
  return !n || n->IsMasterClient();
}

bool RandomWeatherGeneratorOnline::countdownRunning() const {
  return countdown_ && world().routines().IsRunning(countdown_);
}

// ---- the start and the master's forecast ----------------------------------------------------

void RandomWeatherGeneratorOnline::Start() {
  started_ = true;
  if (DayNightCycle* c = DayNightScript.get()) TOD = c->timeOfDay;
  forecastTypes.assign(kSlots, static_cast<int>(WeatherType::Clear));
  forecastArray.assign(kSlots, GetWeatherAction(static_cast<int>(WeatherType::Clear)));
  // A peer still connecting is nobody's master: the first forecast waits for the room
  // (OnJoinedRoom), where either this peer is the master or the others send theirs.
  const NetClient* n = Net();
  if (!n || n->inRoom()) FirstForecast();
  UpdateForecastUI();
}

void RandomWeatherGeneratorOnline::OnJoinedRoom() {
  if (started_) FirstForecast();
}

void RandomWeatherGeneratorOnline::FirstForecast() {
  if (decided_ || !IsMaster()) return;
  decided_ = true;
  const int now = DrawType(), next1 = DrawType(), next2 = DrawType();
  SetTypes(now, next1, next2);
  ApplyWeather(now);
  SendForecast();
}

int RandomWeatherGeneratorOnline::DrawType() { return TypeOfEntry(GetNextWeather()); }

void RandomWeatherGeneratorOnline::SetTypes(int now, int next1, int next2) {
  forecastTypes = {now, next1, next2};
  forecastArray.assign(kSlots, "");
  for (int i = 0; i < kSlots; ++i) forecastArray[i] = GetWeatherAction(forecastTypes[i]);
}

// To every peer, this one at once (inside the call); outside a room this peer alone.
void RandomWeatherGeneratorOnline::SendForecast() {
  const int now = forecastTypes[0], next1 = forecastTypes[1], next2 = forecastTypes[2];
  netcalls::SendAll(*this, "RPC_SetForecast", RpcTarget::All, {now, next1, next2},
                    [this, now, next1, next2] { RPC_SetForecast(now, next1, next2); });
}

void RandomWeatherGeneratorOnline::AdvanceWeather() {
  if (!IsMaster()) return;
  const int drawn = DrawType();
  SetTypes(forecastTypes[1], forecastTypes[2], drawn);
  SendForecast();
}

void RandomWeatherGeneratorOnline::SkipWeather() {
  if (IsMaster()) AdvanceWeather();
}

// ---- applying ---------------------------------------------------------------------------------

std::string RandomWeatherGeneratorOnline::GetWeatherAction(int type) {
  switch (type) {
    case static_cast<int>(WeatherType::Clear):
      return "ClearDay";
    case static_cast<int>(WeatherType::Rain):
      return "RainyDay";
    case static_cast<int>(WeatherType::Fog):
      return "FogDay";
    default:
      return "NormalDay";
  }
}

void RandomWeatherGeneratorOnline::ApplyWeather(int type) {
  if (Known(type)) Apply(GetWeatherAction(type));
}

void RandomWeatherGeneratorOnline::UpdateForecastUI() {
  std::vector<Entity*> templates;
  for (int i = 0; i < kSlots && i < static_cast<int>(forecastTypes.size()); ++i) {
    const int t = forecastTypes[i];
    const EntityRef* icon = t == static_cast<int>(WeatherType::Clear)    ? &clearIcon
                            : t == static_cast<int>(WeatherType::Normal) ? &normalIcon
                            : t == static_cast<int>(WeatherType::Rain)   ? &rainIcon
                            : t == static_cast<int>(WeatherType::Fog)    ? &fogIcon
                                                                         : nullptr;
    templates.push_back(icon ? icon->get() : nullptr);
  }
  PlaceIcons(templates);
}

// ---- what arrives -----------------------------------------------------------------------------

// The room's weather and clock are the master's to set. A newcomer hears them from every
// peer already in the room; the master's copy is the one that counts, and a call from any
// other peer (the room server vouches for the sender's number) is dropped with a line.
bool RandomWeatherGeneratorOnline::FromMaster(const char* op) {
  NetClient* net = netcalls::Client(*this);
  if (!net) return true;
  const int sender = net->callSender();
  if (sender == 0 || sender == net->localActor() || sender == net->masterActor()) return true;
  world().log().Warning(std::string("RandomWeatherGeneratorOnline: ") + op + " from actor " +
                        std::to_string(sender) + " ignored: only the room's master sets the weather");
  return false;
}

void RandomWeatherGeneratorOnline::RPC_SetForecast(int now, int next1, int next2) {
  if (!FromMaster("RPC_SetForecast")) return;
  decided_ = true;
  SetTypes(now, next1, next2);
  ApplyWeather(now);
  UpdateForecastUI();
  const float duration =
      now == static_cast<int>(WeatherType::Fog) ? fogWeatherDuration : defaultWeatherDuration;
  countdownTime = currentWeatherDuration = Usable(duration);
  StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
  StopRoutine(refresh_);
  refresh_ = StartRoutine(RefreshIconsSoon());
}

void RandomWeatherGeneratorOnline::RPC_SetTimeOfDay(float newTimeOfDay) {
  if (!FromMaster("RPC_SetTimeOfDay")) return;
  // The clock is a fraction of a day; anything else is no clock a peer could have.
  if (!(newTimeOfDay >= 0 && newTimeOfDay <= 1)) {
    world().log().Warning("RandomWeatherGeneratorOnline: a time of day of " + std::to_string(newTimeOfDay) +
                          " is no fraction of a day: ignored");
    return;
  }
  TOD = newTimeOfDay;
  if (DayNightCycle* c = DayNightScript.get()) c->timeOfDay = newTimeOfDay;
  if (DayNightCycleOnline* c = Cycle()) c->ApplyTimeOfDayVisuals();
}

// ---- the room ---------------------------------------------------------------------------------

void RandomWeatherGeneratorOnline::OnPlayerEnteredRoom(const NetPlayer& player) {
  NetworkView* view = GetComponent<NetworkView>();
  if (!view || player.isLocal) return;
  view->RpcTo("RPC_SetForecast", player.actor, {forecastTypes[0], forecastTypes[1], forecastTypes[2]});
  const float clock = DayNightScript ? DayNightScript->timeOfDay : TOD;
  view->RpcTo("RPC_SetTimeOfDay", player.actor, {clock});
}

// A master that leaves after this peer's countdown ran out would leave the room's weather
// standing for good: the new master, with no countdown of its own running, moves it on.
void RandomWeatherGeneratorOnline::OnMasterClientSwitched(const NetPlayer& newMaster) {
  if (newMaster.isLocal && decided_ && !countdownRunning()) AdvanceWeather();
}

// ---- the two routines -------------------------------------------------------------------------

Routine RandomWeatherGeneratorOnline::Countdown() {
  double tick = time().realTime;
  while (countdownTime > 0) {
    UpdateTimerUI(countdownTime);
    tick += 1;
    co_await UntilReal(tick);
    countdownTime -= 1;
  }
  countdown_ = {};
  if (IsMaster()) AdvanceWeather();
}

Routine RandomWeatherGeneratorOnline::RefreshIconsSoon() {
  co_await WaitSeconds(kIconRefreshDelay);
  UpdateForecastUI();
}

}  // namespace kc
