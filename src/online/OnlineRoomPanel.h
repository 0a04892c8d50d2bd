// The online HUD's room panel: the room's name and head count, the players in it (the
// master and this player marked), and the chat's lines stacked upwards from the bottom
// of `chatContent`, newest last, as the chat list adds them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class Text;

class OnlineRoomPanel : public Component {
 public:
  Ref<Text> roomLabel;     // "New Room 57  3 / 4", or the connection's state
  Ref<Text> playersLabel;  // one player a line
  EntityRef chatContent;   // the chat list's lines
  float lineHeight = 24;   // reference units a chat line takes

  static void Describe(Schema<OnlineRoomPanel>& s);
  void Update() override;

  // What the labels show now (also for tests).
  std::string RoomText() const;
  std::string PlayersText() const;

 private:
  void StackChat();
};

}  // namespace kc
