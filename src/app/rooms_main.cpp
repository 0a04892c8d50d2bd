// kitcar-rooms: the room server for online free roam. Relays a room's traffic, keeps
// its buffered calls and the room list, and checks every packet; several servers share
// their rooms through a Redis directory.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rooms/RoomsHost.h"

namespace {

// Shared by the signal handler and host.Run; an atomic cannot be copied, so Run is given this very
// flag.
std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

const char* kUsage =
    "usage: kitcar-rooms [options]\n"
    "  --port N               UDP port (default 47800; 0: a free one, printed at start)\n"
    "  --bind ADDRESS         local address to listen on (default 0.0.0.0)\n"
    "  --public HOST          host name other servers' clients use for this one (default 127.0.0.1)\n"
    "  --directory URL        share rooms with other servers: redis://HOST:PORT\n"
    "  --timeout SECONDS      drop a peer silent this long (default 10)\n"
    "  --peer-rate N          messages a second each peer may send (default 200)\n"
    "  --name TEXT            the server's name in its welcome\n"
    "  --quiet                no log lines on standard error\n"
    "  --help                 this text\n";

// Accepts text only when stod reads all of it: 2.5 passes, while 10x stops after two characters
// and fails. Empty text or an overflowing number makes stod throw, which also comes back as false.
bool Number(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  kc::rooms::RoomsHostOptions opt;
  opt.port = 47800;
  bool quiet = false;
  // Options are handled in order, so a bad one before --help ends with code 2, and one after it is
  // not looked at.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        std::cerr << "kitcar-rooms: " << a << " needs a value\n" << kUsage;
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    double d = 0;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--port") {
      if (!value(v)) return 2;
      // Only whole numbers pass: 80.5 differs from its int, 80, and is refused. 0 is allowed, as
      // it asks for a free port.
      if (!Number(v, d) || d < 0 || d > 65535 || d != static_cast<int>(d)) {
        std::cerr << "kitcar-rooms: bad port " << v << "\n";
        return 2;
      }
      opt.port = static_cast<uint16_t>(d);
    } else if (a == "--bind") {
      if (!value(opt.bind)) return 2;
    } else if (a == "--public") {
      if (!value(opt.publicHost)) return 2;
    } else if (a == "--directory") {
      if (!value(opt.directory)) return 2;
    } else if (a == "--name") {
      if (!value(opt.server.name)) return 2;
    } else if (a == "--timeout" || a == "--peer-rate") {
      if (!value(v)) return 2;
      if (!Number(v, d) || d <= 0) {
        std::cerr << "kitcar-rooms: bad value for " << a << ": " << v << "\n";
        return 2;
      }
      if (a == "--timeout") opt.server.silenceTimeout = d;
      else {
        opt.server.messagesPerSecond = d;
        // The burst follows the rate: --peer-rate 50 sets it to 100. Without the option both
        // fields keep their own defaults.
        opt.server.burstMessages = 2 * d;
      }
    } else {
      std::cerr << "kitcar-rooms: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Writing to a connection the other end has closed would otherwise raise SIGPIPE and end the
  // whole server; ignored, it becomes an error on that one write.
  std::signal(SIGPIPE, SIG_IGN);
  kc::Log log;
  // --quiet stops this echo only; the listening line still goes to standard output.
  log.SetEchoToStderr(!quiet);
  kc::rooms::RoomsHost host(log);
  // Code 1 means the server could not open; bad options give 2.
  if (!host.Open(opt)) return 1;
  // The one line on standard output: where it listens (tools wait for it).
  std::cout << "kitcar-rooms listening on " << host.address() << std::endl;
  host.Run(gStop);
  log.Info("rooms: stopping");
  return 0;
}
