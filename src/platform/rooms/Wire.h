// The room protocol's wire format, shared by the room server and the game's client: one
// message per packet, little-endian, every read length-checked. docs/NETWORK.md writes
// the format down; this file is its one implementation.
//
// A message starts with a 4-byte header: version (kWireVersion), type (MsgType), and the
// sender's actor number in its room (0 when it has none, or from the server itself).
// Texts are a length byte and that many bytes of UTF-8 without control characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kc::wire {

inline constexpr uint8_t kWireVersion = 1;
inline constexpr size_t kHeaderSize = 4;
// What a client may send in one message; the server drops anything longer.
inline constexpr size_t kMaxClientMessage = 1024;
// What a client accepts from the server (room lists can be long).
inline constexpr size_t kMaxServerMessage = 64 * 1024;
inline constexpr int kMaxRpcArgs = 16;
inline constexpr size_t kMaxOpName = 64;
inline constexpr size_t kMaxPath = 128;
inline constexpr size_t kMaxRoomName = 64;
inline constexpr size_t kMaxNick = 32;
inline constexpr size_t kMaxChat = 200;
inline constexpr size_t kMaxStatePayload = 128;
inline constexpr int kMaxPlayersPerRoom = 4;
// View ids: owner actor * kViewsPerActor + a number the owner counts from 1. Scene
// objects carry owner 0 (ids 1..kViewsPerActor-1, set in the scene).
inline constexpr uint32_t kViewsPerActor = 65536;
inline uint32_t ViewOwnerPart(uint32_t viewId) { return viewId / kViewsPerActor; }

// Transport channels: everything but driving state is reliable and ordered.
enum class Channel : uint8_t { Reliable = 0, State = 1 };

enum class MsgType : uint8_t {
  // client -> server
  Hello = 1,
  JoinLobby = 2,
  ListRooms = 3,
  JoinRandom = 4,
  JoinRoom = 5,
  Leave = 6,
  Spawn = 7,
  Destroy = 8,
  Rpc = 9,
  State = 10,
  Chat = 11,
  Ping = 12,
  // server -> client
  Welcome = 64,
  LobbyJoined = 65,
  RoomList = 66,
  Joined = 67,
  JoinFailed = 68,
  Redirect = 69,
  PlayerEntered = 70,
  PlayerLeft = 71,
  Spawned = 72,
  Destroyed = 73,
  RpcCall = 74,
  StateUpdate = 75,
  ChatLine = 76,
  LeftRoom = 77,
  Refused = 78,
  Pong = 79,
};
const char* MsgTypeName(MsgType t);

enum class RpcTarget : uint8_t { All = 0, AllBuffered = 1, Player = 2 };
enum class JoinMode : uint8_t { JoinOrCreate = 0, JoinOnly = 1, CreateOnly = 2 };
enum RoomFlags : uint8_t { kRoomVisible = 1, kRoomOpen = 2 };

// Join failure codes (the client hands them on as they are).
inline constexpr int16_t kNoRandomMatch = 32760;
inline constexpr int16_t kRoomFull = 32765;
inline constexpr int16_t kRoomClosed = 32764;
inline constexpr int16_t kRoomMissing = 32758;
inline constexpr int16_t kRoomExists = 32766;
inline constexpr int16_t kServerBusy = 32762;

// A remote call's argument: a 32-bit int or float, tagged on the wire (0 int, 1 float).
using RpcArg = std::variant<int32_t, float>;

struct Header {
  uint8_t version = kWireVersion;
  MsgType type{};
  uint16_t actor = 0;
};

struct Vec3f {
  float x = 0, y = 0, z = 0;
};
struct Quatf {
  float x = 0, y = 0, z = 0, w = 1;
};

// ---- message bodies ------------------------------------------------------------------------

struct Hello { std::string nick; std::string app; };
struct JoinRoom {
  std::string name;  // empty with CreateOnly: the server names it "New Room <n>"
  JoinMode mode = JoinMode::JoinOrCreate;
  uint8_t flags = kRoomVisible | kRoomOpen;
  uint8_t maxPlayers = kMaxPlayersPerRoom;
};
struct Leave { bool becomeInactive = false; };
struct Spawn {
  uint32_t viewId = 0;
  std::string path;
  Vec3f position;
  Quatf rotation;
  uint8_t group = 0;
};
struct Destroy { uint32_t viewId = 0; };
struct Rpc {
  uint32_t viewId = 0;
  RpcTarget target = RpcTarget::All;
  uint16_t targetActor = 0;  // RpcTarget::Player only
  std::string op;
  std::vector<RpcArg> args;
};
struct State {
  uint32_t viewId = 0;
  std::vector<uint8_t> payload;
};
struct Chat { std::string text; };
struct Ping { uint32_t time = 0; };

struct Welcome { uint16_t protocol = kWireVersion; std::string server; };
struct RoomInfo {
  std::string name;
  uint8_t players = 0;
  uint8_t maxPlayers = 0;
  uint8_t flags = 0;
};
struct RoomList { std::vector<RoomInfo> rooms; };
struct PlayerInfo {
  uint16_t actor = 0;
  std::string nick;
};
struct Joined {
  std::string name;
  bool created = false;
  uint8_t maxPlayers = 0;
  uint8_t flags = 0;
  uint16_t self = 0;
  uint16_t master = 0;
  std::vector<PlayerInfo> players;
};
struct JoinFailed {
  bool random = false;
  int16_t code = 0;
  std::string message;
};
struct Redirect {
  std::string address;  // host:port of the server that holds the room
  std::string room;
};
struct PlayerEntered { PlayerInfo player; };
struct PlayerLeft { uint16_t actor = 0; uint16_t master = 0; };
// Spawned, RpcCall, StateUpdate and ChatLine carry the sender in the header's actor.
struct Spawned { Spawn spawn; };
struct Destroyed { uint32_t viewId = 0; };
struct Refused {
  MsgType request{};
  std::string reason;
};
struct Pong { uint32_t time = 0; };

// ---- writing -------------------------------------------------------------------------------

class Writer {
 public:
  explicit Writer(MsgType type, uint16_t actor = 0);
  Writer& U8(uint8_t v) { buf_.push_back(v); return *this; }
  Writer& U16(uint16_t v);
  Writer& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  Writer& U32(uint32_t v);
  Writer& F32(float v);
  Writer& Text(std::string_view s);  // cut to 255 bytes
  Writer& Bytes(std::span<const uint8_t> b);
  Writer& V3(const Vec3f& v) { return F32(v.x).F32(v.y).F32(v.z); }
  Writer& Q(const Quatf& q) { return F32(q.x).F32(q.y).F32(q.z).F32(q.w); }
  std::vector<uint8_t> Take() { return std::move(buf_); }
  const std::vector<uint8_t>& bytes() const { return buf_; }

 private:
  std::vector<uint8_t> buf_;
};

// ---- reading -------------------------------------------------------------------------------

// Reads fields in order; any read past the end, or a text that is not clean, marks the
// reader failed and yields zeros, so a decoder reads on and checks ok() once at the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : data_(data) {}
  uint8_t U8();
  uint16_t U16();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32();
  float F32();  // a NaN or infinity fails the read
  std::string Text(size_t maxLength);
  std::span<const uint8_t> Rest();
  Vec3f V3() { Vec3f v; v.x = F32(); v.y = F32(); v.z = F32(); return v; }
  Quatf Q() { Quatf q; q.x = F32(); q.y = F32(); q.z = F32(); q.w = F32(); return q; }
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == data_.size(); }
  // The whole message was read and nothing is left over.
  bool Done() const { return ok_ && atEnd(); }
  void Fail(const char* why) { if (ok_) { ok_ = false; why_ = why; } }
  const char* why() const { return why_; }

 private:
  bool Need(size_t n);
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
  const char* why_ = "";
};

// The header, or nothing when the packet is too short or of another version.
std::optional<Header> ReadHeader(std::span<const uint8_t> packet, const char** why = nullptr);
// A reader positioned after the header.
inline Reader BodyReader(std::span<const uint8_t> packet) {
  return Reader(packet.size() >= kHeaderSize ? packet.subspan(kHeaderSize) : std::span<const uint8_t>{});
}

// Text checks shared by the server and the client.
bool CleanText(std::string_view s);       // no control characters, valid length
bool CleanPath(std::string_view path);    // a resource path: no "..", no leading '/', no '\\'

// Encoders and decoders of every message: Encode(msg, actor) gives the packet; Decode
// fills the body from a packet whose header was read, and returns false (with a reason)
// for anything truncated, too long or out of range.
std::vector<uint8_t> Encode(const Hello& m);
std::vector<uint8_t> EncodeEmpty(MsgType type, uint16_t actor = 0);
std::vector<uint8_t> Encode(const JoinRoom& m);
std::vector<uint8_t> Encode(const Leave& m, uint16_t actor);
std::vector<uint8_t> Encode(const Spawn& m, uint16_t actor, MsgType type = MsgType::Spawn);
std::vector<uint8_t> Encode(const Destroy& m, uint16_t actor, MsgType type = MsgType::Destroy);
std::vector<uint8_t> Encode(const Rpc& m, uint16_t actor);
std::vector<uint8_t> EncodeRpcCall(uint32_t viewId, std::string_view op, std::span<const RpcArg> args,
                                   uint16_t sender);
std::vector<uint8_t> Encode(const State& m, uint16_t actor, MsgType type = MsgType::State);
std::vector<uint8_t> Encode(const Chat& m, uint16_t actor, MsgType type = MsgType::Chat);
std::vector<uint8_t> Encode(const Ping& m, uint16_t actor, MsgType type = MsgType::Ping);
std::vector<uint8_t> Encode(const Welcome& m);
std::vector<uint8_t> Encode(const RoomList& m);
std::vector<uint8_t> Encode(const Joined& m);
std::vector<uint8_t> Encode(const JoinFailed& m);
std::vector<uint8_t> Encode(const Redirect& m);
std::vector<uint8_t> Encode(const PlayerEntered& m);
std::vector<uint8_t> Encode(const PlayerLeft& m);
std::vector<uint8_t> Encode(const Refused& m);

bool Decode(std::span<const uint8_t> p, Hello& m, const char** why);
bool Decode(std::span<const uint8_t> p, JoinRoom& m, const char** why);
bool Decode(std::span<const uint8_t> p, Leave& m, const char** why);
bool Decode(std::span<const uint8_t> p, Spawn& m, const char** why);
bool Decode(std::span<const uint8_t> p, Destroy& m, const char** why);
// Rpc from a client; RpcCall from the server decodes into the same struct (target All).
bool Decode(std::span<const uint8_t> p, Rpc& m, const char** why);
bool DecodeRpcCall(std::span<const uint8_t> p, Rpc& m, const char** why);
bool Decode(std::span<const uint8_t> p, State& m, const char** why);
bool Decode(std::span<const uint8_t> p, Chat& m, const char** why);
bool Decode(std::span<const uint8_t> p, Ping& m, const char** why);
bool Decode(std::span<const uint8_t> p, Welcome& m, const char** why);
bool Decode(std::span<const uint8_t> p, RoomList& m, const char** why);
bool Decode(std::span<const uint8_t> p, Joined& m, const char** why);
bool Decode(std::span<const uint8_t> p, JoinFailed& m, const char** why);
bool Decode(std::span<const uint8_t> p, Redirect& m, const char** why);
bool Decode(std::span<const uint8_t> p, PlayerEntered& m, const char** why);
bool Decode(std::span<const uint8_t> p, PlayerLeft& m, const char** why);
bool Decode(std::span<const uint8_t> p, Refused& m, const char** why);

// "New Room 57": the generated room names.
std::string GeneratedRoomName(int n);

}  // namespace kc::wire
