// The vehicle package's chat list for online rooms: every chat message of the room
// (the local player's own ones at once) becomes one line under `content`, made from
// `linePrefab`, whose "Line" operation (one text argument) is given the sender's nick
// name, " : " and the message. The oldest lines go beyond `maxLines`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/NetTypes.h"

namespace kc {

class ChatList : public Component, public NetListener {
 public:
  static void Describe(Schema<ChatList>& s);

  std::shared_ptr<Prefab> linePrefab;
  EntityRef content;  // where the lines go; this entity when unset
  int maxLines = 30;

  // Sends a message to the room (bound to the chat's input field).
  void Send(std::string text);
  int lineCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnChatMessage(const NetPlayer& from, const std::string& text) override;

 private:
  std::vector<EntityRef> lines_;
};

}  // namespace kc
