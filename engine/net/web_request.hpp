#pragma once
// Web requests: HTTP(S) GET and form POST over libcurl's multi interface, and reads of
// file:// URLs, all advanced by an explicit Poll() on the main thread.
//
// Threading: there is no worker thread. Every transfer is a non-blocking curl easy handle in
// one multi handle; Poll() runs curl_multi_perform and collects finished transfers, so
// progress moves and requests complete only inside Poll() (or Wait()), on the calling thread.
// A WebRequests instance and its requests belong to one thread, in the game the main thread,
// whose frame loop calls WebRequests::Main().Poll() once per frame.
//
// Outcome of a request, once IsDone():
//   - Error() is empty on success. A transport failure gives curl's message, an HTTP status of
//     400 or more gives "HTTP <code> <reason>" (the reply body is still kept in Bytes()), an
//     aborted request gives "Request aborted", a reply over the size limit
//     "Reply larger than the limit of N bytes" (body dropped). A URL that does not parse or
//     names an unsupported scheme fails with an error and a log line.
//   - StatusCode() is the final HTTP status (0 when no HTTP reply arrived, and for file reads).
// Spaces and non-ASCII bytes in an http(s) URL's path and query are percent-encoded before
// sending. Redirects are followed (up to 10), to http and https only, and from https to https
// only. HTTPS peers and host names are always verified.
//
// file:// URLs are "file://" followed by an absolute path (or "file://localhost/..."), taken
// as they stand without percent-decoding, exactly as callers build them from a folder path.
// The file is read inside the next Poll() (or Wait()).

#include "engine/assets/image.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The fields of an HTML form, in the order they were added, sent as
// application/x-www-form-urlencoded.
class WebForm {
 public:
  // Adds a field; a name may occur more than once.
  void AddField(std::string name, std::string value);
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
  // "name=value&name2=value2" with each name and value escaped by Escape().
  std::string Encode() const;
  // Form escaping: ASCII letters, digits and "*-._" stay, a space becomes "+", every other byte
  // becomes "%XX" (upper-case hex). Text is sent as its UTF-8 bytes.
  static std::string Escape(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

class WebRequest;
using WebRequestPtr = std::shared_ptr<WebRequest>;

namespace detail {
class WebTransfers;
}

struct WebRequestOptions {
  // Zero or less: no limit of its own (the caller may still count time itself).
  std::chrono::milliseconds timeout{0};
  // Largest reply body accepted; zero: the manager's limit (WebRequests::MaxReplyBytes()).
  std::size_t maxReplyBytes = 0;
  // False for an address that came from outside (a server's reply, a downloaded index): a
  // file: URL is then refused. Only the game's own reads of its files and caches allow it.
  bool allowFile = true;
  // Called once when the request completes, inside Poll() or Wait(), after IsDone() turned
  // true. An exception it raises leaves Poll(); the callbacks still waiting run in the next Poll().
  std::function<void(WebRequest&)> onDone;
};

class WebRequest {
 public:
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return url_; }
  // "GET" or "POST".
  const std::string& Method() const { return method_; }

  bool IsDone() const { return done_; }
  // Empty while running and on success.
  const std::string& Error() const { return error_; }
  long StatusCode() const { return statusCode_; }

  // The reply body received so far (complete once done).
  const std::vector<std::uint8_t>& Bytes() const { return body_; }
  // The body as text (its bytes unchanged, normally UTF-8).
  std::string Text() const;
  // The body decoded as an image, decoded on first call and kept; null while running, after a
  // failure, or when the body is not an image.
  std::shared_ptr<const engine::Image> Image() const;

  // 0..1. With an unknown reply length it stays 0 until the request succeeds; 1 on success.
  float DownloadProgress() const;
  // 0..1 for the request body; 1 on success.
  float UploadProgress() const;
  std::uint64_t DownloadedBytes() const { return body_.size(); }
  // The announced reply length, -1 when unknown (chunked or not yet known).
  std::int64_t ExpectedBytes() const { return expectedBytes_; }

  // Stops the transfer at once; the request then completes with "Request aborted" in the next
  // Poll(). Nothing happens when it is already done or completing.
  void Abort();

 private:
  friend class detail::WebTransfers;
  WebRequest(std::string url, std::string method, std::weak_ptr<detail::WebTransfers> owner);

  std::string url_;
  std::string method_;
  std::weak_ptr<detail::WebTransfers> owner_;
  bool done_ = false;
  std::string error_;
  long statusCode_ = 0;
  std::vector<std::uint8_t> body_;
  std::int64_t expectedBytes_ = -1;
  std::uint64_t uploadedBytes_ = 0;
  std::uint64_t uploadTotal_ = 0;
  mutable bool imageDecoded_ = false;
  mutable std::shared_ptr<const engine::Image> image_;
};

class WebRequests {
 public:
  static constexpr std::size_t kDefaultMaxReplyBytes = std::size_t{256} * 1024 * 1024;

  WebRequests();
  // Stops every transfer still running; their requests read as done with "Request aborted"
  // (no callbacks run).
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // The instance the frame loop polls once per frame.
  static WebRequests& Main();

  // Starts a GET of url (http, https or file).
  WebRequestPtr Get(std::string url, WebRequestOptions options = {});
  // Starts a POST of the form's fields to url (http or https).
  WebRequestPtr Post(std::string url, const WebForm& form, WebRequestOptions options = {});

  // Advances every transfer without blocking, reads pending file:// URLs, completes the
  // requests that finished (in the order they were made) and runs their callbacks.
  void Poll();
  // Advances transfers until request is done or limit has passed, blocking the caller;
  // completes that request alone (others complete in the next Poll()). True when done.
  bool Wait(const WebRequestPtr& request, std::chrono::milliseconds limit);

  // Requests made and not yet completed.
  std::size_t PendingCount() const;

  std::size_t MaxReplyBytes() const;
  void SetMaxReplyBytes(std::size_t bytes);

 private:
  std::shared_ptr<detail::WebTransfers> transfers_;
};

}  // namespace engine
