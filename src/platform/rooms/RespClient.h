// A small blocking Redis client: RESP2 over one TCP socket, with timeouts. Enough for the
// room directory (SET/GET/MGET/SADD/SREM/SMEMBERS/DEL/PING); a lost connection is
// reconnected on the next command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kc::rooms {

struct RespReply {
  enum class Type { Error, Status, Integer, Bulk, Nil, Array };
  Type type = Type::Nil;
  std::string text;  // status, error or bulk string
  int64_t integer = 0;
  std::vector<RespReply> items;
  bool ok() const { return type != Type::Error; }
};

class RespClient {
 public:
  RespClient() = default;
  ~RespClient();
  RespClient(const RespClient&) = delete;
  RespClient& operator=(const RespClient&) = delete;

  // "redis://host:port" or "host:port".
  bool SetAddress(const std::string& url);
  const std::string& address() const { return address_; }
  // Sends one command and reads its reply; nothing when the server cannot be reached or
  // the reply is not RESP (the connection is then dropped).
  std::optional<RespReply> Command(const std::vector<std::string>& args);
  // Several commands in one round trip; nothing when any reply is missing.
  std::optional<std::vector<RespReply>> Pipeline(const std::vector<std::vector<std::string>>& commands);
  bool connected() const { return fd_ >= 0; }
  const std::string& lastError() const { return error_; }
  int timeoutMs = 500;

 private:
  bool EnsureConnected();
  void Close();
  bool WriteAll(const std::string& data);
  bool ReadReply(RespReply& out, int depth);
  bool ReadLine(std::string& line);
  bool Fill();

  std::string address_;
  std::string host_;
  uint16_t port_ = 0;
  int fd_ = -1;
  std::string in_;
  size_t inPos_ = 0;
  std::string error_;
};

}  // namespace kc::rooms
