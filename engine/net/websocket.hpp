#pragma once
// WebSocket client connections (ws:// only), each driven by an I/O thread of its own.
//
// A WebSocket is made for a URL with three handlers and started with Open(). The I/O thread
// resolves the host, connects, performs the opening handshake (all within
// WebSocketOptions::handshakeTimeout), then reads messages until the connection ends, writing
// queued messages one at a time. The handlers run on that I/O thread:
//   onOpen     once the handshake has completed;
//   onMessage  for every complete message (text, or binary with `binary` true);
//   onClosed   exactly once per Open(): when connecting fails, when the peer closes or drops
//              the connection, when a message exceeds maxMessageBytes, or when Close() has
//              finished. `error` is empty for a clean end (Close(), or the peer's close with
//              code 1000 or 1001) and otherwise says what went wrong.
// Handlers must not block: callers hand the events to their own thread through a queue.
//
// Send() and Close() may be called from any thread and never block: they hand the work to the
// I/O thread. Send() before the connection is open or after it ended drops the message.
// Close() sends the queued messages, performs the closing handshake and, when the peer does not
// answer within closeTimeout, drops the TCP connection. Destroying the WebSocket closes it the
// same way; the I/O thread ends on its own once the connection is down.
//
// URLs: "ws://" (letters of any case), a host name, IPv4 address or bracketed IPv6 address, an
// optional port (1 to 65535, default 80), and an optional path and query ("/" when absent).
// User information, fragments, spaces and control characters are refused.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WsUrl {
  std::string host;    // as written, brackets removed from an IPv6 address
  std::string port;    // digits
  std::string target;  // path and query, starting with "/"
  std::string hostHeader;  // the host (bracketed when IPv6) and ":port" when not 80
};

// The parts of a ws:// URL, or nothing when it is not a well-formed ws:// URL.
std::optional<WsUrl> ParseWsUrl(std::string_view url);

struct WebSocketOptions {
  // Resolving, connecting and the opening handshake together.
  std::chrono::milliseconds handshakeTimeout{10000};
  // From Close() to the end of the closing handshake.
  std::chrono::milliseconds closeTimeout{2000};
  // A larger message ends the connection (close code 1009).
  std::size_t maxMessageBytes = 4u << 20;
};

struct WebSocketHandlers {
  std::function<void()> onOpen;
  std::function<void(std::string message, bool binary)> onMessage;
  std::function<void(std::string error)> onClosed;
};

class WebSocket {
 public:
  WebSocket(std::string url, WebSocketHandlers handlers, WebSocketOptions options = {});
  ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  // Starts the I/O thread and the connection; later calls do nothing. A URL that does not
  // parse ends at once on the I/O thread with onClosed("bad URL: ...").
  void Open();
  // Queues a text message.
  void Send(std::string text);
  void Close();
  // True from the end of the opening handshake until the connection ends or Close() is called.
  bool IsOpen() const;
  const std::string& url() const { return url_; }

  // Connections whose I/O threads are still running, in the whole process.
  static int RunningCount();

 private:
  struct Impl;
  std::string url_;
  std::shared_ptr<Impl> impl_;
  bool opened_ = false;
};

}  // namespace engine
