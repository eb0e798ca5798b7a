#pragma once
// UpdateManager: the hot-update client, made on first use on the hidden persistent object
// "UpdateManager(AUTO)".
//
// A check posts the package's version code and the local patch version to the update service,
// which answers with one verdict: a new full package (its page is opened on request), patches
// to download (fetched one after another into the download directory, the local index file
// rewritten after each), or nothing new, in which case the downloaded files are verified
// against the local index and damaged or missing ones are offered for download again. The one
// listener hears every step.
//
// Request: a form POST of one field "P", the JSON text of {"version", "patchVersion"} followed
// by every member of the custom data. Reply: {"E": error text} or {"P": {"Type": 0|1|2, ...}}.
//
// Downloaded bytes are checked against the patch's MD5 before they take the file's name
// (written beside it and renamed over it); on a mismatch or a failed write the old file stays
// and the download stops with OnPatchDownloadFail. Download and package addresses come from the
// service: only http and https are fetched or opened, and the file name is percent-encoded into
// the pattern. The local index takes the package's version code with its first recorded entry,
// so an interrupted first download resumes at the next start.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/update/update_listener.hpp"
#include "engine/core/engine.hpp"
#include "framework/json/json_token.hpp"
#include "framework/resources/patch_index.hpp"

namespace VelPlugin::Update {

enum class UpdateType : std::int32_t { NoUpdate = 0, MainPak = 1, Patch = 2 };

class UpdateManager : public engine::Behaviour {
 public:
  static constexpr const char* OBJECT_NAME = "UpdateManager(AUTO)";
  static constexpr std::string_view INDEX_FILE_NAME = PatchIndex::INDEX_FILE_NAME;

  // The live manager, made on first use; null (logged) when no engine runs.
  static UpdateManager* Ins();
  // The live manager, or none (nothing is made).
  static UpdateManager* Live();

  // Stores the package's version code and loads the local patch index. An index written for
  // another version code, or one that cannot be read, means the package changed since the
  // patches were fetched: every downloaded file is deleted and the index starts empty.
  void Init(std::int32_t versionCode);

  // Stores the address, the members added to the request and the listener, then checks. The
  // listener is told the outcome; it must outlive the check or Withdraw first.
  void CheckUpdate(const std::string& url, VelPlugin::Data::Json::JObjectPtr customData, IUpdateListener* listener);
  // Checks again with the stored address, data and listener.
  void CheckUpdate();
  // Downloads the patches of the last answer (or the damaged files a verification found);
  // nothing without one.
  void GotoPatchUpdate();
  // Opens the full-package page of the last answer; nothing without one.
  void GoToMainUpdate();
  // A listener going away: when it is the current one, nothing is told any more.
  void Withdraw(const IUpdateListener* listener);
  // The check or download under way tells `listener` from now on (the one who asked is gone).
  void HandOver(IUpdateListener* listener) { listener_ = listener; }
  IUpdateListener* Listener() const { return listener_; }
  const std::string& CheckUpdateUrl() const { return checkUpdateUrl_; }
  const VelPlugin::Data::Json::JObjectPtr& CustomData() const { return customData_; }

  std::int32_t VersionCode() const { return versionCode_; }
  // The local index's patch version; -1 before the first Init.
  std::int32_t PatchVersionCode() const { return patchIndexLocal ? patchIndexLocal->PatchVersion : -1; }
  // The download directory followed by ".patchIndex".
  static std::string Full_Index_File_Path();

  // Whether a download is running.
  bool IsDownloading() const { return downloading_; }

  std::optional<MainPakIndex> mainPakIndexFromServer;
  std::optional<PatchIndex> patchIndexNew;
  std::optional<PatchIndex> patchIndexLocal;
  UpdateType updateType = UpdateType::NoUpdate;

 protected:
  void OnDestroy() override;

 private:
  void OnCheckReply(const std::optional<std::string>& error, const std::string& text);
  // Verification of the local index; true when nothing is damaged.
  bool Verify();
  struct DownloadState;
  // Runs the download from its next entry until it must wait for a file or ends.
  void DownloadNext(const std::shared_ptr<DownloadState>& state);
  void FinishDownload();
  // Writes the local index file; false (logged) when it cannot be written.
  bool SaveLocalIndex();
  // Records one finished entry in the local index and writes the index file.
  bool Record(const std::string& name, const Patch& patch);
  void DeleteDownloadedFiles();
  void Fail(const std::string& error);

  std::int32_t versionCode_ = 0;
  std::string checkUpdateUrl_;
  VelPlugin::Data::Json::JObjectPtr customData_;
  IUpdateListener* listener_ = nullptr;
  bool downloading_ = false;
  // Replies that come back after the manager is gone find this expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace VelPlugin::Update
