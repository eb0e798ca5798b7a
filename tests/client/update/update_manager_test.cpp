// The hot-update client against a local update service: the check, its three verdicts, the
// patch downloads into the download directory with the local index rewritten after each file,
// verification, and what it refuses.

#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <utility>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/update/update_manager.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/json/json_token.hpp"
#include "framework/resources/patch_index.hpp"
#include "framework/resources/res_manager.hpp"
#include "framework/security/bytes.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/md5_util.hpp"
#include "tests/client/update/update_peer.hpp"
#include "tests/support/run_until.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Update::IUpdateListener;
using VelPlugin::Update::PatchIndex;
using VelPlugin::Update::ResManager;
using VelPlugin::Update::UpdateManager;

// Writes down what it is told, one line per call.
class Recorder : public IUpdateListener {
 public:
  void OnPassUpdate() override { events.push_back("pass"); }
  void OnFindMainUpdate(const std::string& info) override { events.push_back("main " + info); }
  // The size is cut to a whole number so that the line has a fixed text, such as "patch new 38".
  void OnFindPatchUpdate(const std::string& info, float size) override {
    events.push_back("patch " + info + " " + std::to_string(static_cast<int>(size)));
  }
  void OnPatchDownloadProgress(const std::string& name, float progress, int current, int total) override {
    // Only a completed file is written down: how many partial steps are reported depends on how
    // the bytes arrive, which would make the expected list unstable.
    if (progress >= 1.0f) events.push_back("progress " + name + " " + std::to_string(current) + "/" + std::to_string(total));
  }
  void OnPatchDownloadFail(const std::string& error) override { events.push_back("fail " + error); }
  void OnPatchDownloadFinish() override { events.push_back("finish"); }
  void OnVerifyStart() override { events.push_back("verify"); }
  void OnVerifyFail() override { events.push_back("verify fail"); }
  void OnVerifySuccess() override { events.push_back("verify ok"); }
  void OnError(const std::string& error) override { events.push_back("error " + error); }
  std::vector<std::string> events;
};

std::string Md5(const std::string& text) { return VelPlugin::Security::MD5Util::GetMD5(text); }

class UpdateManagerTest : public ::testing::Test {
 protected:
  // The data folder is redirected before any test touches the managers, so downloads and the index
  // land in this test's own folder. The three served texts are 10, 28 and 5 bytes long, and the
  // expected sizes below are sums of these.
  UpdateManagerTest() {
    engine::Paths::SetPersistentDataDir(data_.path);
    peer_.Serve("a", "first file");
    peer_.Serve("b", "second file, a little longer");
    peer_.Serve("c", "third");
  }
  ~UpdateManagerTest() override { engine::Paths::SetPersistentDataDir({}); }

  UpdateManager& Manager() {
    UpdateManager* manager = UpdateManager::Ins();
    EXPECT_NE(manager, nullptr);
    // The list of downloaded files is read again when it holds anything or the folder is missing,
    // so it matches this test's folder. An existing folder with an empty list is not read, which
    // is why tests that put files there call ReadDownloadDir() themselves.
    if (!ResManager::Ins()->DownloadedFiles().empty() || !fs::exists(ResManager::FullDownloadDir()))
      ResManager::Ins()->ReadDownloadDir();
    return *manager;
  }
  // Frames until the condition holds, for at most 30 s of wall time (a loaded machine answers
  // loopback requests slowly).
  bool FramesUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_.Frame();
      // The short sleep gives the server's threads time to answer instead of spinning through
      // frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Checks and runs frames until the listener has heard `count` more events.
  void Check(UpdateManager& manager, std::size_t more) {
    // Counted from the events already heard, before the request is sent, so a test can check
    // several times with one recorder. With 1 event held and more = 3, the wait ends at 4.
    const std::size_t want = recorder_.events.size() + more;
    manager.CheckUpdate(peer_.Url("/check"), JObject::Parse(R"({"appId":"app-1","udid":"tv-1"})"), &recorder_);
    EXPECT_TRUE(FramesUntil([&] { return recorder_.events.size() >= want; })) << Events();
  }
  void Download(UpdateManager& manager, const std::string& last) {
    manager.GotoPatchUpdate();
    // The newest event is looked at between frames, so `last` must be one that is still the newest
    // when a frame ends.
    EXPECT_TRUE(FramesUntil([&] { return !recorder_.events.empty() && recorder_.events.back() == last; })) << Events();
  }
  std::string Events() const {
    std::string all;
    for (const std::string& e : recorder_.events) all += e + "; ";
    return all;
  }
  // Builds the service's answer. Type 0 means nothing new, 1 a new package and 2 patches. In the
  // address, {0} is replaced by the file's name.
  std::string PatchReply(int type, const std::string& patches, int patchVersion = 3) const {
    return R"({"P":{"Type":)" + std::to_string(type) + R"(,"Version":23,"PatchVersion":)" + std::to_string(patchVersion) +
           R"(,"Info":"new","URL":")" + peer_.Url("/PatchDownload/{0}-{1}") + R"(","Patches":)" + patches + "}}";
  }
  // One member of "Patches", with size and MD5 taken from the content so that they agree with what
  // the peer serves: Entry("c", "third") gives version 1 and size 5.
  std::string Entry(const std::string& name, const std::string& content, int version = 1) const {
    return "\"" + name + R"(":{"Version":)" + std::to_string(version) + R"(,"Size":)" +
           std::to_string(content.size()) + R"(,"MD5":")" + Md5(content) + "\"}";
  }
  // Decodes the index from the disk and not from the manager's memory, so it shows what the next
  // start would find.
  PatchIndex LocalIndex() const {
    return PatchIndex::ReadIndexText(VelPlugin::Security::ReadFileText(UpdateManager::Full_Index_File_Path()), 0);
  }
  // A missing file reads as an empty text, so a test that needs to know whether a file is there
  // asks fs::exists instead.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static fs::path Downloaded(const std::string& name) { return fs::path(ResManager::FullDownloadDir()) / name; }

  // Declared first and so destroyed last: the folder outlives the engine, the log and the peer.
  testsupport::TempFolder data_{"skyraid-update"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
  updatetest::UpdatePeer peer_;
  Recorder recorder_;
};

TEST_F(UpdateManagerTest, AFreshInstallChecksWithPatchVersionZeroAndPassesWhenCurrent) {
  UpdateManager& manager = Manager();
  EXPECT_EQ(manager.PatchVersionCode(), -1) << "before the first Init";
  manager.Init(23);
  EXPECT_EQ(manager.PatchVersionCode(), 0);
  peer_.Replies({PatchReply(0, "{}", 0)});
  // Three events even with no patches: verdict 0 verifies the local files first and passes only
  // after that.
  Check(manager, 3);
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"verify", "verify ok", "pass"}));
  // The posted body starts with the package version and the patch version, followed by the
  // caller's own fields.
  EXPECT_EQ(peer_.Checks(), (std::vector<std::string>{R"({"version":23,"patchVersion":0,"appId":"app-1","udid":"tv-1"})"}));
}

TEST_F(UpdateManagerTest, PatchesDownloadInOrderThenTheCheckRunsAgainAndVerifies) {
  UpdateManager& manager = Manager();
  manager.Init(23);
  fs::create_directories(ResManager::FullDownloadDir());
  // A file from an earlier patch; the reply below lists it with size 0 and an empty MD5, which
  // means that it is to be deleted.
  std::ofstream(Downloaded("old")) << "to go";
  ResManager::Ins()->ReadDownloadDir();
  // Two replies because the manager checks again by itself after a finished download: the first
  // offers the patches, the second says that all is current.
  peer_.Replies({PatchReply(2, "{" + Entry("a", "first file") + "," + Entry("b", "second file, a little longer") +
                                   R"(,"old":{"Version":1,"Size":0,"MD5":""}})"),
                 PatchReply(0, "{}")});
  Check(manager, 1);
  // 10 bytes for "a" and 28 for "b"; the deletion adds nothing.
  EXPECT_EQ(recorder_.events.back(), "patch new 38");
  Download(manager, "pass");
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"patch new 38", "progress a 1/3", "progress b 2/3",
                                                        "progress old 3/3", "finish", "verify", "verify ok", "pass"}));
  EXPECT_EQ(peer_.Fetched(), (std::vector<std::string>{"a", "b"})) << "a deletion fetches nothing";
  EXPECT_EQ(Read(Downloaded("a")), "first file");
  EXPECT_FALSE(fs::exists(Downloaded("old")));
  EXPECT_EQ(manager.PatchVersionCode(), 3);
  const PatchIndex local = LocalIndex();
  EXPECT_EQ(local.Version, 23);
  EXPECT_EQ(local.PatchVersion, 3);
  // The deletion has an entry of its own in the index, next to the two downloads.
  EXPECT_EQ(local.Patches.size(), 3u);
}

TEST_F(UpdateManagerTest, AFirstDownloadCutShortResumesWithTheRestInThisRunAndTheNext) {
  peer_.Cut("b");
  const std::string patches = "{" + Entry("a", "first file") + "," + Entry("b", "second file, a little longer") + "," +
                              Entry("c", "third") + "}";
  {
    UpdateManager& manager = Manager();
    manager.Init(23);
    peer_.Replies({PatchReply(2, patches)});
    Check(manager, 1);
    manager.GotoPatchUpdate();
    // Only the start of the line is compared, since the rest is the transport's own wording.
    ASSERT_TRUE(FramesUntil([&] { return recorder_.events.back().rfind("fail", 0) == 0; })) << Events();
    EXPECT_EQ(peer_.Fetched(), (std::vector<std::string>{"a", "b"})) << "the third is not asked for";
    EXPECT_EQ(std::count_if(recorder_.events.begin(), recorder_.events.end(),
                            [](const std::string& e) { return e.rfind("fail", 0) == 0; }),
              1);
    EXPECT_FALSE(fs::exists(Downloaded("b")));
    // Init() deletes the downloads when the index has another version than the package. The
    // version must therefore be stored with the first file, or "a" would be lost at the next start
    // after a broken download.
    EXPECT_EQ(LocalIndex().Version, 23) << "the index belongs to this package from its first entry";

    peer_.ClearFetched();
    peer_.Cut("");
    // The single queued reply serves this check too, and again the one after the download. "a" is
    // already in the index with the same data, so only "b" and "c" are fetched.
    Check(manager, 1);
    Download(manager, "finish");
    EXPECT_EQ(peer_.Fetched(), (std::vector<std::string>{"b", "c"}));
    // 10 + 28 + 5: the size offered is that of the whole reply, files already present included.
    EXPECT_TRUE(FramesUntil([&] { return recorder_.events.back() == "patch new 43"; }))
        << "the check after the download is answered too";
    // The manager must be gone before Manager() is called again, so that the next one starts from
    // the disk. The braces end the life of the reference along with it.
    engine::Destroy(manager.gameObject());
    engine_.Frame();
  }
  // The next start: a new manager reads the index and asks only for what changed since.
  fs::remove(Downloaded("c"));
  ResManager::Ins()->ReadDownloadDir();
  peer_.ClearFetched();
  UpdateManager& next = Manager();
  next.Init(23);
  EXPECT_EQ(next.PatchVersionCode(), 3);
  peer_.Replies({PatchReply(0, "{}")});
  recorder_.events.clear();
  Check(next, 3);
  // The service answers "nothing new", and it is the verification that finds the gap. The missing
  // 5 bytes are offered as a patch before the failure is reported.
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"verify", "patch new 5", "verify fail"}))
      << "a missing file is offered again";
  Download(next, "finish");
  EXPECT_EQ(peer_.Fetched(), (std::vector<std::string>{"c"}));
}

TEST_F(UpdateManagerTest, WrongBytesUnsafeNamesAndNonWebAddressesWriteNothing) {
  UpdateManager& manager = Manager();
  manager.Init(23);
  fs::create_directories(ResManager::FullDownloadDir());
  std::ofstream(Downloaded("a")) << "the old a";
  // Lies outside the download folder and must keep its text when a reply names "../x".
  const fs::path outside = data_.path / "x";
  std::ofstream(outside) << "keep";
  ResManager::Ins()->ReadDownloadDir();

  // The peer serves "first file", whose MD5 is not this one, so the download arrives whole and is
  // then refused.
  peer_.Replies({PatchReply(2, R"({"a":{"Version":2,"Size":3,"MD5":"00112233445566778899aabbccddeeff"}})")});
  Check(manager, 1);
  Download(manager, "fail the MD5 of a does not match");
  // The old file survives because new bytes take its place only once their MD5 matches; the
  // temporary ".part" file is removed as well.
  EXPECT_EQ(Read(Downloaded("a")), "the old a");
  EXPECT_FALSE(fs::exists(Downloaded("a.part")));

  recorder_.events.clear();
  // A parent folder, an absolute path, a subfolder, the index itself and a drive prefix. "../x"
  // and ".patchIndex" are written as deletions, so accepting them would remove a file without any
  // download.
  peer_.Replies({PatchReply(2, R"({"../x":{"Version":1,"Size":0,"MD5":""},"/abs":{"Version":1,"Size":1,"MD5":"aa"},)"
                               R"("a/b":{"Version":1,"Size":1,"MD5":"aa"},".patchIndex":{"Version":1,"Size":0,"MD5":""},)"
                               R"("C:x":{"Version":1,"Size":1,"MD5":"aa"}})")});
  Check(manager, 1);
  EXPECT_EQ(recorder_.events.back(), "patch new 0") << "no unsafe name enters the set";
  Download(manager, "finish");
  // The check that follows a finished download is answered before the next reply is queued.
  EXPECT_TRUE(FramesUntil([&] { return recorder_.events.back() != "finish"; })) << Events();
  EXPECT_EQ(Read(outside), "keep");
  EXPECT_TRUE(peer_.Fetched().size() == 1u) << "only the first, refused download was asked for";

  recorder_.events.clear();
  // Written by hand because PatchReply() always uses the peer's address. The patch is still
  // offered; the address is refused only when the download of "c" begins, after {0} has become
  // "c".
  peer_.Replies({R"({"P":{"Type":2,"Version":23,"PatchVersion":4,"Info":"new","URL":"file:///tmp/{0}","Patches":{)" +
                 Entry("c", "third", 2) + "}}}"});
  Check(manager, 1);
  Download(manager, "fail the download address of c is not http or https: file:///tmp/c");
  EXPECT_FALSE(fs::exists(Downloaded("c")));

  peer_.Replies({R"({"P":{"Type":1,"Version":24,"Info":"full","URL":"file:///etc/passwd"}})"});
  Check(manager, 1);
  EXPECT_EQ(recorder_.events.back(), "main full");
  manager.GoToMainUpdate();
  // Has to be checked before the https address is tried, since the log is not cleared in between
  // and would then hold the line.
  EXPECT_FALSE(log_.ContainsAny("Application.OpenURL"));
  peer_.Replies({R"({"P":{"Type":1,"Version":24,"Info":"full","URL":"https://get.example/app.apk"}})"});
  Check(manager, 1);
  manager.GoToMainUpdate();
  EXPECT_TRUE(log_.ContainsAny("Application.OpenURL"));
}

TEST_F(UpdateManagerTest, AnIndexOfAnotherVersionOrUnreadableDeletesTheDownloadedFiles) {
  for (const bool readable : {true, false}) {
    fs::create_directories(ResManager::FullDownloadDir());
    std::ofstream(Downloaded("a")) << "patched";
    if (readable) {
      // An index in good order but for version 22, while Init() is given 23: its patches belong to
      // another package. The entry holds version 1, size 7 and the MD5 of "patched".
      PatchIndex old;
      old.Version = 22;
      old.UpdatePatch("a", {1, 7, Md5("patched")});
      old.WriteToFile();
    } else {
      // Plain text where an encrypted index is expected. Without a readable index nothing tells
      // which package the files belong to, so they are deleted too.
      std::ofstream(UpdateManager::Full_Index_File_Path()) << "not a cipher text";
    }
    // Needed here because Manager() does not read an existing folder while its list is empty, and
    // the file would go unnoticed.
    ResManager::Ins()->ReadDownloadDir();
    UpdateManager& manager = Manager();
    manager.Init(23);
    EXPECT_FALSE(fs::exists(Downloaded("a"))) << readable;
    EXPECT_FALSE(fs::exists(UpdateManager::Full_Index_File_Path())) << readable;
    EXPECT_EQ(manager.PatchVersionCode(), 0) << readable;
  }
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "cannot be read"));
}

TEST_F(UpdateManagerTest, ErrorsAndAnswersWithoutAListenerOrAKnownVerdict) {
  UpdateManager& manager = Manager();
  manager.Init(23);
  peer_.Replies({R"({"E":"maintenance"})"});
  // An "E" member carries the service's own message, which goes to the listener as an error and
  // not as a verdict.
  Check(manager, 1);
  EXPECT_EQ(recorder_.events.back(), "error maintenance");

  recorder_.events.clear();
  // Each reply is paired with a part of the log line it must cause. The listener hears nothing of
  // these, so Check(), which waits for events, cannot be used.
  const std::pair<const char*, const char*> quiet[] = {{"<html>busy</html>", "not JSON"},
                                                       {R"({"P":{"Type":7}})", "unknown verdict 7"}};
  for (const auto& [reply, line] : quiet) {
    peer_.Replies({reply});
    manager.CheckUpdate(peer_.Url("/check"), nullptr, &recorder_);
    // The init capture is needed because a C++17 lambda cannot capture a structured binding
    // directly.
    EXPECT_TRUE(FramesUntil([&, line = line] { return log_.ContainsAny(line); })) << reply;
  }
  EXPECT_TRUE(recorder_.events.empty()) << Events();
  peer_.Replies({R"({"P":[1]})"});
  Check(manager, 3);
  // "P" not an object reads as an empty one: verdict 0 with nothing to verify.
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"verify", "verify ok", "pass"}));

  peer_.Replies({PatchReply(2, "{}")});
  // Without a listener the answer is only logged, so a caller may pass null and the patch offer
  // leads to no call.
  manager.CheckUpdate(peer_.Url("/check"), nullptr, nullptr);
  EXPECT_TRUE(FramesUntil([&] { return log_.ContainsAny("with no listener"); }));
}

}  // namespace
