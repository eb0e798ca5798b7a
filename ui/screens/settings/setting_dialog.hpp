#pragma once
// The settings "UI/SettingDialog" over the backdrop "UI/AlphaBG": the music, sound and control
// toggles (MusicButton), the language entries (LangItem), and the buttons that depend on the
// platform and the client configuration. The small components that serve such layouts:
//   NetControlBtn      shows its object only while the configuration flag of its kind is on,
//                      following every configuration update
//   SNSButton          connects a social account through the native side; a connected one is
//                      greyed and stays so across runs ("SNS_<type>" in the encrypted store)
//   ShowFloatNativeAds lays a floating or native advert over its own rectangle `waitTime`
//                      seconds after it comes to life, once, and hides it when disabled

#include <string>

#include "client/host/signal.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/ui_event.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace UI {

// Registers the settings template. Safe to call again.
void RegisterSettingTemplates();
// The gallery's entries of the settings.
void RegisterSettingGalleryEntries();

class SettingDialog : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/SettingDialog";

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();

  void OnUIShow(const VelUI::UIArgs& args) override;
};

enum class NetBtnType { Feedback = 0, CDKey = 1, SNS = 2 };

class NetControlBtn : public engine::Behaviour {
 public:
  NetBtnType btnType = NetBtnType::Feedback;

  // The configuration flag of the kind; off without a client or for an unknown kind.
  static bool GetConfigByType(NetBtnType type);
  // Shows the object while the flag is on. Without a client the object keeps its state.
  void OnConfigChange();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  GameClient::Subscription subscription_;
};

enum class SNSType { Facebook = 0, Google = 1 };
const char* SNSTypeName(SNSType type);

class SNSButton : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  SNSType type = SNSType::Facebook;
  engine::Ref<engine::ui::Image> icon;

  // "SNS_" followed by the type's name.
  std::string StateKey() const { return std::string("SNS_") + SNSTypeName(type); }
  // Connected: greyed and no longer tappable; else normal and tappable.
  void SetIconState(bool connected);
  bool connected() const { return connected_; }
  void OnPointerClick(engine::ui::PointerEventData& data) override;
  // What a tap does: asks the native side to connect; a refusal shows "Connect Failed!".
  void Connect();

 protected:
  void Awake() override;

 private:
  bool connected_ = false;
};

enum class NativeAdsType { FloatAds = 0, NativeAds = 1, Other = 2 };

class ShowFloatNativeAds : public engine::Behaviour {
 public:
  float waitTime = 0.0f;
  NativeAdsType type = NativeAdsType::NativeAds;

  // Asks for the advert over the rectangle; nothing without a client, a rectangle or a camera.
  void ShowAds();
  bool isShow() const { return isShow_; }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine WaitShowAds();
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::Camera> uiCamera_;
  bool isShow_ = false;
  bool started_ = false;
};

}  // namespace UI
