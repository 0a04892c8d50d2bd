/*
 * Turns chat messages from the NetClient into line entities while the component is enabled. Send
 * only passes text to the client; lines are made in OnChatMessage, which then trims the list to
 * its limit.
 */
#include "platform/net/ChatList.h"

#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace kc {

KC_COMPONENT(ChatList);

void ChatList::Describe(Schema<ChatList>& s) {
  s.Field("linePrefab", &ChatList::linePrefab);
  s.Field("content", &ChatList::content);
  s.Field("maxLines", &ChatList::maxLines);
  s.Op("Send", &ChatList::Send);
}

void ChatList::OnEnable() { world().System<NetClient>().AddListener(this); }

void ChatList::OnDisable() {
  if (NetClient* c = world().FindSystem<NetClient>()) c->RemoveListener(this);
}

void ChatList::Send(std::string text) { world().System<NetClient>().SendChat(text); }

int ChatList::lineCount() const {
  int n = 0;
  for (const EntityRef& l : lines_) n += l && !l->destroyQueued();
  return n;
}

void ChatList::OnChatMessage(const NetPlayer& from, const std::string& text) {
  if (!linePrefab) return;
  Entity* parent = content ? content.get() : &entity();
  Entity* line = world().Instantiate(*linePrefab, parent);
  if (!line) return;
  const std::string shown = from.nick + " : " + text;
  bool told = false;
  // The first component in the line's tree whose Line takes exactly one string gets the text; if
  // that call returns false, the search goes on.
  line->ForEachInTree([&](Entity& e) {
    for (const auto& c : e.components()) {
      if (told || !c->type()) continue;
      const OpInfo* op = c->type()->FindOp("Line");
      if (op && op->params.size() == 1 && op->params[0] == ArgKind::String)
        told = world().CallOperation(*c, "Line", Value(shown));
    }
  });
  if (!told) world().log().Warning("ChatList: the line prefab has no Line(text) operation");
  lines_.push_back(line);
  // Lines destroyed elsewhere leave the list first, so they do not use up the limit.
  std::erase_if(lines_, [](const EntityRef& r) { return !r || r->destroyQueued(); });
  // A limit of 0 or less counts as 1, so the newest line stays.
  while (static_cast<int>(lines_.size()) > std::max(maxLines, 1)) {
    world().Destroy(lines_.front().get());
    lines_.erase(lines_.begin());
  }
}

}  // namespace kc
