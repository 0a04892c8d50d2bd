// A room server on a UDP port: the ENet transport, the RoomServer, an optional shared
// directory, and the loop that serves them. kitcar-rooms runs it in its main thread; the
// game runs one on a thread of its own when no server answers on this machine.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomDirectory.h"
#include "platform/rooms/RoomServer.h"

namespace kc::rooms {

struct RoomsHostOptions {
  std::string bind = "0.0.0.0";
  uint16_t port = 0;          // 0: a free one
  std::string directory;      // "redis://host:port", empty: none
  std::string publicHost = "127.0.0.1";  // how other servers' clients reach this one
  RoomServerOptions server;
};

class RoomsHost {
 public:
  explicit RoomsHost(Log& log) : log_(log) {}
  ~RoomsHost() { Stop(); }
  RoomsHost(const RoomsHost&) = delete;
  RoomsHost& operator=(const RoomsHost&) = delete;

  // Binds the port and sets up the server; false (with a log line) when it cannot.
  bool Open(RoomsHostOptions options);
  uint16_t port() const { return transport_.port(); }
  std::string address() const;

  // Serves until stop is set (the calling thread).
  void Run(const std::atomic<bool>& stop);
  // Serves on a thread of its own until Stop().
  void StartThread();
  void Stop();
  bool running() const { return thread_.joinable(); }
  RoomServer* server() { return server_.get(); }

 private:
  Log& log_;
  RoomsHostOptions options_;
  EnetServerTransport transport_;
  std::unique_ptr<RedisRoomDirectory> directory_;
  std::unique_ptr<RoomServer> server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kc::rooms
