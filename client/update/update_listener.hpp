#pragma once
// IUpdateListener: what the hot-update client tells the one who asked for a check, in this
// order of slots.

#include <string>

namespace VelPlugin::Update {

class IUpdateListener {
 public:
  virtual ~IUpdateListener() = default;
  // The package and every patch are current and verified.
  virtual void OnPassUpdate() = 0;
  // A new full package exists; `info` is its notice.
  virtual void OnFindMainUpdate(const std::string& info) = 0;
  // Patches are to be downloaded; `size` is the sum of their sizes.
  virtual void OnFindPatchUpdate(const std::string& info, float size) = 0;
  // During the download of one patch file; patches counted from 1.
  virtual void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int currentPatch,
                                       int totalPatch) = 0;
  // A patch file failed to download; the download stops.
  virtual void OnPatchDownloadFail(const std::string& error) = 0;
  // Every patch is done.
  virtual void OnPatchDownloadFinish() = 0;
  virtual void OnVerifyStart() = 0;
  virtual void OnVerifyFail() = 0;
  virtual void OnVerifySuccess() = 0;
  // The check failed.
  virtual void OnError(const std::string& error) = 0;
};

}  // namespace VelPlugin::Update
