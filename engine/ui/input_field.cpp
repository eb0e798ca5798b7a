/*
 * Turns what is set or typed into checked text and keeps the label, placeholder, caret and
 * listeners in step with it. Incoming UTF-8 is decoded to code points, filtered by Accept, encoded
 * again and compared with text_, so limits count characters and not bytes. Focus gates editing:
 * activation sets focused_, OnUpdateSelected takes input while it is set, LateUpdate draws the
 * caret from it, and deactivation clears it and reports the final text. text_ is stored and the
 * label refreshed before onValueChanged runs, so a listener finds both up to date.
 */
#include "engine/ui/input_field.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {
namespace {

// Picks one to four bytes by the size of the code point, six bits to each continuation byte.
// U+20AC takes the three-byte branch and gives E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// `current` is taken as already checked; the filter covers `typed` alone. A refused character is
// skipped and the scan goes on, while a full text ends it: IntegerNumber with limit 3 turns
// "-1a23" into "-12".
std::u32string InputField::Accept(std::u32string current, std::u32string_view typed) const {
  for (char32_t c : typed) {
    if (limit_ > 0 && static_cast<int>(current.size()) >= limit_) break;
    if (c < 0x20 || c == 0x7F) continue;
    bool ok = true;
    switch (contentType_) {
      case ContentType::Standard:
      case ContentType::Password:
        break;
      case ContentType::IntegerNumber:
        ok = IsDigit(c) || (c == '-' && current.empty());
        break;
      // Checks characters, not whole numbers: "-", "." and "-.5" all pass, so a listener that
      // parses the text must cope with them.
      case ContentType::DecimalNumber:
        ok = IsDigit(c) || (c == '-' && current.empty()) || (c == '.' && current.find(U'.') == std::u32string::npos);
        break;
      case ContentType::Alphanumeric:
        ok = IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        break;
    }
    if (ok) current.push_back(c);
  }
  return current;
}

// Filters the whole text from empty. `next` is complete before text_ is overwritten, which lets
// the setters below pass text_ itself.
void InputField::Set(std::string_view utf8, bool notify) {
  std::string next = EncodeUtf8(Accept({}, Font::DecodeUtf8(utf8)));
  if (next == text_) {
    // The label can be out of date even when the text is not, as when the content type changes to
    // or from Password.
    UpdateLabel();
    return;
  }
  text_ = std::move(next);
  UpdateLabel();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::AppendTyped(std::string_view utf8) {
  std::string next = EncodeUtf8(Accept(Font::DecodeUtf8(text_), Font::DecodeUtf8(utf8)));
  if (next == text_) return;
  text_ = std::move(next);
  UpdateLabel();
  onValueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  // A negative limit becomes 0, meaning no limit. Lowering the limit cuts the present text at once
  // and notifies; raising it later does not bring the cut part back.
  limit_ = limit < 0 ? 0 : limit;
  Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  // Characters the new type refuses are dropped from the present text: "12.5" becomes "125" under
  // IntegerNumber.
  Set(text_, true);
}

void InputField::SetTextComponent(Text* label) {
  label_ = label;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::SetCaret(Graphic* caret) {
  caret_ = caret;
  // Hidden until LateUpdate decides, so a caret handed over outside editing does not stay visible.
  if (caret) caret->SetEnabled(false);
}

void InputField::LateUpdate() {
  Graphic* c = caret_.Get();
  if (!c) return;
  bool show = focused_;
  // The caret shows for the first half of each period, counted from focusTime_, so it is visible
  // as soon as editing starts. A rate of 0 or less keeps it lit without blinking.
  if (show && blinkRate_ > 0.0f) {
    const double period = 1.0 / blinkRate_;
    show = std::fmod(Time::unscaledTime() - focusTime_, period) < period * 0.5;
  }
  if (c->enabled() != show) c->SetEnabled(show);
  Text* label = label_.Get();
  if (!show || !label) return;
  // After the last character drawn, halfway up the label.
  if (label->verticesDirty()) label->Rebuild();
  Rect r = label->rectTransform()->rect();
  float x = r.XMin();
  const auto& v = label->mesh().vertices;
  // In a quad ordered bottom-left, top-left, top-right, bottom-right, the second vertex from the
  // end is the top-right corner. With nothing drawn, x stays at the label's left edge.
  if (label->characterCountVisible() > 0 && v.size() >= 4) x = v[v.size() - 2].position.x;
  const Vector3 at = label->transform()->TransformPoint({x, r.Center().y, 0.0f});
  c->transform()->SetPosition({at.x, at.y, c->transform()->position().z});
}

void InputField::UpdateLabel() {
  if (Text* label = label_.Get()) {
    // One star per code point; counting the bytes of text_ would give two for an accented letter.
    if (contentType_ == ContentType::Password)
      label->SetText(std::string(Font::DecodeUtf8(text_).size(), '*'));
    else
      label->SetText(text_);
    // What the player typed is shown as typed, never read as markup.
    label->SetSupportRichText(false);
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Ends editing first, so onEndEdit still runs for a field disabled in the middle of an edit.
  if (focused_) DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::ActivateInputField() {
  // The focused_ test lets a selection and a click both call this without restarting the blink or
  // throwing away queued typing.
  if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
  focused_ = true;
  focusTime_ = Time::unscaledTime();
  // Typing that came before editing started is not this field's.
  if (EventSystem* es = EventSystem::current()) es->TakeTextInput();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener or a later deselection that gets here again returns
  // early and onEndEdit runs once per edit.
  focused_ = false;
  if (Graphic* c = caret_.Get()) c->SetEnabled(false);
  onEndEdit_.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& data) {
  Selectable::OnSelect(data);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  ActivateInputField();
}

// Typed text goes in first, then Backspace, then Return. Within one update, typing "ab" with
// Backspace leaves "a", and Return reports the text with both applied.
void InputField::OnUpdateSelected(BaseEventData& data) {
  if (!focused_) return;
  EventSystem* es = data.eventSystem();
  if (es) {
    std::string typed = es->TakeTextInput();
    if (!typed.empty()) AppendTyped(typed);
  }
  if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
    std::u32string chars = Font::DecodeUtf8(text_);
    // Removes a whole code point. Accept need not run again, since a shorter beginning of an
    // accepted text still passes every check.
    chars.pop_back();
    text_ = EncodeUtf8(chars);
    UpdateLabel();
    onValueChanged_.Invoke(text_);
  }
  if (Input::GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
    // An onEndEdit listener may have moved the selection already; it is cleared just when it still
    // rests on this object and no selection change is under way.
    if (es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
      es->SetSelectedGameObject(nullptr);
  }
}

}  // namespace engine::ui
