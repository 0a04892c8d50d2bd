// The online scene's weather: the forecast of the driving scenes, decided by the room's
// master alone. The master draws the weather in force and the next two and sends them to
// every peer ("RPC_SetForecast"); each peer applies the weather in force through its
// online day-night cycle, shows the three icons (the one in force first) and counts the
// weather's time down; when the master's countdown ends it draws one more and sends the
// shifted forecast. A player who enters the room gets the forecast and the clock from
// every peer already there ("RPC_SetForecast", "RPC_SetTimeOfDay" to that player), so
// its weather and time of day match the room's; nothing is kept in the room for later.
//
// The component sits on a scene object with a network view. It waits for its peer to be
// in a room before it decides anything: at the scene's start a peer is still connecting
// and nobody is master yet.
#pragma once

#include <string>
#include <vector>

#include "environment/RandomWeatherGenerator.h"
#include "platform/net/NetTypes.h"

namespace kc {

class DayNightCycleOnline;
class NetClient;

// The weathers as they travel in remote calls.
enum class WeatherType : int { Clear = 0, Normal = 1, Rain = 2, Fog = 3 };

class RandomWeatherGeneratorOnline : public RandomWeatherGenerator, public NetListener {
 public:
  float TOD = 0;                            // the clock as last taken (start, time-of-day call)
  std::vector<int> forecastTypes{0, 0, 0};  // WeatherType: in force, next, the one after

  static void Describe(Schema<RandomWeatherGeneratorOnline>& s);
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // On the master: the next weather now, for everybody. Elsewhere nothing.
  void SkipWeather() override;
  // Master only: draws one more, shifts the forecast and sends it to every peer.
  void AdvanceWeather();
  // The apply operation of a type; any other value applies nothing.
  void ApplyWeather(int type);
  // The forecast entry (apply operation) of a type; any other value gives "NormalDay".
  static std::string GetWeatherAction(int type);
  // The icon row from forecastTypes, the weather in force first.
  void UpdateForecastUI();

  // ---- remote calls ----
  void RPC_SetForecast(int now, int next1, int next2);
  void RPC_SetTimeOfDay(float newTimeOfDay);

  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const NetPlayer& player) override;
  void OnMasterClientSwitched(const NetPlayer& newMaster) override;

  // Whether this peer decides the weather: the room's master, or a World with no network.
  bool IsMaster() const;
  bool countdownRunning() const;

 private:
  bool FromMaster(const char* op);  // false (said in the log) for a call from a non-master peer
  DayNightCycleOnline* Cycle() const;
  NetClient* Net() const;
  // The first forecast, drawn by the master once it is in a room.
  void FirstForecast();
  int DrawType();
  void SetTypes(int now, int next1, int next2);
  void SendForecast();
  Routine Countdown();
  Routine RefreshIconsSoon();
  bool started_ = false;
  bool decided_ = false;  // the master's first forecast is out (or one has arrived)
  RoutineHandle countdown_, refresh_;
};

}  // namespace kc
