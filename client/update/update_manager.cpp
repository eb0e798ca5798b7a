#include "client/update/update_manager.hpp"

#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "client/services/url_encoding.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/loggable_url.hpp"
#include "engine/net/web_request.hpp"
#include "framework/http/http_manager.hpp"
#include "framework/resources/res_manager.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/security/bytes.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/md5_util.hpp"

namespace VelPlugin::Update {

namespace {

using Data::Json::JObject;
using Data::Json::JObjectPtr;
using Data::Json::JTokenPtr;

engine::Ref<UpdateManager>& Instance() {
  static engine::Ref<UpdateManager> instance;
  return instance;
}

bool IsWebAddress(std::string_view url) {
  const auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The pattern with every {0} replaced by the (encoded) name and every {1} by the version.
std::string FormatPatchUrl(std::string_view pattern, std::string_view name, std::int32_t version) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += GameClient::PercentEncode(name, "!");
      i += 2;
    } else if (pattern.compare(i, 3, "{1}") == 0) {
      out += std::to_string(version);
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// Sizes from the service that are no number of bytes count as 0.
void SanitiseSizes(PatchIndex& index) {
  PatchMap clean;
  bool changed = false;
  for (const auto& [name, patch] : index.Patches) {
    Patch copy = patch;
    if (!std::isfinite(copy.Size) || copy.Size < 0) {
      engine::Log::Warning("UpdateManager: the patch " + name + " has no usable size; counted as 0");
      copy.Size = 0;
      changed = true;
    }
    clean.Set(name, copy);
  }
  if (changed) index.SetNewPatches(std::move(clean));
}

Update::ResManager* Resources() { return ResManager::Ins(); }

}  // namespace

struct UpdateManager::DownloadState {
  std::vector<PatchMap::Entry> entries;
  std::size_t next = 0;
  int total = 0;
};

UpdateManager* UpdateManager::Ins() {
  if (UpdateManager* live = Instance().Get()) return live;
  engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
  if (!object) return nullptr;
  engine::DontDestroyOnLoad(object);
  UpdateManager* manager = object->AddComponent<UpdateManager>();
  Instance() = manager;
  return manager;
}

UpdateManager* UpdateManager::Live() { return Instance().Get(); }


std::string UpdateManager::Full_Index_File_Path() {
  return ResManager::FullDownloadDir() + std::string(INDEX_FILE_NAME);
}

void UpdateManager::DeleteDownloadedFiles() {
  ResManager* resources = Resources();
  if (!resources) return;
  std::vector<std::filesystem::path> files;
  for (const auto& [name, info] : resources->DownloadedFiles()) files.push_back(info.FullName);
  for (const std::filesystem::path& file : files) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) engine::Log::Error("UpdateManager: cannot delete " + file.filename().string() + ": " + error.message());
  }
  resources->ReadDownloadDir();
}

void UpdateManager::Init(std::int32_t versionCode) {
  versionCode_ = versionCode;
  const std::optional<FileInfo> file = UResources::ReqFile(INDEX_FILE_NAME);
  if (!file) {
    patchIndexLocal = PatchIndex();
    return;
  }
  try {
    PatchIndex local = PatchIndex::ReadIndexText(Security::ReadFileText(file->FullName), versionCode);
    if (local.Version == versionCode_) {
      patchIndexLocal = std::move(local);
      return;
    }
    engine::Log::Info("UpdateManager: the patches were fetched for version " + std::to_string(local.Version) +
                      ", the package is " + std::to_string(versionCode_) + ": they are deleted");
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("UpdateManager: the local patch index cannot be read (") + error.what() +
                       "): the downloaded files are deleted");
  }
  DeleteDownloadedFiles();
  patchIndexLocal = PatchIndex();
}

void UpdateManager::CheckUpdate(const std::string& url, JObjectPtr customData, IUpdateListener* listener) {
  checkUpdateUrl_ = url;
  customData_ = std::move(customData);
  listener_ = listener;
  CheckUpdate();
}

void UpdateManager::CheckUpdate() {
  Init(versionCode_);
  if (checkUpdateUrl_.empty()) {
    // The update service is switched off: nothing is asked and nothing is told.
    engine::Log::Info("UpdateManager: no update service address; nothing is checked");
    return;
  }
  engine::Log::Info("UpdateManager: checking " + engine::LoggableUrl(checkUpdateUrl_));
  JObject p;
  p.Set("version", versionCode_);
  p.Set("patchVersion", patchIndexLocal ? patchIndexLocal->PatchVersion : 0);
  if (customData_)
    for (const std::string& name : customData_->Keys()) p.Set(name, (*customData_)[name]->Copy());
  engine::WebForm form;
  form.AddField("P", p.ToString());
  std::weak_ptr<bool> alive = alive_;
  UpdateManager* self = this;
  Http::HttpManager::Post(checkUpdateUrl_, form,
                          [self, alive](const std::optional<std::string>& error, const engine::WebRequestPtr& www) {
                            if (alive.expired()) return;
                            self->OnCheckReply(error, www && !error ? www->Text() : std::string());
                          });
}

void UpdateManager::OnCheckReply(const std::optional<std::string>& error, const std::string& text) {
  if (error) {
    engine::Log::Error("UpdateManager: the update check failed: " + *error);
    if (listener_)
      listener_->OnError(*error);
    else
      engine::Log::Warning("UpdateManager: no listener for the check's answer");
    return;
  }
  JObjectPtr reply;
  try {
    reply = JObject::Parse(text);
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("UpdateManager: the update check's answer is not JSON: ") + failure.what());
    return;
  }
  if (!reply) {
    engine::Log::Error("UpdateManager: the update check's answer is not a JSON object");
    return;
  }
  if (!listener_) {
    engine::Log::Warning("UpdateManager: the update check was answered with no listener; nothing is told");
    return;
  }
  const JTokenPtr e = (*reply)["E"];
  if (e && e->Type() == Data::Json::JType::String) {
    listener_->OnError(e->AsString());
    return;
  }
  JObjectPtr p = std::dynamic_pointer_cast<JObject>((*reply)["P"]);
  if (!p) p = std::make_shared<JObject>();
  const JTokenPtr type = (*p)["Type"];
  const std::int32_t verdict = type && type->IsValid() ? type->OptInt(0) : 0;
  updateType = static_cast<UpdateType>(verdict);
  switch (verdict) {
    case 2:
      patchIndexNew = PatchIndex(versionCode_, p);
      SanitiseSizes(*patchIndexNew);
      listener_->OnFindPatchUpdate(patchIndexNew->PatchInfo.value_or(std::string()), patchIndexNew->TotalPatchSize);
      break;
    case 1:
      mainPakIndexFromServer = MainPakIndex(versionCode_, p);
      listener_->OnFindMainUpdate(mainPakIndexFromServer->Info);
      break;
    case 0:
      patchIndexNew = PatchIndex(versionCode_, p);
      SanitiseSizes(*patchIndexNew);
      listener_->OnVerifyStart();
      if (Verify()) {
        if (listener_) listener_->OnVerifySuccess();
        if (listener_) listener_->OnPassUpdate();
      } else if (listener_) {
        listener_->OnVerifyFail();
      }
      break;
    default:
      engine::Log::Warning("UpdateManager: unknown verdict " + std::to_string(verdict) + "; nothing to do");
      break;
  }
}

bool UpdateManager::Verify() {
  if (!patchIndexLocal) return true;
  PatchMap damaged = patchIndexLocal->VerifyPatches();
  if (damaged.empty()) return true;
  patchIndexNew->SetNewPatches(std::move(damaged));
  if (listener_)
    listener_->OnFindPatchUpdate(patchIndexNew->PatchInfo.value_or(std::string()), patchIndexNew->TotalPatchSize);
  return false;
}

void UpdateManager::GotoPatchUpdate() {
  if (!patchIndexNew || !patchIndexLocal) {
    engine::Log::Info("UpdateManager: no patches to download");
    return;
  }
  if (downloading_) {
    engine::Log::Warning("UpdateManager: a download is running already");
    return;
  }
  const PatchMap set = updateType != UpdateType::NoUpdate ? PatchIndex::FilterUpdatePatch(*patchIndexLocal, *patchIndexNew)
                                                          : patchIndexNew->Patches;
  auto state = std::make_shared<DownloadState>();
  state->entries.assign(set.begin(), set.end());
  state->total = static_cast<int>(state->entries.size());
  downloading_ = true;
  DownloadNext(state);
}

bool UpdateManager::SaveLocalIndex() {
  try {
    patchIndexLocal->WriteToFile();
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("UpdateManager: the local patch index cannot be written: ") + error.what());
    return false;
  }
}

bool UpdateManager::Record(const std::string& name, const Patch& patch) {
  // The index belongs to this package from its first entry on, so a download cut short is
  // resumed rather than thrown away at the next start.
  patchIndexLocal->Version = versionCode_;
  patchIndexLocal->UpdatePatch(name, patch);
  return SaveLocalIndex();
}

void UpdateManager::Fail(const std::string& error) {
  downloading_ = false;
  // What was written so far becomes visible to the next check and verification.
  if (ResManager* resources = Resources()) resources->ReadDownloadDir();
  engine::Log::Error("UpdateManager: patch download failed: " + error);
  if (listener_) listener_->OnPatchDownloadFail(error);
}

void UpdateManager::DownloadNext(const std::shared_ptr<DownloadState>& state) {
  while (state->next < state->entries.size()) {
    const auto& [name, patch] = state->entries[state->next++];
    const int current = static_cast<int>(state->next);
    const std::filesystem::path target = std::filesystem::path(ResManager::FullDownloadDir()) / name;
    if (!IsSafePatchName(name)) {
      Fail("the patch name \"" + name + "\" is refused");
      return;
    }
    if (patch.NeedDelete()) {
      std::error_code error;
      std::filesystem::remove(target, error);
      if (error) {
        Fail("cannot delete " + name + ": " + error.message());
        return;
      }
      if (listener_) listener_->OnPatchDownloadProgress(name, 1.0f, current, state->total);
      if (!Record(name, patch)) {
        Fail("cannot write the local patch index");
        return;
      }
      continue;
    }
    const std::string pattern = patchIndexNew->PatchBaseURL.value_or(std::string());
    const std::string url = FormatPatchUrl(pattern, name, patch.Version);
    if (!IsWebAddress(url)) {
      Fail("the download address of " + name + " is not http or https: " + engine::LoggableUrl(url));
      return;
    }
    std::weak_ptr<bool> alive = alive_;
    UpdateManager* self = this;
    const std::string fileName = name;
    const Patch entry = patch;
    // Progress is reported while the file is on its way, not after it has been handled.
    auto finished = std::make_shared<bool>(false);
    Http::HttpManager::Get(
        url,
        [self, alive, state, fileName, entry, target, current, finished](const std::optional<std::string>& error,
                                                                         const engine::WebRequestPtr& www) {
          *finished = true;
          if (alive.expired()) return;
          if (error || !www) {
            self->Fail(error ? *error : std::string("no reply"));
            return;
          }
          const std::vector<std::uint8_t>& bytes = www->Bytes();
          const std::string md5 = Security::MD5Util::GetMD5(Security::ByteView(bytes.data(), bytes.size()));
          if (!Security::MD5Util::EqualIgnoreCase(md5, entry.MD5)) {
            self->Fail("the MD5 of " + fileName + " does not match");
            return;
          }
          std::error_code fsError;
          std::filesystem::create_directories(target.parent_path(), fsError);
          const std::filesystem::path part = target.string() + ".part";
          {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            out.close();
            if (!out) {
              std::filesystem::remove(part, fsError);
              self->Fail("cannot write " + fileName);
              return;
            }
          }
          std::filesystem::rename(part, target, fsError);
          if (fsError) {
            std::filesystem::remove(part, fsError);
            self->Fail("cannot write " + fileName);
            return;
          }
          if (self->listener_) self->listener_->OnPatchDownloadProgress(fileName, 1.0f, current, state->total);
          if (!self->Record(fileName, entry)) {
            self->Fail("cannot write the local patch index");
            return;
          }
          self->DownloadNext(state);
        },
        [self, alive, state, fileName, current, finished](float progress) {
          if (*finished || alive.expired() || !self->listener_) return;
          self->listener_->OnPatchDownloadProgress(fileName, progress, current, state->total);
        });
    return;
  }
  FinishDownload();
}

void UpdateManager::FinishDownload() {
  downloading_ = false;
  patchIndexLocal->Version = versionCode_;
  patchIndexLocal->PatchVersion = patchIndexNew->PatchVersion;
  SaveLocalIndex();
  if (ResManager* resources = Resources()) resources->ReadDownloadDir();
  if (listener_) listener_->OnPatchDownloadFinish();
  CheckUpdate();
}

void UpdateManager::GoToMainUpdate() {
  if (!mainPakIndexFromServer) {
    engine::Log::Info("UpdateManager: no full package to open");
    return;
  }
  const std::string& url = mainPakIndexFromServer->URL;
  if (!IsWebAddress(url)) {
    engine::Log::Error("UpdateManager: the full package's address is not http or https: " + engine::LoggableUrl(url));
    return;
  }
  engine::Application::OpenURL(url);
}

void UpdateManager::Withdraw(const IUpdateListener* listener) {
  if (listener && listener_ == listener) listener_ = nullptr;
}

void UpdateManager::OnDestroy() {
  if (Instance().Get() == this) Instance().Reset();
}

}  // namespace VelPlugin::Update
