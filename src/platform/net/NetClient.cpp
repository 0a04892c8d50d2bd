/*
 * Runs one peer's session with a room server: it connects, joins rooms, and mirrors the room's
 * players and networked objects. OnInput polls the transport, and Handle and HandleMessage turn
 * what arrives into state changes followed by listener callbacks. Requests go out through Send,
 * and OnEndFrame pings and flushes. state_ is the gate between the two directions: a request sets
 * the state it waits in before sending, and replies that do not fit that state are rejected.
 * Spawned and scene objects meet in views_, keyed by view id, through which remote calls and
 * states find their target.
 */
#include "platform/net/NetClient.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/SceneManager.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/LoopbackTransport.h"
#include "platform/rooms/RoomsHost.h"

namespace kc {

using wire::MsgType;

// The switch has no default, so a compiler can warn when a state is added without a name. The
// return after it serves a value that matches no enumerator.
const char* NetStateName(NetState s) {
  switch (s) {
    case NetState::Disconnected: return "Disconnected";
    case NetState::Connecting: return "Connecting";
    case NetState::ConnectedToMaster: return "ConnectedToMaster";
    case NetState::JoiningLobby: return "JoiningLobby";
    case NetState::InLobby: return "InLobby";
    case NetState::Joining: return "Joining";
    case NetState::InRoom: return "InRoom";
    case NetState::Leaving: return "Leaving";
  }
  return "Disconnected";
}

// A listener may die inside a callback: RemoveListener then leaves a null hole that the running
// Notify skips. client_ is null here if the client went first, because its destructor clears the
// pointer.
NetListener::~NetListener() {
  if (client_) client_->RemoveListener(this);
}

namespace {
constexpr double kPingInterval = 1.0;   // seconds; the server drops a peer silent for 10
// Caps pending_, so calls for scene objects that never appear cannot pile up without end. Once 256
// are waiting, HandleRpc rejects further ones as calls on an unknown object.
constexpr size_t kMaxPendingCalls = 256;
constexpr int kLoopbackConnectMs = 400;  // a room server on this machine answers at once
}  // namespace

NetClient::NetClient(World& world) : world_(world), rejects_(world.log()) {}

// Views and listeners can outlive the client, so their links back to it are cut before anything
// else. Listeners get no OnDisconnected from here. The transport is closed before the embedded
// server, which may be the other end of that same link.
NetClient::~NetClient() {
  for (NetListener* l : listeners_) l->client_ = nullptr;
  for (auto& [id, v] : views_) v->registered_ = false;
  if (transport_) transport_->Disconnect();
  transport_.reset();
  embedded_.reset();
}

// The game's clock, which moves as the world is stepped. WallSeconds reads the machine's steady
// clock instead; OnEndFrame needs both, since the two drift apart when frames run slower than they
// claim.
double NetClient::Now() const { return world_.time().realTime; }

double NetClient::WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The override wins, then the stored preference, then the built-in default. A preference stored as
// an empty string counts as not set.
std::string NetClient::ServerAddress() const {
  if (!override_.empty()) return override_;
  PreferenceStore& prefs = Prefs(world_);
  std::string stored = prefs.GetString(kAddressKey, "");
  return stored.empty() ? std::string(kDefaultAddress) : stored;
}

// Keeps a bare pointer, so the hub must live as long as the client can start links. It takes
// effect at the next StartTransport, which then skips parsing the address; Handle also starts no
// embedded server while a hub is set.
void NetClient::UseLoopback(rooms::LoopbackHub& hub) { loopback_ = &hub; }

// Answers from reachability_ when that is set. Otherwise it looks for an interface that is up,
// running, not loopback and has an IPv4 or IPv6 address. No packet is sent, so true means that a
// network is attached, not that a distant host answers.
bool NetClient::InternetReachable() const {
  if (reachability_) return *reachability_;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the null test has to come before
    // sa_family is read below.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
      continue;
    found = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return found;
}

bool NetClient::embeddedServerRunning() const { return embedded_ && embedded_->running(); }

// Stays true while a redirect moves the client to another server, because state_ remains Joining
// although the new link has not been welcomed yet. Code that needs a server ready to answer must
// test welcomed_ as well, as RequestRoomList does.
bool NetClient::connected() const {
  return state_ != NetState::Disconnected && state_ != NetState::Connecting;
}

// The pointer leads into players_, so adding or erasing a player, or ClearRoom, can leave it
// dangling. Callers that go on to notify listeners copy the player first.
const NetPlayer* NetClient::FindPlayer(int actor) const {
  for (const NetPlayer& p : players_)
    if (p.actor == actor) return &p;
  return nullptr;
}

// A listener belongs to one client at a time: adding it here takes it off its former client, and
// adding it twice changes nothing. One added during a callback is reached by the same walk, since
// Notify reads the list's size on each turn.
void NetClient::AddListener(NetListener* l) {
  if (!l || std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) return;
  if (l->client_ && l->client_ != this) l->client_->RemoveListener(l);
  l->client_ = this;
  listeners_.push_back(l);
}

void NetClient::RemoveListener(NetListener* l) {
  auto it = std::find(listeners_.begin(), listeners_.end(), l);
  if (it == listeners_.end()) return;
  *it = nullptr;  // the list may be walked right now; holes go after the walk
  l->client_ = nullptr;
  // Erasing during a walk would shift later listeners onto indexes already passed, and one would
  // be skipped. The outermost Notify sweeps the holes when it ends.
  if (!notifying_) std::erase(listeners_, nullptr);
}

// Walks by index because a callback may add listeners and make the vector reallocate. Callbacks
// may also cause another Notify; just the outermost one clears notifying_ and removes holes. A
// listener that throws a standard exception is logged and the rest still hear the event. Callers
// finish their own state changes first, since a callback may call straight back into the client.
template <class F>
void NetClient::Notify(F&& f) {
  bool outer = !notifying_;
  notifying_ = true;
  for (size_t i = 0; i < listeners_.size(); ++i) {
    NetListener* l = listeners_[i];
    if (!l) continue;
    try {
      f(*l);
    } catch (const std::exception& ex) {
      world_.log().Error(std::string("a network listener failed: ") + ex.what());
    }
  }
  if (outer) {
    notifying_ = false;
    std::erase(listeners_, nullptr);
  }
}

// Guards the requests that are legal in certain states alone. A refusal is logged with the current
// state and changes nothing, so the caller can try again later.
bool NetClient::NeedState(std::initializer_list<NetState> ok, const char* what) {
  for (NetState s : ok)
    if (state_ == s) return true;
  world_.log().Warning(std::string(what) + " refused: the client is " + NetStateName(state_));
  return false;
}

// Without a transport the packet is dropped silently and not counted. bytesSent adds up the
// encoded packets, without what the transport puts around them.
void NetClient::Send(std::vector<uint8_t> packet, wire::Channel ch) {
  if (!transport_) return;
  ++stats_.messagesSent;
  stats_.bytesSent += packet.size();
  transport_->Send(packet, ch);
}

// ---- connecting ------------------------------------------------------------------------------

bool NetClient::ConnectUsingSettings() { return Connect(ServerAddress()); }

// Shared by Connect, by the retry after starting an embedded server and by Redirect. It leaves
// state_ to the caller, because the three differ there: Connecting for the first two, Joining for
// a redirect. welcomed_ drops to false since each new link needs its own Hello and Welcome.
bool NetClient::StartTransport(const std::string& address) {
  if (loopback_) {
    transport_ = loopback_->NewClient();
  } else {
    std::string host;
    uint16_t port = 0;
    if (!rooms::ParseAddress(address, host, port)) {
      world_.log().Error("Connect: \"" + address + "\" is not HOST:PORT");
      return false;
    }
    bool local = rooms::IsLoopbackHost(host);
    // On this machine with no embedded server yet, the wait is 400 ms, so that a missing server is
    // noticed soon and Handle can start one. Once embedded_ exists, or for another host, it is
    // 3000 ms.
    transport_ = std::make_unique<rooms::EnetClientTransport>(local && !embedded_ ? kLoopbackConnectMs : 3000);
  }
  if (!transport_->Connect(address)) {
    world_.log().Error("Connect: cannot reach " + address);
    transport_.reset();
    return false;
  }
  address_ = address;
  welcomed_ = false;
  return true;
}

// True means that an attempt has begun, not that it worked; the outcome comes later as
// OnConnectedToMaster or OnDisconnected. Clearing triedEmbedding_ gives each Connect one chance to
// start a server in the game.
bool NetClient::Connect(const std::string& address) {
  if (state_ != NetState::Disconnected) {
    world_.log().Warning(std::string("Connect refused: already connected (") + NetStateName(state_) + ")");
    return false;
  }
  triedEmbedding_ = false;
  redirectRoom_.reset();
  if (!StartTransport(address)) return false;
  state_ = NetState::Connecting;
  lastHeard_ = Now();
  world_.log().Info("Connecting to the room server at " + address);
  return true;
}

// Everything is torn down before listeners hear of it, so a callback sees the Disconnected state
// and may call Connect at once. With no link and no session it does nothing, which makes a second
// call, or OnQuit after it, harmless. An embedded server keeps running.
void NetClient::Disconnect() {
  if (state_ == NetState::Disconnected && !transport_) return;
  if (transport_) transport_->Disconnect();
  transport_.reset();
  bool wasConnected = state_ != NetState::Disconnected;
  state_ = NetState::Disconnected;
  redirectRoom_.reset();
  ClearRoom();
  if (wasConnected) Notify([](NetListener& l) { l.OnDisconnected("DisconnectByClientLogic"); });
}

// The end of a session that the client did not ask for. The transport is dropped without a
// Disconnect, as its link is already gone; the rest follows the order of Disconnect, with the
// cause passed to the listeners.
void NetClient::LinkLost(const std::string& cause) {
  transport_.reset();
  state_ = NetState::Disconnected;
  redirectRoom_.reset();
  ClearRoom();
  world_.log().Warning("Disconnected from the room server: " + cause);
  Notify([&](NetListener& l) { l.OnDisconnected(cause); });
}

void NetClient::OnQuit() { Disconnect(); }

// ---- lobby and rooms ---------------------------------------------------------------------------

bool NetClient::JoinLobby() {
  if (!NeedState({NetState::ConnectedToMaster}, "JoinLobby")) return false;
  // Set before sending because LobbyJoined is accepted in JoiningLobby alone. The join requests
  // below do the same with Joining.
  state_ = NetState::JoiningLobby;
  Send(wire::EncodeEmpty(MsgType::JoinLobby));
  return true;
}

bool NetClient::JoinRandomRoom() {
  if (!NeedState({NetState::ConnectedToMaster, NetState::InLobby}, "JoinRandomRoom")) return false;
  state_ = NetState::Joining;
  // Remembers which kind of join is under way. If a redirect then fails, this picks
  // OnJoinRandomFailed over OnJoinRoomFailed; the named joins set it to false.
  redirectRandom_ = true;
  Send(wire::EncodeEmpty(MsgType::JoinRandom));
  return true;
}

// A player limit of zero, below zero or above the protocol's maximum becomes that maximum. So 0
// asks for a room of kMaxPlayersPerRoom, while an allowed value such as 4 is sent as it is.
static wire::JoinRoom MakeJoin(const std::string& name, const RoomOptions& o, wire::JoinMode mode) {
  wire::JoinRoom m;
  m.name = name;
  m.mode = mode;
  m.flags = static_cast<uint8_t>((o.isVisible ? wire::kRoomVisible : 0) | (o.isOpen ? wire::kRoomOpen : 0));
  m.maxPlayers = static_cast<uint8_t>(o.maxPlayers <= 0 || o.maxPlayers > wire::kMaxPlayersPerRoom
                                          ? wire::kMaxPlayersPerRoom
                                          : o.maxPlayers);
  return m;
}

bool NetClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
  if (!NeedState({NetState::ConnectedToMaster, NetState::InLobby}, "JoinOrCreateRoom")) return false;
  // The name is checked before state_ changes, so a bad one leaves the client in the state it was
  // in, free to try another.
  if (name.empty() || name.size() > wire::kMaxRoomName || !wire::CleanText(name)) {
    world_.log().Error("JoinOrCreateRoom: bad room name \"" + name + "\"");
    return false;
  }
  state_ = NetState::Joining;
  redirectRandom_ = false;
  Send(wire::Encode(MakeJoin(name, options, wire::JoinMode::JoinOrCreate)));
  return true;
}

bool NetClient::JoinRoom(const std::string& name) {
  if (!NeedState({NetState::ConnectedToMaster, NetState::InLobby}, "JoinRoom")) return false;
  if (name.empty() || name.size() > wire::kMaxRoomName || !wire::CleanText(name)) {
    world_.log().Error("JoinRoom: bad room name \"" + name + "\"");
    return false;
  }
  state_ = NetState::Joining;
  redirectRandom_ = false;
  // The default options fill the message's fields, but the mode is JoinOnly: this asks for a room
  // that exists, not for a new one with those settings.
  Send(wire::Encode(MakeJoin(name, RoomOptions{}, wire::JoinMode::JoinOnly)));
  return true;
}

bool NetClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (!NeedState({NetState::ConnectedToMaster, NetState::InLobby}, "CreateRoom")) return false;
  if (name.size() > wire::kMaxRoomName || !wire::CleanText(name)) {
    world_.log().Error("CreateRoom: bad room name \"" + name + "\"");
    return false;
  }
  state_ = NetState::Joining;
  redirectRandom_ = false;
  Send(wire::Encode(MakeJoin(name, options, wire::JoinMode::CreateOnly)));
  return true;
}

// Leaving has two halves. The room's objects and players go at once, while OnLeftRoom waits for
// the server's LeftRoom, which moves Leaving on to ConnectedToMaster. The Leave message must be
// encoded before ClearRoom, which sets self_ to 0.
bool NetClient::LeaveRoom(bool becomeInactive) {
  if (state_ != NetState::InRoom) {
    world_.log().Warning(std::string("LeaveRoom: not in a room (") + NetStateName(state_) + ")");
    return false;
  }
  Send(wire::Encode(wire::Leave{becomeInactive}, static_cast<uint16_t>(self_)));
  state_ = NetState::Leaving;
  ClearRoom();
  return true;
}

void NetClient::RequestRoomList() {
  if (!connected() || !welcomed_) return;
  // Lowered before the request and raised when a RoomList arrives, so that a wait for the flag
  // sees the new answer and not an earlier one.
  roomListArrived_ = false;
  Send(wire::EncodeEmpty(MsgType::ListRooms, static_cast<uint16_t>(self_)));
}

// Brings the client back to having no room: actor 0 means nobody, and view numbers start again at
// 1. Waiting calls go too, as their ids and senders had meaning in the old room alone. Views of
// scene objects stay registered, because those objects belong to the scene and not to the room.
void NetClient::ClearRoom() {
  DestroyNetworkedObjects();
  room_.clear();
  self_ = 0;
  master_ = 0;
  players_.clear();
  pending_.clear();
  nextView_ = 1;
}

// Leaving the room takes every spawned object with it, here as on the other peers.
void NetClient::DestroyNetworkedObjects() {
  // The views are gathered first because the second loop erases from views_, which would
  // invalidate an iterator walking it. Erasing here, rather than waiting for the entity's
  // destruction, means that a room joined next cannot find an old object under a reused id.
  std::vector<NetworkView*> spawned;
  for (auto& [id, v] : views_)
    if (!v->isSceneObject()) spawned.push_back(v);
  for (NetworkView* v : spawned) {
    v->goneByNetwork_ = true;
    v->registered_ = false;
    views_.erase(v->viewId);
    world_.Destroy(&v->entity());
  }
}

// Blocks the caller while handling network events, so listener callbacks run inside this call. The
// deadline uses the steady clock, as game time need not advance in the loop. No pings are sent
// from here, since OnEndFrame does that, so waits should stay well below the server's silence
// limit. done is called repeatedly and should be cheap; with zero seconds nothing is pumped.
bool NetClient::PumpUntil(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    OnInput();
    if (done()) break;
    if (transport_) {
      transport_->Flush();
      transport_->Wait(1);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return done();
}

// ---- the frame -------------------------------------------------------------------------------

void NetClient::OnInput() {
  if (!transport_) return;
  // Handle may drop or replace transport_, for example in LinkLost or on a redirect, so the loop
  // below tests the pointer again before each Poll. Events past the 4096th are left for the next
  // pass.
  rooms::NetEvent ev;
  // A bounded pass: a flood from the server cannot stall the frame for ever.
  for (int n = 0; n < 4096 && transport_ && transport_->Poll(ev); ++n) Handle(ev);
}

void NetClient::Flush() {
  if (transport_) transport_->Flush();
}

void NetClient::OnEndFrame() {
  if (!transport_) return;
  double now = Now();
  // The server counts silence on its own clock: frames stepped slower than they claim (a
  // console driving the game, a machine that cannot keep up) still ping once a second.
  const double wall = WallSeconds();
  // One ping resets both marks, so the clocks together cause one ping and not two. If a second
  // passes on the wall while the game's clock advances by 0.2, the wall test alone sends it.
  // Before the Welcome nothing is sent, as the server expects Hello first.
  if (welcomed_ && (now - lastPing_ >= kPingInterval || wall - lastPingWall_ >= kPingInterval)) {
    lastPing_ = now;
    lastPingWall_ = wall;
    // The time travels as whole milliseconds: 12.5 seconds goes out as 12500.
    Send(wire::Encode(wire::Ping{static_cast<uint32_t>(now * 1000)}, static_cast<uint16_t>(self_)));
  }
  if (transport_) transport_->Flush();
  rejects_.Tick(now);
}

void NetClient::Handle(const rooms::NetEvent& ev) {
  switch (ev.kind) {
    case rooms::NetEvent::Kind::Connected:
      // Hello is the first message on each new link, after a redirect too, and is flushed at once
      // rather than at the end of the frame. state_ does not move until the Welcome arrives.
      Send(wire::Encode(wire::Hello{nick_.empty() ? "Player" : nick_, "kitcar"}));
      transport_->Flush();
      return;
    case rooms::NetEvent::Kind::Disconnected: {
      const std::string address = address_;
      // Starts a server in the game only when a first connection fails before any Welcome,
      // embedding is allowed, and the address is on this machine. A redirect is left out because
      // its state is Joining. triedEmbedding_ stops a loop: if the second attempt fails as well,
      // control falls through to LinkLost.
      if (state_ == NetState::Connecting && !welcomed_ && embedAllowed_ && !loopback_ && !triedEmbedding_) {
        std::string host;
        uint16_t port = 0;
        if (rooms::ParseAddress(address, host, port) && rooms::IsLoopbackHost(host)) {
          triedEmbedding_ = true;
          // Nobody serves rooms on this machine: the game does, on a thread of its own.
          world_.log().Info("No room server answers at " + address + ": starting one in the game");
          embedded_ = std::make_unique<rooms::RoomsHost>(world_.log());
          rooms::RoomsHostOptions o;
          o.bind = host == "localhost" ? "127.0.0.1" : host;
          o.port = port;
          o.publicHost = o.bind;
          if (embedded_->Open(o)) {
            embedded_->StartThread();
          } else {
            embedded_.reset();  // another game took the port meanwhile: try it
          }
          // The same address is tried again whether or not the server opened, since a failed Open
          // may mean that another process now serves there. Returning leaves state_ at Connecting,
          // and the new link reports through this same function.
          if (StartTransport(address)) return;
        }
      }
      // A redirect's target did not answer, and the link to the first server was already closed.
      // The client therefore ends up Disconnected, but listeners get a failed join instead of
      // OnDisconnected. redirectRoom_ is cleared before they run, so a callback can start over
      // with Connect.
      if (redirectRoom_) {
        std::string room = *redirectRoom_;
        bool random = redirectRandom_;
        redirectRoom_.reset();
        transport_.reset();
        state_ = NetState::Disconnected;
        world_.log().Warning("the server that holds \"" + room + "\" cannot be reached at " + address);
        Notify([&](NetListener& l) {
          if (random) l.OnJoinRandomFailed(wire::kServerBusy, "Room server unreachable");
          else l.OnJoinRoomFailed(wire::kServerBusy, "Room server unreachable");
        });
        return;
      }
      LinkLost(state_ == NetState::Connecting ? "no room server answers at " + address : "the link was lost");
      return;
    }
    case rooms::NetEvent::Kind::Received:
      // Counted before any check, so a packet that is later rejected appears in both
      // messagesReceived and dropped.
      ++stats_.messagesReceived;
      stats_.bytesReceived += ev.data.size();
      lastHeard_ = Now();
      HandleMessage(ev.data);
      return;
  }
}

// Drops one packet and keeps the link. It returns nothing, which lets handlers write "return
// Reject(...)" as their way out.
void NetClient::Reject(const std::string& kind, const std::string& text) {
  ++stats_.dropped;
  rejects_.Warn(Now(), kind, "net: dropped " + text + " (" + kind + ")");
}

// Each message passes the size limit, then the header, then its own decoder, and only then is
// compared with the client's state. Decoders put their reason in why, and bad captures it by
// reference, so it reports the text set by the decoder that has just failed.
void NetClient::HandleMessage(std::span<const uint8_t> data) {
  const char* why = "";
  if (data.size() > wire::kMaxServerMessage) return Reject("oversized", std::to_string(data.size()) + " bytes");
  auto h = wire::ReadHeader(data, &why);
  if (!h) return Reject("bad header", "a packet");
  const std::string name = wire::MsgTypeName(h->type);
  auto bad = [&] { Reject("malformed", name + ": " + why); };
  switch (h->type) {
    case MsgType::Welcome: {
      wire::Welcome m;
      if (!wire::Decode(data, m, &why)) return bad();
      // A second Welcome on one link is refused, because accepting it would throw state_ back to
      // ConnectedToMaster, even from inside a room.
      if (welcomed_) return Reject("repeated", name);
      welcomed_ = true;
      lastPing_ = Now();
      // The second half of a redirect. Listeners are not told of OnConnectedToMaster, since for
      // them the join they asked for is still running; they hear its result when Joined or
      // JoinFailed comes. JoinOnly is used because the room already exists on this server.
      if (redirectRoom_) {
        // Carried on to the server that holds the room: join it there.
        wire::JoinRoom j;
        j.name = *redirectRoom_;
        j.mode = wire::JoinMode::JoinOnly;
        redirectRoom_.reset();
        state_ = NetState::Joining;
        Send(wire::Encode(j));
        return;
      }
      state_ = NetState::ConnectedToMaster;
      world_.log().Info("Connected to the room server at " + address_);
      Notify([](NetListener& l) { l.OnConnectedToMaster(); });
      return;
    }
    case MsgType::LobbyJoined:
      if (state_ != NetState::JoiningLobby) return Reject("unexpected", name);
      state_ = NetState::InLobby;
      Notify([](NetListener& l) { l.OnJoinedLobby(); });
      return;
    case MsgType::RoomList: {
      wire::RoomList m;
      if (!wire::Decode(data, m, &why)) return bad();
      roomList_ = std::move(m.rooms);
      roomListArrived_ = true;
      Notify([&](NetListener& l) { l.OnRoomListUpdate(roomList_); });
      return;
    }
    case MsgType::Joined: return HandleJoined(data);
    case MsgType::JoinFailed: {
      wire::JoinFailed m;
      if (!wire::Decode(data, m, &why)) return bad();
      if (state_ != NetState::Joining) return Reject("unexpected", name);
      // The client returns to ConnectedToMaster even if the join began in the lobby. This happens
      // before the callback, so a listener may ask for another room right there. Which callback
      // runs depends on the server's random flag, not on redirectRandom_.
      state_ = NetState::ConnectedToMaster;
      world_.log().Info("joining a room failed: " + m.message + " (" + std::to_string(m.code) + ")");
      Notify([&](NetListener& l) {
        if (m.random) l.OnJoinRandomFailed(m.code, m.message);
        else l.OnJoinRoomFailed(m.code, m.message);
      });
      return;
    }
    case MsgType::Redirect: {
      wire::Redirect m;
      if (!wire::Decode(data, m, &why)) return bad();
      if (state_ != NetState::Joining) return Reject("unexpected", name);
      world_.log().Info("the room \"" + m.room + "\" is held at " + m.address + ": going there");
      if (transport_) transport_->Disconnect();
      transport_.reset();
      // The old link is closed before the new one starts, so if the start fails there is no server
      // to fall back to and the state becomes Disconnected. On success state_ stays Joining, and
      // redirectRoom_ tells the later Welcome or Disconnected event that a join is being carried
      // over.
      if (!StartTransport(m.address)) {
        state_ = NetState::Disconnected;
        bool random = redirectRandom_;
        Notify([&](NetListener& l) {
          if (random) l.OnJoinRandomFailed(wire::kServerBusy, "Room server unreachable");
          else l.OnJoinRoomFailed(wire::kServerBusy, "Room server unreachable");
        });
        return;
      }
      redirectRoom_ = m.room;
      return;
    }
    case MsgType::PlayerEntered: {
      wire::PlayerEntered m;
      if (!wire::Decode(data, m, &why)) return bad();
      if (!inRoom()) return Reject("unexpected", name);
      // Actor 0 is refused because it stands for nobody: self_ and master_ hold 0 outside a room.
      if (FindPlayer(m.player.actor) || m.player.actor == 0) return Reject("duplicate player", name);
      // The two flags say whether the player is this peer and whether it is the master; a newcomer
      // is entered as neither.
      NetPlayer p{m.player.actor, m.player.nick, false, false};
      players_.push_back(p);
      Notify([&](NetListener& l) { l.OnPlayerEnteredRoom(p); });
      return;
    }
    case MsgType::PlayerLeft: {
      wire::PlayerLeft m;
      if (!wire::Decode(data, m, &why)) return bad();
      if (!inRoom()) return Reject("unexpected", name);
      auto it = std::find_if(players_.begin(), players_.end(), [&](const NetPlayer& p) { return p.actor == m.actor; });
      if (it == players_.end() || m.actor == self_) return Reject("unknown player", name);
      // Copied before the erase so that listeners can still be told who left. They hear of the
      // departure after the player and its objects are taken away, and before any change of
      // master.
      NetPlayer gone = *it;
      players_.erase(it);
      // Anything of its the server's Destroyed messages missed.
      std::vector<NetworkView*> left;
      for (auto& [id, v] : views_)
        if (v->ownerActor == m.actor) left.push_back(v);
      for (NetworkView* v : left) {
        v->goneByNetwork_ = true;
        world_.Destroy(&v->entity());
      }
      Notify([&](NetListener& l) { l.OnPlayerLeftRoom(gone); });
      // The new master is accepted only if it is in the player list; otherwise the old number
      // stays. The lookup comes after the callback above, which may itself have changed the room.
      if (m.master != master_ && FindPlayer(m.master)) {
        master_ = m.master;
        for (NetPlayer& p : players_) p.isMaster = p.actor == master_;
        NetPlayer newMaster = *FindPlayer(master_);
        world_.log().Info("the room's master is now actor " + std::to_string(master_));
        Notify([&](NetListener& l) { l.OnMasterClientSwitched(newMaster); });
      }
      return;
    }
    case MsgType::Spawned: return HandleSpawned(*h, data);
    case MsgType::Destroyed: {
      wire::Destroy m;
      if (!wire::Decode(data, m, &why)) return bad();
      if (!inRoom()) return;
      NetworkView* v = FindView(static_cast<int>(m.viewId));
      // An unknown id is passed over without a rejection, since the object may already have gone
      // here, for instance with its owner. Scene objects are not removed by this message.
      if (!v || v->isSceneObject()) return;
      v->goneByNetwork_ = true;
      world_.Destroy(&v->entity());
      return;
    }
    case MsgType::RpcCall: return HandleRpc(*h, data);
    case MsgType::StateUpdate: return HandleState(*h, data);
    case MsgType::ChatLine: {
      wire::Chat m;
      if (!wire::Decode(data, m, &why)) return bad();
      if (!inRoom()) return;
      const NetPlayer* from = FindPlayer(h->actor);
      // The sender is taken from the header and must be in the room. This peer's own lines are
      // refused because SendChat has already shown them locally, and they would appear twice.
      if (!from || h->actor == self_) return Reject("identity", name + " from actor " + std::to_string(h->actor));
      NetPlayer sender = *from;
      Notify([&](NetListener& l) { l.OnChatMessage(sender, m.text); });
      return;
    }
    case MsgType::LeftRoom:
      if (state_ == NetState::Leaving) {
        state_ = NetState::ConnectedToMaster;
        Notify([](NetListener& l) { l.OnLeftRoom(); });
      }
      return;
    case MsgType::Refused: {
      wire::Refused m;
      if (!wire::Decode(data, m, &why)) return bad();
      world_.log().Warning(std::string("the room server refused ") + wire::MsgTypeName(m.request) + ": " + m.reason);
      return;
    }
    case MsgType::Pong: return;
    default: return Reject("unknown type", "type " + std::to_string(static_cast<int>(h->type)));
  }
}

// Replaces all knowledge of the room with the server's answer. The state, own actor number and
// players are in place before listeners run, so OnJoinedRoom may spawn objects or make calls. The
// creator of a room hears OnCreatedRoom first and then OnJoinedRoom.
void NetClient::HandleJoined(std::span<const uint8_t> data) {
  wire::Joined m;
  const char* why = "";
  if (!wire::Decode(data, m, &why)) return Reject("malformed", std::string("Joined: ") + why);
  if (state_ != NetState::Joining) return Reject("unexpected", "Joined");
  state_ = NetState::InRoom;
  room_ = m.name;
  roomOptions_.isVisible = m.flags & wire::kRoomVisible;
  roomOptions_.isOpen = m.flags & wire::kRoomOpen;
  roomOptions_.maxPlayers = m.maxPlayers;
  self_ = m.self;
  master_ = m.master;
  players_.clear();
  for (const wire::PlayerInfo& p : m.players)
    players_.push_back({p.actor, p.nick, p.actor == m.self, p.actor == m.master});
  // Makes sure that this peer is in its own list even if the server's list leaves it out;
  // SendChat, for one, looks itself up there.
  if (!FindPlayer(self_)) players_.push_back({self_, nick_, true, self_ == master_});
  nextView_ = 1;
  world_.log().Info("Joined the room \"" + room_ + "\" as actor " + std::to_string(self_) + " (" +
                    std::to_string(players_.size()) + " players)");
  if (m.created) Notify([](NetListener& l) { l.OnCreatedRoom(); });
  Notify([](NetListener& l) { l.OnJoinedRoom(); });
}

// ---- objects -------------------------------------------------------------------------------

std::string NetClient::ResourceAsset(const std::string& path) {
  // "Online Vehicles/Bus" becomes "prefabs/online/Bus.json", and a path that already ends in
  // ".json" is returned unchanged. Anything else, including the bare folder name, gives an empty
  // string, which callers take as a refusal. The length test comes first so that size() - 5 cannot
  // wrap below zero.
  static const std::string kVehicles = "Online Vehicles/";
  if (path.rfind(kVehicles, 0) == 0 && path.size() > kVehicles.size())
    return "prefabs/online/" + path.substr(kVehicles.size()) + ".json";
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) return path;
  return {};
}

NetworkView* NetClient::FindView(int viewId) const {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second;
}

// Views without a positive id are ignored. When two views claim one id the first keeps it, and the
// second is logged and stays unregistered.
void NetClient::RegisterView(NetworkView* view) {
  if (!view || view->viewId <= 0) return;
  auto it = views_.find(view->viewId);
  if (it != views_.end() && it->second != view) {
    world_.log().Error("two network views with id " + std::to_string(view->viewId) + ": " +
                       EntityPathOf(&it->second->entity()) + " and " + EntityPathOf(&view->entity()));
    return;
  }
  views_[view->viewId] = view;
  view->registered_ = true;
  // Must come before the waiting calls are delivered, because a call such as "2/Honk" is resolved
  // through the nested views.
  view->CollectNested();
  // Buffered calls that came before the object existed here.
  if (!pending_.empty()) {
    // Matching calls are moved out of pending_ before any of them runs, since an operation may
    // call back into the client and change that list. They run in the order in which they arrived.
    std::vector<PendingCall> now;
    for (auto p = pending_.begin(); p != pending_.end();) {
      if (p->viewId == view->viewId) {
        now.push_back(std::move(*p));
        p = pending_.erase(p);
      } else {
        ++p;
      }
    }
    for (PendingCall& c : now) DispatchArrived(*view, c.op, c.args, c.sender);
  }
}

void NetClient::UnregisterView(NetworkView* view) {
  auto it = views_.find(view->viewId);
  // The entry is erased only if it is this view's own. A duplicate that was turned away by
  // RegisterView must not remove the view that holds the id.
  if (it != views_.end() && it->second == view) views_.erase(it);
  view->registered_ = false;
}

// The copy is built under an inactive holder, so its view id and owner are in place
// before any of its components wakes; moving it to the scene's root wakes it.
static Entity* InstantiateNetworked(World& w, const std::string& asset, const Vec3& pos, const Quat& rot,
                                    const std::function<void(Entity&)>& before) {
  Entity* holder = w.CreateEntity("NetworkSpawn");
  holder->SetActive(false);
  Entity* e = w.Instantiate(asset, pos, rot, holder);
  if (e) {
    before(*e);
    e->transform().SetParent(nullptr, true);
  }
  // By now the copy has been moved to the root, so it does not go with the holder. If the asset
  // failed to load, the empty holder is still cleaned up and null is returned.
  w.DestroyImmediate(holder);
  return e;
}

Entity* NetClient::Spawn(const std::string& resourcePath, const Vec3& position, const Quat& rotation, int group) {
  if (!inRoom()) {
    world_.log().Error("Spawn of \"" + resourcePath + "\" refused: not in a room (" + NetStateName(state_) + ")");
    return nullptr;
  }
  std::string asset = ResourceAsset(resourcePath);
  if (asset.empty() || !wire::CleanPath(resourcePath)) {
    world_.log().Error("Spawn: \"" + resourcePath + "\" is not a networked resource");
    return nullptr;
  }
  // A view id joins the owner and a counter: if kViewsPerActor were 1000, actor 3's first object
  // would be 3001. Peers can thus choose ids without asking the server and without clashing, and a
  // receiver can read the owner from the id. The loop steps over numbers that are still in use,
  // and reaching kViewsPerActor would run into the next actor's range.
  uint32_t n = nextView_;
  while (views_.count(static_cast<int>(static_cast<uint32_t>(self_) * wire::kViewsPerActor + n))) ++n;
  if (n >= wire::kViewsPerActor) {
    world_.log().Error("Spawn: no view ids left");
    return nullptr;
  }
  nextView_ = n + 1;
  const int viewId = static_cast<int>(static_cast<uint32_t>(self_) * wire::kViewsPerActor + n);
  Entity* e = InstantiateNetworked(world_, asset, position, rotation, [&](Entity& root) {
    NetworkView* v = root.GetComponent<NetworkView>();
    if (!v) v = root.AddComponent<NetworkView>();
    v->viewId = viewId;
    v->ownerActor = self_;
    v->resourcePath_ = resourcePath;
    RegisterView(v);
  });
  // The other peers are told only after the local copy exists, so a prefab that cannot be loaded
  // here is not announced. Its view number stays used up.
  if (!e) return nullptr;
  wire::Spawn m;
  m.viewId = static_cast<uint32_t>(viewId);
  m.path = resourcePath;
  m.position = {position.x, position.y, position.z};
  m.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
  // The group has to fit one byte, so 300 is sent as 255 and -1 as 0.
  m.group = static_cast<uint8_t>(std::clamp(group, 0, 255));
  Send(wire::Encode(m, static_cast<uint16_t>(self_)));
  return e;
}

void NetClient::HandleSpawned(const wire::Header& h, std::span<const uint8_t> data) {
  wire::Spawn m;
  const char* why = "";
  if (!wire::Decode(data, m, &why)) return Reject("malformed", std::string("Spawned: ") + why);
  if (!inRoom()) return;
  const std::string what = "Spawned \"" + m.path + "\" view " + std::to_string(m.viewId);
  // The owner encoded in the view id must be the actor that sent the message, so no peer can
  // create objects in another's name. Messages in this peer's own name are refused too, as Spawn
  // already made that object.
  if (wire::ViewOwnerPart(m.viewId) != h.actor || h.actor == 0 || h.actor == self_)
    return Reject("identity", what + " from actor " + std::to_string(h.actor));
  // Ids are kept as int, so a larger number would turn negative on conversion; it is rejected
  // before FindView sees it.
  if (m.viewId > static_cast<uint32_t>(INT32_MAX) || FindView(static_cast<int>(m.viewId)))
    return Reject("duplicate view", what);
  std::string asset = ResourceAsset(m.path);
  if (asset.empty()) return Reject("unknown resource", what);
  Vec3 pos(m.position.x, m.position.y, m.position.z);
  // The wire carries x, y, z, w, while the quaternion's constructor takes w first. Normalizing
  // removes the scale that a received rotation may have.
  Quat rot = glm::normalize(Quat(m.rotation.w, m.rotation.x, m.rotation.y, m.rotation.z));
  const int owner = h.actor;
  Entity* e = InstantiateNetworked(world_, asset, pos, rot, [&](Entity& root) {
    NetworkView* v = root.GetComponent<NetworkView>();
    if (!v) v = root.AddComponent<NetworkView>();
    v->viewId = static_cast<int>(m.viewId);
    v->ownerActor = owner;
    v->resourcePath_ = m.path;
    RegisterView(v);
  });
  if (!e) Reject("unknown resource", what + ": the prefab cannot be loaded");
}

void NetClient::Destroy(Entity* entity) {
  if (!entity) return;
  NetworkView* v = entity->GetComponent<NetworkView>();
  if (!v) {
    world_.log().Error("Destroy: " + EntityPathOf(entity) + " has no network view");
    return;
  }
  Destroy(v);
}

void NetClient::Destroy(NetworkView* nested) {
  if (!nested) return;
  // Nested views have no wire id of their own here, so destroying one of them means destroying the
  // whole object at its root.
  NetworkView* view = &nested->rootView();
  if (!inRoom()) {
    world_.log().Warning("Destroy of " + EntityPathOf(&view->entity()) + " refused: not in a room");
    return;
  }
  Send(wire::Encode(wire::Destroy{static_cast<uint32_t>(view->viewId)}, static_cast<uint16_t>(self_)));
  // For someone else's object the request has gone to the server, but the local copy stays:
  // removing it here alone would make this peer's room differ from the others'.
  if (view->ownerActor != self_) {
    // Only the owner removes its objects; the server answers the others with a refusal.
    world_.log().Warning("Destroy: view " + std::to_string(view->viewId) + " belongs to actor " +
                         std::to_string(view->ownerActor) + ", not to this peer");
    return;
  }
  // The view is marked and taken out of views_ before the entity is destroyed, so messages that
  // still arrive for the id find nothing.
  view->goneByNetwork_ = true;
  UnregisterView(view);
  world_.Destroy(&view->entity());
}

// Sends the Destroy message and no more: the view is neither unregistered nor destroyed here.
// Peers that do not own the object send nothing, so one removal is announced by one peer.
void NetClient::AnnounceDestroyed(NetworkView& view) {
  if (inRoom() && view.ownerActor == self_)
    Send(wire::Encode(wire::Destroy{static_cast<uint32_t>(view.viewId)}, static_cast<uint16_t>(self_)));
}

// ---- remote calls ----------------------------------------------------------------------------

static const char* KindName(const RpcArg& a) { return std::holds_alternative<int32_t>(a) ? "int" : "float"; }

// The operation name of a call on the wire: "<n>/<operation>" for the object's nested
// view n.
static std::string WireOp(const NetworkView& view, const std::string& op) {
  // For nested view 2, "Honk" becomes "2/Honk"; on the root view it stays "Honk". The slash is the
  // separator, which is why Rpc and RpcTo refuse operation names that contain one.
  return view.isNested() ? std::to_string(view.nestedIndex()) + "/" + op : op;
}

bool NetClient::DispatchArrived(NetworkView& view, const std::string& wireOp, std::span<const RpcArg> args,
                                int sender) {
  // Undoes WireOp. In "12/Honk" the slash is at 2, the index grows from 1 to 12, and "Honk" runs
  // on nested view 12. "/Honk" has no digits and is rejected. At most four digits are read, so the
  // index cannot exceed 9999 or overflow.
  const size_t slash = wireOp.find('/');
  if (slash == std::string::npos) return Dispatch(view, wireOp, args, sender);
  int index = 0;
  bool digits = slash > 0 && slash <= 4;
  for (size_t i = 0; digits && i < slash; ++i) {
    digits = wireOp[i] >= '0' && wireOp[i] <= '9';
    index = index * 10 + (wireOp[i] - '0');
  }
  NetworkView* nested = digits ? view.Nested(index) : nullptr;
  if (!nested) {
    Reject("unknown object", "call \"" + wireOp + "\" from actor " + std::to_string(sender) + " on " +
                                 EntityPathOf(&view.entity()) + ": no such nested view");
    return false;
  }
  return Dispatch(*nested, wireOp.substr(slash + 1), args, sender);
}

// Runs the operation on each component of the entity that offers it, and returns true if at least
// one ran without throwing. An object queued for destruction takes no calls.
bool NetClient::Dispatch(NetworkView& view, const std::string& op, std::span<const RpcArg> args, int sender) {
  Entity& e = view.entity();
  if (e.destroyQueued()) return false;
  bool found = false, ran = false;
  std::string wrong;
  for (const auto& cp : e.components()) {
    Component* c = cp.get();
    const TypeInfo* t = c->type();
    if (!t || c->destroyQueued()) continue;
    for (const OpInfo& o : t->ops) {
      // Only operations marked remote can be reached from the network; one that merely has the
      // right name is treated as if it did not exist.
      if (!o.remote || o.name != op) continue;
      found = true;
      // The count must match, and each argument's kind too: an Int parameter takes an int, and
      // every other kind takes a float, without conversion. A misfit on one component does not
      // keep another component with the same operation from running.
      bool fits = o.params.size() == args.size();
      for (size_t i = 0; fits && i < args.size(); ++i)
        fits = (o.params[i] == ArgKind::Int) == std::holds_alternative<int32_t>(args[i]);
      if (!fits) {
        wrong = t->name + "." + op + " takes " + std::to_string(o.params.size()) + " arguments";
        continue;
      }
      std::vector<Value> values;
      values.reserve(args.size());
      for (const RpcArg& a : args) {
        if (const int32_t* i = std::get_if<int32_t>(&a)) values.emplace_back(static_cast<int>(*i));
        else values.emplace_back(std::get<float>(a));
      }
      // An operation may make a remote call itself, which runs Dispatch again inside this one.
      // Saving the outer sender and restoring it, after an exception as well, keeps callSender_
      // right for the rest of the outer call.
      const int outer = callSender_;
      callSender_ = sender;
      try {
        o.Call(t->fromComponent(c), values);
        ran = true;
      } catch (const std::exception& ex) {
        world_.log().Error(t->name + " on " + EntityPathOf(&e) + ": remote call " + op + " failed: " + ex.what());
      }
      callSender_ = outer;
    }
  }
  if (!found) {
    Reject("unknown operation", "call \"" + op + "\" from actor " + std::to_string(sender) + " on " + EntityPathOf(&e));
  } else if (!ran && !wrong.empty()) {
    std::string kinds;
    for (const RpcArg& a : args) kinds += std::string(kinds.empty() ? "" : ", ") + KindName(a);
    Reject("wrong arguments", "call \"" + op + "\" (" + kinds + ") from actor " + std::to_string(sender) +
                                  " on " + EntityPathOf(&e) + ": " + wrong);
  }
  return ran;
}

// Checks that the sender is a player in the room before looking for the object, so calls under an
// unknown actor number are not even kept for later.
void NetClient::HandleRpc(const wire::Header& h, std::span<const uint8_t> data) {
  wire::Rpc m;
  const char* why = "";
  if (!wire::DecodeRpcCall(data, m, &why)) return Reject("malformed", std::string("RpcCall: ") + why);
  if (!inRoom()) return;
  const std::string what = "call \"" + m.op + "\" on view " + std::to_string(m.viewId);
  if (h.actor == 0 || !FindPlayer(h.actor)) return Reject("identity", what + " from unknown actor " + std::to_string(h.actor));
  if (m.viewId > static_cast<uint32_t>(INT32_MAX)) return Reject("unknown object", what);
  NetworkView* v = FindView(static_cast<int>(m.viewId));
  if (!v) {
    // An owner part of 0 marks a scene object, which may still be loading; RegisterView delivers
    // the kept calls. Calls on a missing spawned object are rejected instead, since its id names a
    // player as owner.
    if (wire::ViewOwnerPart(m.viewId) == 0 && pending_.size() < kMaxPendingCalls) {
      // A scene object that this peer's scene has not made yet: kept until it is.
      pending_.push_back({static_cast<int>(m.viewId), h.actor, m.op, m.args});
      return;
    }
    return Reject("unknown object", what);
  }
  DispatchArrived(*v, m.op, m.args, h.actor);
}

void NetClient::Rpc(NetworkView& view, const std::string& op, RpcTarget target, std::span<const RpcArg> args) {
  if (!inRoom()) {
    world_.log().Warning("remote call \"" + op + "\" refused: not in a room");
    return;
  }
  if (op.empty() || op.size() > wire::kMaxOpName || !wire::CleanText(op) || op.find('/') != std::string::npos ||
      args.size() > wire::kMaxRpcArgs) {
    world_.log().Error("remote call \"" + op + "\": bad operation name or too many arguments");
    return;
  }
  const std::string wireOp = WireOp(view, op);
  // The length is checked again because the nested prefix adds to it: "Honk" has 4 characters and
  // "2/Honk" has 6. The id is the root's, as that is the one the other peers have registered.
  if (wireOp.size() > wire::kMaxOpName || view.rootView().viewId <= 0) {
    world_.log().Error("remote call \"" + op + "\" on " + EntityPathOf(&view.entity()) +
                       ": the object has no network id or the name is too long");
    return;
  }
  wire::Rpc m;
  m.viewId = static_cast<uint32_t>(view.rootView().viewId);
  m.target = target == RpcTarget::AllBuffered ? wire::RpcTarget::AllBuffered : wire::RpcTarget::All;
  m.op = wireOp;
  m.args.assign(args.begin(), args.end());
  // Sent before the local run, so that calls made by the operation itself follow this one on the
  // wire. The local run uses the plain name on the given view, with no need for the prefix.
  Send(wire::Encode(m, static_cast<uint16_t>(self_)));
  // A call to all runs here at once, inside the call.
  Dispatch(view, op, args, self_);
}

void NetClient::RpcTo(NetworkView& view, const std::string& op, int actor, std::span<const RpcArg> args) {
  if (!inRoom()) {
    world_.log().Warning("remote call \"" + op + "\" refused: not in a room");
    return;
  }
  if (op.empty() || op.size() > wire::kMaxOpName || !wire::CleanText(op) || op.find('/') != std::string::npos ||
      args.size() > wire::kMaxRpcArgs) {
    world_.log().Error("remote call \"" + op + "\": bad operation name or too many arguments");
    return;
  }
  // A call to oneself runs at once and does not touch the server, so it works even for an object
  // without a network id.
  if (actor == self_) {
    Dispatch(view, op, args, self_);
    return;
  }
  const std::string wireOp = WireOp(view, op);
  if (wireOp.size() > wire::kMaxOpName || view.rootView().viewId <= 0) {
    world_.log().Error("remote call \"" + op + "\" on " + EntityPathOf(&view.entity()) +
                       ": the object has no network id or the name is too long");
    return;
  }
  wire::Rpc m;
  m.viewId = static_cast<uint32_t>(view.rootView().viewId);
  m.target = wire::RpcTarget::Player;
  m.targetActor = static_cast<uint16_t>(actor);
  m.op = wireOp;
  m.args.assign(args.begin(), args.end());
  Send(wire::Encode(m, static_cast<uint16_t>(self_)));
}

// The payload is passed on as opaque bytes over the State channel. Outside a room, or with too
// large a payload, it returns silently, as a lost state is made good by the next one.
void NetClient::SendState(NetworkView& view, std::span<const uint8_t> payload) {
  if (!inRoom() || payload.size() > wire::kMaxStatePayload) return;
  wire::State m;
  m.viewId = static_cast<uint32_t>(view.viewId);
  m.payload.assign(payload.begin(), payload.end());
  Send(wire::Encode(m, static_cast<uint16_t>(self_)), wire::Channel::State);
}

void NetClient::HandleState(const wire::Header& h, std::span<const uint8_t> data) {
  wire::State m;
  const char* why = "";
  if (!wire::Decode(data, m, &why)) return Reject("malformed", std::string("StateUpdate: ") + why);
  if (!inRoom()) return;
  NetworkView* v = m.viewId <= static_cast<uint32_t>(INT32_MAX) ? FindView(static_cast<int>(m.viewId)) : nullptr;
  if (!v) return;  // unreliable: a state for an object just gone is normal
  // A scene object is driven by the room's master, any other by its owner. If view 3001 belongs to
  // actor 3, a state for it from actor 2 is rejected. States for objects that this peer drives
  // itself are refused too, so the network cannot overwrite them.
  int owner = v->isSceneObject() ? master_ : v->ownerActor;
  if (h.actor != owner || owner == self_)
    return Reject("identity", "state of view " + std::to_string(m.viewId) + " from actor " + std::to_string(h.actor));
  v->ReceiveState(m.payload, h.actor);
}

void NetClient::SendChat(const std::string& text) {
  if (!inRoom()) {
    world_.log().Warning("chat refused: not in a room");
    return;
  }
  // Longer text is cut to kMaxChat bytes rather than refused. What remains is dropped without a
  // message if it is empty or fails CleanText.
  std::string t = text.substr(0, wire::kMaxChat);
  if (t.empty() || !wire::CleanText(t)) return;
  Send(wire::Encode(wire::Chat{t}, static_cast<uint16_t>(self_)));
  // The sender's own line is shown from here, since HandleMessage refuses chat that carries this
  // peer's actor. The player is copied because a listener may leave the room and clear players_
  // while the others are still being called.
  if (const NetPlayer* me = FindPlayer(self_)) {
    NetPlayer copy = *me;
    Notify([&](NetListener& l) { l.OnChatMessage(copy, t); });
  }
}

}  // namespace kc
