/*
 * Runs the rooms in passes: Service() collects transport events, OnReceived only queues packets,
 * and Process later hands each one to its handler once the header, actor number and hello check
 * out. HandleJoinRoom makes rooms through CreateRoom, Enter fills them, and LeaveRoom empties them
 * and deletes a room with its last member. peers_ and rooms_ own the Peer and Room objects, which
 * refer to each other by raw pointer, so a peer has to pass through LeaveRoom before it is erased.
 * Nothing here locks, so calls must not overlap between threads.
 */
#include "platform/rooms/RoomServer.h"

#include <algorithm>
#include <chrono>

namespace kc::rooms {

using wire::MsgType;

// One connection. room and actor change together: null and 0 outside a room, both set by Enter and
// both cleared by LeaveRoom. tokens is the message budget still unspent, topped up in Service from
// the time since lastRefill.
struct RoomServer::Peer {
  PeerId id = 0;
  std::string address;
  std::string nick;
  bool hello = false;
  bool inLobby = false;
  Room* room = nullptr;
  uint16_t actor = 0;
  double lastHeard = 0;
  double tokens = 0;
  double lastRefill = 0;
  std::deque<Packet> queue;
};

struct RoomServer::Room {
  std::string name;
  uint8_t flags = wire::kRoomVisible | wire::kRoomOpen;
  uint8_t maxPlayers = wire::kMaxPlayersPerRoom;
  uint16_t nextActor = 1;
  // Actor number of the master; 0 only until the first player enters.
  uint16_t master = 0;
  bool claimed = false;  // in the shared directory
  std::vector<Peer*> members;  // in the order they joined
  std::unordered_map<uint32_t, uint16_t> objects;  // view id -> owner actor
  // Spawns and buffered calls, in the order they came; a joiner gets them all.
  struct Kept {
    // Spawns and calls on the same object carry the same view id, so RemoveObject can drop them
    // together; sender lets LeaveRoom drop a player's calls on views it does not own.
    uint32_t viewId = 0;
    uint16_t sender = 0;
    std::vector<uint8_t> packet;
  };
  std::vector<Kept> kept;
  Peer* Member(uint16_t actor) const {
    for (Peer* p : members)
      if (p->actor == actor) return p;
    return nullptr;
  }
};

static double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

RoomServer::RoomServer(ServerTransport& transport, Log& log, RoomServerOptions options)
    : transport_(transport), log_(log), opt_(std::move(options)), warn_(log) {
  clock_ = opt_.clock ? opt_.clock : &SteadySeconds;
  // The generator is a xorshift, which would stay at 0 forever once its state is 0. The clock
  // value therefore gets its lowest bit set, and a given seed is used only when it is not 0.
  rng_ = opt_.randomSeed ? opt_.randomSeed
                         : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

RoomServer::~RoomServer() {
  // Gives claimed names back at once instead of leaving them to expire. The directory is not
  // owned, so it has to outlive this server.
  if (directory_)
    for (auto& [name, room] : rooms_)
      if (room->claimed) directory_->Release(name);
}

// ---- the pass --------------------------------------------------------------------------------

void RoomServer::Service() {
  const double now = clock_();
  NetEvent ev;
  // The cap on events keeps a steady stream from holding the pass here; whatever is left waits for
  // the next call. All events are taken before any queue is worked, so a peer whose disconnect is
  // read here loses its unprocessed messages.
  for (int n = 0; n < 200000 && transport_.Poll(ev); ++n) {
    switch (ev.kind) {
      case NetEvent::Kind::Connected: OnConnected(ev.peer); break;
      case NetEvent::Kind::Disconnected: OnDisconnected(ev.peer, "disconnected"); break;
      case NetEvent::Kind::Received: OnReceived(ev.peer, ev); break;
    }
  }

  // Each peer's queue within its budget, starting from a different peer every pass.
  if (!order_.empty()) {
    std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    // Walks a copy of the ids and looks each one up again, so the loop does not depend on order_
    // or peers_ staying unchanged while messages are handled.
    scratch_ = order_;
    for (PeerId id : scratch_) {
      auto it = peers_.find(id);
      if (it == peers_.end()) continue;
      Peer& p = *it->second;
      // Token bucket: with the defaults, 0.05 s since the last refill adds 0.05 * 200 = 10
      // messages, and an idle peer saves up no more than 400. Fractions are kept, so short passes
      // lose nothing.
      p.tokens = std::min(opt_.burstMessages, p.tokens + (now - p.lastRefill) * opt_.messagesPerSecond);
      p.lastRefill = now;
      while (!p.queue.empty() && p.tokens >= 1) {
        // Moved out before the pop, because Process and its handlers work on a view of these
        // bytes.
        Packet packet = std::move(p.queue.front());
        p.queue.pop_front();
        p.tokens -= 1;
        Process(p, packet);
      }
    }
  }

  // Silent peers go; their rooms go on.
  scratch_.clear();
  // Ids are collected first because OnDisconnected erases from peers_, which would break this
  // iteration.
  for (auto& [id, p] : peers_)
    if (now - p->lastHeard > opt_.silenceTimeout) scratch_.push_back(id);
  for (PeerId id : scratch_) {
    auto it = peers_.find(id);
    log_.Warning("rooms: " + it->second->address + " was silent for " +
                 std::to_string(static_cast<int>(now - it->second->lastHeard)) + " s: dropped");
    ++stats_.timedOut;
    transport_.Disconnect(id);
    // Cleans up right away rather than waiting for a transport event; should one still arrive,
    // OnDisconnected finds no such peer and returns. The null reason avoids a second log line.
    OnDisconnected(id, nullptr);
  }

  // Changes within a second are gathered into one push. The start value of -1e9 lets the first
  // change go out without a wait. Coming after the silence check, the list already lacks the peers
  // just dropped.
  if (lobbyDirty_ && now - lastLobbyPush_ >= 1.0) PushLobbyLists();
  // The interval must stay well below the directory's expiry time: the default 5 s fits three
  // times into the 15 s of RedisRoomDirectory, so one late refresh does not lose a claim.
  if (directory_ && now - lastRefresh_ >= opt_.directoryRefresh) {
    lastRefresh_ = now;
    std::vector<wire::RoomInfo> held;
    for (auto& [name, room] : rooms_)
      if (room->claimed) held.push_back(InfoOf(*room));
    directory_->Refresh(held);
  }
  warn_.Tick(now);
  transport_.Flush();
}

void RoomServer::OnConnected(PeerId id) {
  auto p = std::make_unique<Peer>();
  p->id = id;
  p->address = transport_.PeerAddress(id);
  // Counting silence from the connection means that a peer which never sends anything is dropped
  // too.
  p->lastHeard = p->lastRefill = clock_();
  p->tokens = opt_.burstMessages;
  peers_[id] = std::move(p);
  order_.push_back(id);
}

void RoomServer::OnDisconnected(PeerId id, const char* why) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& p = *it->second;
  if (why && p.room) log_.Info("rooms: " + p.address + " " + why + ", leaving \"" + p.room->name + "\"");
  // Must come before the erase: the room's member list holds a pointer to this peer, and the
  // others still have to be told.
  LeaveRoom(p, false);
  peers_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
}

void RoomServer::OnReceived(PeerId id, NetEvent& ev) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& p = *it->second;
  ++stats_.received;
  // Set before the checks, so even an oversized or surplus packet counts as a sign of life.
  p.lastHeard = clock_();
  if (ev.data.size() > wire::kMaxClientMessage) {
    Drop(p, nullptr, "oversized", std::to_string(ev.data.size()) + " bytes");
    return;
  }
  // The queue shrinks only in Service. If 1000 packets reach a peer with an empty queue and a full
  // budget in one pass, 512 are queued and 488 dropped here; then 400 are handled and 112 wait for
  // new tokens.
  if (p.queue.size() >= opt_.maxQueuedPerPeer) {
    ++stats_.overBudget;
    Drop(p, nullptr, "over budget", "more than " + std::to_string(opt_.maxQueuedPerPeer) + " messages waiting");
    return;
  }
  p.queue.push_back({ev.channel, std::move(ev.data)});
}

// Counts and logs a packet that is not acted on; the sender hears nothing. h is null when there is
// no usable header, and the log then says just "packet". Handlers return its void result to stop
// at once.
void RoomServer::Drop(Peer& p, const wire::Header* h, std::string_view kind, const std::string& detail) {
  ++stats_.dropped;
  std::string what = h ? wire::MsgTypeName(h->type) : "packet";
  std::string who = p.address + (p.actor ? " (actor " + std::to_string(p.actor) + ")" : "");
  warn_.Warn(clock_(), kind, "rooms: dropped " + what + " from " + who + ": " + std::string(kind) + ": " + detail);
}

// Tells the peer that its request failed, without logging or counting it as dropped. Limits
// reached in HandleSpawn and HandleRpc use this alone; an unknown view in HandleDestroy or
// HandleRpc goes through Drop first.
void RoomServer::Refuse(Peer& p, MsgType request, const std::string& reason) {
  Send(p, wire::Encode(wire::Refused{request, reason}));
}

void RoomServer::Send(Peer& p, std::span<const uint8_t> data, wire::Channel ch) {
  transport_.Send(p.id, data, ch);
}

// Sends one encoded packet to the members other than except. Callers pass 0 to reach everyone,
// which relies on no peer having the id 0.
void RoomServer::SendToRoom(Room& room, std::span<const uint8_t> data, wire::Channel ch, PeerId except) {
  std::vector<PeerId> to;
  to.reserve(room.members.size());
  for (Peer* m : room.members)
    if (m->id != except) to.push_back(m->id);
  stats_.relayed += to.size();
  transport_.SendMany(to, data, ch);
}

// ---- one message ------------------------------------------------------------------------------

void RoomServer::Process(Peer& p, const Packet& packet) {
  std::span<const uint8_t> data = packet.data;
  const char* why = "";
  auto h = wire::ReadHeader(data, &why);
  if (!h) {
    Drop(p, nullptr, "bad header", why);
    return;
  }
  // The number must match at the time of handling, not of sending. If actor 3 sends Leave and then
  // a chat line, the chat is dropped here, because the leave has already set p.actor to 0.
  if (h->actor != p.actor) {
    Drop(p, &*h, "identity", "claims actor " + std::to_string(h->actor) + " but is " + std::to_string(p.actor));
    return;
  }
  if (!p.hello && h->type != MsgType::Hello) {
    Drop(p, &*h, "no hello", "sent before its hello");
    return;
  }
  switch (h->type) {
    case MsgType::Hello: HandleHello(p, data); break;
    case MsgType::JoinLobby: HandleJoinLobby(p); break;
    case MsgType::ListRooms: HandleListRooms(p); break;
    case MsgType::JoinRandom: HandleJoinRandom(p); break;
    case MsgType::JoinRoom: HandleJoinRoom(p, data); break;
    case MsgType::Leave: HandleLeave(p); break;
    case MsgType::Spawn: HandleSpawn(p, *h, data); break;
    case MsgType::Destroy: HandleDestroy(p, *h, data); break;
    case MsgType::Rpc: HandleRpc(p, *h, data); break;
    case MsgType::State: HandleState(p, *h, data); break;
    case MsgType::Chat: HandleChat(p, *h, data); break;
    case MsgType::Ping: {
      wire::Ping ping;
      if (!wire::Decode(data, ping, &why)) return Drop(p, &*h, "malformed", why);
      Send(p, wire::Encode(ping, 0, MsgType::Pong));
      break;
    }
    default: Drop(p, &*h, "unknown type", "type " + std::to_string(static_cast<int>(h->type)));
  }
}

void RoomServer::HandleHello(Peer& p, std::span<const uint8_t> data) {
  wire::Hello m;
  const char* why = "";
  wire::Header h{wire::kWireVersion, MsgType::Hello, 0};
  if (p.hello) return Drop(p, &h, "repeated hello", "already said hello");
  if (!wire::Decode(data, m, &why)) return Drop(p, &h, "malformed", why);
  // Set only after a successful decode, so a peer whose hello was malformed can try again.
  p.hello = true;
  p.nick = m.nick.empty() ? "Player" : m.nick;
  Send(p, wire::Encode(wire::Welcome{wire::kWireVersion, opt_.name}));
}

void RoomServer::HandleJoinLobby(Peer& p) {
  // Enter clears this and LeaveRoom does not restore it, so a client back from a room must join
  // the lobby again to get pushed lists.
  p.inLobby = true;
  Send(p, wire::EncodeEmpty(MsgType::LobbyJoined));
  Send(p, wire::Encode(ListVisible()));
}

void RoomServer::HandleListRooms(Peer& p) { Send(p, wire::Encode(ListVisible())); }

wire::RoomInfo RoomServer::InfoOf(const Room& room) const {
  // The cast cannot cut the count: a room never holds more members than maxPlayers, itself a
  // uint8_t.
  return {room.name, static_cast<uint8_t>(room.members.size()), room.maxPlayers, room.flags};
}

wire::RoomList RoomServer::ListVisible() {
  wire::RoomList list;
  for (auto& [name, room] : rooms_)
    if (room->flags & wire::kRoomVisible) list.rooms.push_back(InfoOf(*room));
  if (directory_) {
    for (DirectoryEntry& e : directory_->List()) {
      // A name held here is already listed with its current player count, so the directory's copy,
      // including this server's own claims, is skipped.
      if (!(e.room.flags & wire::kRoomVisible) || rooms_.count(e.room.name)) continue;
      list.rooms.push_back(std::move(e.room));
    }
    // rooms_ is a map and comes out in name order by itself; only the appended directory entries
    // make a sort necessary.
    std::sort(list.rooms.begin(), list.rooms.end(),
              [](const wire::RoomInfo& a, const wire::RoomInfo& b) { return a.name < b.name; });
  }
  return list;
}

void RoomServer::HandleJoinRandom(Peer& p) {
  wire::Header h{wire::kWireVersion, MsgType::JoinRandom, p.actor};
  if (p.room) return Drop(p, &h, "already in a room", p.room->name);
  std::vector<Room*> fits;
  for (auto& [name, room] : rooms_)
    if ((room->flags & wire::kRoomOpen) && (room->flags & wire::kRoomVisible) &&
        room->members.size() < room->maxPlayers)
      fits.push_back(room.get());
  // One xorshift step, reduced to an index below n. n must not be 0, hence the empty checks before
  // both uses.
  auto pick = [&](size_t n) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_ % n;
  };
  if (!fits.empty()) return Enter(p, *fits[pick(fits.size())], false);
  if (directory_) {
    std::vector<DirectoryEntry> others;
    // Rooms elsewhere are tried only when none here fits. Entries with this server's own address
    // are passed over, since its rooms were just checked and a redirect would lead the client back
    // here.
    for (DirectoryEntry& e : directory_->List())
      if (e.address != opt_.publicAddress && (e.room.flags & wire::kRoomOpen) && (e.room.flags & wire::kRoomVisible) &&
          e.room.players < e.room.maxPlayers)
        others.push_back(std::move(e));
    if (!others.empty()) {
      const DirectoryEntry& e = others[pick(others.size())];
      Send(p, wire::Encode(wire::Redirect{e.address, e.room.name}));
      return;
    }
  }
  Send(p, wire::Encode(wire::JoinFailed{true, wire::kNoRandomMatch, "No match found"}));
}

std::string RoomServer::NewRoomName() {
  // Random tries are quick while few names are taken; after 64 misses the loop below goes through
  // the same numbers, 0 to 998, in order. An empty result means all are in use, and HandleJoinRoom
  // then reports the server as busy.
  for (int attempt = 0; attempt < 64; ++attempt) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    std::string name = wire::GeneratedRoomName(static_cast<int>(rng_ % 999));
    if (rooms_.count(name)) continue;
    if (directory_ && directory_->Find(name)) continue;
    return name;
  }
  for (int n = 0; n < 999; ++n) {
    std::string name = wire::GeneratedRoomName(n);
    if (!rooms_.count(name) && !(directory_ && directory_->Find(name))) return name;
  }
  return {};
}

void RoomServer::HandleJoinRoom(Peer& p, std::span<const uint8_t> data) {
  wire::JoinRoom m;
  const char* why = "";
  wire::Header h{wire::kWireVersion, MsgType::JoinRoom, p.actor};
  if (!wire::Decode(data, m, &why)) return Drop(p, &h, "malformed", why);
  if (p.room) return Drop(p, &h, "already in a room", p.room->name);
  // A missing or too large limit becomes the maximum instead of failing the request.
  if (m.maxPlayers == 0 || m.maxPlayers > wire::kMaxPlayersPerRoom) m.maxPlayers = wire::kMaxPlayersPerRoom;
  auto fail = [&](int16_t code, const char* text) {
    Send(p, wire::Encode(wire::JoinFailed{false, code, text}));
  };
  if (m.name.empty()) {
    m.name = NewRoomName();
    if (m.name.empty()) return fail(wire::kServerBusy, "No free room name");
  }
  auto it = rooms_.find(m.name);
  // A room held here is settled without asking the directory, so joining it does not depend on the
  // directory being reachable.
  if (it != rooms_.end()) {
    Room& room = *it->second;
    if (m.mode == wire::JoinMode::CreateOnly) return fail(wire::kRoomExists, "A game with the specified id already exist.");
    if (!(room.flags & wire::kRoomOpen)) return fail(wire::kRoomClosed, "Game closed");
    if (room.members.size() >= room.maxPlayers) return fail(wire::kRoomFull, "Game full");
    return Enter(p, room, false);
  }
  if (directory_) {
    // An entry with this server's own address but no room behind it, such as one left by an
    // earlier run, does not block the name; the request goes on to the claim below.
    if (auto e = directory_->Find(m.name); e && e->address != opt_.publicAddress) {
      if (m.mode == wire::JoinMode::CreateOnly) return fail(wire::kRoomExists, "A game with the specified id already exist.");
      Send(p, wire::Encode(wire::Redirect{e->address, m.name}));
      return;
    }
  }
  if (m.mode == wire::JoinMode::JoinOnly) return fail(wire::kRoomMissing, "Game does not exist");
  // Limits creation only; joins to existing rooms have returned above.
  if (rooms_.size() >= opt_.maxRooms) return fail(wire::kServerBusy, "Server full");
  bool claimed = false;
  if (directory_) {
    std::string holder;
    // The player count is 1 because the creator enters right after the claim.
    wire::RoomInfo info{m.name, 1, m.maxPlayers, m.flags};
    // Another server may take the name between Find and this call, so the claim decides. A holder
    // means a redirect; no holder means the directory is out of reach, and the room is made
    // unclaimed, which keeps later updates, refreshes and releases from touching the name.
    claimed = directory_->Claim(info, &holder);
    if (!claimed && !holder.empty()) {
      Send(p, wire::Encode(wire::Redirect{holder, m.name}));
      return;
    }
    if (!claimed) log_.Warning("rooms: the room directory cannot be reached; \"" + m.name + "\" is held here alone");
  }
  Room* room = CreateRoom(m.name, m.flags, m.maxPlayers);
  room->claimed = claimed;
  Enter(p, *room, true);
}

// The name must be free: assigning over an existing entry would destroy a room its members still
// point to. The returned pointer stays good until LeaveRoom erases the room. Since that happens
// only when a member leaves, the caller must follow with Enter.
RoomServer::Room* RoomServer::CreateRoom(const std::string& name, uint8_t flags, uint8_t maxPlayers) {
  auto room = std::make_unique<Room>();
  room->name = name;
  room->flags = flags;
  room->maxPlayers = maxPlayers;
  Room* r = room.get();
  rooms_[name] = std::move(room);
  log_.Info("rooms: room \"" + name + "\" created (at most " + std::to_string(maxPlayers) + " players)");
  return r;
}

// Expects a peer that is in no room and a room with a free place; the callers check both. The
// newcomer gets Joined first, with its own number and the player list, then the kept packets, and
// only then do the others hear of it.
void RoomServer::Enter(Peer& p, Room& room, bool created) {
  p.inLobby = false;
  p.room = &room;
  p.actor = room.nextActor++;
  // Once 0xfffe is given out, the counter reaches 0xffff and goes back to 1. So 0, which means no
  // room, and 0xffff, the start value of the master search in LeaveRoom, are never assigned.
  if (room.nextActor == 0 || room.nextActor >= 0xffff) room.nextActor = 1;  // a long-lived room wraps
  room.members.push_back(&p);
  if (room.master == 0) room.master = p.actor;

  wire::Joined j;
  j.name = room.name;
  j.created = created;
  j.maxPlayers = room.maxPlayers;
  j.flags = room.flags;
  j.self = p.actor;
  j.master = room.master;
  for (Peer* m : room.members) j.players.push_back({m->actor, m->nick});
  Send(p, wire::Encode(j));
  // What happened before it came: live objects and kept calls, in their order.
  for (const Room::Kept& k : room.kept) Send(p, k.packet);
  stats_.relayed += room.kept.size();
  SendToRoom(room, wire::Encode(wire::PlayerEntered{{p.actor, p.nick}}), wire::Channel::Reliable, p.id);
  RoomChanged(room);
}

// Takes the peer out of the members and resets it before anything is announced, so the messages
// below reach only those who stay. The actor number is saved first because the cleanup needs it.
void RoomServer::LeaveRoom(Peer& p, bool tellPeer) {
  Room* room = p.room;
  if (!room) return;
  const uint16_t actor = p.actor;
  room->members.erase(std::remove(room->members.begin(), room->members.end(), &p), room->members.end());
  p.room = nullptr;
  p.actor = 0;
  if (tellPeer) Send(p, wire::EncodeEmpty(MsgType::LeftRoom));

  if (room->members.empty()) {
    log_.Info("rooms: room \"" + room->name + "\" closed (empty)");
    if (room->claimed && directory_) directory_->Release(room->name);
    rooms_.erase(room->name);
    // Set directly because the room is gone and RoomChanged would need it; room must not be used
    // after the erase.
    lobbyDirty_ = true;
    return;
  }
  // Its objects and its kept calls go with it.
  std::vector<uint32_t> owned;
  for (auto& [view, owner] : room->objects)
    if (owner == actor) owned.push_back(view);
  // The map has no fixed order; sorting makes the Destroyed messages go out by rising view id.
  std::sort(owned.begin(), owned.end());
  for (uint32_t v : owned) RemoveObject(*room, v, true);
  // RemoveObject has already dropped what was kept for the leaver's objects, whoever sent it. This
  // drops its buffered calls on other views.
  std::erase_if(room->kept, [&](const Room::Kept& k) { return k.sender == actor; });
  if (room->master == actor) {
    // The lowest remaining number becomes master: with 5, 2 and 3 left, that is 2. The room is not
    // empty here, so the start value is always replaced.
    uint16_t next = 0xffff;
    for (Peer* m : room->members) next = std::min(next, m->actor);
    room->master = next;
  }
  SendToRoom(*room, wire::Encode(wire::PlayerLeft{actor, room->master}), wire::Channel::Reliable, 0);
  RoomChanged(*room);
}

// Forgets the object and everything kept for its view, so later joiners see neither its spawn nor
// calls on it. With announce, all members are told under actor 0; HandleDestroy passes false and
// sends its own message in the owner's name.
void RoomServer::RemoveObject(Room& room, uint32_t viewId, bool announce) {
  room.objects.erase(viewId);
  std::erase_if(room.kept, [&](const Room::Kept& k) { return k.viewId == viewId; });
  if (announce) SendToRoom(room, wire::Encode(wire::Destroy{viewId}, 0, MsgType::Destroyed), wire::Channel::Reliable, 0);
}

void RoomServer::HandleLeave(Peer& p) {
  wire::Header h{wire::kWireVersion, MsgType::Leave, p.actor};
  if (!p.room) return Drop(p, &h, "not in a room", "nothing to leave");
  LeaveRoom(p, true);
}

void RoomServer::HandleSpawn(Peer& p, const wire::Header& h, std::span<const uint8_t> data) {
  wire::Spawn m;
  const char* why = "";
  if (!p.room) return Drop(p, &h, "not in a room", "spawn outside a room");
  if (!wire::Decode(data, m, &why)) return Drop(p, &h, "malformed", why);
  Room& room = *p.room;
  // A player may only use ids whose owner part is its own actor number, which keeps two players
  // from picking the same id. Multiples of kViewsPerActor are refused as well.
  if (wire::ViewOwnerPart(m.viewId) != p.actor || m.viewId % wire::kViewsPerActor == 0)
    return Drop(p, &h, "identity", "view " + std::to_string(m.viewId) + " is not in its own range");
  if (room.objects.count(m.viewId)) return Drop(p, &h, "duplicate view", "view " + std::to_string(m.viewId));
  size_t mine = 0;
  for (auto& [v, owner] : room.objects) mine += owner == p.actor;
  // With the default of 64, a player holding 63 objects may spawn one more, and the next attempt
  // is refused until one is destroyed.
  if (mine >= opt_.maxObjectsPerActor) return Refuse(p, MsgType::Spawn, "too many objects");
  if (room.kept.size() >= opt_.maxBufferedPerRoom) return Refuse(p, MsgType::Spawn, "the room keeps too much");
  room.objects[m.viewId] = p.actor;
  // Kept and relayed as the same bytes, so a later joiner receives exactly what the present
  // members get now.
  room.kept.push_back({m.viewId, p.actor, wire::Encode(m, p.actor, MsgType::Spawned)});
  SendToRoom(room, room.kept.back().packet, wire::Channel::Reliable, p.id);
}

void RoomServer::HandleDestroy(Peer& p, const wire::Header& h, std::span<const uint8_t> data) {
  wire::Destroy m;
  const char* why = "";
  if (!p.room) return Drop(p, &h, "not in a room", "destroy outside a room");
  if (!wire::Decode(data, m, &why)) return Drop(p, &h, "malformed", why);
  Room& room = *p.room;
  auto it = room.objects.find(m.viewId);
  const std::string view = "view " + std::to_string(m.viewId);
  if (it == room.objects.end()) {
    Drop(p, &h, "unknown object", view);
    return Refuse(p, MsgType::Destroy, view + " is not in the room");
  }
  if (it->second != p.actor) {
    Drop(p, &h, "not owner", view + " belongs to actor " + std::to_string(it->second));
    return Refuse(p, MsgType::Destroy, view + " belongs to actor " + std::to_string(it->second));
  }
  RemoveObject(room, m.viewId, false);
  SendToRoom(room, wire::Encode(m, p.actor, MsgType::Destroyed), wire::Channel::Reliable, p.id);
}

void RoomServer::HandleRpc(Peer& p, const wire::Header& h, std::span<const uint8_t> data) {
  wire::Rpc m;
  const char* why = "";
  if (!p.room) return Drop(p, &h, "not in a room", "call outside a room");
  if (!wire::Decode(data, m, &why)) return Drop(p, &h, "malformed", why);
  Room& room = *p.room;
  // Views with owner part 0 belong to the scene and are never in objects, so they pass; other
  // views must be live. Ownership is not checked: a player may call on another's object.
  if (wire::ViewOwnerPart(m.viewId) != 0 && !room.objects.count(m.viewId)) {
    Drop(p, &h, "unknown object", "\"" + m.op + "\" on view " + std::to_string(m.viewId));
    return Refuse(p, MsgType::Rpc, "view " + std::to_string(m.viewId) + " is not in the room");
  }
  std::vector<uint8_t> call = wire::EncodeRpcCall(m.viewId, m.op, m.args, p.actor);
  switch (m.target) {
    case wire::RpcTarget::Player: {
      Peer* to = room.Member(m.targetActor);
      if (!to) return Drop(p, &h, "unknown player", "actor " + std::to_string(m.targetActor));
      // Counted by hand, since Send does not count and SendToRoom does.
      ++stats_.relayed;
      Send(*to, call);
      return;
    }
    case wire::RpcTarget::AllBuffered:
      // Checked before anything is stored or sent, so a refused call reaches nobody. Spawns and
      // calls share this limit.
      if (room.kept.size() >= opt_.maxBufferedPerRoom) return Refuse(p, MsgType::Rpc, "the room keeps too much");
      room.kept.push_back({m.viewId, p.actor, call});
      [[fallthrough]];
    case wire::RpcTarget::All: SendToRoom(room, call, wire::Channel::Reliable, p.id); return;
  }
}

void RoomServer::HandleState(Peer& p, const wire::Header& h, std::span<const uint8_t> data) {
  wire::State m;
  const char* why = "";
  if (!p.room) return Drop(p, &h, "not in a room", "state outside a room");
  if (!wire::Decode(data, m, &why)) return Drop(p, &h, "malformed", why);
  Room& room = *p.room;
  if (wire::ViewOwnerPart(m.viewId) == 0) {
    // Scene views have no entry in objects; the current master alone may move them, so the right
    // passes on with the role.
    if (p.actor != room.master) return Drop(p, &h, "not owner", "scene view " + std::to_string(m.viewId) + " is the master's");
  } else {
    auto it = room.objects.find(m.viewId);
    if (it == room.objects.end()) return Drop(p, &h, "unknown object", "view " + std::to_string(m.viewId));
    if (it->second != p.actor)
      return Drop(p, &h, "not owner", "view " + std::to_string(m.viewId) + " belongs to actor " + std::to_string(it->second));
  }
  // The same body under the server's type: the header's actor is already the sender.
  std::vector<uint8_t> out(data.begin(), data.end());
  // Byte 1 of the packet is the message type; the rest goes out unchanged. State is not kept, so a
  // joiner sees none until the next update.
  out[1] = static_cast<uint8_t>(MsgType::StateUpdate);
  SendToRoom(room, out, wire::Channel::State, p.id);
}

void RoomServer::HandleChat(Peer& p, const wire::Header& h, std::span<const uint8_t> data) {
  wire::Chat m;
  const char* why = "";
  if (!p.room) return Drop(p, &h, "not in a room", "chat outside a room");
  if (!wire::Decode(data, m, &why)) return Drop(p, &h, "malformed", why);
  // Chat is not kept either, and the sender does not get its own line back.
  SendToRoom(*p.room, wire::Encode(m, p.actor, MsgType::ChatLine), wire::Channel::Reliable, p.id);
}

// ---- lobby and directory ----------------------------------------------------------------------

void RoomServer::RoomChanged(Room& room) {
  lobbyDirty_ = true;
  // Passes the new player count on at once; between changes, Refresh keeps the claim alive.
  if (room.claimed && directory_) directory_->Update(InfoOf(room));
}

void RoomServer::PushLobbyLists() {
  lobbyDirty_ = false;
  lastLobbyPush_ = clock_();
  bool any = false;
  for (auto& [id, p] : peers_) any = any || p->inLobby;
  // Leaves before ListVisible, which may query the directory. Clearing the flag with nobody in the
  // lobby loses nothing, as HandleJoinLobby sends a fresh list.
  if (!any) return;
  std::vector<uint8_t> list = wire::Encode(ListVisible());
  for (auto& [id, p] : peers_)
    if (p->inLobby) Send(*p, list);
}

// Returns copies in name order, so the result stays usable after rooms change or close.
std::vector<RoomServer::RoomView> RoomServer::Rooms() const {
  std::vector<RoomView> out;
  for (auto& [name, r] : rooms_) {
    RoomView v;
    v.name = name;
    v.players = static_cast<int>(r->members.size());
    v.maxPlayers = r->maxPlayers;
    v.visible = r->flags & wire::kRoomVisible;
    v.open = r->flags & wire::kRoomOpen;
    v.master = r->master;
    v.objects = r->objects.size();
    v.buffered = r->kept.size();
    out.push_back(std::move(v));
  }
  return out;
}

// Builds the views of all rooms to find one, so its cost grows with the number of rooms.
std::optional<RoomServer::RoomView> RoomServer::FindRoom(const std::string& name) const {
  for (RoomView& v : Rooms())
    if (v.name == name) return v;
  return std::nullopt;
}

}  // namespace kc::rooms
