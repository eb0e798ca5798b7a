/*
 * Sends named calls to the native side and brings its answers back to the game. A call goes from
 * name to id to the bridge, and a one-shot callback travels with it as a number given out by Wrap.
 * Replies wait in the bridge until the live module's Update drains them; the proxy then passes
 * each one to that module's registry. The bridge, the proxy, the cached device id and the last
 * callback number sit in one process-wide record, so they outlive any single host. Init replaces
 * the module's registry, so handlers meant to last are registered after it.
 */
#include "client/host/native_module.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

#include "client/host/client.hpp"
#include "client/native/desktop_settings.hpp"
#include "client/services/qr_code_dialog.hpp"
#include "engine/platform/device.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/timer.hpp"

namespace GameClient {
namespace {

using VelPlugin::Data::Json::JObject;
namespace nf = engine::native_function;

constexpr std::string_view kEmptyGuid = "00000000-0000-0000-0000-000000000000";

// The process-wide bridge state: made once, kept across client hosts.
struct Process {
  // Guards the other fields while they are read or replaced. It is not recursive: code holding it
  // must not call Bridge, MakeDelegate, Wrap or UseNativeSide, which lock it themselves.
  std::mutex mutex;
  // Waits here from UseNativeSide until the next Bridge call takes it; null selects the desktop
  // side.
  std::unique_ptr<engine::NativeSide> pendingSide;
  std::unique_ptr<engine::NativeBridge> bridge;
  // Holds no state and looks up the live host for each message, so one instance serves successive
  // hosts without being reinstalled.
  NativeModule::AndroidDelegate proxy;
  // Empty until GetDeviceID has finished once in this process.
  std::string deviceID;
  // The last callback number any host gave out: a new host counts on from it, so a late
  // answer meant for a destroyed host finds no callback of the new one.
  std::int32_t lastCallbackId = 0;
};

// A function-local static is built on first use, so callers running during static initialisation
// still find it constructed.
Process& process() {
  static Process state;
  return state;
}

std::string Text(bool value) { return value ? "true" : "false"; }

}  // namespace

// The transparent comparator std::less<> lets getFunc search with a string_view without building a
// temporary string.
const std::map<std::string, std::int32_t, std::less<>>& NativeModule::funcIdMap() {
  static const std::map<std::string, std::int32_t, std::less<>> table{
      {"ins", nf::kIns},
      {"setCallback", nf::kSetCallback},
      {"reportEvent", nf::kReportEvent},
      {"getChannelName", nf::kGetChannelName},
      {"getPkgType", nf::kGetPkgType},
      {"getDeviceID", nf::kGetDeviceId},
      {"getDeviceInfo", nf::kGetDeviceInfo},
      {"init", nf::kInit},
      {"login", nf::kLogin},
      {"logout", nf::kLogout},
      {"openUserCenter", nf::kOpenUserCenter},
      {"quit", nf::kQuit},
      {"openWebView", nf::kOpenWebView},
      {"review", nf::kReview},
      {"moreGame", nf::kMoreGame},
      {"initAds", nf::kInitAds},
      {"isVideoAdsReady", nf::kIsVideoAdsReady},
      {"showVideoAds", nf::kShowVideoAds},
      {"showInterAds", nf::kShowInterAds},
      {"showBannerAds", nf::kShowBannerAds},
      {"hideBannerAds", nf::kHideBannerAds},
      {"showNativeAds", nf::kShowNativeAds},
      {"hideNativeAds", nf::kHideNativeAds},
      {"showFloatAds", nf::kShowFloatAds},
      {"hideFloatAds", nf::kHideFloatAds},
      {"initLeaderboard", nf::kInitLeaderboard},
      {"showLeaderboard", nf::kShowLeaderboard},
      {"reportLeaderboard", nf::kReportLeaderboard},
      {"share", nf::kShare},
      {"vibrator", nf::kVibrator},
      {"connectSNS", nf::kConnectSns},
      {"localNotification", nf::kLocalNotification},
      {"cleanNotification", nf::kCleanNotification},
      {"home", nf::kHome},
  };
  return table;
}

// References obtained from Bridge earlier die with the old bridge, so callers fetch it afresh for
// each use instead of storing it.
void NativeModule::UseNativeSide(std::unique_ptr<engine::NativeSide> side) {
  Process& state = process();
  std::unique_ptr<engine::NativeBridge> old;
  {
    std::lock_guard lock(state.mutex);
    old = std::move(state.bridge);
    state.pendingSide = std::move(side);
  }
  // The old bridge (and its side's threads) go outside the lock.
}

// The lock covers the whole creation, so two threads arriving together cannot make two bridges.
// The first call to the native side also runs under it, and must therefore not come back into
// Bridge on the same thread.
engine::NativeBridge& NativeModule::Bridge() {
  Process& state = process();
  std::lock_guard lock(state.mutex);
  if (!state.bridge) {
    // The move leaves pendingSide null, so an installed side is used for one bridge only.
    std::unique_ptr<engine::NativeSide> side = std::move(state.pendingSide);
    if (!side) side = MakeDesktopNativeSide();
    state.bridge = std::make_unique<engine::NativeBridge>(std::move(side));
    state.bridge->SetListener(&state.proxy);
    // Resolving the native side's instance, once per process.
    if (state.bridge->HasFunction(nf::kIns)) state.bridge->Call(nf::kIns, {});
  }
  return *state.bridge;
}

// UseNativeSide comes first because it takes the same mutex. The id saved in the preferences is
// not cleared, so a later GetDeviceID can still find it there.
void NativeModule::ResetForTests() {
  UseNativeSide(nullptr);
  std::lock_guard lock(process().mutex);
  process().deviceID.clear();
  process().lastCallbackId = 0;
}

std::int32_t NativeModule::getFunc(std::string_view name) const {
  const auto& table = funcIdMap();
  auto it = table.find(name);
  if (it == table.end()) throw NativeFuncError("NativeFunc " + std::string(name) + " not found in dict");
  // The table knowing a name does not mean the installed side implements it, hence the second
  // check. Asking creates the bridge if there is none yet.
  if (!Bridge().HasFunction(it->second)) throw NativeFuncError("NativeFunc " + std::string(name) + " not found");
  return it->second;
}

// The lookup throws before anything is sent, so an unknown name never reaches the native side.
std::string NativeModule::CallNative(std::string_view name, const std::vector<std::string>& args) {
  const std::int32_t id = getFunc(name);
  return Bridge().Call(id, args);
}

// The registry is given two things: a scheduler that postpones a task to the next frame, and the
// number to count on from. With lastCallbackId at 7, the new registry's first callback gets 8.
std::unique_ptr<NativeDelegate> NativeModule::MakeDelegate() {
  engine::Ref<NativeModule> self(this);
  std::int32_t lastId = 0;
  {
    std::lock_guard lock(process().mutex);
    lastId = process().lastCallbackId;
  }
  return std::make_unique<NativeDelegate>([self](std::function<void()> task) {
    if (!self) return;
    // The wait belongs to the client host: destroying the host cancels the callback.
    Client* host = self->gameObject()->GetComponent<Client>();
    // The module's own host is preferred, so the task ends with the host that asked for it. The
    // live host is the fallback, and with neither the task is dropped.
    if (!host) host = Client::Ins();
    if (!host) return;
    Timer::NextFrame(host, std::move(task));
  }, lastId);
}

// Turns a callback into the number sent to the native side, making the registry if Init has not
// run yet.
int NativeModule::Wrap(Callback cb) {
  if (!nativeDelegate_) nativeDelegate_ = MakeDelegate();
  const int id = nativeDelegate_->WrapCallback(std::move(cb));
  // An absent callback gives -1, which must not overwrite the counter. After ids 1 and 2 the
  // counter holds 2, and a following absent callback leaves it there.
  if (id > 0) {
    std::lock_guard lock(process().mutex);
    process().lastCallbackId = id;
  }
  return id;
}

void NativeModule::Init(Done onDone) {
  // Replaces any registry made earlier by Wrap or RegisterEvent; callbacks and handlers added to
  // that one are no longer reached.
  nativeDelegate_ = MakeDelegate();
  // The proxy forwards to the live host's registry, so installing it makes this host's
  // registry the one the native side reaches.
  CallNative("setCallback");
  // The answer can arrive after this module is gone, so the callback checks the reference before
  // doing anything.
  engine::Ref<NativeModule> self(this);
  const int id = Wrap([self, onDone = std::move(onDone)](const JObjectPtr& answer) {
    if (!self) return;
    Client* client = Client::Ins();
    if (client && client->Config) {
      // A missing answer or section becomes an empty object for the configuration layer, whereas
      // LoginData below may be set to null.
      JObjectPtr config = answer ? (*answer)["Config"]->GetObject() : nullptr;
      client->Config->UpdateNativeConfig(config ? config : std::make_shared<JObject>());
    }
    if (client && client->Login) client->Login->LoginData = answer ? (*answer)["LoginData"]->GetObject() : nullptr;
    // Runs last, so whoever waits for Init finds the configuration and login data already stored.
    if (onDone) onDone();
  });
  CallNative("init", {std::to_string(id)});
}

// Must follow Init, which would otherwise discard this handler along with the old registry. The
// handler captures nothing and finds the live client at each event.
void NativeModule::Ready() {
  RegisterEvent(std::string(Defines::ConfigUpdateEvent), [](const JObjectPtr& object) {
    Client* client = Client::Ins();
    if (client && client->Config) client->Config->UpdateThirdConfig(object);
  });
}

void NativeModule::Destroy() {}

void NativeModule::Update() {
  // Only the live host's module drains; a host on its way out leaves the inbox to the next.
  Client* client = Client::Ins();
  if (!client || client->Native != this) return;
  // Drain is what leads to the proxy's two methods below, so registry callbacks and handlers start
  // from this module's frame update.
  Bridge().Drain();
}

// The registry is looked up per message, not remembered, because the host may have changed since
// the call was made. A message that finds no live registry is dropped.
void NativeModule::AndroidDelegate::OnNativeCallback(int callbackId, const std::string& content) {
  Client* client = Client::Ins();
  if (!client || !client->Native || !client->Native->nativeDelegate()) return;
  client->Native->nativeDelegate()->OnCallback(callbackId, content);
}

void NativeModule::AndroidDelegate::OnNativeEvent(const std::string& event, const std::string& content) {
  Client* client = Client::Ins();
  if (!client || !client->Native || !client->Native->nativeDelegate()) return;
  client->Native->nativeDelegate()->OnEvent(event, content);
}

std::string NativeModule::GetChannelName() { return CallNative("getChannelName"); }

std::string NativeModule::GetPkgType() { return CallNative("getPkgType"); }

// Tries the process cache, then the saved preference, and only then the native side. The lock is
// released in between because CallNative reaches Bridge, which takes the same mutex.
std::string NativeModule::GetDeviceID() {
  Process& state = process();
  {
    std::lock_guard lock(state.mutex);
    if (!state.deviceID.empty()) return state.deviceID;
  }
  using VelPlugin::Security::PlayerPrefsAES;
  std::string id = PlayerPrefsAES::GetString(Defines::SettingUDID, "");
  if (id.empty()) {
    id = CallNative("getDeviceID");
    // Removes spaces anywhere in the answer: "ab 12 cd" becomes "ab12cd". An answer made only of
    // spaces ends up empty and takes the fallback below.
    id.erase(std::remove(id.begin(), id.end(), ' '), id.end());
    if (id.empty() || id == kEmptyGuid) id = engine::Device::UniqueIdentifier();
    // Saving the result, fallback included, keeps the id the same on later starts even if the
    // native answer changes.
    PlayerPrefsAES::SetString(Defines::SettingUDID, id);
  }
  std::lock_guard lock(state.mutex);
  state.deviceID = id;
  return id;
}

NativeModule::JObjectPtr NativeModule::GetDeviceInfo() {
  // Content that does not parse to an object is replaced by a new empty one, so callers need no
  // null check.
  JObjectPtr info = NativeDelegate::ParseContent(CallNative("getDeviceInfo"));
  return info ? info : std::make_shared<JObject>();
}

void NativeModule::ReportEvent(const std::string& actionId, const EventParams& parameters) {
  if (parameters.empty()) return;
  CallNative("reportEvent", {actionId, EncodeForNative(parameters)});
}

void NativeModule::Login(const JObjectPtr& ext, Callback cb) {
  // A null ext is sent as an empty JSON object, so the first argument is JSON text in either case.
  const std::string text = ext ? ext->ToString() : std::string("{}");
  const int id = Wrap(std::move(cb));
  CallNative("login", {text, std::to_string(id)});
}

void NativeModule::Logout() { CallNative("logout"); }

void NativeModule::OpenUserCenter() { CallNative("openUserCenter"); }

void NativeModule::Quit() { CallNative("quit"); }

void NativeModule::OpenNativeView(const std::string& url) {
  Client* client = Client::Ins();
  if (client && client->Config && client->Config->TVMode) {
    QRCodeDialog::Show(url);
    return;
  }
  CallNative("openWebView", {url});
}

void NativeModule::Review() { CallNative("review"); }

void NativeModule::MoreGame() { CallNative("moreGame"); }

void NativeModule::Home() { CallNative("home"); }

void NativeModule::InitAds() { CallNative("initAds"); }

bool NativeModule::IsVideoAdsReady(const std::string& placement) {
  // The comparison is exact: an answer such as "True", "1" or an empty text counts as not ready.
  return CallNative("isVideoAdsReady", {placement}) == "true";
}

// Each callback has its own number, start before finish. If the last id was 4, the texts sent are
// the placement, "5" and "6"; without a start callback they are "-1" and "5".
void NativeModule::ShowVideoAds(const std::string& placement, Callback start, Callback finish) {
  const int startId = Wrap(std::move(start));
  const int finishId = Wrap(std::move(finish));
  CallNative("showVideoAds", {placement, std::to_string(startId), std::to_string(finishId)});
}

void NativeModule::ShowInterAds(const std::string& placement, Callback start, Callback finish) {
  const int startId = Wrap(std::move(start));
  const int finishId = Wrap(std::move(finish));
  CallNative("showInterAds", {placement, std::to_string(startId), std::to_string(finishId)});
}

void NativeModule::ShowBannerAds(const std::string& placement) { CallNative("showBannerAds", {placement}); }

void NativeModule::HideBannerAds() { CallNative("hideBannerAds"); }

void NativeModule::ShowNativeAds(const std::string& placement, const std::string& info) {
  CallNative("showNativeAds", {placement, info});
}

void NativeModule::HideNativeAds() { CallNative("hideNativeAds"); }

void NativeModule::ShowFloatAds(const std::string& placement, const std::string& info) {
  CallNative("showFloatAds", {placement, info});
}

void NativeModule::HideFloatAds() { CallNative("hideFloatAds"); }

void NativeModule::InitLeaderboard() { CallNative("initLeaderboard"); }

void NativeModule::ShowLeaderboard(const std::string& id) { CallNative("showLeaderboard", {id}); }

void NativeModule::ReportLeaderboard(const std::string& id, const std::string& score) {
  CallNative("reportLeaderboard", {id, score});
}

void NativeModule::Share(const std::string& text, const std::string& imagePath, const std::string& url) {
  CallNative("share", {text, imagePath, url});
}

void NativeModule::Vibrator(std::int32_t duration, std::int32_t amplitude) {
  CallNative("vibrator", {std::to_string(duration), std::to_string(amplitude)});
}

void NativeModule::ConnectSNS(const std::string& snsName, Callback cb) {
  const int id = Wrap(std::move(cb));
  CallNative("connectSNS", {snsName, std::to_string(id)});
}

// The time is 64 bits wide because Unix milliseconds, such as 1700000000000, do not fit in 32.
void NativeModule::LocalNotification(const std::string& title, const std::string& message, std::int64_t time,
                                     bool isRepeatDay) {
  CallNative("localNotification", {title, message, std::to_string(time), Text(isRepeatDay)});
}

void NativeModule::CleanNotification() { CallNative("cleanNotification"); }

// Keep the returned id: RemoveEvent needs it together with the same event name.
NativeDelegate::HandlerId NativeModule::RegisterEvent(const std::string& evt, Callback cb) {
  if (!nativeDelegate_) nativeDelegate_ = MakeDelegate();
  return nativeDelegate_->RegisterEvent(evt, std::move(cb));
}

bool NativeModule::RemoveEvent(const std::string& evt, NativeDelegate::HandlerId handler) {
  return nativeDelegate_ && nativeDelegate_->RemoveEvent(evt, handler);
}

// Raises an event from the game's own code, going straight to this module's registry without
// passing through the bridge's inbox.
void NativeModule::OnEvent(const std::string& evt, const std::string& content) {
  if (nativeDelegate_) nativeDelegate_->OnEvent(evt, content);
}

}  // namespace GameClient
