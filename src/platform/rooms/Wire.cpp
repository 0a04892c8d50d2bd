/*
 * Turns message structs into packets and back. Each Encode chains its fields onto a Writer, which
 * has already put the header in front; the receiver runs ReadHeader, picks the Decode for the
 * type, and that reads the body in the same order through a Reader. No field names or offsets
 * travel, so a change to an encoder needs the same change in its decoder. Read errors stick in the
 * Reader and surface in Finish, and range checks on the values follow that. After a false return
 * the output struct may be partly filled and should not be used.
 */
#include "platform/rooms/Wire.h"

#include <cmath>

namespace kc::wire {

// A value that matches no case, such as an undefined type byte cast by ReadHeader, drops out of
// the switch to "unknown".
const char* MsgTypeName(MsgType t) {
  switch (t) {
    case MsgType::Hello: return "Hello";
    case MsgType::JoinLobby: return "JoinLobby";
    case MsgType::ListRooms: return "ListRooms";
    case MsgType::JoinRandom: return "JoinRandom";
    case MsgType::JoinRoom: return "JoinRoom";
    case MsgType::Leave: return "Leave";
    case MsgType::Spawn: return "Spawn";
    case MsgType::Destroy: return "Destroy";
    case MsgType::Rpc: return "Rpc";
    case MsgType::State: return "State";
    case MsgType::Chat: return "Chat";
    case MsgType::Ping: return "Ping";
    case MsgType::Welcome: return "Welcome";
    case MsgType::LobbyJoined: return "LobbyJoined";
    case MsgType::RoomList: return "RoomList";
    case MsgType::Joined: return "Joined";
    case MsgType::JoinFailed: return "JoinFailed";
    case MsgType::Redirect: return "Redirect";
    case MsgType::PlayerEntered: return "PlayerEntered";
    case MsgType::PlayerLeft: return "PlayerLeft";
    case MsgType::Spawned: return "Spawned";
    case MsgType::Destroyed: return "Destroyed";
    case MsgType::RpcCall: return "RpcCall";
    case MsgType::StateUpdate: return "StateUpdate";
    case MsgType::ChatLine: return "ChatLine";
    case MsgType::LeftRoom: return "LeftRoom";
    case MsgType::Refused: return "Refused";
    case MsgType::Pong: return "Pong";
  }
  return "unknown";
}

// ---- Writer --------------------------------------------------------------------------------

Writer::Writer(MsgType type, uint16_t actor) {
  buf_.reserve(32);
  U8(kWireVersion);
  U8(static_cast<uint8_t>(type));
  U16(actor);
}

Writer& Writer::U16(uint16_t v) {
  buf_.push_back(static_cast<uint8_t>(v));
  buf_.push_back(static_cast<uint8_t>(v >> 8));
  return *this;
}

// Shifting instead of copying memory keeps the byte order the same on every host. View id 65537
// (owner 1, number 1) becomes 01 00 01 00.
Writer& Writer::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return *this;
}

Writer& Writer::F32(float v) {
  uint32_t u;
  // Copies the bit pattern rather than converting the value: 1.0f is 0x3F800000 and goes out as 00
  // 00 80 3F.
  std::memcpy(&u, &v, 4);
  return U32(u);
}

Writer& Writer::Text(std::string_view s) {
  // Cut before the length byte is written. A 300-byte text uncut would get the length 300 mod 256
  // = 44, and the reader would take the other 256 bytes for the next fields.
  if (s.size() > 255) s = s.substr(0, 255);
  U8(static_cast<uint8_t>(s.size()));
  buf_.insert(buf_.end(), s.begin(), s.end());
  return *this;
}

// Writes no length, so this can only be the last field of a message; Reader::Rest takes whatever
// remains.
Writer& Writer::Bytes(std::span<const uint8_t> b) {
  buf_.insert(buf_.end(), b.begin(), b.end());
  return *this;
}

// ---- Reader --------------------------------------------------------------------------------

bool Reader::Need(size_t n) {
  if (!ok_) return false;
  if (data_.size() - pos_ < n) {
    Fail("truncated");
    return false;
  }
  return true;
}

uint8_t Reader::U8() {
  if (!Need(1)) return 0;
  return data_[pos_++];
}

uint16_t Reader::U16() {
  if (!Need(2)) return 0;
  uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t Reader::U32() {
  if (!Need(4)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return v;
}

// After a failed U32 the bits are 0, which is a finite 0.0, so the earlier failure reason stands.
// Rejecting NaN here matters to later range checks, since comparisons with NaN are false and would
// let it through.
float Reader::F32() {
  uint32_t u = U32();
  float f;
  std::memcpy(&f, &u, 4);
  if (!std::isfinite(f)) {
    Fail("not a finite number");
    return 0;
  }
  return f;
}

std::string Reader::Text(size_t maxLength) {
  size_t n = U8();
  // The length byte comes from the sender, so it is checked against the remaining bytes before the
  // string is built. A length of 40 with only 10 bytes left is "truncated"; with all 40 present
  // and a maxLength of 32 it is "text too long".
  if (!Need(n)) return {};
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  if (n > maxLength) {
    Fail("text too long");
    return {};
  }
  if (!CleanText(s)) {
    Fail("text with control characters");
    return {};
  }
  return s;
}

// Consumes everything left, so Done() holds afterwards. The span points into the packet itself;
// copy it before the packet's storage goes away.
std::span<const uint8_t> Reader::Rest() {
  if (!ok_) return {};
  auto r = data_.subspan(pos_);
  pos_ = data_.size();
  return r;
}

// The version is checked before the other fields are interpreted. The type byte is cast without a
// range check, so callers must expect values outside MsgType. Actor bytes 05 01 give 0x0105 = 261.
std::optional<Header> ReadHeader(std::span<const uint8_t> packet, const char** why) {
  if (packet.size() < kHeaderSize) {
    if (why) *why = "truncated header";
    return std::nullopt;
  }
  if (packet[0] != kWireVersion) {
    if (why) *why = "unknown protocol version";
    return std::nullopt;
  }
  Header h;
  h.version = packet[0];
  h.type = static_cast<MsgType>(packet[1]);
  h.actor = static_cast<uint16_t>(packet[2] | (packet[3] << 8));
  return h;
}

bool CleanText(std::string_view s) {
  // The unsigned type matters: UTF-8 bytes from 0x80 up would be negative in a signed char and
  // fail the test below 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool CleanPath(std::string_view p) {
  if (p.empty() || p.size() > kMaxPath || !CleanText(p)) return false;
  if (p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  // Matches two dots anywhere, not only as a whole path part, so "cars/a..b" is refused as well as
  // "../a".
  if (p.find("..") != std::string_view::npos) return false;
  return true;
}

std::string GeneratedRoomName(int n) { return "New Room " + std::to_string(n); }

// ---- encoders ------------------------------------------------------------------------------

std::vector<uint8_t> EncodeEmpty(MsgType type, uint16_t actor) { return Writer(type, actor).Take(); }

std::vector<uint8_t> Encode(const Hello& m) { return Writer(MsgType::Hello).Text(m.nick).Text(m.app).Take(); }

std::vector<uint8_t> Encode(const JoinRoom& m) {
  return Writer(MsgType::JoinRoom)
      .Text(m.name)
      .U8(static_cast<uint8_t>(m.mode))
      .U8(m.flags)
      .U8(m.maxPlayers)
      .Take();
}

std::vector<uint8_t> Encode(const Leave& m, uint16_t actor) {
  return Writer(MsgType::Leave, actor).U8(m.becomeInactive ? 1 : 0).Take();
}

// The type parameter lets one body layout serve both the client's request and the server's notice
// to the room, as Spawn and Spawned; the Destroy, State, Chat and Ping encoders work the same way.
// Without the path the packet is 38 bytes, so the longest accepted path makes 166.
std::vector<uint8_t> Encode(const Spawn& m, uint16_t actor, MsgType type) {
  return Writer(type, actor).U32(m.viewId).Text(m.path).V3(m.position).Q(m.rotation).U8(m.group).Take();
}

std::vector<uint8_t> Encode(const Destroy& m, uint16_t actor, MsgType type) {
  return Writer(type, actor).U32(m.viewId).Take();
}

// One count byte, then 5 bytes for each argument: the tag and its 32-bit value. The int -5 goes
// out as 00 FB FF FF FF. ReadArgs is the counterpart and accepts at most kMaxRpcArgs.
static void WriteArgs(Writer& w, std::span<const RpcArg> args) {
  w.U8(static_cast<uint8_t>(args.size()));
  for (const RpcArg& a : args) {
    if (const int32_t* i = std::get_if<int32_t>(&a)) {
      w.U8(0).U32(static_cast<uint32_t>(*i));
    } else {
      w.U8(1).F32(std::get<float>(a));
    }
  }
}

std::vector<uint8_t> Encode(const Rpc& m, uint16_t actor) {
  Writer w(MsgType::Rpc, actor);
  w.U32(m.viewId).U8(static_cast<uint8_t>(m.target)).U16(m.targetActor).Text(m.op);
  WriteArgs(w, m.args);
  return w.Take();
}

// Unlike Rpc, this carries no target fields, which is why it needs DecodeRpcCall; the calling
// player travels in the header.
std::vector<uint8_t> EncodeRpcCall(uint32_t viewId, std::string_view op, std::span<const RpcArg> args,
                                   uint16_t sender) {
  Writer w(MsgType::RpcCall, sender);
  w.U32(viewId).Text(op);
  WriteArgs(w, args);
  return w.Take();
}

std::vector<uint8_t> Encode(const State& m, uint16_t actor, MsgType type) {
  return Writer(type, actor).U32(m.viewId).Bytes(m.payload).Take();
}

std::vector<uint8_t> Encode(const Chat& m, uint16_t actor, MsgType type) {
  return Writer(type, actor).Text(m.text).Take();
}

std::vector<uint8_t> Encode(const Ping& m, uint16_t actor, MsgType type) {
  return Writer(type, actor).U32(m.time).Take();
}

std::vector<uint8_t> Encode(const Welcome& m) {
  return Writer(MsgType::Welcome).U16(m.protocol).Text(m.server).Take();
}

std::vector<uint8_t> Encode(const RoomList& m) {
  Writer w(MsgType::RoomList);
  // The count and the loop share n, so the number announced matches the entries written. Rooms
  // past the first 1000 are left out.
  size_t n = std::min<size_t>(m.rooms.size(), 1000);
  w.U16(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const RoomInfo& r = m.rooms[i];
    w.Text(r.name).U8(r.players).U8(r.maxPlayers).U8(r.flags);
  }
  return w.Take();
}

std::vector<uint8_t> Encode(const Joined& m) {
  // The player's own number goes into both header and body; Decode takes it from the body.
  Writer w(MsgType::Joined, m.self);
  w.Text(m.name).U8(m.created ? 1 : 0).U8(m.maxPlayers).U8(m.flags).U16(m.self).U16(m.master);
  w.U8(static_cast<uint8_t>(m.players.size()));
  for (const PlayerInfo& p : m.players) w.U16(p.actor).Text(p.nick);
  return w.Take();
}

std::vector<uint8_t> Encode(const JoinFailed& m) {
  return Writer(MsgType::JoinFailed).U8(m.random ? 1 : 0).I16(m.code).Text(m.message).Take();
}

std::vector<uint8_t> Encode(const Redirect& m) {
  return Writer(MsgType::Redirect).Text(m.address).Text(m.room).Take();
}

std::vector<uint8_t> Encode(const PlayerEntered& m) {
  return Writer(MsgType::PlayerEntered).U16(m.player.actor).Text(m.player.nick).Take();
}

std::vector<uint8_t> Encode(const PlayerLeft& m) {
  return Writer(MsgType::PlayerLeft).U16(m.actor).U16(m.master).Take();
}

std::vector<uint8_t> Encode(const Refused& m) {
  return Writer(MsgType::Refused).U8(static_cast<uint8_t>(m.request)).Text(m.reason).Take();
}

// ---- decoders ------------------------------------------------------------------------------

static bool Finish(const Reader& r, const char** why) {
  if (r.Done()) return true;
  if (why) *why = r.ok() ? "trailing bytes" : r.why();
  return false;
}

static bool Bad(const char** why, const char* reason) {
  if (why) *why = reason;
  return false;
}

bool Decode(std::span<const uint8_t> p, Hello& m, const char** why) {
  Reader r = BodyReader(p);
  m.nick = r.Text(kMaxNick);
  m.app = r.Text(kMaxNick);
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, JoinRoom& m, const char** why) {
  Reader r = BodyReader(p);
  m.name = r.Text(kMaxRoomName);
  uint8_t mode = r.U8();
  m.flags = r.U8();
  m.maxPlayers = r.U8();
  // Failed reads yield zeros, and mode 0 is a valid JoinOrCreate, so the reader is checked before
  // any value is judged.
  if (!Finish(r, why)) return false;
  if (mode > static_cast<uint8_t>(JoinMode::CreateOnly)) return Bad(why, "unknown join mode");
  m.mode = static_cast<JoinMode>(mode);
  // Only the two known bits may be set: flags 0 to 3 pass, 4 is refused.
  if (m.flags & ~(kRoomVisible | kRoomOpen)) return Bad(why, "unknown room flags");
  if (m.name.empty() && m.mode != JoinMode::CreateOnly) return Bad(why, "no room name");
  return true;
}

bool Decode(std::span<const uint8_t> p, Leave& m, const char** why) {
  Reader r = BodyReader(p);
  uint8_t v = r.U8();
  if (!Finish(r, why)) return false;
  // Strict, where Joined and JoinFailed take any nonzero byte as true.
  if (v > 1) return Bad(why, "bad flag");
  m.becomeInactive = v == 1;
  return true;
}

bool Decode(std::span<const uint8_t> p, Spawn& m, const char** why) {
  Reader r = BodyReader(p);
  m.viewId = r.U32();
  m.path = r.Text(kMaxPath);
  m.position = r.V3();
  m.rotation = r.Q();
  m.group = r.U8();
  if (!Finish(r, why)) return false;
  if (!CleanPath(m.path)) return Bad(why, "bad resource path");
  const Quatf& q = m.rotation;
  // This is the squared length, so the limits allow lengths of about 0.71 to 1.22, enough for
  // rounding errors. An all-zero rotation gives 0 and is refused; huge components overflow to
  // infinity and fail the upper limit.
  float len = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (len < 0.5f || len > 1.5f) return Bad(why, "rotation is not a unit quaternion");
  return true;
}

bool Decode(std::span<const uint8_t> p, Destroy& m, const char** why) {
  Reader r = BodyReader(p);
  m.viewId = r.U32();
  return Finish(r, why);
}

// A list cut short still returns true: failed reads give tag 0 and value 0, so zeros are appended
// until the count is reached. The caller must run Finish afterwards to catch it.
static bool ReadArgs(Reader& r, std::vector<RpcArg>& args, const char** why) {
  int n = r.U8();
  if (!r.ok()) return Finish(r, why);
  // Checked before the loop, so a bad count cannot make it append up to 255 arguments.
  if (n > kMaxRpcArgs) return Bad(why, "too many arguments");
  args.clear();
  for (int i = 0; i < n; ++i) {
    uint8_t kind = r.U8();
    if (kind == 0) {
      args.emplace_back(static_cast<int32_t>(r.U32()));
    } else if (kind == 1) {
      args.emplace_back(r.F32());
    } else {
      if (r.ok()) return Bad(why, "unknown argument kind");
      break;
    }
  }
  return true;
}

bool Decode(std::span<const uint8_t> p, Rpc& m, const char** why) {
  Reader r = BodyReader(p);
  m.viewId = r.U32();
  uint8_t target = r.U8();
  // Present on the wire for every target, so it is read even when the call is not for a single
  // player.
  m.targetActor = r.U16();
  m.op = r.Text(kMaxOpName);
  if (!r.ok()) return Finish(r, why);
  if (!ReadArgs(r, m.args, why)) return false;
  if (!Finish(r, why)) return false;
  if (target > static_cast<uint8_t>(RpcTarget::Player)) return Bad(why, "unknown call target");
  m.target = static_cast<RpcTarget>(target);
  if (m.op.empty()) return Bad(why, "no operation name");
  return true;
}

bool DecodeRpcCall(std::span<const uint8_t> p, Rpc& m, const char** why) {
  Reader r = BodyReader(p);
  m.viewId = r.U32();
  m.op = r.Text(kMaxOpName);
  if (!r.ok()) return Finish(r, why);
  if (!ReadArgs(r, m.args, why)) return false;
  if (!Finish(r, why)) return false;
  // The packet has no target, so a fixed one is set; targetActor is left as the caller passed it.
  m.target = RpcTarget::All;
  if (m.op.empty()) return Bad(why, "no operation name");
  return true;
}

bool Decode(std::span<const uint8_t> p, State& m, const char** why) {
  Reader r = BodyReader(p);
  m.viewId = r.U32();
  // Rest leaves nothing over, so Finish can only fail here on a truncated view id. An empty
  // payload is accepted.
  auto rest = r.Rest();
  if (!Finish(r, why)) return false;
  if (rest.size() > kMaxStatePayload) return Bad(why, "state too long");
  m.payload.assign(rest.begin(), rest.end());
  return true;
}

bool Decode(std::span<const uint8_t> p, Chat& m, const char** why) {
  Reader r = BodyReader(p);
  m.text = r.Text(kMaxChat);
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, Ping& m, const char** why) {
  Reader r = BodyReader(p);
  m.time = r.U32();
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, Welcome& m, const char** why) {
  Reader r = BodyReader(p);
  m.protocol = r.U16();
  m.server = r.Text(255);
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, RoomList& m, const char** why) {
  Reader r = BodyReader(p);
  size_t n = r.U16();
  m.rooms.clear();
  // Stopping at the first failed read keeps a large count in a short packet from adding up to
  // 65535 empty rooms. The entry that failed is still pushed, so the list counts only when the
  // result is true.
  for (size_t i = 0; i < n && r.ok(); ++i) {
    RoomInfo info;
    info.name = r.Text(kMaxRoomName);
    info.players = r.U8();
    info.maxPlayers = r.U8();
    info.flags = r.U8();
    m.rooms.push_back(std::move(info));
  }
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, Joined& m, const char** why) {
  Reader r = BodyReader(p);
  m.name = r.Text(kMaxRoomName);
  m.created = r.U8() != 0;
  m.maxPlayers = r.U8();
  m.flags = r.U8();
  m.self = r.U16();
  m.master = r.U16();
  size_t n = r.U8();
  m.players.clear();
  for (size_t i = 0; i < n && r.ok(); ++i) {
    PlayerInfo pl;
    pl.actor = r.U16();
    pl.nick = r.Text(kMaxNick);
    m.players.push_back(std::move(pl));
  }
  if (!Finish(r, why)) return false;
  // Actor 0 stands for "no actor" in the header, so a player who has joined must have another
  // number.
  if (m.self == 0) return Bad(why, "no own actor number");
  return true;
}

bool Decode(std::span<const uint8_t> p, JoinFailed& m, const char** why) {
  Reader r = BodyReader(p);
  m.random = r.U8() != 0;
  m.code = r.I16();
  m.message = r.Text(255);
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, Redirect& m, const char** why) {
  Reader r = BodyReader(p);
  m.address = r.Text(255);
  m.room = r.Text(kMaxRoomName);
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, PlayerEntered& m, const char** why) {
  Reader r = BodyReader(p);
  m.player.actor = r.U16();
  m.player.nick = r.Text(kMaxNick);
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, PlayerLeft& m, const char** why) {
  Reader r = BodyReader(p);
  m.actor = r.U16();
  m.master = r.U16();
  return Finish(r, why);
}

bool Decode(std::span<const uint8_t> p, Refused& m, const char** why) {
  Reader r = BodyReader(p);
  // Cast without a range check; MsgTypeName copes with a value it does not know.
  m.request = static_cast<MsgType>(r.U8());
  m.reason = r.Text(255);
  return Finish(r, why);
}

}  // namespace kc::wire
