// What the networking package tells and asks of the game: players, room options, the
// connection states, and the notifications a listener receives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rooms/Wire.h"

namespace kc {

class NetClient;

// A player of the room the local peer is in.
struct NetPlayer {
  int actor = 0;  // its number in the room, from 1
  std::string nick;
  bool isLocal = false;
  bool isMaster = false;
};

struct RoomOptions {
  bool isVisible = true;  // listed in the lobby and found by join-random
  bool isOpen = true;     // others may join
  int maxPlayers = wire::kMaxPlayersPerRoom;  // at most 4; 0 means 4
};

enum class NetState {
  Disconnected,
  Connecting,
  ConnectedToMaster,  // connected to the room server, in no lobby and no room
  JoiningLobby,
  InLobby,
  Joining,
  InRoom,
  Leaving,
};
const char* NetStateName(NetState s);

enum class RpcTarget {
  All,          // every peer, the caller at once (inside the call)
  AllBuffered,  // the same, and kept for peers that join later while the object lives
  Player,       // one player's copy only
};

using RpcArg = wire::RpcArg;

// Notifications of the networking package, delivered on the main thread during the
// network phase of the frame. A listener registers with NetClient::AddListener and is
// removed by RemoveListener or by its own destruction.
class NetListener {
 public:
  NetListener() = default;
  NetListener(const NetListener&) = delete;
  NetListener& operator=(const NetListener&) = delete;
  virtual ~NetListener();

  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedLobby() {}
  virtual void OnRoomListUpdate(const std::vector<wire::RoomInfo>& rooms) { (void)rooms; }
  virtual void OnJoinRandomFailed(short code, const std::string& message) { (void)code; (void)message; }
  virtual void OnJoinRoomFailed(short code, const std::string& message) { (void)code; (void)message; }
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const NetPlayer& player) { (void)player; }
  virtual void OnPlayerLeftRoom(const NetPlayer& player) { (void)player; }
  virtual void OnMasterClientSwitched(const NetPlayer& newMaster) { (void)newMaster; }
  virtual void OnChatMessage(const NetPlayer& from, const std::string& text) { (void)from; (void)text; }
  virtual void OnDisconnected(const std::string& cause) { (void)cause; }

 private:
  friend class NetClient;
  NetClient* client_ = nullptr;
};

}  // namespace kc
