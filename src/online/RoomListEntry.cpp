/*
 * Fills one row of a room list, keeping the name as a string beside the two texts it shows.
 */
#include "online/RoomListEntry.h"

#include "platform/ui/Text.h"

namespace kc {

void RoomListEntry::Describe(Schema<RoomListEntry>& s) {
  s.Field("roomNameString", &RoomListEntry::roomNameString);
  s.Field("roomName", &RoomListEntry::roomName);
  s.Field("maxPlayers", &RoomListEntry::maxPlayers);
  s.Op("Check", &RoomListEntry::Check);
}
KC_COMPONENT(RoomListEntry);

void RoomListEntry::Check(std::string _roomName, std::string _maxPlayers) {
  // The name is copied here first because the next line may move it away.
  roomNameString = _roomName;
  if (Text* t = roomName.get()) t->text = std::move(_roomName);
  if (Text* t = maxPlayers.get()) t->text = std::move(_maxPlayers);
}

}  // namespace kc
