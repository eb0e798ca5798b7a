#include "framework/resources/patch_index.hpp"

#include <unistd.h>

#include <cstdio>

#include "engine/core/log.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/security/bytes.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/md5_util.hpp"

namespace VelPlugin::Update {

namespace fs = std::filesystem;
using Data::Json::JObject;
using Data::Json::JObjectPtr;
using Data::Json::JTokenPtr;

namespace {

// A name as it may be shown in a log line: bytes outside printable ASCII as \xNN.
std::string Printable(std::string_view name) {
  std::string out;
  for (unsigned char c : name.substr(0, 300)) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (name.size() > 300) out += "...";
  return out;
}

}  // namespace

bool IsSafePatchName(std::string_view name, std::string* reason) {
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (name.empty()) return refuse("it is empty");
  if (name.size() > 255) return refuse("it is longer than 255 bytes");
  if (name.find("..") != std::string_view::npos) return refuse("it holds \"..\"");
  if (name == ".") return refuse("it names the folder itself");
  if (name == PatchIndex::INDEX_FILE_NAME) return refuse("it is the name of the patch index file");
  for (unsigned char c : name) {
    if (c == '/' || c == '\\') return refuse("it holds a path separator");
    if (c == ':') return refuse("it holds a drive or scheme colon");
    if (c < 0x20 || c == 0x7F) return refuse("it holds a control character");
    if (c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == '"')
      return refuse("it holds a character the file system treats specially");
  }
  return true;
}

// ------------------------------------------------------------------ Patch

Patch::Patch(const JTokenPtr& jobj) {
  if (!jobj || !jobj->IsObject()) return;
  Version = (*jobj)["Version"]->OptInt(0);
  Size = (*jobj)["Size"]->OptFloat(0);
  MD5 = (*jobj)["MD5"]->OptString(std::string());
}

JObjectPtr Patch::ToJObject() const {
  auto obj = std::make_shared<JObject>();
  obj->Set("Version", Version);
  obj->Set("Size", Size);
  obj->Set("MD5", MD5);
  return obj;
}

PatchMap Patch::CreateDicFromJObj(const JTokenPtr& jobj) {
  PatchMap dic;
  if (!jobj || !jobj->IsObject()) return dic;
  const JObject& obj = static_cast<const JObject&>(*jobj);
  for (const std::string& name : obj.Keys()) dic.Set(name, Patch(obj[name]));
  return dic;
}

JObjectPtr Patch::DicToJObj(const PatchMap& dic) {
  auto obj = std::make_shared<JObject>();
  for (const auto& [name, patch] : dic) obj->Set(name, patch.ToJObject());
  return obj;
}

// ------------------------------------------------------------------ PatchMap

bool PatchMap::Set(std::string_view name, Patch patch) {
  std::string reason;
  if (!IsSafePatchName(name, &reason)) {
    engine::Log::Error("PatchIndex: refused the patch name \"" + Printable(name) + "\": " + reason);
    return false;
  }
  std::string key(name);
  if (auto it = index_.find(key); it != index_.end()) {
    entries_[it->second].second = std::move(patch);
    return true;
  }
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(patch));
  return true;
}

const Patch* PatchMap::Find(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// ------------------------------------------------------------------ PatchIndex

PatchIndex::PatchIndex(std::int32_t versionCode, const JObjectPtr& jobj) {
  const JObjectPtr doc = jobj ? jobj : std::make_shared<JObject>();
  Version = (*doc)["Version"]->OptInt(versionCode);
  PatchVersion = (*doc)["PatchVersion"]->OptInt(0);
  auto text = [&](std::string_view key) -> std::optional<std::string> {
    JTokenPtr member = (*doc)[key];
    if (!member->IsValue()) return std::nullopt;
    return member->OptString(std::string());
  };
  PatchInfo = text("Info");
  PatchBaseURL = text("URL");
  Patches = Patch::CreateDicFromJObj((*doc)["Patches"]);
  CalcTotalSize();
}

fs::path PatchIndex::IndexFilePath() { return fs::path(ResManager::FullDownloadDir() + std::string(INDEX_FILE_NAME)); }

PatchIndex PatchIndex::ReadIndexText(std::string_view text, std::int32_t versionCode) {
  const std::string json = Security::DESUtil::DefaultDecrypt(text);
  return PatchIndex(versionCode, JObject::Parse(json));
}

PatchMap PatchIndex::VerifyPatches() const {
  PatchMap taken;
  for (const auto& [name, patch] : Patches) {
    const std::optional<FileInfo> file = UResources::ReqFile(name);
    if (patch.NeedDelete()) {
      if (file) taken.Set(name, patch);
      continue;
    }
    if (!file) {
      taken.Set(name, patch);
      continue;
    }
    try {
      if (!Security::MD5Util::EqualIgnoreCase(Security::MD5Util::GetMD5ForFile(file->FullName), patch.MD5))
        taken.Set(name, patch);
    } catch (const std::exception& e) {
      engine::Log::Warning("PatchIndex: cannot read the patch " + name + ": " + e.what());
      taken.Set(name, patch);
    }
  }
  return taken;
}

PatchMap PatchIndex::FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server) {
  PatchMap taken;
  for (const auto& [name, patch] : server.Patches) {
    const Patch* mine = local.Patches.Find(name);
    if (!mine || patch.NeedDelete() || mine->Version < patch.Version) taken.Set(name, patch);
  }
  return taken;
}

void PatchIndex::SetNewPatches(PatchMap newPatch) {
  Patches = std::move(newPatch);
  CalcTotalSize();
}

bool PatchIndex::UpdatePatch(std::string_view name, Patch patch) { return Patches.Set(name, std::move(patch)); }

void PatchIndex::CalcTotalSize() {
  TotalPatchSize = 0;
  for (const auto& [name, patch] : Patches)
    if (!patch.NeedDelete()) TotalPatchSize += patch.Size;
}

JObjectPtr PatchIndex::ToIndexJObject() const {
  auto obj = std::make_shared<JObject>();
  obj->Set("Version", Version);
  obj->Set("PatchVersion", PatchVersion);
  if (PatchBaseURL)
    obj->Set("PatchBaseURL", *PatchBaseURL);
  else
    obj->Set("PatchBaseURL", nullptr);
  obj->Set("Patches", Patch::DicToJObj(Patches));
  return obj;
}

void PatchIndex::WriteToFile() const {
  const std::string text = Security::DESUtil::DefaultEncrypt(ToIndexJObject()->ToString());
  const fs::path target = IndexFilePath();
  // Written beside the file and renamed over it, so a crash leaves the old index or the new.
  fs::path partial = target;
  partial += ".part" + std::to_string(::getpid());
  try {
    Security::WriteFileBytes(partial, Security::AsBytes(text));
    fs::rename(partial, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw;
  }
}

// ------------------------------------------------------------------ MainPakIndex

MainPakIndex::MainPakIndex(std::int32_t versionCode, const JObjectPtr& jobj) {
  const JObjectPtr doc = jobj ? jobj : std::make_shared<JObject>();
  Version = (*doc)["Version"]->OptInt(versionCode);
  Info = (*doc)["Info"]->OptString(std::string());
  URL = (*doc)["URL"]->OptString(std::string());
}

}  // namespace VelPlugin::Update
