#pragma once
// InputField: a single-line text entry. Selecting it (a press on it, or Select()) starts
// editing; while editing it takes the text typed (EventSystem::QueueTextInput, fed by the
// window's text events), Backspace removes the last character and Return ends editing.
// Ending (Return, or the selection moving elsewhere) runs onEndEdit with the text.
//
// Every change is checked: characterLimit (in characters; 0 is no limit) and the content
// type (IntegerNumber: digits with one leading '-'; DecimalNumber: also one '.';
// Alphanumeric: ASCII letters and digits; Password: anything, shown as '*'). Line breaks
// and other control characters are never taken. The label shows the text; the placeholder
// shows while the text is empty; the caret graphic, when one is set, blinks after the last
// character while editing (unscaled time, caretBlinkRate times a second).

#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class Text;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler {
 public:
  const std::string& text() const { return text_; }
  // What does not pass the checks is left out; listeners hear of a change.
  void SetText(std::string_view utf8) { Set(utf8, true); }
  void SetTextWithoutNotify(std::string_view utf8) { Set(utf8, false); }
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);

  Text* textComponent() const { return label_.Get(); }
  void SetTextComponent(Text* label);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);
  Graphic* caret() const { return caret_.Get(); }
  void SetCaret(Graphic* caret);
  float caretBlinkRate() const { return blinkRate_; }
  void SetCaretBlinkRate(float rate) { blinkRate_ = rate; }

  UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // Appends typed text as far as the checks let it (the event system calls this through
  // OnUpdateSelected; tests may call it directly).
  void AppendTyped(std::string_view utf8);

  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void OnUpdateSelected(BaseEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Set(std::string_view utf8, bool notify);
  // The longest acceptable text made of `current` followed by as much of `typed` as fits.
  std::u32string Accept(std::u32string current, std::u32string_view typed) const;
  void UpdateLabel();

  std::string text_;
  int limit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  Ref<Text> label_;
  Ref<Graphic> placeholder_;
  Ref<Graphic> caret_;
  float blinkRate_ = 0.85f;
  double focusTime_ = 0.0;
  UIEvent<const std::string&> onValueChanged_;
  UIEvent<const std::string&> onEndEdit_;
  bool focused_ = false;
};

}  // namespace engine::ui
