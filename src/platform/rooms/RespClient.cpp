/*
 * Speaks RESP to a Redis server over a non-blocking socket, and uses poll to make each call appear
 * blocking. Pipeline is the one way in: it connects if needed, writes the commands as one block
 * and then reads one reply per command, in order. Received bytes collect in in_, and inPos_ marks
 * how far they have been parsed. A failure in either step closes the socket, because a stream left
 * halfway through a reply cannot be matched to later commands.
 */
#include "platform/rooms/RespClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rooms/Transport.h"

namespace kc::rooms {

RespClient::~RespClient() { Close(); }

bool RespClient::SetAddress(const std::string& url) {
  std::string rest = url;
  if (rest.rfind("redis://", 0) == 0) rest = rest.substr(8);
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (!ParseAddress(rest, host_, port_)) return false;
  address_ = rest;
  Close();
  return true;
}

void RespClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Leftover bytes belong to the old connection and would otherwise be read as the answer to the
  // next command.
  in_.clear();
  inPos_ = 0;
}

bool RespClient::EnsureConnected() {
  if (fd_ >= 0) return true;
  if (host_.empty()) {
    error_ = "no address";
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &res) != 0 || !res) {
    error_ = "cannot resolve " + host_;
    return false;
  }
  int fd = -1;
  // Tries each resolved address in turn until one connects; every one may take up to timeoutMs.
  for (addrinfo* a = res; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
    if (r != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int soerr = 0;
      socklen_t len = sizeof soerr;
      // A socket also turns writable when its connect fails, so SO_ERROR is what tells success
      // from failure.
      if (::poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len) == 0 && soerr == 0)
        r = 0;
    }
    if (r != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(res);
  if (fd < 0) {
    error_ = "cannot connect to " + address_;
    return false;
  }
  int one = 1;
  // Commands are small and wait for an answer, so they should not be held back to be merged with
  // later data.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fd_ = fd;
  in_.clear();
  inPos_ = 0;
  return true;
}

bool RespClient::WriteAll(const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed connection
    // an error here instead of a SIGPIPE that would end the process.
    ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, timeoutMs) == 1) continue;
    } else if (n < 0 && errno == EINTR) {
      continue;
    }
    error_ = "write to " + address_ + " failed";
    return false;
  }
  return true;
}

// Adds at least one byte to in_ or fails with error_ set. The timeout covers each wait, not the
// whole reply, so a long answer that keeps arriving is not cut off.
bool RespClient::Fill() {
  // The buffer is emptied only once everything in it has been parsed, so inPos_ stays valid in the
  // middle of a reply.
  if (inPos_ > 0 && inPos_ == in_.size()) {
    in_.clear();
    inPos_ = 0;
  }
  char buf[16384];
  for (;;) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      in_.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n == 0) {
      error_ = address_ + " closed the connection";
      return false;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) == 1) continue;
      error_ = address_ + " did not answer in time";
      return false;
    }
    error_ = "read from " + address_ + " failed";
    return false;
  }
}

bool RespClient::ReadLine(std::string& line) {
  for (;;) {
    // The search starts again from inPos_ after each Fill, since the "\r" and "\n" can arrive in
    // separate reads.
    size_t end = in_.find("\r\n", inPos_);
    if (end != std::string::npos) {
      line = in_.substr(inPos_, end - inPos_);
      inPos_ = end + 2;
      return true;
    }
    // More than 1 MiB without a line end is not taken as a reply line, which bounds what a wrong
    // server can make us store.
    if (in_.size() - inPos_ > 1 << 20) return false;
    if (!Fill()) return false;
  }
}

// Reads one reply, calling itself for the items of an array. Top level is depth 0, so nesting
// stops after depth 4. False leaves the stream at an unknown place, and the caller must drop the
// connection.
bool RespClient::ReadReply(RespReply& out, int depth) {
  if (depth > 4) return false;
  std::string line;
  if (!ReadLine(line) || line.empty()) return false;
  char kind = line[0];
  std::string body = line.substr(1);
  auto number = [&](int64_t& v) {
    if (body.empty() || body.size() > 19) return false;
    char* end = nullptr;
    v = std::strtoll(body.c_str(), &end, 10);
    return end && *end == 0;
  };
  switch (kind) {
    case '+': out.type = RespReply::Type::Status; out.text = body; return true;
    case '-': out.type = RespReply::Type::Error; out.text = body; return true;
    case ':': out.type = RespReply::Type::Integer; return number(out.integer);
    case '$': {
      int64_t n = 0;
      // Checked before the body is read: 64 << 20 allows 67108864 bytes. A negative length is how
      // RESP2 writes a missing value.
      if (!number(n) || n > (64 << 20)) return false;
      if (n < 0) {
        out.type = RespReply::Type::Nil;
        return true;
      }
      // The extra 2 is the closing "\r\n": for "$5\r\nhello\r\n", 7 bytes must be present after
      // the first line.
      while (in_.size() - inPos_ < static_cast<size_t>(n) + 2)
        if (!Fill()) return false;
      out.type = RespReply::Type::Bulk;
      out.text = in_.substr(inPos_, static_cast<size_t>(n));
      inPos_ += static_cast<size_t>(n) + 2;
      return true;
    }
    case '*': {
      int64_t n = 0;
      if (!number(n) || n > 100000) return false;
      if (n < 0) {
        out.type = RespReply::Type::Nil;
        return true;
      }
      out.type = RespReply::Type::Array;
      out.items.resize(static_cast<size_t>(n));
      for (auto& item : out.items)
        if (!ReadReply(item, depth + 1)) return false;
      return true;
    }
    default: return false;
  }
}

// {"GET", "a"} becomes "*2\r\n$3\r\nGET\r\n$1\r\na\r\n". Since lengths are stated, arguments may
// hold spaces or line breaks without quoting.
static void AppendCommand(std::string& out, const std::vector<std::string>& args) {
  out += "*" + std::to_string(args.size()) + "\r\n";
  for (const std::string& a : args) {
    out += "$" + std::to_string(a.size()) + "\r\n";
    out += a;
    out += "\r\n";
  }
}

std::optional<RespReply> RespClient::Command(const std::vector<std::string>& args) {
  auto r = Pipeline({args});
  if (!r) return std::nullopt;
  // Pipeline returns as many replies as it got commands, so there is one to take. A Redis error is
  // a reply too: callers must look at its type.
  return std::move(r->front());
}

std::optional<std::vector<RespReply>> RespClient::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  if (commands.empty()) return std::vector<RespReply>{};
  // One retry: a server restart leaves a dead socket that only the first write finds.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!EnsureConnected()) return std::nullopt;
    std::string data;
    for (const auto& c : commands) AppendCommand(data, c);
    if (!WriteAll(data)) {
      Close();
      continue;
    }
    std::vector<RespReply> replies(commands.size());
    bool good = true;
    for (auto& r : replies)
      if (!ReadReply(r, 0)) {
        good = false;
        break;
      }
    if (good) return replies;
    Close();
    // A connection closed while reading may be a stale socket and gets the second attempt; a
    // timeout does not, which avoids waiting twice.
    if (attempt == 0 && error_.find("closed") == std::string::npos) break;
  }
  return std::nullopt;
}

}  // namespace kc::rooms
