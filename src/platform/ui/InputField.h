// A one-line text entry. A click focuses it; typed characters that suit its content type
// are added (up to characterLimit code points; 0 is no limit), Backspace removes one, and
// Return, Escape or a click elsewhere ends the editing. Every change raises onValueChanged
// with the text; the end of editing raises onEndEdit with it. The field shows its text
// through textComponent (stars for passwords) and its placeholder while empty.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace kc {

class Text;

enum class InputContentType {
  Standard = 0,
  Autocorrected = 1,
  IntegerNumber = 2,
  DecimalNumber = 3,
  Alphanumeric = 4,
  Name = 5,
  EmailAddress = 6,
  Password = 7,
  Pin = 8
};

class InputField : public Selectable {
 public:
  int characterLimit = 0;
  InputContentType contentType = InputContentType::Standard;
  bool readOnly = false;
  Ref<Text> textComponent;
  EntityRef placeholder;
  Event onValueChanged;
  Event onEndEdit;

  const std::string& text() const { return text_; }
  // Code sets the text: cut to the limit; raises onValueChanged when it changed.
  void SetText(std::string s);
  void SetTextWithoutNotify(std::string s);
  // A player types this text in place of the old one and leaves the field: characters
  // the content type refuses are dropped, the limit applies, onValueChanged (when it
  // changed) and then onEndEdit run. False when the field takes no typing now.
  bool TypeReplacing(const std::string& s);

  // Keyboard typing while focused.
  void AppendTyped(const std::string& utf8);
  void Backspace();

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();
  // Called by the interface system when the focus leaves the field.
  void EndEdit();

  bool TakesTyping() const { return IsInteractable() && !readOnly; }
  void OnUiClick() override;
  void SyncFields() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Schema<InputField>& s);

 private:
  bool Accepts(uint32_t cp, const std::u32string& before) const;
  std::string Limit(std::string s) const;
  void Set(std::string s, bool notify);
  void UpdateDisplay();

  std::string text_;
  std::string shown_;
};

}  // namespace kc
