// One line of the room's chat: the chat list makes one per message and gives it
// "<nick> : <message>".
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class Text;

class ChatLineView : public Component {
 public:
  Ref<Text> text;  // the line's widget, on the same object

  static void Describe(Schema<ChatLineView>& s);
  void OnCreate() override;
  void Line(std::string chatText);
};

}  // namespace kc
