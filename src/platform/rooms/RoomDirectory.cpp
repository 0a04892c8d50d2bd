/*
 * Keeps a shared list of rooms in Redis, so that servers can find which address hosts a room. Each
 * room is a key that expires after kTtlSeconds unless Refresh or Update writes it again, and a set
 * holds the names so that List need not scan keys. Set entries do not expire with their keys, so
 * List removes the names whose key is gone. Redis failures show up as empty or false results.
 */
#include "platform/rooms/RoomDirectory.h"

#include <sstream>

namespace kc::rooms {

RedisRoomDirectory::RedisRoomDirectory(const std::string& url, std::string self, std::string keyPrefix)
    : self_(std::move(self)), prefix_(std::move(keyPrefix)) {
  valid_ = redis_.SetAddress(url);
}

std::string RedisRoomDirectory::Value(const wire::RoomInfo& room) const {
  return self_ + "\t" + std::to_string(room.players) + "\t" + std::to_string(room.maxPlayers) + "\t" +
         std::to_string(room.flags);
}

// Reads back what Value wrote, four fields split by tabs: "host:7000\t3\t8\t0" is 3 of 8 players
// at host:7000 with flags 0. A missing or non-numeric field gives nothing.
std::optional<DirectoryEntry> RedisRoomDirectory::Parse(const std::string& name, const std::string& value) {
  std::istringstream in(value);
  DirectoryEntry e;
  std::string players, maxPlayers, flags;
  if (!std::getline(in, e.address, '\t') || !std::getline(in, players, '\t') || !std::getline(in, maxPlayers, '\t') ||
      !std::getline(in, flags))
    return std::nullopt;
  try {
    e.room.name = name;
    e.room.players = static_cast<uint8_t>(std::stoi(players));
    e.room.maxPlayers = static_cast<uint8_t>(std::stoi(maxPlayers));
    e.room.flags = static_cast<uint8_t>(std::stoi(flags));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return e;
}

bool RedisRoomDirectory::Claim(const wire::RoomInfo& room, std::string* holder) {
  if (holder) holder->clear();
  // NX lets only one server win a free name, and EX frees it again if that server dies. The GET in
  // the same round trip shows who holds the name when the SET is refused.
  auto r = redis_.Pipeline({{"SET", Key(room.name), Value(room), "NX", "EX", std::to_string(kTtlSeconds)},
                            {"GET", Key(room.name)}});
  if (!r) return false;
  // A SET that was done answers with a status; one refused by NX answers with Nil.
  if ((*r)[0].type == RespReply::Type::Status) {
    redis_.Command({"SADD", prefix_ + "rooms", room.name});
    return true;
  }
  if (holder && (*r)[1].type == RespReply::Type::Bulk) {
    auto e = Parse(room.name, (*r)[1].text);
    if (e) *holder = e->address;
  }
  // Our own claim from before (a room made again after a quick restart) is ours.
  if (holder && *holder == self_) {
    Update(room);
    return true;
  }
  return false;
}

void RedisRoomDirectory::Update(const wire::RoomInfo& room) {
  redis_.Command({"SET", Key(room.name), Value(room), "EX", std::to_string(kTtlSeconds)});
}

void RedisRoomDirectory::Release(const std::string& name) {
  // Only our own claim is removed; another server may have claimed the name since.
  auto v = redis_.Command({"GET", Key(name)});
  if (v && v->type == RespReply::Type::Bulk) {
    auto e = Parse(name, v->text);
    if (e && e->address != self_) return;
  }
  // If the key had already expired, DEL removes nothing, but the name still has to leave the set.
  redis_.Pipeline({{"DEL", Key(name)}, {"SREM", prefix_ + "rooms", name}});
}

std::optional<DirectoryEntry> RedisRoomDirectory::Find(const std::string& name) {
  auto v = redis_.Command({"GET", Key(name)});
  if (!v || v->type != RespReply::Type::Bulk) return std::nullopt;
  return Parse(name, v->text);
}

std::vector<DirectoryEntry> RedisRoomDirectory::List() {
  std::vector<DirectoryEntry> out;
  auto names = redis_.Command({"SMEMBERS", prefix_ + "rooms"});
  if (!names || names->type != RespReply::Type::Array || names->items.empty()) return out;
  std::vector<std::string> mget{"MGET"};
  for (const auto& n : names->items) mget.push_back(Key(n.text));
  auto values = redis_.Command(mget);
  // MGET answers in the order of its keys, with Nil for a missing one, so value i belongs to name
  // i. A different count would break that pairing.
  if (!values || values->type != RespReply::Type::Array || values->items.size() != names->items.size()) return out;
  std::vector<std::string> stale{"SREM", prefix_ + "rooms"};
  for (size_t i = 0; i < names->items.size(); ++i) {
    const RespReply& v = values->items[i];
    if (v.type != RespReply::Type::Bulk) {
      stale.push_back(names->items[i].text);
      continue;
    }
    if (auto e = Parse(names->items[i].text, v.text)) out.push_back(std::move(*e));
  }
  // The first two entries are the command and the set's key; SREM is sent only if at least one
  // name follows them.
  if (stale.size() > 2) redis_.Command(stale);
  return out;
}

// Must run more often than kTtlSeconds, or held rooms expire between calls. The SADD puts back
// names that are missing from the set, for instance after Redis lost its data.
void RedisRoomDirectory::Refresh(const std::vector<wire::RoomInfo>& held) {
  std::vector<std::vector<std::string>> cmds;
  for (const auto& r : held) {
    cmds.push_back({"SET", Key(r.name), Value(r), "EX", std::to_string(kTtlSeconds)});
    cmds.push_back({"SADD", prefix_ + "rooms", r.name});
  }
  // Pipeline returns at once for an empty list, so a PING is what makes a server without rooms
  // still contact Redis.
  if (cmds.empty()) cmds.push_back({"PING"});
  redis_.Pipeline(cmds);
}

}  // namespace kc::rooms
