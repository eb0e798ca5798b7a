#include "engine/net/web_request.hpp"

#include "engine/core/log.hpp"
#include "tests/engine/assets/test_images.hpp"
#include "tests/support/loopback_server.hpp"
#include "tests/support/run_until.hpp"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testsupport::Gate;

// Polls like a frame loop until the request is done or a few seconds passed.
bool PollUntilDone(engine::WebRequests& requests, const engine::WebRequestPtr& request) {
  return testsupport::RunUntil([&] { return request->IsDone(); }, [&] { requests.Poll(); });
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& server = http_.server();
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nothing here", "text/plain");
    });
    server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      ++stallHits_;
      stall_.Wait();
      res.set_content("late", "text/plain");
    });
    server.Get("/sized", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) return sink.write(std::string(400, 'a').data(), 400);
                                 rest_.Wait();
                                 return sink.write(std::string(600, 'b').data(), 600);
                               });
    });
    server.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write("part1-", 6);
        rest_.Wait();
        sink.write("part2", 5);
        sink.done();
        return true;
      });
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    server.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset >= 5000) {
                                           sink.done();
                                           return true;
                                         }
                                         return sink.write(std::string(500, 'x').data(), 500);
                                       });
    });
    server.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
      const auto& png = image_test::kRgbaPng;
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    server.Get("/redirect-to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server.Get(R"(/files/(.*))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.path + "|" + req.get_param_value("q"), "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string reply = req.get_header_value("Content-Type") + "\n" + req.body + "\n";
      for (const auto& [name, value] : req.params) reply += name + "=" + value + ";";
      res.set_content(reply, "text/plain");
    });
    ASSERT_TRUE(http_.Start());
  }

  void TearDown() override {
    stall_.Open();
    rest_.Open();
    http_.Stop();
  }

  std::string Url(const std::string& path) const { return http_.Url(path); }

  // Polls like a frame loop until the condition holds or a few seconds passed.
  template <typename Condition>
  bool PollUntil(engine::WebRequests& requests, Condition condition) {
    return testsupport::RunUntil(condition, [&] { requests.Poll(); });
  }

  testsupport::LoopbackServer http_;
  Gate stall_;
  Gate rest_;
  std::atomic<int> stallHits_{0};
};

TEST_F(WebRequestTest, GetGivesStatusBodyAndOneCallbackInsidePoll) {
  engine::WebRequests requests;
  int calls = 0;
  bool doneInCallback = false;
  engine::WebRequestOptions options;
  options.onDone = [&](engine::WebRequest& request) {
    ++calls;
    doneInCallback = request.IsDone();
  };
  auto request = requests.Get(Url("/hello"), std::move(options));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Method(), "GET");
  EXPECT_EQ(requests.PendingCount(), 1u);
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(request->IsDone()) << "a request completes only inside Poll";
  EXPECT_EQ(calls, 0);

  ASSERT_TRUE(PollUntilDone(requests, request));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(doneInCallback);
  EXPECT_THAT(request->Error(), IsEmpty());
  EXPECT_EQ(request->StatusCode(), 200);
  EXPECT_EQ(request->Text(), "hello world");
  EXPECT_EQ(request->Bytes().size(), 11u);
  EXPECT_EQ(request->ExpectedBytes(), 11);
  EXPECT_EQ(request->DownloadProgress(), 1.0f);
  EXPECT_EQ(request->UploadProgress(), 1.0f);
  EXPECT_EQ(requests.PendingCount(), 0u);
  requests.Poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, HttpErrorStatusGivesAnErrorAndKeepsTheBody) {
  engine::WebRequests requests;
  auto request = requests.Get(Url("/missing"));
  ASSERT_TRUE(PollUntilDone(requests, request));
  EXPECT_EQ(request->StatusCode(), 404);
  EXPECT_EQ(request->Error(), "HTTP 404 Not Found");
  EXPECT_EQ(request->Text(), "nothing here");
  EXPECT_EQ(request->Image(), nullptr);
}

TEST_F(WebRequestTest, RefusedConnectionGivesTransportError) {
  engine::WebRequests requests;
  auto request = requests.Get("http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/hello");
  ASSERT_TRUE(PollUntilDone(requests, request));
  EXPECT_THAT(request->Error(), HasSubstr("connect"));
  EXPECT_EQ(request->StatusCode(), 0);
  EXPECT_THAT(request->Bytes(), IsEmpty());
}

TEST_F(WebRequestTest, StalledReplyIsAbortedAndCompletesInTheNextPoll) {
  engine::WebRequests requests;
  int calls = 0;
  engine::WebRequestOptions options;
  options.onDone = [&](engine::WebRequest&) { ++calls; };
  auto request = requests.Get(Url("/stall"), std::move(options));
  ASSERT_TRUE(PollUntil(requests, [&] { return stallHits_ == 1; }));
  requests.Poll();
  EXPECT_FALSE(request->IsDone());

  request->Abort();
  EXPECT_FALSE(request->IsDone());
  requests.Poll();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "Request aborted");
  EXPECT_EQ(calls, 1);
  request->Abort();
  requests.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(WebRequestTest, OptionalTimeoutEndsAStalledReply) {
  engine::WebRequests requests;
  engine::WebRequestOptions options;
  options.timeout = 100ms;
  auto request = requests.Get(Url("/stall"), std::move(options));
  ASSERT_TRUE(PollUntilDone(requests, request));
  EXPECT_THAT(request->Error(), HasSubstr("timed out"));
}

TEST_F(WebRequestTest, SpacesAndNonAsciiInTheUrlArePercentEncoded) {
  engine::WebRequests requests;
  auto request = requests.Get(Url("/files/a b/%41/\xE4\xB8\xAD.txt?q=x y"));
  ASSERT_TRUE(PollUntilDone(requests, request));
  ASSERT_THAT(request->Error(), IsEmpty());
  EXPECT_EQ(request->Text(), "/files/a b/A/\xE4\xB8\xAD.txt|x y");
}

TEST_F(WebRequestTest, ProgressFollowsAReplyOfKnownLength) {
  engine::WebRequests requests;
  auto request = requests.Get(Url("/sized"));
  ASSERT_TRUE(PollUntil(requests, [&] { return request->DownloadedBytes() >= 400; }));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->ExpectedBytes(), 1000);
  EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.4f);

  rest_.Open();
  ASSERT_TRUE(PollUntilDone(requests, request));
  EXPECT_THAT(request->Error(), IsEmpty());
  EXPECT_EQ(request->Bytes().size(), 1000u);
  EXPECT_EQ(request->DownloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, ChunkedReplyOfUnknownLengthReportsBytesThenFullProgress) {
  engine::WebRequests requests;
  std::vector<float> seen;
  auto request = requests.Get(Url("/chunked"));
  ASSERT_TRUE(PollUntil(requests, [&] {
    seen.push_back(request->DownloadProgress());
    return request->DownloadedBytes() >= 6;
  }));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->ExpectedBytes(), -1);
  EXPECT_EQ(request->DownloadProgress(), 0.0f);
  EXPECT_EQ(request->Text(), "part1-");

  rest_.Open();
  ASSERT_TRUE(PollUntilDone(requests, request));
  EXPECT_THAT(request->Error(), IsEmpty());
  EXPECT_EQ(request->Text(), "part1-part2");
  EXPECT_EQ(request->DownloadProgress(), 1.0f);
  for (float progress : seen) EXPECT_EQ(progress, 0.0f);
}

TEST_F(WebRequestTest, FormPostArrivesUrlEncodedAndDecodesOnTheServer) {
  engine::WebRequests requests;
  engine::WebForm form;
  form.AddField("A", "Client.Report");
  form.AddField("P", "{\"name\":\"Zhang San\",\"q\":\"a&b=c+d%\"}");
  form.AddField("note", "\xE4\xB8\xAD\xE6\x96\x87");  // UTF-8 text
  form.AddField("empty", "");
  auto request = requests.Post(Url("/echo"), form);
  EXPECT_EQ(request->Method(), "POST");
  ASSERT_TRUE(PollUntilDone(requests, request));
  ASSERT_THAT(request->Error(), IsEmpty());
  EXPECT_EQ(request->Text(),
            "application/x-www-form-urlencoded\n" + form.Encode() + "\n" +
                "A=Client.Report;P={\"name\":\"Zhang San\",\"q\":\"a&b=c+d%\"};empty=;"
                "note=\xE4\xB8\xAD\xE6\x96\x87;");
  EXPECT_EQ(request->UploadProgress(), 1.0f);
}

TEST_F(WebRequestTest, ReplyOverTheLimitIsRefusedWithALogLine) {
  engine::RecordingLogSink log;
  engine::WebRequests requests;
  requests.SetMaxReplyBytes(1000);
  EXPECT_EQ(requests.MaxReplyBytes(), 1000u);
  for (const char* path : {"/big", "/bigchunked"}) {
    log.Clear();
    auto request = requests.Get(Url(path));
    ASSERT_TRUE(PollUntilDone(requests, request)) << path;
    EXPECT_EQ(request->Error(), "Reply larger than the limit of 1000 bytes") << path;
    EXPECT_THAT(request->Bytes(), IsEmpty()) << path;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "larger than the limit of 1000 bytes")) << path;
  }
  engine::WebRequestOptions roomier;
  roomier.maxReplyBytes = 5000;
  auto request = requests.Get(Url("/big"), std::move(roomier));
  ASSERT_TRUE(PollUntilDone(requests, request));
  EXPECT_THAT(request->Error(), IsEmpty());
  EXPECT_EQ(request->Bytes().size(), 5000u);
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyToHttp) {
  engine::WebRequests requests;
  auto followed = requests.Get(Url("/redirect"));
  auto toFile = requests.Get(Url("/redirect-to-file"));
  ASSERT_TRUE(PollUntilDone(requests, followed));
  ASSERT_TRUE(PollUntilDone(requests, toFile));
  EXPECT_THAT(followed->Error(), IsEmpty());
  EXPECT_EQ(followed->Text(), "hello world");
  EXPECT_THAT(toFile->Error(), Not(IsEmpty()));
  EXPECT_EQ(toFile->DownloadProgress(), 0.0f);
}

TEST_F(WebRequestTest, DownloadedImageDecodesToRgba) {
  engine::WebRequests requests;
  auto image = requests.Get(Url("/image.png"));
  auto text = requests.Get(Url("/hello"));
  EXPECT_EQ(image->Image(), nullptr) << "nothing to decode before the request is done";
  ASSERT_TRUE(PollUntil(requests, [&] { return image->IsDone() && text->IsDone(); }));
  auto decoded = image->Image();
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width, 2);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->rgba.size(), 16u);
  EXPECT_EQ(image->Image(), decoded) << "decoded once and kept";
  EXPECT_EQ(text->Image(), nullptr);
}

TEST_F(WebRequestTest, WaitBlocksForOneRequestAndLeavesTheOthersToPoll) {
  engine::WebRequests requests;
  int calls = 0;
  engine::WebRequestOptions options;
  options.onDone = [&](engine::WebRequest&) { ++calls; };
  auto other = requests.Get(Url("/missing"));
  auto wanted = requests.Get(Url("/hello"), std::move(options));
  ASSERT_TRUE(requests.Wait(wanted, 5s));
  EXPECT_TRUE(wanted->IsDone());
  EXPECT_EQ(wanted->Text(), "hello world");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(other->IsDone());
  ASSERT_TRUE(PollUntilDone(requests, other));
  EXPECT_EQ(other->StatusCode(), 404);
  EXPECT_TRUE(requests.Wait(wanted, 0ms)) << "a request already done";

  auto stalled = requests.Get(Url("/stall"));
  EXPECT_FALSE(requests.Wait(stalled, 30ms));
  EXPECT_FALSE(stalled->IsDone());
  stalled->Abort();
  requests.Poll();
  EXPECT_EQ(stalled->Error(), "Request aborted");
}

TEST_F(WebRequestTest, CallbacksMayStartRequestsAndAFailingCallbackLosesNoOther) {
  engine::WebRequests requests;
  std::vector<std::string> order;
  engine::WebRequestPtr second;
  engine::WebRequestOptions first;
  first.onDone = [&](engine::WebRequest&) {
    order.push_back("first");
    engine::WebRequestOptions chained;
    chained.onDone = [&](engine::WebRequest&) { order.push_back("chained"); };
    second = requests.Get(Url("/hello"), std::move(chained));
    throw std::runtime_error("callback failed");
  };
  engine::WebRequestOptions after;
  after.onDone = [&](engine::WebRequest&) { order.push_back("after"); };
  // Both are refused at once, so they complete in the same Poll, in the order they were made.
  requests.Get("bad url one", std::move(first));
  requests.Get("bad url two", std::move(after));
  EXPECT_THROW(requests.Poll(), std::runtime_error);
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(PollUntilDone(requests, second));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "after", "chained"}));
}

TEST_F(WebRequestTest, ManagerGoneMarksRunningRequestsAborted) {
  engine::WebRequestPtr request;
  {
    engine::WebRequests requests;
    request = requests.Get(Url("/stall"));
    requests.Poll();
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "Request aborted");
  request->Abort();  // safe without its manager
}

TEST(WebRequestTls, UntrustedCertificateIsRefused) {
  // A self-signed certificate for 127.0.0.1, made for this test.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  ASSERT_NE(key, nullptr);
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);

  httplib::SSLServer server(cert, key);
  X509_free(cert);
  EVP_PKEY_free(key);
  ASSERT_TRUE(server.is_valid());
  int hits = 0;
  server.Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("should not arrive", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(2ms);

  engine::WebRequests requests;
  auto request = requests.Get("https://127.0.0.1:" + std::to_string(port) + "/secret");
  const bool done = PollUntilDone(requests, request);
  server.stop();
  thread.join();
  ASSERT_TRUE(done);
  EXPECT_THAT(request->Error(), HasSubstr("certificate"));
  EXPECT_THAT(request->Bytes(), IsEmpty());
  EXPECT_EQ(hits, 0);
}

class FileUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("net file " + std::to_string(::getpid()) + " " +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  std::filesystem::path dir_;
};

TEST_F(FileUrlTest, ReadsTheFileInsidePoll) {
  const std::string content("bytes\0with nul", 14);
  const std::string path = Write("config.json", content);  // the folder name holds spaces
  engine::WebRequests requests;
  for (const std::string& url : {"file://" + path, "file://localhost" + path, "FILE://" + path}) {
    auto request = requests.Get(url);
    EXPECT_FALSE(request->IsDone());
    requests.Poll();
    ASSERT_TRUE(request->IsDone()) << url;
    EXPECT_THAT(request->Error(), IsEmpty()) << url;
    EXPECT_EQ(request->Text(), content) << url;
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
  }
  auto waited = requests.Get("file://" + path);
  EXPECT_TRUE(requests.Wait(waited, 0ms));
  EXPECT_EQ(waited->Text(), content);
}

TEST_F(FileUrlTest, MissingOrUnreadableFilesAndOversizedFilesFail) {
  const std::string big = Write("big.bin", std::string(2000, 'z'));
  engine::RecordingLogSink log;
  engine::WebRequests requests;
  requests.SetMaxReplyBytes(1000);
  auto missing = requests.Get("file://" + (dir_ / "absent.txt").string());
  auto folder = requests.Get("file://" + dir_.string());
  auto oversized = requests.Get("file://" + big);
  requests.Poll();
  EXPECT_THAT(missing->Error(), HasSubstr("no such file"));
  EXPECT_THAT(folder->Error(), HasSubstr("not a regular file"));
  EXPECT_EQ(oversized->Error(), "Reply larger than the limit of 1000 bytes");
  EXPECT_THAT(oversized->Bytes(), IsEmpty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "larger than the limit"));
}

TEST(WebRequestBadInput, UrlsThatCannotBeRequestedFailWithALogLine) {
  const std::string urls[] = {
      "",
      "not a url",
      "http://exa mple.com/",
      "http://[::1/",
      "http://127.0.0.1:99999/",
      "ftp://127.0.0.1/file",
      "gopher://127.0.0.1/",
      "file:relative/path",
      "file://otherhost/etc/hostname",
      std::string("http://127.0.0.1/\0x", 19),
  };
  engine::WebRequests requests;
  for (const auto& url : urls) {
    engine::RecordingLogSink log;
    auto request = requests.Get(url);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << url;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Web request refused")) << url;
    EXPECT_FALSE(request->IsDone()) << url;
    requests.Poll();
    ASSERT_TRUE(request->IsDone()) << url;
    EXPECT_THAT(request->Error(), Not(IsEmpty())) << url;
    EXPECT_EQ(request->StatusCode(), 0) << url;
  }
  engine::WebForm form;
  form.AddField("a", "b");
  auto postToFile = requests.Post("file:///etc/hostname", form);
  requests.Poll();
  EXPECT_THAT(postToFile->Error(), HasSubstr("only GET"));
}

TEST(WebRequestBadInput, LoggedUrlLeavesOutCredentialsAndQuery) {
  engine::RecordingLogSink log;
  engine::WebRequests requests;
  requests.Get("http://player:hunter2@exa mple.com/api?token=s3cret#frag");
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  const std::string line = log.Messages(engine::LogLevel::Error).front();
  EXPECT_THAT(line, HasSubstr("exa mple.com/api"));
  EXPECT_THAT(line, Not(HasSubstr("hunter2")));
  EXPECT_THAT(line, Not(HasSubstr("s3cret")));
}

}  // namespace
