#pragma once
// ZBPassUI: the publisher account dialog "UI/ZBPass", overlaid on the main screen stack. Five
// panels, one shown at a time: the user agreement (TV edition, until it is accepted), login,
// registration, find password (TV edition: the reset page as a QR code) and the real-name
// ID-card binding. The caller's OnLogin is called exactly once: with the login data when the
// dialog closes after a login, with nothing when it closes any other way. A service reply that
// arrives after the dialog has gone only leaves behind what the account client stored.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "framework/json/json.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace GameClient {

class ZBPassUI : public VelUI::SingleUiBehaviour<ZBPassUI> {
 public:
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using LoginAction = std::function<void(const JObjectPtr& loginData)>;

  static constexpr const char* ITEM_NAME = "UI/ZBPass";

  // Opens the dialog for `appID`; false when there is no screen stack to open it on.
  static bool Show(const std::string& appID, LoginAction onLogin, bool showBindCard);
  static void RegisterTemplate();
  // The screen gallery's pictures of the five panels.
  static void RegisterGalleryEntries();

  // The patterns of the forms.
  static bool IsValidCardID(std::string_view id);
  static bool IsValidCardName(std::string_view name);
  static bool IsValidUserName(std::string_view name);
  static bool IsValidPassword(std::string_view password);

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &ZBPassUI::OnUIShowArgs, args); }
  void OnUIShowArgs(std::string appID, LoginAction onLogin, bool showBindCard);
  void OnUIClose() override;

  void DoLogin();
  void DoQuickLogin();
  void DoRegister();
  void DoBindCard();
  void DoFindPassword();
  void DoUserAgreement();
  void DoAgreeUserAgreement();
  void DoDisagreeUserAgreement();
  void DoClose();
  void ShowLogin();
  void ShowRegister();
  void ShowFindPassword();
  void ShowUserAgreement();
  void ShowBindCard();

  // The panel shown, by name ("UserAgreement", "Login", "Register", "FindPassword", "BindCard").
  std::string ShownPanel() const;

  engine::Ref<engine::GameObject> goUserAgreement, goLogin, goRegister, goFindPassword, goBindCard;
  engine::Ref<engine::GameObject> goFindPasswordButton;
  engine::Ref<engine::ui::InputField> inpLoginUserName, inpLoginPassword;
  engine::Ref<engine::ui::InputField> inpRegisterUserName, inpRegisterPassword, inpRegisterCheck;
  engine::Ref<engine::ui::InputField> inpCardName, inpCardID;
  engine::Ref<engine::ui::RawImage> imgQRCode;
  engine::Ref<engine::ui::Text> txtTip;

  JObjectPtr loginData;
  bool isShowBindCard = false;
  std::string username;
  std::string password;

 protected:
  void OnDestroy() override;

 private:
  void ShowOnly(engine::GameObject* panel);
  // The answer of a login or registration.
  void ReqCallback(const JObjectPtr& data);
  // Calls the held OnLogin with `data`, once.
  void Finish(const JObjectPtr& data);

  LoginAction onLogin_;
};

}  // namespace GameClient
