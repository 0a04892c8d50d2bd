/*
 * Binds the port, builds the server on top of that transport and pumps it until told to stop. Open
 * has to succeed before Run or StartThread, which return at once while there is no server. Both
 * ways of serving share one loop: StartThread runs Run on its own thread against stop_, which Stop
 * sets before it joins.
 */
#include "platform/rooms/RoomsHost.h"

namespace kc::rooms {

bool RoomsHost::Open(RoomsHostOptions options) {
  options_ = std::move(options);
  if (!transport_.Listen(options_.bind, options_.port)) {
    log_.Error("rooms: cannot listen on " + options_.bind + ":" + std::to_string(options_.port));
    return false;
  }
  RoomServerOptions so = options_.server;
  // address() reads the port from the transport, so this has to come after Listen.
  if (so.publicAddress.empty()) so.publicAddress = address();
  server_ = std::make_unique<RoomServer>(transport_, log_, so);
  if (!options_.directory.empty()) {
    directory_ = std::make_unique<RedisRoomDirectory>(options_.directory, so.publicAddress);
    if (!directory_->valid()) {
      log_.Error("rooms: bad directory address " + options_.directory + " (want redis://HOST:PORT)");
      return false;
    }
    server_->SetDirectory(directory_.get());
  }
  log_.Info("rooms: listening on " + options_.bind + ":" + std::to_string(port()) +
            (directory_ ? ", sharing rooms through " + options_.directory : std::string()));
  return true;
}

std::string RoomsHost::address() const { return options_.publicHost + ":" + std::to_string(port()); }

void RoomsHost::Run(const std::atomic<bool>& stop) {
  if (!server_) return;
  while (!stop.load(std::memory_order_relaxed)) {
    // The wait is kept short because it also delays noticing a set stop flag.
    transport_.Wait(2);
    server_->Service();
  }
  transport_.Flush();
}

void RoomsHost::StartThread() {
  if (!server_ || thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] { Run(stop_); });
}

void RoomsHost::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace kc::rooms
