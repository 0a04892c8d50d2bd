/*
 * Polls the network client every frame and rebuilds both label texts from what it finds, then lays
 * out the chat lines again. Nothing is remembered between frames, so joins, departures and new
 * chat lines show up without any event being handled here.
 */
#include "online/OnlineRoomPanel.h"

#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"

namespace kc {

void OnlineRoomPanel::Describe(Schema<OnlineRoomPanel>& s) {
  s.Field("roomLabel", &OnlineRoomPanel::roomLabel);
  s.Field("playersLabel", &OnlineRoomPanel::playersLabel);
  s.Field("chatContent", &OnlineRoomPanel::chatContent);
  s.Field("lineHeight", &OnlineRoomPanel::lineHeight);
}
KC_COMPONENT(OnlineRoomPanel);

void OnlineRoomPanel::Update() {
  if (Text* t = roomLabel.get()) {
    std::string s = RoomText();
    // Assigned only when it differs, so the label is left alone on frames where nothing changed.
    if (t->text != s) t->text = std::move(s);
  }
  if (Text* t = playersLabel.get()) {
    std::string s = PlayersText();
    if (t->text != s) t->text = std::move(s);
  }
  StackChat();
}

std::string OnlineRoomPanel::RoomText() const {
  const NetClient* net = world().FindSystem<NetClient>();
  if (!net || net->state() == NetState::Disconnected) return "OFFLINE";
  // Covers each stage between disconnected and in a room, the lobby included.
  if (!net->inRoom()) return "CONNECTING...";
  return net->roomName() + "   " + std::to_string(net->players().size()) + " / " +
         std::to_string(net->roomOptions().maxPlayers);
}

std::string OnlineRoomPanel::PlayersText() const {
  const NetClient* net = world().FindSystem<NetClient>();
  if (!net || !net->inRoom()) return "";
  std::string out;
  for (const NetPlayer& p : net->players()) {
    // The break goes before every player but the first, so the text has no empty last line.
    if (!out.empty()) out += "\n";
    // Actor 7 without a nickname is listed as "Player 7". Both marks below can follow one name,
    // when this peer is the master.
    out += p.nick.empty() ? "Player " + std::to_string(p.actor) : p.nick;
    if (p.actor == net->masterActor()) out += "  (host)";
    if (p.actor == net->localActor()) out += "  (you)";
  }
  return out;
}

// Children in order, the last one lowest: each sits one line above the next.
void OnlineRoomPanel::StackChat() {
  Entity* content = chatContent.get();
  if (!content) return;
  std::vector<RectTransformUI*> lines;
  // Lines about to be destroyed are left out, so they leave no gap in the stack.
  for (Transform* child : content->transform().children())
    if (!child->entity().destroyQueued())
      if (auto* r = child->entity().GetComponent<RectTransformUI>()) lines.push_back(r);
  const int n = static_cast<int>(lines.size());
  for (int i = 0; i < n; ++i) {
    RectTransformUI* r = lines[i];
    // The anchors span the parent's width along its bottom edge. As both have y 0, sizeDelta.y is
    // the line's full height.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};
    r->pivot = {0, 0};
    r->sizeDelta.y = lineHeight;
    // With 3 lines of height 24, the offsets are 48, 24 and 0.
    r->anchoredPosition = {0, lineHeight * static_cast<float>(n - 1 - i)};
  }
}

}  // namespace kc
