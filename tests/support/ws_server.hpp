#pragma once
// A WebSocket server on 127.0.0.1 that serves from its own thread for the length of one test.
//
// Set the handlers, then Start(): it binds a free port and accepts any number of connections,
// each a session with an id counted from 1. Handlers run on the server's thread and may call
// Send, Close and Drop, which any thread may call too. Every text message received is recorded
// with its session; the Wait... functions block with a bound (five seconds by default) until
// the server has seen what the test waits for.
//
// With SetHandshake(false) the server takes TCP connections and never answers the opening
// handshake (a peer that hangs); with SetDropOnAccept(true) it drops each connection as soon as
// it has taken it (a peer that refuses, on a port that stays the test's own).

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class WsServer {
 public:
  struct Message {
    int session;
    std::string text;
    bool binary;
  };
  using OpenHandler = std::function<void(WsServer&, int session)>;
  using MessageHandler = std::function<void(WsServer&, int session, const std::string& text, bool binary)>;

  WsServer() = default;
  WsServer(const WsServer&) = delete;
  WsServer& operator=(const WsServer&) = delete;
  ~WsServer() { Stop(); }

  void OnOpen(OpenHandler handler) { onOpen_ = std::move(handler); }
  void OnMessage(MessageHandler handler) { onMessage_ = std::move(handler); }
  void SetHandshake(bool complete) { handshake_ = complete; }
  void SetDropOnAccept(bool drop) { dropOnAccept_ = drop; }

  bool Start() {
    boost::beast::error_code ec;
    const tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(boost::asio::socket_base::max_listen_connections, ec);
    if (ec) return false;
    port_ = acceptor_.local_endpoint().port();
    Accept();
    thread_ = std::thread([this] { ioc_.run(); });
    return true;
  }

  // Ends every session and the thread.
  void Stop() {
    if (!thread_.joinable()) return;
    boost::asio::post(ioc_, [this] {
      boost::beast::error_code ignored;
      acceptor_.close(ignored);
      for (auto& [id, session] : sessions_) session->Shut();
      sessions_.clear();
    });
    thread_.join();
  }

  int port() const { return port_; }
  std::string Url(const std::string& target = "/") const {
    return "ws://127.0.0.1:" + std::to_string(port_) + target;
  }

  void Send(int session, std::string text, bool binary = false) {
    boost::asio::post(ioc_, [this, session, text = std::move(text), binary]() mutable {
      if (auto s = Find(session)) s->Enqueue(std::move(text), binary);
    });
  }
  // The closing handshake with `code`, after the queued messages.
  void Close(int session, unsigned short code = 1000) {
    boost::asio::post(ioc_, [this, session, code] {
      if (auto s = Find(session)) s->CloseAfterWrites(code);
    });
  }
  // Drops the TCP connection without a closing handshake.
  void Drop(int session) {
    boost::asio::post(ioc_, [this, session] {
      if (auto s = Find(session)) s->Shut();
    });
  }

  std::vector<Message> Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::vector<std::string> Texts(int session) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& m : received_)
      if (m.session == session && !m.binary) out.push_back(m.text);
    return out;
  }
  int Accepted() const { return Count(accepted_); }
  int Opened() const { return Count(opened_); }
  int Ended() const { return Count(ended_); }

  bool WaitReceived(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(5)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return received_.size() >= count; });
  }
  bool WaitAccepted(int count, std::chrono::milliseconds bound = std::chrono::seconds(5)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return accepted_ >= count; });
  }
  bool WaitOpened(int count, std::chrono::milliseconds bound = std::chrono::seconds(5)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return opened_ >= count; });
  }
  bool WaitEnded(int count, std::chrono::milliseconds bound = std::chrono::seconds(5)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return ended_ >= count; });
  }

 private:
  using tcp = boost::asio::ip::tcp;

  class Session : public std::enable_shared_from_this<Session> {
   public:
    Session(WsServer& server, int id, tcp::socket socket) : server_(server), id_(id), ws_(std::move(socket)) {}

    void Begin() {
      if (server_.dropOnAccept_) {
        Shut();
        return;
      }
      if (!server_.handshake_) {
        // Hold the connection open and read nothing until the server stops.
        return;
      }
      ws_.read_message_max(64u << 20);
      ws_.async_accept([self = shared_from_this()](boost::beast::error_code ec) {
        if (ec) return self->End();
        self->open_ = true;
        self->server_.Bump(self->server_.opened_);
        if (self->server_.onOpen_) self->server_.onOpen_(self->server_, self->id_);
        self->Read();
        self->Write();
        if (self->closeCode_ && self->outbox_.empty()) self->StartClose();
      });
    }

    // Messages queued before the handshake has completed here leave right after it.
    void Enqueue(std::string text, bool binary) {
      if (ended_) return;
      outbox_.push_back({std::move(text), binary});
      Write();
    }

    void CloseAfterWrites(unsigned short code) {
      closeCode_ = code;
      if (!writing_) StartClose();
    }

    void Shut() {
      boost::beast::error_code ignored;
      open_ = false;
      ws_.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
      ws_.next_layer().close(ignored);
      End();
    }

   private:
    void Read() {
      ws_.async_read(buffer_, [self = shared_from_this()](boost::beast::error_code ec, std::size_t) {
        if (ec) return self->End();
        Message m{self->id_, boost::beast::buffers_to_string(self->buffer_.data()), !self->ws_.got_text()};
        self->buffer_.consume(self->buffer_.size());
        {
          std::lock_guard lock(self->server_.mutex_);
          self->server_.received_.push_back(m);
        }
        self->server_.changed_.notify_all();
        if (self->server_.onMessage_) self->server_.onMessage_(self->server_, self->id_, m.text, m.binary);
        self->Read();
      });
    }

    void Write() {
      if (writing_ || outbox_.empty() || !open_) return;
      writing_ = true;
      ws_.binary(outbox_.front().second);
      ws_.async_write(boost::asio::buffer(outbox_.front().first),
                      [self = shared_from_this()](boost::beast::error_code ec, std::size_t) {
                        self->writing_ = false;
                        if (ec) return self->End();
                        self->outbox_.pop_front();
                        if (!self->outbox_.empty()) self->Write();
                        else if (self->closeCode_) self->StartClose();
                      });
    }

    void StartClose() {
      if (!open_ || closing_) return;
      closing_ = true;
      ws_.async_close(boost::beast::websocket::close_reason(closeCode_),
                      [self = shared_from_this()](boost::beast::error_code) { self->End(); });
    }

    void End() {
      if (ended_) return;
      ended_ = true;
      open_ = false;
      server_.Bump(server_.ended_);
    }

    WsServer& server_;
    const int id_;
    boost::beast::websocket::stream<tcp::socket> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::pair<std::string, bool>> outbox_;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool ended_ = false;
    unsigned short closeCode_ = 0;
  };

  void Accept() {
    acceptor_.async_accept([this](boost::beast::error_code ec, tcp::socket socket) {
      if (ec) return;
      const int id = ++lastId_;
      auto session = std::make_shared<Session>(*this, id, std::move(socket));
      sessions_[id] = session;
      Bump(accepted_);
      session->Begin();
      Accept();
    });
  }

  std::shared_ptr<Session> Find(int id) {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second;
  }

  void Bump(int& counter) {
    {
      std::lock_guard lock(mutex_);
      ++counter;
    }
    changed_.notify_all();
  }
  int Count(const int& counter) const {
    std::lock_guard lock(mutex_);
    return counter;
  }

  boost::asio::io_context ioc_{1};
  tcp::acceptor acceptor_{ioc_};
  std::thread thread_;
  int port_ = 0;
  bool handshake_ = true;
  bool dropOnAccept_ = false;
  OpenHandler onOpen_;
  MessageHandler onMessage_;
  int lastId_ = 0;  // server thread
  std::map<int, std::shared_ptr<Session>> sessions_;  // server thread

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Message> received_;
  int accepted_ = 0;
  int opened_ = 0;
  int ended_ = 0;
};

}  // namespace testsupport
