/*
 * Runs HTTP transfers through one libcurl multi handle and reads local files behind the same
 * request interface. Start validates a request and queues a transfer; Poll or Wait advances it,
 * copies its outcome into the WebRequest and then runs its callback. Body bytes reach the request
 * as they arrive, but errors and the done flag appear only when the transfer is published or the
 * manager is destroyed. No thread is started here, so progress depends on the owner calling Poll
 * or Wait.
 */
#include "engine/net/web_request.hpp"

#include "engine/core/log.hpp"
#include "engine/core/loggable_url.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kAbortedError = "Request aborted";
constexpr long kMaxRedirects = 10;
// Spaces and non-ASCII bytes in the path and query are percent-encoded as a browser does;
// "%XX" already there is kept. Any other scheme parses, so that it can be refused by name.
constexpr unsigned kUrlFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_URLENCODE;

// If initialisation throws, call_once leaves the flag unset and the next call tries again.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("libcurl could not be initialised");
    }
  });
}

// Only text is lowercased, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::string TooLargeError(std::size_t limit) {
  return "Reply larger than the limit of " + std::to_string(limit) + " bytes";
}

}  // namespace

namespace detail {

// The transfers of one WebRequests instance. Requests keep a weak pointer to it so that
// Abort() stays safe after the manager is gone.
class WebTransfers : public std::enable_shared_from_this<WebTransfers> {
 public:
  // Http transfers are driven by libcurl, File ones are read in one go by ReadFile, and Refused
  // ones are finished from the start and merely wait to be published.
  enum class Kind { Http, File, Refused };

  // Everything one transfer needs until it is published. libcurl keeps raw pointers to this
  // object, its error buffer and its post body, so it must stay at one address until ReleaseCurl
  // has run.
  struct Transfer {
    WebRequestPtr request;
    // Moved out in Publish, so it runs at most once.
    std::function<void(WebRequest&)> onDone;
    Kind kind = Kind::Http;
    std::size_t maxBytes = 0;
    CURL* easy = nullptr;
    CURLU* parsedUrl = nullptr;
    std::string postBody;
    std::string statusReason;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Set by OnBody so that FinishHttp can tell a size refusal from another write error.
    bool tooLarge = false;
    std::string filePath;
    // Set when the transfer has ended; the outcome waits here until it is published.
    bool finished = false;
    std::string error;
  };

  WebTransfers() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl multi handle could not be created");
  }

  // Callers may still hold their requests, so each is marked done with an error instead of being
  // left pending. Transfers that had finished keep their own outcome. Callbacks are not run here,
  // and the easy handles go before the multi handle they belong to.
  ~WebTransfers() {
    for (auto& transfer : transfers_) {
      ReleaseCurl(*transfer);
      WebRequest& request = *transfer->request;
      if (!transfer->finished) transfer->error = kAbortedError;
      request.error_ = transfer->error;
      request.done_ = true;
    }
    curl_multi_cleanup(multi_);
  }

  std::size_t maxReplyBytes = WebRequests::kDefaultMaxReplyBytes;

  // Returns a request even when it is refused: the reason shows up through the next Poll or Wait,
  // so callers handle a bad URL in the same way as a failed transfer.
  WebRequestPtr Start(std::string url, const char* method, std::string postBody,
                      WebRequestOptions options) {
    // The weak pointer is valid because WebRequests creates this object with make_shared.
    WebRequestPtr request(new WebRequest(url, method, weak_from_this()));
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->onDone = std::move(options.onDone);
    // Zero selects the manager's limit, which is copied now, so changing it later leaves this
    // transfer alone.
    transfer->maxBytes = options.maxReplyBytes > 0 ? options.maxReplyBytes : maxReplyBytes;
    transfer->postBody = std::move(postBody);
    request->uploadTotal_ = transfer->postBody.size();

    // The allowFile check comes first, so a disallowed file URL never reaches Prepare.
    std::string refusal = !options.allowFile && StartsWithNoCase(url, "file:")
                              ? std::string("an address from outside may not read a local file")
                              : Prepare(*transfer, url, method, options.timeout);
    if (!refusal.empty()) {
      Log::Error("Web request refused: " + refusal + " (" + method + " \"" + LoggableUrl(url) + "\")");
      // Prepare may have failed after creating some handles; whatever exists is released.
      ReleaseCurl(*transfer);
      transfer->kind = Kind::Refused;
      transfer->finished = true;
      transfer->error = std::move(refusal);
    }
    transfers_.push_back(std::move(transfer));
    return request;
  }

  // Advances the network, reads waiting files, publishes everything finished, then runs the
  // callbacks. Refused and aborted transfers are published here too.
  void Poll() {
    Perform();
    for (auto& transfer : transfers_) {
      if (transfer->kind == Kind::File && !transfer->finished) ReadFile(*transfer);
    }
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      if ((*it)->finished) {
        // Publish only queues the callback. Running it inside this loop would let it start or wait
        // for requests, changing the list during the walk.
        Publish(**it);
        it = transfers_.erase(it);
      } else {
        ++it;
      }
    }
    RunCallbacks();
  }

  // Blocks until this request ends or the limit passes. Other HTTP transfers advance as well, but
  // their results stay unpublished until Poll or their own Wait. A timeout returns false and
  // leaves the transfer running.
  bool Wait(const WebRequestPtr& request, std::chrono::milliseconds limit) {
    auto it = Find(request.get());
    // A published transfer has left the list, so the request's own flag answers.
    if (it == transfers_.end()) return request->IsDone();
    Transfer& transfer = **it;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
      // A file is read whole in this call, whatever the limit.
      if (transfer.kind == Kind::File && !transfer.finished) ReadFile(transfer);
      if (!transfer.finished) Perform();
      if (transfer.finished) break;
      const auto now = std::chrono::steady_clock::now();
      // Checked after the work, so a limit of zero still makes one attempt.
      if (now >= deadline) return false;
      const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
      // Less than a millisecond left truncates to 0 and is raised to 1, which avoids a busy loop;
      // 300 left is cut to 50.
      const int waitMs = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(remaining.count(), 1, 50));
      curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
    }
    it = Find(request.get());
    Publish(**it);
    transfers_.erase(it);
    RunCallbacks();
    return true;
  }

  // Stops the network side at once, while the request turns done and its callback runs at the next
  // Poll or Wait. A transfer that already finished keeps its result.
  void Abort(WebRequest* request) {
    auto it = Find(request);
    if (it == transfers_.end() || (*it)->finished) return;
    ReleaseCurl(**it);
    (*it)->finished = true;
    (*it)->error = kAbortedError;
  }

  // Includes transfers that have finished but are not yet published.
  std::size_t PendingCount() const { return transfers_.size(); }

 private:
  using TransferList = std::list<std::unique_ptr<Transfer>>;

  TransferList::iterator Find(const WebRequest* request) {
    return std::find_if(transfers_.begin(), transfers_.end(),
                        [request](const auto& transfer) { return transfer->request.get() == request; });
  }

  // Sets the transfer up; returns the reason when the request cannot be made.
  std::string Prepare(Transfer& transfer, const std::string& url, std::string_view method,
                      std::chrono::milliseconds timeout) {
    // curl receives the URL as a C string, which would end at the NUL and name a different
    // address.
    if (url.find('\0') != std::string::npos) return "malformed URL: it contains a NUL character";
    if (StartsWithNoCase(url, "file:")) {
      if (method != "GET") return "only GET can read a file:// URL";
      return PrepareFile(transfer, url);
    }
    transfer.parsedUrl = curl_url();
    if (!transfer.parsedUrl) return "out of memory";
    if (CURLUcode code = curl_url_set(transfer.parsedUrl, CURLUPART_URL, url.c_str(), kUrlFlags);
        code != CURLUE_OK) {
      return std::string("malformed URL: ") + curl_url_strerror(code);
    }
    char* scheme = nullptr;
    if (curl_url_get(transfer.parsedUrl, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
      return "malformed URL: no scheme";
    }
    // Copied so that curl's string can be freed before any of the returns below.
    const std::string schemeText = scheme;
    curl_free(scheme);
    if (schemeText != "http" && schemeText != "https") return "unsupported URL scheme \"" + schemeText + "\"";

    transfer.kind = Kind::Http;
    transfer.easy = curl_easy_init();
    if (!transfer.easy) return "out of memory";
    CURL* easy = transfer.easy;
    // The easy handle refers to parsedUrl rather than taking it over, so ReleaseCurl frees it
    // after the handle.
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer.parsedUrl);
    // Lets Perform get from a finished easy handle back to its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request never continues in the clear.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, schemeText == "https" ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses early when the server declares its length; OnBody enforces the same limit for
    // replies that do not.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransfers::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    // Progress callbacks are off by default, and OnProgress would not be called without this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebTransfers::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    // Without a positive timeout no overall time limit is set.
    if (timeout.count() > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    if (method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // libcurl does not copy these bytes, which is why the transfer owns them. The explicit size
      // below keeps it from measuring them as a C string.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postBody.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.postBody.size()));
    }
    if (CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
      return std::string("cannot start the transfer: ") + curl_multi_strerror(code);
    }
    return {};
  }

  std::string PrepareFile(Transfer& transfer, const std::string& url) {
    if (!StartsWithNoCase(url, "file://")) return "malformed URL: a file URL starts with \"file://\"";
    std::string_view path = std::string_view(url).substr(7);
    if (StartsWithNoCase(path, "localhost/")) path.remove_prefix(9);
    if (path.empty() || path.front() != '/') return "malformed URL: a file URL needs an absolute path";
    transfer.kind = Kind::File;
    transfer.filePath = std::string(path);
    return {};
  }

  void ReadFile(Transfer& transfer) {
    WebRequest& request = *transfer.request;
    // Set first so that every early return below counts as ended.
    transfer.finished = true;
    const std::filesystem::path path(transfer.filePath);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
      transfer.error = "Cannot read file " + transfer.filePath + ": no such file";
      return;
    }
    if (!std::filesystem::is_regular_file(status)) {
      transfer.error = "Cannot read file " + transfer.filePath + ": not a regular file";
      return;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
      transfer.error = "Cannot read file " + transfer.filePath + ": " + ec.message();
      return;
    }
    // Checked before the body is resized, so an oversized file costs no memory.
    if (size > transfer.maxBytes) {
      transfer.error = TooLargeError(transfer.maxBytes);
      Log::Error("Web request refused: file " + transfer.filePath + " is larger than the limit of " +
                 std::to_string(transfer.maxBytes) + " bytes");
      return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      transfer.error = "Cannot read file " + transfer.filePath + ": " + std::strerror(errno);
      return;
    }
    request.expectedBytes_ = static_cast<std::int64_t>(size);
    request.body_.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(request.body_.data()), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken gives a short read; the partial body is dropped.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
      request.body_.clear();
      transfer.error = "Cannot read file " + transfer.filePath + ": read failed";
    }
  }

  // Does the network work that is ready without blocking, then finishes each transfer libcurl
  // reports as complete.
  void Perform() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // The result is passed by value because FinishHttp removes the handle, after which the
      // message is no longer valid.
      if (transfer) FinishHttp(*transfer, message->data.result);
    }
  }

  void FinishHttp(Transfer& transfer, CURLcode code) {
    WebRequest& request = *transfer.request;
    long status = 0;
    // Must be read before ReleaseCurl destroys the handle; it stays 0 if no reply arrived.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    request.statusCode_ = status;
    // Tested before the general error, since a refusal by OnBody arrives as a plain write error
    // that would hide the reason.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      transfer.error = TooLargeError(transfer.maxBytes);
      request.body_.clear();
      request.body_.shrink_to_fit();
      Log::Error("Web request refused: reply from \"" + LoggableUrl(request.url_) +
                 "\" is larger than the limit of " + std::to_string(transfer.maxBytes) + " bytes");
    } else if (code != CURLE_OK) {
      transfer.error = transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer)
                                                       : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
      transfer.error = "HTTP " + std::to_string(status);
      if (!transfer.statusReason.empty()) transfer.error += " " + transfer.statusReason;
    }
    ReleaseCurl(transfer);
    transfer.finished = true;
  }

  // Detaches the easy handle from the multi handle before destroying it. The pointers are reset,
  // so calling this again does nothing.
  void ReleaseCurl(Transfer& transfer) {
    if (transfer.easy) {
      curl_multi_remove_handle(multi_, transfer.easy);
      curl_easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
    }
    if (transfer.parsedUrl) {
      curl_url_cleanup(transfer.parsedUrl);
      transfer.parsedUrl = nullptr;
    }
  }

  // Makes the outcome visible on the request and queues the callback with a shared pointer, which
  // keeps the request alive after its transfer is erased.
  void Publish(Transfer& transfer) {
    WebRequest& request = *transfer.request;
    request.error_ = std::move(transfer.error);
    request.done_ = true;
    if (transfer.onDone) callbacks_.emplace_back(transfer.request, std::move(transfer.onDone));
  }

  void RunCallbacks() {
    while (!callbacks_.empty()) {
      // The entry is taken off the queue before its callback runs, so a callback that itself calls
      // Poll or Wait does not run it twice.
      auto [request, onDone] = std::move(callbacks_.front());
      callbacks_.pop_front();
      onDone(*request);
    }
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    auto& body = transfer.request->body_;
    const std::size_t bytes = size * count;
    // Compares with the room left, so the sum cannot overflow: with a limit of 100 and 90 stored,
    // 10 bytes fit and 11 are refused.
    if (bytes > transfer.maxBytes - std::min(body.size(), transfer.maxBytes)) {
      transfer.tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
                reinterpret_cast<const std::uint8_t*>(data) + bytes);
    return bytes;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      // A new status line (after a redirect or an interim reply): "HTTP/1.1 404 Not Found".
      transfer.statusReason.clear();
      const auto codeStart = line.find(' ');
      // A status line may end after its code; then no second space is found and the reason stays
      // empty.
      const auto reasonStart = codeStart == std::string_view::npos ? codeStart : line.find(' ', codeStart + 1);
      if (reasonStart != std::string_view::npos) transfer.statusReason = std::string(line.substr(reasonStart + 1));
      // -1 means unknown, so the length of a redirect reply does not carry over to the next one.
      transfer.request->expectedBytes_ = -1;
    } else if (line.empty() && transfer.easy) {
      // The empty line ends the headers, when curl knows whether a length was declared.
      curl_off_t length = -1;
      curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      transfer.request->expectedBytes_ = length >= 0 ? static_cast<std::int64_t>(length) : -1;
    }
    // Returning any other count would make curl fail the transfer.
    return bytes;
  }

  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.request->uploadedBytes_ = static_cast<std::uint64_t>(std::max<curl_off_t>(uploaded, 0));
    // A nonzero value would abort the transfer.
    return 0;
  }

  CURLM* multi_ = nullptr;
  // Holds every transfer not yet published. Erasing one leaves iterators to the others valid.
  TransferList transfers_;
  std::deque<std::pair<WebRequestPtr, std::function<void(WebRequest&)>>> callbacks_;
};

}  // namespace detail

WebRequest::WebRequest(std::string url, std::string method, std::weak_ptr<detail::WebTransfers> owner)
    : url_(std::move(url)), method_(std::move(method)), owner_(std::move(owner)) {}

// Copies the bytes unchanged, without converting any character set.
std::string WebRequest::Text() const { return std::string(body_.begin(), body_.end()); }

std::shared_ptr<const engine::Image> WebRequest::Image() const {
  if (!done_ || !error_.empty()) return nullptr;
  if (!imageDecoded_) {
    // Set before decoding, so a body that cannot be decoded is tried once and later calls return
    // null.
    imageDecoded_ = true;
    if (auto decoded = DecodeImage(body_, "downloaded image")) image_ = std::make_shared<const engine::Image>(std::move(*decoded));
  }
  return image_;
}

// Stays 0 while the length is unknown, then jumps to 1 on success; 250 of 1000 bytes gives 0.25. A
// failed request keeps its last fraction.
float WebRequest::DownloadProgress() const {
  if (done_ && error_.empty()) return 1.0f;
  if (expectedBytes_ <= 0) return 0.0f;
  const double fraction = static_cast<double>(body_.size()) / static_cast<double>(expectedBytes_);
  return static_cast<float>(std::min(fraction, 1.0));
}

float WebRequest::UploadProgress() const {
  if (done_ && error_.empty()) return 1.0f;
  // A request without a body reports 0 until it succeeds, which also avoids dividing by zero.
  if (uploadTotal_ == 0) return 0.0f;
  const double fraction = static_cast<double>(uploadedBytes_) / static_cast<double>(uploadTotal_);
  return static_cast<float>(std::min(fraction, 1.0));
}

void WebRequest::Abort() {
  if (done_) return;
  // If the manager is gone its destructor has already marked the request done, or there is nothing
  // left to stop.
  if (auto owner = owner_.lock()) owner->Abort(this);
}

WebRequests::WebRequests() : transfers_(std::make_shared<detail::WebTransfers>()) {}

WebRequests::~WebRequests() = default;

// Created on first use and shared by all callers until the program exits.
WebRequests& WebRequests::Main() {
  static WebRequests instance;
  return instance;
}

WebRequestPtr WebRequests::Get(std::string url, WebRequestOptions options) {
  return transfers_->Start(std::move(url), "GET", {}, std::move(options));
}

WebRequestPtr WebRequests::Post(std::string url, const WebForm& form, WebRequestOptions options) {
  // The form is encoded now, so later changes to it do not affect this request.
  return transfers_->Start(std::move(url), "POST", form.Encode(), std::move(options));
}

void WebRequests::Poll() { transfers_->Poll(); }

bool WebRequests::Wait(const WebRequestPtr& request, std::chrono::milliseconds limit) {
  if (!request) return false;
  return transfers_->Wait(request, limit);
}

std::size_t WebRequests::PendingCount() const { return transfers_->PendingCount(); }

std::size_t WebRequests::MaxReplyBytes() const { return transfers_->maxReplyBytes; }

void WebRequests::SetMaxReplyBytes(std::size_t bytes) {
  // Zero restores the default. Only requests started afterwards use the new limit.
  transfers_->maxReplyBytes = bytes > 0 ? bytes : kDefaultMaxReplyBytes;
}

}  // namespace engine
