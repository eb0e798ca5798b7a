/*
 * Builds the settings popup and runs the controls on it that depend on the host client.
 * SettingDialog::Show registers the template and lays it over the menu; the builder makes the
 * toggles, language entries, platform buttons and advert area, and gives the components their
 * types. NetControlBtn follows the client configuration, SNSButton keeps its connected state in
 * PlayerPrefsAES, and ShowFloatNativeAds shows an advert after a wait and hides it when disabled.
 * The client, its configuration and its modules may be absent, so they are looked up and checked
 * at each use.
 */
#include "ui/screens/settings/setting_dialog.hpp"

#include <memory>
#include <string>

#include "client/host/ads_module.hpp"
#include "client/host/client.hpp"
#include "client/host/client_config.hpp"
#include "client/host/native_module.hpp"
#include "client/host/stat_event.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;
using VelPlugin::Security::PlayerPrefsAES;

namespace {
int shows = 0;

// Null both without a client and for a client without a configuration, so callers need one check.
// The client owns the result; look it up again instead of keeping it.
GameClient::ClientConfig* Config() {
  GameClient::Client* client = GameClient::Client::Ins();
  return client ? client->Config.get() : nullptr;
}
}  // namespace

// ---- SettingDialog ----

void SettingDialog::Show() {
  // Counts calls, not dialogs: a call that finds no menu below has been counted too.
  ++shows;
  RegisterSettingTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("SettingDialog: no screen stack to open it on");
    return;
  }
  menu->Overlay({"UI/AlphaBG", kTemplate});
}

int SettingDialog::ShowCount() { return shows; }

void SettingDialog::OnUIShow(const VelUI::UIArgs& args) {
  VelUI::UIBehaviour::OnUIShow(args);
  // Sent from here and not from Show, so a call that found no menu reports nothing.
  GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string("设置")}});
}

// ---- NetControlBtn ----

bool NetControlBtn::GetConfigByType(NetBtnType type) {
  const GameClient::ClientConfig* config = Config();
  if (!config) return false;
  // A new kind of button needs its own case, or it falls through to false and its button is
  // hidden.
  switch (type) {
    case NetBtnType::Feedback: return config->SupportFeedback;
    case NetBtnType::CDKey: return config->SupportCDKey;
    case NetBtnType::SNS: return config->SupportSNS;
  }
  return false;
}

void NetControlBtn::OnConfigChange() {
  // Without a client the button keeps the state its template gave it.
  if (!Config()) return;
  // Hides the whole object with all its children: on the SNS node one flag covers both network
  // buttons.
  gameObject()->SetActive(GetConfigByType(btnType));
}

// Applies the present flags first, then listens for changes. btnType has to be set before this
// runs. If there is no configuration yet, no subscription is made and the button stays as the
// template built it.
void NetControlBtn::Awake() {
  OnConfigChange();
  if (GameClient::ClientConfig* config = Config()) {
    // The callback holds a Ref and checks it, so a change that arrives after the button is gone
    // does nothing.
    engine::Ref<NetControlBtn> self(this);
    subscription_ = config->OnChange.Subscribe([self] {
      if (NetControlBtn* me = self.Get()) me->OnConfigChange();
    });
  }
}

// Putting an empty subscription in its place lets go of the one made in Awake.
void NetControlBtn::OnDestroy() { subscription_ = GameClient::Subscription(); }

// ---- SNSButton ----

const char* SNSTypeName(SNSType type) {
  // The name is used in four places: the argument of ConnectSNS, the node's name, the label, and
  // the end of the picture's path, as in UI/Icon/SettingDialog_Facebook. Changing it changes them
  // all.
  switch (type) {
    case SNSType::Facebook: return "Facebook";
    case SNSType::Google: return "Google";
  }
  return "";
}

void SNSButton::Awake() {
  // The image is looked up first because SetIconState greys it. With nothing stored the button
  // starts as not connected.
  icon = GetComponent<engine::ui::Image>();
  SetIconState(PlayerPrefsAES::GetBool(StateKey(), false));
}

void SNSButton::SetIconState(bool connected) {
  // Set before the image check, so Connect knows the state even on a button without a picture.
  connected_ = connected;
  engine::ui::Image* image = icon.Get();
  if (!image) return;
  VelPlugin::UI::UGUIGrey::SetGreyMaterail(image, connected);
  // The image is what receives the clicks, so a connected button is greyed and no longer takes
  // them.
  image->SetRaycastTarget(!connected);
}

void SNSButton::OnPointerClick(engine::ui::PointerEventData& data) {
  (void)data;
  Connect();
}

void SNSButton::Connect() {
  // Connect can also be called without a click, so the state is checked here as well.
  if (connected_) return;
  GameClient::Client* client = GameClient::Client::Ins();
  GameClient::NativeModule* native = client ? client->Native : nullptr;
  if (!native) {
    CommonTip::Show("Connect Failed!");
    return;
  }
  engine::Ref<SNSButton> self(this);
  // The key is copied into the callback because the answer may come after the dialog has closed.
  // The connection is then still stored, and the next button's Awake reads it.
  const std::string key = StateKey();
  native->ConnectSNS(SNSTypeName(type), [self, key](const VelPlugin::Data::Json::JObjectPtr& result) {
    // A missing result and a Status that is not true count alike as a failure: the tip is shown,
    // nothing is stored and the button can be pressed again.
    const bool ok = result && (*result)["Status"]->OptBool(false);
    if (!ok) {
      CommonTip::Show("Connect Failed!");
      return;
    }
    PlayerPrefsAES::SetBool(key, true);
    if (SNSButton* me = self.Get()) me->SetIconState(true);
  });
}

// ---- ShowFloatNativeAds ----

void ShowFloatNativeAds::Start() {
  // Rectangle and camera are fetched once here and used after the wait; ShowAds checks that both
  // still exist.
  rect_ = engine::RectTransform::Of(gameObject());
  uiCamera_ = engine::Camera::main();
  started_ = true;
  StartRoutine(WaitShowAds());
}

engine::Routine ShowFloatNativeAds::WaitShowAds() {
  co_await engine::Wait::Seconds(waitTime);
  ShowAds();
}

void ShowFloatNativeAds::ShowAds() {
  GameClient::Client* client = GameClient::Client::Ins();
  GameClient::AdsModule* ads = client ? client->Ads : nullptr;
  const engine::RectTransform* rect = rect_.Get();
  const engine::Camera* camera = uiCamera_.Get();
  // Returns before isShow_ is set, so a widget that showed nothing has nothing to hide in
  // OnDisable.
  if (!ads || !rect || !camera) return;
  isShow_ = true;
  switch (type) {
    case NativeAdsType::NativeAds: ads->ShowNative(rect, camera, ""); break;
    case NativeAdsType::FloatAds: ads->ShowFloat(rect, camera, ""); break;
    case NativeAdsType::Other: break;
  }
}

void ShowFloatNativeAds::OnDisable() {
  // A widget disabled during its wait has shown nothing and must not hide an advert here.
  if (!isShow_) return;
  GameClient::Client* client = GameClient::Client::Ins();
  GameClient::AdsModule* ads = client ? client->Ads : nullptr;
  if (!ads) return;
  // The call that hides is chosen from type again, so type must not change once the advert is
  // shown.
  switch (type) {
    case NativeAdsType::NativeAds: ads->HideNative(); break;
    case NativeAdsType::FloatAds: ads->HideFloat(); break;
    case NativeAdsType::Other: break;
  }
}

// ---- Template ----

namespace {

// A toggle of the music players: the switch picture on or off beside its keyed name.
void BuildToggle(Kit& kit, engine::GameObject* parent, const char* name, const char* textKey, MusicType type, float y) {
  // The On and Off pictures are both built on the same spot and neither is hidden here;
  // MusicButton gets both objects and the type that says which setting they stand for.
  engine::GameObject* row = kit.Node(parent, name, {560, 90}, {0, y});
  kit.Value(row, "Name", {300, 70}, {-120, 0}, 32, engine::ui::TextAnchor::MiddleLeft)->SetText(LocalizedUtil::T(textKey));
  engine::GameObject* go = kit.Node(row, "Switch", {160, 70}, {180, 0});
  auto* image = go->AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Load(std::string("UI/Button/SettingDialog_Switch")));
  image->SetType(engine::ui::ImageType::Sliced);
  auto* button = go->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(image);
  engine::ui::Image* on = kit.Icon(go, "On", "UI/Icon/SettingDialog_On", {150, 60});
  on->SetColor({0.3f, 0.8f, 0.35f, 1});
  kit.Value(on->gameObject(), "Text", {140, 56}, {}, 26)->SetText(LocalizedUtil::T("SettingDialog_On"));
  engine::ui::Image* off = kit.Icon(go, "Off", "UI/Icon/SettingDialog_Off", {150, 60});
  off->SetColor({0.45f, 0.45f, 0.5f, 1});
  kit.Value(off->gameObject(), "Text", {140, 56}, {}, 26)->SetText(LocalizedUtil::T("SettingDialog_Off"));
  auto* toggle = go->AddComponent<MusicButton>();
  toggle->type = type;
  toggle->activeObj = on->gameObject();
  toggle->unActiveObj = off->gameObject();
}

// An entry of the language list; each language is named in its own words, whatever the
// current language.
void BuildLanguage(Kit& kit, engine::GameObject* parent, const char* name, const char* ownName,
                   VelPlugin::Localization::LanguageEnum lang, float x) {
  engine::ui::Button* button = kit.Button(parent, name, {240, 84}, {x, 0}, false);
  // The name is written as given and not looked up by key, which is what keeps it the same in all
  // languages.
  kit.Value(button->gameObject(), "Text", {220, 70}, {}, 32)->SetText(ownName);
  auto* item = button->gameObject()->AddComponent<VelPlugin::Localization::LangItem>();
  item->langEnum = lang;
  item->tick = kit.Icon(button->gameObject(), "Tick", "UI/Icon/SettingDialog_Tick", {40, 40}, {100, 24})->gameObject();
  // The listener reaches the item through a Ref, so a click does nothing once the item is gone.
  engine::Ref<VelPlugin::Localization::LangItem> ref(item);
  button->onClick().AddListener([ref] {
    if (VelPlugin::Localization::LangItem* me = ref.Get()) me->OnClick();
  });
}

void BuildSNS(Kit& kit, engine::GameObject* parent, SNSType type, float x) {
  engine::GameObject* go = kit.Node(parent, SNSTypeName(type), {120, 120}, {x, 0});
  // There is no Button here. The image catches the pointer and SNSButton handles the click itself,
  // so both must sit on the same object; SNSButton also finds the image there in Awake.
  auto* image = go->AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Load(std::string("UI/Icon/SettingDialog_") + SNSTypeName(type)));
  go->AddComponent<AutoAudioBtn>();
  go->AddComponent<SNSButton>()->type = type;
  kit.Value(go, "Name", {180, 36}, {0, -78}, 22)->SetText(SNSTypeName(type));
}

}  // namespace

void RegisterSettingTemplates() {
  if (engine::Templates::Contains(SettingDialog::kTemplate)) return;
  engine::Templates::Register(SettingDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, SettingDialog::kTemplate);
    root.AddComponent<SettingDialog>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {660, 1000}, {0, 0})->gameObject();
    // Keyed texts are looked up when the builder runs, not when the template is registered, so
    // they follow the language in use at that time.
    kit.Value(panel, "Title", {400, 80}, {0, 440}, 48)->SetText(LocalizedUtil::T("SettingDialog_Title"));
    kit.BackButton(panel);

    // The rows are 90 high and 110 apart, which leaves a gap of 20; a fourth would go at -30.
    BuildToggle(kit, panel, "Music", "SettingDialog_Music", MusicType::Music, 300);
    BuildToggle(kit, panel, "Sound", "SettingDialog_Sound", MusicType::Sound, 190);
    BuildToggle(kit, panel, "Control", "SettingDialog_FollowFinger", MusicType::FollowFinger, 80);

    engine::GameObject* langs = kit.Node(panel, "Language", {600, 150}, {0, -60});
    kit.Label(langs, "Name", {560, 50}, {0, 50}, 30);
    engine::GameObject* entries = kit.Node(langs, "Entries", {600, 90}, {0, -25});
    // Two buttons 240 wide at -140 and 140 leave 40 between them. A third language needs new
    // positions for both.
    BuildLanguage(kit, entries, "zh", "中文", VelPlugin::Localization::LanguageEnum::zh, -140);
    BuildLanguage(kit, entries, "en", "English", VelPlugin::Localization::LanguageEnum::en, 140);

    // The platform's buttons, each shown only while the configuration supports it.
    engine::ui::Button* feedback = kit.Button(panel, "FeedbackBtn", {260, 84}, {0, -220});
    feedback->gameObject()->AddComponent<NetControlBtn>()->btnType = NetBtnType::Feedback;
    feedback->onClick().AddListener([] {
      GameClient::Client* client = GameClient::Client::Ins();
      // The address is read at the click, so a configuration that changed while the dialog was
      // open is used. Without client, module or configuration the click does nothing.
      if (client && client->Native && client->Config) client->Native->OpenNativeView(client->Config->FeedbackURL);
    });
    engine::GameObject* sns = kit.Node(panel, "SNS", {600, 160}, {0, -330});
    sns->AddComponent<NetControlBtn>()->btnType = NetBtnType::SNS;
    BuildSNS(kit, sns, SNSType::Facebook, -90);
    BuildSNS(kit, sns, SNSType::Google, 90);

    // Placed under the root, outside the panel: the panel's lower edge is at -500 and this area
    // begins at -520.
    engine::GameObject* ad = kit.Node(&root, "NativeAd", {640, 120}, {0, -580});
    auto* adWidget = ad->AddComponent<ShowFloatNativeAds>();
    adWidget->type = NativeAdsType::NativeAds;
    // Type and wait have to be set before Start, which begins the wait of half a second.
    adWidget->waitTime = 0.5f;
  });
}

}  // namespace UI
