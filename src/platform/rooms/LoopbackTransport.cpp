/*
 * Passes NetEvents between one server endpoint and its clients by pushing them straight onto the
 * other side's queue. The hub's links_ map ties each peer id to its client, and a send looks its
 * link up there first, so erasing or severing a link is what stops traffic. Connecting queues a
 * Connected event on both sides at once. A client's Poll drives the server before it reads its own
 * queue, and hub and client clear their pointers to each other when either goes away.
 */
#include "platform/rooms/LoopbackTransport.h"

namespace kc::rooms {

class LoopbackHub::Server : public ServerTransport {
 public:
  explicit Server(LoopbackHub& hub) : hub_(hub) {}
  bool Poll(NetEvent& out) override {
    if (inbox.empty()) return false;
    out = std::move(inbox.front());
    inbox.pop_front();
    return true;
  }
  void Send(PeerId peer, std::span<const uint8_t> data, wire::Channel channel) override {
    auto it = hub_.links_.find(peer);
    // Sends to an unknown or severed peer vanish without an error, as they would on a network.
    if (it == hub_.links_.end() || it->second.severed || !it->second.client) return;
    NetEvent e;
    e.kind = NetEvent::Kind::Received;
    e.channel = channel;
    e.data.assign(data.begin(), data.end());
    it->second.client->inbox_.push_back(std::move(e));
  }
  void Disconnect(PeerId peer) override {
    auto it = hub_.links_.find(peer);
    if (it == hub_.links_.end()) return;
    if (LoopbackClient* c = it->second.client) {
      // A severed client gets no event, yet its peer_ is still zeroed below, so it can connect
      // again under a new id.
      if (!it->second.severed) {
        NetEvent e;
        e.kind = NetEvent::Kind::Disconnected;
        c->inbox_.push_back(std::move(e));
      }
      c->peer_ = 0;
    }
    hub_.links_.erase(it);
  }
  std::string PeerAddress(PeerId peer) const override { return "loopback " + std::to_string(peer); }

  std::deque<NetEvent> inbox;

 private:
  LoopbackHub& hub_;
};

LoopbackHub::LoopbackHub() : server_(std::make_unique<Server>(*this)) {}

ServerTransport& LoopbackHub::server() { return *server_; }

LoopbackHub::~LoopbackHub() {
  // Clients may outlive the hub. With hub_ null their Connect and Send do nothing, while events
  // already in their inbox can still be polled.
  for (auto& [peer, link] : links_)
    if (link.client) {
      link.client->hub_ = nullptr;
      link.client->peer_ = 0;
    }
}

std::unique_ptr<ClientTransport> LoopbackHub::NewClient() { return std::make_unique<LoopbackClient>(*this); }

void LoopbackHub::ServiceServer() {
  // The service callback may itself poll a client, which would lead back here; the flag turns that
  // inner call into a no-op instead of endless recursion.
  if (!service_ || servicing_) return;
  servicing_ = true;
  service_();
  servicing_ = false;
}

void LoopbackHub::Sever(PeerId peer) {
  auto it = links_.find(peer);
  if (it != links_.end()) it->second.severed = true;
}

// Queues the packet without looking at links_, so a severed or unknown id gets through.
// LoopbackClient::Send makes those checks before it calls this.
void LoopbackHub::InjectToServer(PeerId peer, std::span<const uint8_t> data, wire::Channel channel) {
  NetEvent e;
  e.kind = NetEvent::Kind::Received;
  e.peer = peer;
  e.channel = channel;
  e.data.assign(data.begin(), data.end());
  server_->inbox.push_back(std::move(e));
}

size_t LoopbackHub::serverQueueSize() const { return server_->inbox.size(); }

std::vector<PeerId> LoopbackHub::peers() const {
  std::vector<PeerId> out;
  for (const auto& [id, link] : links_) out.push_back(id);
  return out;
}

void LoopbackHub::ClientGone(PeerId peer) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  // A cut link stays silent even when its client goes away; the entry is removed all the same, so
  // no pointer to a dead client remains.
  if (!it->second.severed) {
    NetEvent e;
    e.kind = NetEvent::Kind::Disconnected;
    e.peer = peer;
    server_->inbox.push_back(std::move(e));
  }
  links_.erase(it);
}

// ---- client side ---------------------------------------------------------------------------

LoopbackClient::~LoopbackClient() { Disconnect(); }

bool LoopbackClient::Connect(const std::string&) {
  // A client that is already connected must Disconnect first. Ids count upwards and are not used
  // again, so a client that reconnects looks like a new peer to the server.
  if (!hub_ || peer_ != 0) return false;
  peer_ = hub_->nextPeer_++;
  hub_->links_[peer_] = {this, false};
  NetEvent toServer;
  toServer.kind = NetEvent::Kind::Connected;
  toServer.peer = peer_;
  hub_->server_->inbox.push_back(std::move(toServer));
  NetEvent toClient;
  toClient.kind = NetEvent::Kind::Connected;
  inbox_.push_back(std::move(toClient));
  return true;
}

bool LoopbackClient::Poll(NetEvent& out) {
  // The server runs before the inbox is checked, so its answer to something sent earlier can be
  // returned by this very call.
  if (hub_) hub_->ServiceServer();
  if (inbox_.empty()) return false;
  out = std::move(inbox_.front());
  inbox_.pop_front();
  return true;
}

void LoopbackClient::Send(std::span<const uint8_t> data, wire::Channel channel) {
  if (!hub_ || peer_ == 0) return;
  auto it = hub_->links_.find(peer_);
  if (it == hub_->links_.end() || it->second.severed) return;
  hub_->InjectToServer(peer_, data, channel);
}

// Throws away unread events and queues none for this client; only a disconnect by the server gives
// it a Disconnected event.
void LoopbackClient::Disconnect() {
  if (hub_ && peer_ != 0) hub_->ClientGone(peer_);
  peer_ = 0;
  inbox_.clear();
}

}  // namespace kc::rooms
