/*
 * Builds and runs the account dialog, one template whose five panels are shown one at a time. Show
 * opens it, OnUIShowArgs picks the first panel, and the buttons call the Do methods, which check
 * the input and hand it to ZBPassLogin. A successful login comes back through ReqCallback, which
 * closes the dialog if an ID card is bound and otherwise goes on to the card form. The caller's
 * action waits in onLogin_ and Finish answers it once: with the login data from DoClose, or with
 * null when the dialog is closed or destroyed before that.
 */
#include "client/services/zbpass_ui.hpp"

#include <exception>
#include <regex>
#include <utility>

#include "client/host/client.hpp"
#include "client/services/qr_code_dialog.hpp"
#include "client/services/zbpass_login.hpp"
#include "engine/core/application.hpp"
#include "engine/ui/image.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/qr/qr_generator.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace GameClient {

namespace {

using VelPlugin::Localization::LocalizedUtil;

// Without a client or configuration the dialog behaves as outside the TV edition.
bool TVMode() {
  Client* client = Client::Ins();
  return client && client->Config && client->Config->TVMode;
}

// Decides in OnUIShowArgs whether the find-password button is seen.
bool SupportQRCode() {
  Client* client = Client::Ins();
  return client && client->Config && client->Config->SupportQRCode;
}

// UTF-8 to code points; a malformed sequence becomes U+FFFD, which no pattern accepts.
std::wstring Wide(std::string_view text) {
  std::wstring out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx three. A
    // stray continuation byte or any other lead gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Keeps the payload bits of the lead byte. For E4 B8 AD that is 4; adding six bits from each
    // later byte gives 0x138 and then 0x4E2D.
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // The sequence must end inside the text, or the loop below would read past it. The test of
    // extra comes first, because -1 cast to size_t would be a huge number.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() + (extra == 0 ? 1 : 0);
    if (ok) {
      for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        // A continuation byte has the form 10xxxxxx, so its top two bits read as 2.
        if ((next >> 6) != 2) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    if (!ok) {
      out += L'\uFFFD';
      // Only one byte is skipped, so that a valid character right after a broken lead byte is
      // still read.
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Patterns match only texts of bounded length: a longer text fails before any matching runs.
bool Matches(std::string_view text, std::size_t maxBytes, const std::regex& pattern) {
  return text.size() <= maxBytes && std::regex_match(text.begin(), text.end(), pattern);
}

void TipKey(const char* key) { UI::CommonTip::Show(LocalizedUtil::T(key)); }

// Builds a text field on a panel: the panel's object carries the field, and the text and
// placeholder are its children. The placeholder's name is a parameter because the forms use
// different ones. `secret` sets the password content type.
engine::ui::InputField* Input(UI::Kit& kit, engine::GameObject* parent, std::string name, std::string placeholderName,
                              engine::Vector2 pos, bool secret) {
  engine::ui::Image* frame = kit.Panel(parent, std::move(name), {520, 84}, pos);
  engine::GameObject* go = frame->gameObject();
  auto* field = go->AddComponent<engine::ui::InputField>();
  field->SetTargetGraphic(frame);
  engine::ui::Text* text = kit.Value(go, "Text", {480, 70}, {}, 30, engine::ui::TextAnchor::MiddleLeft);
  engine::ui::Text* placeholder =
      kit.Label(go, std::move(placeholderName), {480, 70}, {}, 28, engine::ui::TextAnchor::MiddleLeft);
  placeholder->SetColor(engine::Color(0.55f, 0.55f, 0.55f, 1.0f));
  field->SetTextComponent(text);
  field->SetPlaceholder(placeholder);
  if (secret) field->SetContentType(engine::ui::ContentType::Password);
  return field;
}

// A keyed label that answers clicks.
engine::ui::Button* LabelButton(UI::Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 size,
                                engine::Vector2 pos) {
  engine::ui::Text* label = kit.Label(parent, std::move(name), size, pos, 28);
  // The text itself is the button's target graphic, so it has to take part in raycasts to receive
  // clicks.
  label->SetRaycastTarget(true);
  auto* button = label->gameObject()->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(label);
  return button;
}

}  // namespace

// The application id goes into ZBPassLogin before the dialog opens, as its requests read it from
// there. Without a screen stack the action is called with null at once, so the caller is not left
// waiting.
bool ZBPassUI::Show(const std::string& appID, LoginAction onLogin, bool showBindCard) {
  ZBPassLogin::SetAppID(appID);
  UI::ModMenu* menu = UI::ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string("ZBPassUI: no screen stack to show ") + ITEM_NAME);
    if (onLogin) onLogin(nullptr);
    return false;
  }
  // The template has to be registered under ITEM_NAME before Overlay asks for it.
  RegisterTemplate();
  // The arguments must match OnUIShowArgs in order and exact type, since each travels in a
  // std::any.
  return menu->Overlay({"UI/AlphaBG", ITEM_NAME}, {std::any(appID), std::any(std::move(onLogin)), std::any(showBindCard)}) !=
         nullptr;
}

// Matches the shape only. The month is 01 to 12; the day is 01 to 31 whatever the month, with 10,
// 20, 30 and 31 listed apart because [0-2][1-9] leaves them out. The limit of 18 bytes is the
// length of the longer form.
bool ZBPassUI::IsValidCardID(std::string_view id) {
  // Eighteen digits (the last may be a check letter X) or the older fifteen.
  static const std::regex pattern(
      "^[1-9]\\d{5}(18|19|([23]\\d))\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}[0-9Xx]$|"
      "^[1-9]\\d{5}\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}$");
  return Matches(id, 18, pattern);
}

bool ZBPassUI::IsValidCardName(std::string_view name) {
  // Two to twenty Chinese characters, the middle dot or the letter s.
  static const std::wregex pattern(L"^[\u4E00-\u9FA5\uF900-\uFA2D\u00B7s]{2,20}$");
  // Twenty characters take at most 80 bytes in UTF-8, so a longer name cannot match and is refused
  // before it is converted.
  if (name.size() > 80) return false;
  // The pattern counts characters, not bytes: a name of two Chinese characters is six bytes but
  // has to count as two.
  const std::wstring wide = Wide(name);
  return std::regex_match(wide, pattern);
}

// The whole text must match, 6 to 16 characters: "player_1" has 8 and passes, "ab_12" has 5 and
// fails.
bool ZBPassUI::IsValidUserName(std::string_view name) {
  static const std::regex pattern("^[a-zA-Z0-9_]{6,16}$");
  return Matches(name, 16, pattern);
}

bool ZBPassUI::IsValidPassword(std::string_view password) {
  // "=-_" is the range from "=" to "_" (it takes "@", the capitals and "[\]^").
  static const std::regex pattern("^[A-Za-z0-9+=-_.,<>?]{6,16}$");
  // Each accepted character is a single byte, so 16 bytes is the same limit as the 16 characters
  // of the pattern.
  return Matches(password, 16, pattern);
}

// Show calls this on every opening, and the test makes the later calls do nothing. The builder
// fills the root it is given and leaves the panels and fields in the component, where the Show and
// Do methods find them.
void ZBPassUI::RegisterTemplate() {
  if (engine::Templates::Contains(ITEM_NAME)) return;
  engine::Templates::Register(ITEM_NAME, [](engine::GameObject& root) {
    UI::Kit kit(root, ITEM_NAME);
    auto* ui = root.AddComponent<ZBPassUI>();
    // Adds a button that calls a method of the dialog. The listener keeps a plain pointer to the
    // component, which sits on the root above the button.
    const auto button = [&](engine::GameObject* parent, const char* name, engine::Vector2 pos, void (ZBPassUI::*act)()) {
      kit.Button(parent, name, {360, 96}, pos)->onClick().AddListener([ui, act] { (ui->*act)(); });
    };

    engine::GameObject* agree = kit.Panel(&root, "UserAgreement", {640, 820})->gameObject();
    kit.Label(agree, "Title", {560, 80}, {0, 340}, 44);
    kit.Label(agree, "Content", {560, 300}, {0, 120}, 30);
    button(agree, "ViewButton", {0, -90}, &ZBPassUI::DoUserAgreement);
    button(agree, "AgreeButton", {0, -210}, &ZBPassUI::DoAgreeUserAgreement);
    button(agree, "DisagreeButton", {0, -330}, &ZBPassUI::DoDisagreeUserAgreement);
    ui->goUserAgreement = agree;

    engine::GameObject* login = kit.Panel(&root, "Login", {640, 900})->gameObject();
    kit.Label(login, "Title", {560, 80}, {0, 380}, 44);
    ui->inpLoginUserName = Input(kit, login, "UserName", "UserNameInit", {0, 240}, false);
    ui->inpLoginPassword = Input(kit, login, "Password", "PasswordInit", {0, 130}, true);
    button(login, "LoginButton", {0, 0}, &ZBPassUI::DoLogin);
    button(login, "QuickLoginButton", {0, -116}, &ZBPassUI::DoQuickLogin);
    button(login, "RegisterButton", {0, -232}, &ZBPassUI::ShowRegister);
    engine::ui::Button* find = LabelButton(kit, login, "FindPasswordButton", {300, 60}, {0, -330});
    find->onClick().AddListener([ui] { ui->DoFindPassword(); });
    ui->goFindPasswordButton = find->gameObject();
    ui->txtTip = kit.Value(login, "Tip", {600, 60}, {0, -400}, 22);
    ui->goLogin = login;

    engine::GameObject* reg = kit.Panel(&root, "Register", {640, 900})->gameObject();
    kit.Label(reg, "Title", {560, 80}, {0, 380}, 44);
    ui->inpRegisterUserName = Input(kit, reg, "UserName", "UserNameInit", {0, 250}, false);
    ui->inpRegisterPassword = Input(kit, reg, "Password", "PasswordInit", {0, 140}, true);
    ui->inpRegisterCheck = Input(kit, reg, "Check", "PasswordInit", {0, 30}, true);
    LabelButton(kit, reg, "UserAgreement", {560, 60}, {0, -60})->onClick().AddListener([ui] { ui->DoUserAgreement(); });
    button(reg, "RegisterButton", {0, -170}, &ZBPassUI::DoRegister);
    button(reg, "BackButton", {0, -290}, &ZBPassUI::ShowLogin);
    ui->goRegister = reg;

    engine::GameObject* findPanel = kit.Panel(&root, "FindPassword", {640, 900})->gameObject();
    kit.Label(findPanel, "Title", {560, 80}, {0, 380}, 44);
    kit.Label(findPanel, "Tip", {560, 60}, {0, 300}, 28);
    engine::GameObject* qr = kit.Node(findPanel, "QRCode", {360, 360}, {0, 60});
    ui->imgQRCode = qr->AddComponent<engine::ui::RawImage>();
    button(findPanel, "BackButton", {0, -300}, &ZBPassUI::ShowLogin);
    ui->goFindPassword = findPanel;

    engine::GameObject* card = kit.Panel(&root, "BindCard", {640, 900})->gameObject();
    kit.Label(card, "Title", {560, 80}, {0, 380}, 44);
    kit.Label(card, "Content", {560, 120}, {0, 270}, 28);
    ui->inpCardName = Input(kit, card, "Name", "NameInit", {0, 130}, false);
    ui->inpCardID = Input(kit, card, "ID", "IDInit", {0, 20}, false);
    button(card, "BindButton", {0, -120}, &ZBPassUI::DoBindCard);
    ui->goBindCard = card;

    kit.BackButton(&root);
  });
}

// All five entries share one template and differ in the method called after opening, which
// replaces the panel that OnUIShowArgs chose.
void ZBPassUI::RegisterGalleryEntries() {
  const std::pair<const char*, void (ZBPassUI::*)()> panels[] = {{"ZBPass_UserAgreement", &ZBPassUI::ShowUserAgreement},
                                                                 {"ZBPass_Login", &ZBPassUI::ShowLogin},
                                                                 {"ZBPass_Register", &ZBPassUI::ShowRegister},
                                                                 {"ZBPass_FindPassword", &ZBPassUI::DoFindPassword},
                                                                 {"ZBPass_BindCard", &ZBPassUI::ShowBindCard}};
  for (const auto& [name, show] : panels) {
    UI::GalleryEntry entry;
    entry.name = name;
    entry.templatePath = ITEM_NAME;
    entry.state = [] {  // a player past the tutorial, so that the home page lies beneath
      VelPlugin::Data::Json::JObject record;
      record.Set("IsGuideDone", true);
      _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
    };
    // The name and method are copied into the closure, since the array they come from is gone when
    // it runs.
    entry.show = [show = show, tv = std::string(name) == "ZBPass_FindPassword"] {
      // Outside TV mode DoFindPassword opens the browser and leaves the panel hidden, so this
      // entry switches TV mode on first.
      if (tv)
        if (Client* client = Client::Ins(); client && client->Config) client->Config->TVMode = true;
      // With a null action Finish has nobody to answer and returns at once.
      ZBPassUI::Show("gallery", nullptr, false);
      if (ZBPassUI* ui = ZBPassUI::Ins()) (ui->*show)();
    };
    UI::Gallery::Add(std::move(entry));
  }
}

// Prepares the dialog for one opening: it takes over the caller's action, drops login data of an
// earlier opening, fills the login form from the stored account and picks the first panel. The
// application id is not used here, because Show has already set it.
void ZBPassUI::OnUIShowArgs(std::string appID, LoginAction onLogin, bool showBindCard) {
  (void)appID;
  onLogin_ = std::move(onLogin);
  loginData = nullptr;
  isShowBindCard = showBindCard;
  for (engine::GameObject* panel : {goUserAgreement.Get(), goLogin.Get(), goRegister.Get(), goFindPassword.Get()})
    if (panel) panel->SetActive(false);
  if (engine::GameObject* find = goFindPasswordButton.Get()) find->SetActive(SupportQRCode());
  if (engine::ui::Text* tip = txtTip.Get()) {
    tip->SetText(std::string(ZBPassLogin::LoginTip));
    // The tip about age and playing time is shown in the TV edition only.
    tip->gameObject()->SetActive(TVMode());
  }
  if (auto* field = inpLoginUserName.Get()) field->SetText(ZBPassLogin::Username());
  if (auto* field = inpLoginPassword.Get()) field->SetText(ZBPassLogin::Password());
  // A request for the card form goes first. The agreement panel opens only in the TV edition, and
  // only until DoAgreeUserAgreement has stored the acceptance; every other case starts at the
  // login form.
  if (isShowBindCard)
    ShowBindCard();
  else if (ZBPassLogin::UserAgree() || !TVMode())
    ShowLogin();
  else
    ShowUserAgreement();
}

// Panels that do not exist are skipped. If `shown` itself is null, no panel equals it and all of
// them are hidden.
void ZBPassUI::ShowOnly(engine::GameObject* shown) {
  for (engine::GameObject* panel :
       {goUserAgreement.Get(), goLogin.Get(), goRegister.Get(), goFindPassword.Get(), goBindCard.Get()})
    if (panel) panel->SetActive(panel == shown);
}

void ZBPassUI::ShowLogin() { ShowOnly(goLogin.Get()); }
void ZBPassUI::ShowRegister() { ShowOnly(goRegister.Get()); }
void ZBPassUI::ShowFindPassword() { ShowOnly(goFindPassword.Get()); }
void ZBPassUI::ShowUserAgreement() { ShowOnly(goUserAgreement.Get()); }
void ZBPassUI::ShowBindCard() { ShowOnly(goBindCard.Get()); }

// Gives the first active panel in the order listed, or an empty text when none is active.
std::string ZBPassUI::ShownPanel() const {
  const std::pair<const engine::Ref<engine::GameObject>*, const char*> panels[] = {
      {&goUserAgreement, "UserAgreement"}, {&goLogin, "Login"},       {&goRegister, "Register"},
      {&goFindPassword, "FindPassword"},   {&goBindCard, "BindCard"}};
  for (const auto& [panel, name] : panels)
    if (panel->Get() && panel->Get()->activeSelf()) return name;
  return std::string();
}

void ZBPassUI::DoAgreeUserAgreement() {
  ZBPassLogin::SetUserAgree(true);
  ShowLogin();
}

void ZBPassUI::DoDisagreeUserAgreement() { engine::Application::Quit(); }

// Only shows the page; the acceptance is stored by DoAgreeUserAgreement alone.
void ZBPassUI::DoUserAgreement() {
  const std::string url = ZBPassLogin::UserAgreement();
  if (TVMode())
    QRCodeDialog::Show(url);
  else
    engine::Application::OpenURL(url);
}

// Outside the TV edition the page opens in the browser and the current panel stays. On TV the
// panel with the QR code is shown, and a code that cannot be made leaves its image empty.
void ZBPassUI::DoFindPassword() {
  const std::string url = ZBPassLogin::FindPassword();
  if (!TVMode()) {
    engine::Application::OpenURL(url);
    return;
  }
  ShowFindPassword();
  if (engine::ui::RawImage* image = imgQRCode.Get()) {
    try {
      image->SetTexture(VelPlugin::QR::QRGenerator::EncodeString(url, engine::Color::Black(), engine::Color::White()));
    } catch (const std::exception& error) {
      image->SetTexture(nullptr);
      engine::Log::Error(std::string("ZBPassUI: no QR code of the reset page: ") + error.what());
    }
  }
}

namespace {
// Runs `act` on the dialog when it still lives.
template <typename F>
auto WhileAlive(engine::Ref<ZBPassUI> dialog, F act) {
  // The reply may come after the dialog is gone, so the closure holds a Ref and asks it again on
  // each call; without the dialog the reply is dropped.
  return [dialog, act](const ZBPassUI::JObjectPtr& data) {
    if (ZBPassUI* ui = dialog.Get()) act(*ui, data);
  };
}
}  // namespace

// Tests only that both fields are filled; the format rules of IsValidUserName and IsValidPassword
// apply to registration alone. The wait tip is shown here because ZBPassLogin::Login does not do
// it, and ReqCallback hides it.
void ZBPassUI::DoLogin() {
  username = inpLoginUserName ? inpLoginUserName->text() : std::string();
  password = inpLoginPassword ? inpLoginPassword->text() : std::string();
  if (username.empty()) {
    TipKey("UI_ZBPASSUI_DOLOGIN");
    ShowLogin();
    return;
  }
  if (password.empty()) {
    TipKey("UI_ZBPASSUI_DOLOGIN_1");
    ShowLogin();
    return;
  }
  UI::WaitTip::Show();
  ZBPassLogin::Login(username, password, WhileAlive(engine::Ref<ZBPassUI>(this), [](ZBPassUI& ui, const JObjectPtr& data) {
                       ui.ReqCallback(data);
                     }));
}

void ZBPassUI::DoQuickLogin() {
  UI::WaitTip::Show();
  ZBPassLogin::QuickLogin(
      WhileAlive(engine::Ref<ZBPassUI>(this), [](ZBPassUI& ui, const JObjectPtr& data) { ui.ReqCallback(data); }));
}

void ZBPassUI::DoRegister() {
  const std::string name = inpRegisterUserName ? inpRegisterUserName->text() : std::string();
  const std::string pwd = inpRegisterPassword ? inpRegisterPassword->text() : std::string();
  const std::string check = inpRegisterCheck ? inpRegisterCheck->text() : std::string();
  // The first failing test picks the tip, so the empty fields come before the format and the
  // comparison last. With the name "abc" and "secret1" typed twice, the name is too short and
  // DOREGISTER_1 is shown; with "player_1" and a second password "secret2" it is DOREGISTER_3.
  const char* failed = name.empty()               ? "UI_ZBPASSUI_DOLOGIN"
                       : pwd.empty()              ? "UI_ZBPASSUI_DOLOGIN_1"
                       : check.empty()            ? "UI_ZBPASSUI_DOREGISTER"
                       : !IsValidUserName(name)   ? "UI_ZBPASSUI_DOREGISTER_1"
                       : !IsValidPassword(pwd)    ? "UI_ZBPASSUI_DOREGISTER_2"
                       : pwd != check             ? "UI_ZBPASSUI_DOREGISTER_3"
                                                  : nullptr;
  if (failed) {
    TipKey(failed);
    return;
  }
  UI::WaitTip::Show();
  ZBPassLogin::Register(name, pwd, WhileAlive(engine::Ref<ZBPassUI>(this), [](ZBPassUI& ui, const JObjectPtr& data) {
                          ui.ReqCallback(data);
                        }));
}

// The common end of login, visitor login and registration. On null the panel stays open for
// another try, as ZBPassLogin has already shown the reason.
void ZBPassUI::ReqCallback(const JObjectPtr& data) {
  UI::WaitTip::Hide();
  if (!data) return;
  loginData = data;
  // RequestCallback set this flag from the same reply. Without a bound card the login data waits
  // in loginData, and the caller hears of the login only after the card is bound.
  if (ZBPassLogin::isBindCard)
    DoClose();
  else
    ShowBindCard();
}

void ZBPassUI::DoBindCard() {
  const std::string name = inpCardName ? inpCardName->text() : std::string();
  const std::string id = inpCardID ? inpCardID->text() : std::string();
  // Each field is tested for being empty before its format, the name before the number, and only
  // the first failure is shown.
  const char* failed = name.empty()              ? "请输入姓名"
                       : !IsValidCardName(name)  ? "您输入的姓名不正确"
                       : id.empty()              ? "请输入身份证号"
                       : !IsValidCardID(id)      ? "您输入的身份证号不正确"
                                                 : nullptr;
  if (failed) {
    UI::CommonTip::Show(failed);
    return;
  }
  engine::Ref<ZBPassUI> self(this);
  ZBPassLogin::BindCard(name, id, [self](bool bound) {
    ZBPassUI* ui = self.Get();
    // ZBPassLogin::BindCard has hidden the wait tip and shown the error by now, so a refused card
    // just leaves the form open.
    if (!ui || !bound) return;
    UI::CommonTip::Show("实名注册成功");
    ui->DoClose();
  });
}

// Answers the caller at most once for each opening. The action is moved out and the member cleared
// before the call, so that a close or destruction during or after it finds nothing left to answer.
void ZBPassUI::Finish(const JObjectPtr& data) {
  if (!onLogin_) return;
  LoginAction done = std::move(onLogin_);
  onLogin_ = nullptr;
  done(data);
}

// The answer has to come before Back: closing runs OnUIClose, whose Finish(nullptr) would
// otherwise report a failed login first.
void ZBPassUI::DoClose() {
  Finish(loginData);
  if (UI::ModMenu* menu = UI::ModMenu::Ins()) menu->Back(true);
}

// Reached without DoClose, this counts as no login, even if loginData is already waiting for the
// card form. After DoClose the call does nothing.
void ZBPassUI::OnUIClose() {
  Finish(nullptr);
  SingleUiBehaviour<ZBPassUI>::OnUIClose();
}

// Covers a dialog destroyed without being closed, so that its caller still gets an answer.
void ZBPassUI::OnDestroy() { Finish(nullptr); }

}  // namespace GameClient
