// The online scene's controller: brings this peer into a room and keeps one car of its
// own there. When it starts (and on ForceSpawn) it asks the networking package to
// connect, and its connection handlers walk the chain lobby -> random room -> a new room
// ("New Room <n>", visible, open, at most 4 players) when no room is free.
//
// The handlers act only for a connection of this manager's own (`connectedWithThis`,
// set when its connect request starts, or when it finds the client already connected and
// carries on from there). The car is spawned once this peer is in a room: at once when
// it already is, otherwise when the room is joined. Each spawn first removes the player's
// current car from every peer, so a respawn replaces it everywhere.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/net/NetTypes.h"

namespace kc {

class NetClient;

class OnlineRoomManager : public Component, public NetListener {
 public:
  int ObjToSpawn = 0;                  // car index ("CarSelected"), read at each spawn
  int SpawnIndex = 0;                  // spawn point ("SpawnSelected"), read at each spawn
  std::vector<EntityRef> SpawnPoints;  // in the order of the location screen's choices

  static void Describe(Schema<OnlineRoomManager>& s);
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Respawn: the same sequence again.
  void ForceSpawn();
  // Leaves the room (asking to become inactive) and disconnects.
  void Left();

  bool connectedWithThis() const { return connectedWithThis_; }
  // A spawn asked for that waits for this peer to be in a room.
  bool spawnWaiting() const { return spawnWaiting_; }
  // The car this manager spawned last (null once it is gone).
  Entity* car() const { return car_.get(); }

  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnJoinRandomFailed(short code, const std::string& message) override;
  void OnJoinedRoom() override;

 private:
  void SpawnSequence();
  // Steps after the connect request: read the choices, replace the car.
  void SpawnCar();
  NetClient& net();
  bool connectedWithThis_ = false;
  bool spawnWaiting_ = false;
  EntityRef car_;
};

}  // namespace kc
