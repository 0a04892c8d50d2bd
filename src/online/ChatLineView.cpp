/*
 * Puts a message into a text widget: OnCreate finds the widget on this object, and Line replaces
 * its whole text, or does nothing without one.
 */
#include "online/ChatLineView.h"

#include "platform/ui/Text.h"

namespace kc {

void ChatLineView::Describe(Schema<ChatLineView>& s) {
  s.Field("text", &ChatLineView::text);
  s.Op("Line", &ChatLineView::Line);
}
KC_COMPONENT(ChatLineView);

void ChatLineView::OnCreate() { text = GetComponent<Text>(); }

void ChatLineView::Line(std::string chatText) {
  if (Text* t = text.get()) t->text = std::move(chatText);
}

}  // namespace kc
