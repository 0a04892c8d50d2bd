/*
 * Drives the connection through the client's callbacks and spawns the player's car once there is a
 * room. SpawnSequence starts or resumes the connection, and each handler asks for the next step:
 * lobby, random room, or a new room if that fails. Two flags are shared by all of this:
 * connectedWithThis_ lets the handlers act, and spawnWaiting_ remembers a spawn that OnJoinedRoom
 * must finish. The callbacks arrive only between OnEnable and OnDisable, which add and remove this
 * object as a listener.
 */
#include "online/OnlineRoomManager.h"

#include <string>

#include "driving/HoldToHide.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/OnlineVehicleList.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace kc {

namespace {
constexpr const char* kCarKey = "CarSelected";
constexpr const char* kSpawnKey = "SpawnSelected";
constexpr float kSpawnRise = 1;  // metres above the spawn point
}  // namespace

void OnlineRoomManager::Describe(Schema<OnlineRoomManager>& s) {
  s.Field("ObjToSpawn", &OnlineRoomManager::ObjToSpawn);
  s.Field("SpawnIndex", &OnlineRoomManager::SpawnIndex);
  s.Field("SpawnPoints", &OnlineRoomManager::SpawnPoints);
  s.Op("ForceSpawn", &OnlineRoomManager::ForceSpawn);
  s.Op("Left", &OnlineRoomManager::Left);
}
KC_COMPONENT(OnlineRoomManager);

NetClient& OnlineRoomManager::net() { return world().System<NetClient>(); }

void OnlineRoomManager::OnEnable() { net().AddListener(this); }

void OnlineRoomManager::OnDisable() {
  // Uses the lookup that may return null, so disabling also works when the world has no client.
  if (NetClient* n = world().FindSystem<NetClient>()) n->RemoveListener(this);
}

void OnlineRoomManager::Start() { SpawnSequence(); }

void OnlineRoomManager::ForceSpawn() { SpawnSequence(); }

void OnlineRoomManager::SpawnSequence() {
  NetClient& n = net();
  // Read before the connect request, because the request can change the state and the branches
  // below need the stage the client was at.
  const NetState before = n.state();
  if (n.ConnectUsingSettings()) {
    connectedWithThis_ = true;
  } else if (before != NetState::Disconnected) {
    // Already connected (the refusal is in the log): this manager carries the connection
    // on from where it stands.
    connectedWithThis_ = true;
    // The handler for a stage already reached is called directly. For the other states nothing is
    // called here, and the chain goes on from the client's callbacks.
    if (before == NetState::ConnectedToMaster)
      OnConnectedToMaster();
    else if (before == NetState::InLobby)
      OnJoinedLobby();
  }
  if (n.inRoom()) {
    // Cleared so that a later OnJoinedRoom does not spawn a second car for the same request.
    spawnWaiting_ = false;
    SpawnCar();
  } else {
    spawnWaiting_ = true;
  }
}

void OnlineRoomManager::SpawnCar() {
  NetClient& n = net();
  PreferenceStore& prefs = Prefs(world());
  // Both choices are read again at each spawn, and a missing key gives 0, the first entry.
  ObjToSpawn = prefs.GetInt(kCarKey, 0);
  SpawnIndex = prefs.GetInt(kSpawnKey, 0);
  VehicleSceneManager& vehicles = world().System<VehicleSceneManager>();
  // The old car is removed before the new choices are checked. One already queued for destruction
  // is skipped.
  if (VehicleController* old = vehicles.activePlayerVehicle())
    if (!old->entity().destroyQueued()) n.Destroy(&old->entity());

  const OnlineVehicleList* list = OnlineVehicleList::Get(world());
  if (!list) {
    world().log().Error("OnlineRoomManager: there is no online vehicle list; no car is spawned");
    return;
  }
  const std::string resource = list->ResourcePath(ObjToSpawn);
  // An empty path means that the stored index has no entry in the vehicle list.
  if (resource.empty()) {
    world().log().Error("OnlineRoomManager: the stored \"CarSelected\" " + std::to_string(ObjToSpawn) +
                        " is not one of the " + std::to_string(list->vehicles.size()) +
                        " online vehicles; no car is spawned");
    return;
  }
  // The range is tested before the cast, since a negative index would become a huge one. With 3
  // points, 0 to 2 are accepted, while -1 and 3 give null, as does a reference whose object is
  // gone.
  Entity* point = SpawnIndex >= 0 && SpawnIndex < static_cast<int>(SpawnPoints.size())
                      ? SpawnPoints[static_cast<size_t>(SpawnIndex)].get()
                      : nullptr;
  if (!point) {
    world().log().Error("OnlineRoomManager: the stored \"SpawnSelected\" " + std::to_string(SpawnIndex) +
                        " is not one of the scene's " + std::to_string(SpawnPoints.size()) +
                        " spawn points; no car is spawned");
    return;
  }
  const Transform& at = point->transform();
  // The rise is added along the y axis whatever the point's rotation: a point at height 12 puts
  // the car at 13.
  Entity* car = n.Spawn(resource, at.position() + Vec3(0, kSpawnRise, 0), at.rotation());
  if (!car) return;  // the package said why
  car_ = car;
  if (VehicleController* vc = car->GetComponent<VehicleController>())
    vehicles.RegisterPlayerVehicle(vc, true);
  if (ChaseCamera* cam = vehicles.activePlayerCamera()) cam->SetTarget(car);
  // The HUD's fader takes the new car's own controls, as it does for the spawner's car.
  if (HoldToHide* fader = world().FindObjectOfType<HoldToHide>()) fader->RestartHoldHide();
}

void OnlineRoomManager::Left() {
  // Dropped first, so that a room joined after this call spawns no car.
  spawnWaiting_ = false;
  NetClient& n = net();
  // The room is left while the connection still stands, and only then is the connection closed.
  n.LeaveRoom(true);
  n.Disconnect();
}

void OnlineRoomManager::OnConnectedToMaster() {
  if (!connectedWithThis_) return;
  world().log().Info("Connected to server");
  world().log().Info("Entering to lobby");
  world().System<VehicleSceneManager>().ShowInfo("Entering to lobby");
  net().JoinLobby();
}

void OnlineRoomManager::OnJoinedLobby() {
  if (!connectedWithThis_) return;
  world().log().Info("Entered to lobby");
  world().System<VehicleSceneManager>().ShowInfo("Creating / Joining Random Room");
  net().JoinRandomRoom();
}

// No open room: a new one, named by the room server "New Room <n>" with a number from 0
// to 998 that no room has now.
void OnlineRoomManager::OnJoinRandomFailed(short code, const std::string& message) {
  (void)code;
  (void)message;
  if (!connectedWithThis_) return;
  RoomOptions options;
  options.isVisible = true;
  options.isOpen = true;
  options.maxPlayers = 4;
  net().CreateRoom("", options);
}

void OnlineRoomManager::OnJoinedRoom() {
  // Joining a room spawns a car only if a spawn is waiting. Clearing the flag before SpawnCar
  // keeps it to one car for each request.
  if (!connectedWithThis_ || !spawnWaiting_) return;
  spawnWaiting_ = false;
  SpawnCar();
}

}  // namespace kc
