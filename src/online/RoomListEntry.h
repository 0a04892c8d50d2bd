// One room of a room list: its name and its player limit as texts.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class Text;

class RoomListEntry : public Component {
 public:
  std::string roomNameString;  // the room's name as last shown
  Ref<Text> roomName;
  Ref<Text> maxPlayers;

  static void Describe(Schema<RoomListEntry>& s);
  void Check(std::string _roomName, std::string _maxPlayers);
};

}  // namespace kc
