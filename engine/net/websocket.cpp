// The WebSocket client over Boost.Beast. Beast stays inside this file: it is slow to compile.
//
// Each connection owns an io_context run by one detached thread, which holds the connection's
// state alive until every operation has finished. Everything below that touches the stream
// runs on that thread; Send() and Close() post to it holding only a weak reference, so work
// posted after the thread has ended is simply dropped with the context.

#include "engine/net/websocket.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

// ------------------------------------------------------------------ URLs

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The cast to unsigned char matters because std::isalnum is undefined for negative values, which a
// signed char holds for bytes of 0x80 and up. Those bytes are accepted, so a UTF-8 host name
// reaches the resolver unchanged.
bool IsHostChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%' || u >= 0x80;
}

}  // namespace

std::optional<WsUrl> ParseWsUrl(std::string_view url) {
  constexpr std::string_view scheme = "ws://";
  if (!StartsWithNoCase(url, scheme)) return std::nullopt;
  // Host and target are later placed in the opening HTTP request as they stand, where a space or
  // line break would split its request line. A fragment is refused rather than cut off.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '#') return std::nullopt;
  std::string_view rest = url.substr(scheme.size());
  const std::size_t authorityEnd = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view target = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

  WsUrl out;
  std::string_view host;
  std::string_view port;
  bool ipv6 = false;
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    // With close at 1 the brackets are empty, as in "[]", so 2 is the smallest position that
    // leaves a host.
    if (close == std::string_view::npos || close < 2) return std::nullopt;
    host = authority.substr(1, close - 1);
    for (char c : host)
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return std::nullopt;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
      if (port.empty()) return std::nullopt;
    }
    ipv6 = true;
  } else {
    // The first colon ends the host, so an IPv6 address without brackets fails: "::1" leaves the
    // host empty, and "fe80::1" leaves ":1" as a port that is not all digits.
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return std::nullopt;
  }
  if (!port.empty()) {
    // The limit of five digits keeps std::stoi within int, so it cannot throw here; 99999 still
    // converts and is then refused by the range test.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return std::nullopt;
  }
  out.host = std::string(host);
  // Printing the number again drops leading zeros: "00080" becomes "80", which the comparison
  // below then recognises as the default port and leaves out of the header.
  out.port = port.empty() ? "80" : std::to_string(std::stoi(std::string(port)));
  out.target = target.empty() ? "/" : (target.front() == '?' ? "/" + std::string(target) : std::string(target));
  out.hostHeader = ipv6 ? "[" + out.host + "]" : out.host;
  if (out.port != "80") out.hostHeader += ":" + out.port;
  return out;
}

// ------------------------------------------------------------------ thread accounting

namespace {

// Counts the detached I/O threads, which nobody joins. The mutex guards running, and changed is
// notified on each decrease so the destructor can stop waiting early.
struct ThreadCount {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;

  // At process exit, give connections still closing a moment to finish, so no I/O thread runs
  // while the process tears its statics down.
  ~ThreadCount() {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(3), [this] { return running == 0; });
  }
};

ThreadCount& Threads() {
  static ThreadCount count;
  return count;
}

}  // namespace

int WebSocket::RunningCount() {
  ThreadCount& t = Threads();
  std::lock_guard lock(t.mutex);
  return t.running;
}

// ------------------------------------------------------------------ the connection

struct WebSocket::Impl : std::enable_shared_from_this<WebSocket::Impl> {
  // Phases only move forward. Connecting covers resolving, connecting and the handshake; Open
  // lasts until the outbox has drained after a close request; Closing means the closing handshake
  // has started. Closed is final, and late completion handlers test for it before doing anything.
  enum class Phase { Idle, Connecting, Open, Closing, Closed };

  Impl(std::string url, WebSocketHandlers handlers, WebSocketOptions options)
      : url(std::move(url)), handlers(std::move(handlers)), options(options) {}

  // Declared before the resolver, stream and timer because they are built on it; members are
  // destroyed in reverse order, so it also outlives them.
  asio::io_context ioc{1};
  tcp::resolver resolver{ioc};
  websocket::stream<beast::tcp_stream> ws{ioc};
  asio::steady_timer deadline{ioc};
  beast::flat_buffer buffer;
  // The front element is the message being written and stays here until OnWritten. A deque is
  // needed because push_back leaves references to its elements valid while Beast reads from the
  // front.
  std::deque<std::string> outbox;

  const std::string url;
  WebSocketHandlers handlers;
  const WebSocketOptions options;
  WsUrl parsed;

  // I/O thread only.
  Phase phase = Phase::Idle;
  bool writing = false;
  // Set by RequestClose while phase may still be Open: new messages are refused, but those already
  // queued go on being written.
  bool closeWanted = false;
  // Any thread.
  std::atomic<bool> open{false};
  std::atomic<bool> closeCalled{false};
  // Messages handed over by Send, taken by one posted Flush however many arrive before it runs.
  std::mutex sendMutex;
  std::vector<std::string> handedOver;
  bool flushPosted = false;

  void Flush() {
    std::vector<std::string> taken;
    {
      std::lock_guard lock(sendMutex);
      // The swap and the flag reset share one lock, so a message added afterwards sees flushPosted
      // false and posts a new Flush. Enqueue runs after the lock is released, so Send callers do
      // not wait for it.
      taken.swap(handedOver);
      flushPosted = false;
    }
    for (std::string& text : taken) Enqueue(std::move(text));
  }

  void Run() {
    ioc.run();
    // If the loop runs out of work before anything called Finish, onClosed is still raised here.
    if (phase != Phase::Closed) Finish("connection stopped");
    // Releases whatever the handlers captured, even while the WebSocket object still holds this
    // Impl.
    handlers = {};
  }

  void Start() {
    auto url_parts = ParseWsUrl(url);
    if (!url_parts) {
      Finish("bad URL: " + url);
      return;
    }
    parsed = std::move(*url_parts);
    phase = Phase::Connecting;
    deadline.expires_after(options.handshakeTimeout);
    // One timer spans all three connecting steps, as only OnHandshake or Finish cancels it. The
    // phase test is needed as well as ec: an expiry already queued when the handshake completes
    // still arrives without an error.
    deadline.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->phase != Phase::Connecting) return;
      self->Finish("the opening handshake timed out");
    });
    resolver.async_resolve(parsed.host, parsed.port,
                           [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                             self->OnResolved(ec, std::move(results));
                           });
  }

  void OnResolved(beast::error_code ec, tcp::resolver::results_type results) {
    if (phase != Phase::Connecting) return;
    if (ec) return Finish("cannot resolve " + parsed.host + ": " + ec.message());
    beast::get_lowest_layer(ws).async_connect(
        results, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) { self->OnConnected(ec); });
  }

  void OnConnected(beast::error_code ec) {
    if (phase != Phase::Connecting) return;
    if (ec) return Finish("cannot connect: " + ec.message());
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
    ws.read_message_max(options.maxMessageBytes);
    ws.async_handshake(parsed.hostHeader, parsed.target,
                       [self = shared_from_this()](beast::error_code ec) { self->OnHandshake(ec); });
  }

  void OnHandshake(beast::error_code ec) {
    if (phase != Phase::Connecting) return;
    if (ec) return Finish("handshake failed: " + ec.message());
    deadline.cancel();
    // Outgoing messages are sent as text frames; this does not affect what may be received.
    ws.text(true);
    phase = Phase::Open;
    open = true;
    if (handlers.onOpen) handlers.onOpen();
    Read();
    Write();
  }

  void Read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (phase == Phase::Closed) return;
    if (ec) {
      if (ec == websocket::error::closed) {
        // The peer's close frame was answered; its code tells whether this was an orderly end.
        const auto& reason = ws.reason();
        const auto code = reason.code;
        // Codes 1000 and 1001 count as orderly, as does any code once we asked to close. Otherwise
        // code 1011 with reason "busy" reports "closed by the peer with code 1011 (busy)".
        if (closeWanted || code == websocket::close_code::normal || code == websocket::close_code::going_away)
          return Finish("");
        std::string text = "closed by the peer with code " + std::to_string(code);
        if (!reason.reason.empty()) text += " (" + std::string(reason.reason.c_str()) + ")";
        return Finish(text);
      }
      if (phase == Phase::Closing) return;  // our own close finishes in OnClosedByUs
      if (ec == websocket::error::message_too_big)
        return Finish("message larger than " + std::to_string(options.maxMessageBytes) + " bytes");
      return Finish("connection lost: " + ec.message());
    }
    std::string message = beast::buffers_to_string(buffer.data());
    buffer.consume(buffer.size());
    const bool binary = !ws.got_text();
    if (phase == Phase::Open && handlers.onMessage) handlers.onMessage(std::move(message), binary);
    // Reading goes on during Closing, but messages that arrive then are discarded. While a
    // requested close is still draining the outbox, phase is Open and onMessage keeps being
    // called.
    if (phase == Phase::Open || phase == Phase::Closing) Read();
  }

  void Enqueue(std::string text) {
    // Messages are dropped silently unless the connection is open, so text sent before the
    // handshake completes is not kept for later.
    if (phase != Phase::Open || closeWanted) return;
    outbox.push_back(std::move(text));
    Write();
  }

  void Write() {
    // Beast allows one write at a time on a stream. The writing flag enforces this, and OnWritten
    // starts the next message.
    if (writing || outbox.empty() || phase != Phase::Open) return;
    writing = true;
    ws.async_write(asio::buffer(outbox.front()),
                   [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
  }

  void OnWritten(beast::error_code ec) {
    writing = false;
    // Finish has already emptied the outbox in this phase, so going on to pop_front would act on
    // an empty deque.
    if (phase == Phase::Closed) return;
    if (ec) {
      if (phase == Phase::Open) Finish("cannot send: " + ec.message());
      else if (phase == Phase::Closing) Finish("");
      return;
    }
    outbox.pop_front();
    if (phase == Phase::Open && !outbox.empty()) Write();
    else if (closeWanted && phase == Phase::Open) StartClose();
  }

  void RequestClose() {
    if (closeWanted) return;
    Flush();  // what was sent before Close leaves before the closing handshake
    // Must follow Flush, since Enqueue refuses messages once this is set.
    closeWanted = true;
    open = false;
    switch (phase) {
      case Phase::Idle:
        Finish("");
        break;
      case Phase::Connecting:
        Finish("");
        break;
      case Phase::Open:
        // This limit covers both the remaining writes and the closing handshake, so a peer that
        // stops reading cannot hold the connection open forever.
        deadline.expires_after(options.closeTimeout);
        deadline.async_wait([self = shared_from_this()](beast::error_code ec) {
          if (!ec) self->Finish("");
        });
        // With a write in progress, OnWritten starts the close once the outbox is empty.
        if (!writing) StartClose();
        break;
      case Phase::Closing:
      case Phase::Closed:
        break;
    }
  }

  void StartClose() {
    phase = Phase::Closing;
    open = false;
    ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code ec) {
      // OnRead may see the peer's close frame first and finish the connection, in which case
      // nothing is left to report.
      if (self->phase == Phase::Closed) return;
      self->Finish(ec && ec != websocket::error::closed && ec != asio::error::operation_aborted
                       ? "closing failed: " + ec.message()
                       : "");
    });
  }

  // Ends the connection once: drops the TCP connection, which fails every pending operation,
  // and raises onClosed.
  void Finish(std::string error) {
    if (phase == Phase::Closed) return;
    // Set before the cancellations and the callback, so a second Finish returns at once and the
    // handlers of aborted operations find Closed. Once those have run, the loop has no work left
    // and the thread can end.
    phase = Phase::Closed;
    open = false;
    deadline.cancel();
    resolver.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws).socket().close(ignored);
    outbox.clear();
    if (handlers.onClosed) handlers.onClosed(std::move(error));
    handlers.onOpen = nullptr;
    handlers.onMessage = nullptr;
  }
};

WebSocket::WebSocket(std::string url, WebSocketHandlers handlers, WebSocketOptions options)
    : url_(url), impl_(std::make_shared<Impl>(std::move(url), std::move(handlers), options)) {}

// Does not wait for the I/O thread, so handlers may still run after the destructor returns; what
// they capture must live long enough.
WebSocket::~WebSocket() { Close(); }

void WebSocket::Open() {
  if (opened_) return;
  opened_ = true;
  // Posted before the thread starts, because run() returns immediately when the context has no
  // work. It also puts Start ahead of anything Send or Close posts.
  asio::post(impl_->ioc, [weak = std::weak_ptr<Impl>(impl_)] {
    if (auto self = weak.lock()) self->Start();
  });
  ThreadCount& t = Threads();
  {
    std::lock_guard lock(t.mutex);
    // Counted before the thread exists, so its decrement cannot come first.
    ++t.running;
  }
  std::thread([self = impl_]() mutable {
    self->Run();
    // Drops the thread's reference before the count falls, so an Impl it owned last is already
    // destroyed when running reaches 0.
    self.reset();
    ThreadCount& t = Threads();
    std::lock_guard lock(t.mutex);
    --t.running;
    t.changed.notify_all();
  }).detach();
}

void WebSocket::Send(std::string text) {
  if (!opened_) return;
  bool post;
  {
    std::lock_guard lock(impl_->sendMutex);
    impl_->handedOver.push_back(std::move(text));
    // Three calls before the loop gets to run post one Flush: the first finds flushPosted false,
    // the other two only append, and the order is kept.
    post = !impl_->flushPosted;
    impl_->flushPosted = true;
  }
  if (post)
    asio::post(impl_->ioc, [weak = std::weak_ptr<Impl>(impl_)] {
      if (auto self = weak.lock()) self->Flush();
    });
}

void WebSocket::Close() {
  impl_->closeCalled = true;
  if (!opened_) return;
  asio::post(impl_->ioc, [weak = std::weak_ptr<Impl>(impl_)] {
    if (auto self = weak.lock()) self->RequestClose();
  });
}

// closeCalled makes this false as soon as Close is called, without waiting for the I/O thread to
// clear open.
bool WebSocket::IsOpen() const { return impl_->open && !impl_->closeCalled; }

}  // namespace engine
