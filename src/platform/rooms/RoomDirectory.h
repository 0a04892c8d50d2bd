// Where several room servers tell each other which rooms they hold, so that join-random
// and join-by-name find a room on any of them: the server that holds a room claims its
// name, keeps its player count current and releases it when the room goes. A server
// that finds the room elsewhere sends the client there (a redirect).
//
// RedisRoomDirectory keeps it in Redis:
//   kcrooms:room:<name>  -> "<address>\t<players>\t<max players>\t<flags>", expiring
//                           kTtlSeconds after the holder's last refresh (a crashed
//                           server's rooms disappear by themselves);
//   kcrooms:rooms        -> the set of room names (stale names are cleaned on listing).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/rooms/RespClient.h"
#include "platform/rooms/Wire.h"

namespace kc::rooms {

struct DirectoryEntry {
  wire::RoomInfo room;
  std::string address;  // host:port of the holding server
};

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;
  // Claims the name for this server; false when another holds it (then *holder says
  // which) or the directory cannot be reached (holder left empty).
  virtual bool Claim(const wire::RoomInfo& room, std::string* holder) = 0;
  virtual void Update(const wire::RoomInfo& room) = 0;
  virtual void Release(const std::string& name) = 0;
  virtual std::optional<DirectoryEntry> Find(const std::string& name) = 0;
  virtual std::vector<DirectoryEntry> List() = 0;
  // Keeps this server's claims alive; `held` are its rooms now.
  virtual void Refresh(const std::vector<wire::RoomInfo>& held) = 0;
  virtual bool reachable() const = 0;
};

class RedisRoomDirectory : public RoomDirectory {
 public:
  static constexpr int kTtlSeconds = 15;
  // url: "redis://host:port"; self: the address clients use to reach this server.
  RedisRoomDirectory(const std::string& url, std::string self, std::string keyPrefix = "kcrooms:");
  bool valid() const { return valid_; }

  bool Claim(const wire::RoomInfo& room, std::string* holder) override;
  void Update(const wire::RoomInfo& room) override;
  void Release(const std::string& name) override;
  std::optional<DirectoryEntry> Find(const std::string& name) override;
  std::vector<DirectoryEntry> List() override;
  void Refresh(const std::vector<wire::RoomInfo>& held) override;
  bool reachable() const override { return redis_.connected(); }
  const std::string& lastError() const { return redis_.lastError(); }

 private:
  std::string Key(const std::string& name) const { return prefix_ + "room:" + name; }
  std::string Value(const wire::RoomInfo& room) const;
  static std::optional<DirectoryEntry> Parse(const std::string& name, const std::string& value);
  RespClient redis_;
  std::string self_;
  std::string prefix_;
  bool valid_ = false;
};

}  // namespace kc::rooms
