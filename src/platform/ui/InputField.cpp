/*
 * Edits one line of UTF-8 text and reports changes. Typing is decoded to code points, filtered by
 * Accepts and passed through SetText to Set, which applies the limit, refreshes the display and
 * raises onValueChanged. text_ is the value and shown_ the text last displayed; SyncFields
 * compares them to catch writes that went around Set. Which field has the focus is known only to
 * UiSystem.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/Utf8.h"

namespace kc {
namespace {

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Every code point from 0xC0 up counts as a letter except the multiplication and division signs,
// so names in other scripts pass.
bool IsLetter(uint32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

std::string ToUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) utf8::Append(out, static_cast<uint32_t>(c));
  return out;
}

std::u32string ToU32(std::string_view s) {
  std::u32string out;
  for (uint32_t c : utf8::Decode(s)) out.push_back(static_cast<char32_t>(c));
  return out;
}

}  // namespace

// The text accepted so far decides whether a sign or separator still fits. As a DecimalNumber,
// "1-2.5,3" becomes "12.53": the minus is not first and the comma would be a second separator.
bool InputField::Accepts(uint32_t c, const std::u32string& before) const {
  if (c < 0x20 || c == 0x7F) return false;  // control characters never enter a one-line field
  switch (contentType) {
    case InputContentType::Standard:
    case InputContentType::Autocorrected:
    case InputContentType::Password:
      return true;
    case InputContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && before.empty());
    case InputContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && before.empty()) ||
             ((c == '.' || c == ',') && before.find_first_of(U".,") == std::u32string::npos);
    case InputContentType::Pin:
      return IsDigit(c);
    case InputContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case InputContentType::Name:
      return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
    case InputContentType::EmailAddress:
      return IsDigit(c) || IsAsciiLetter(c) ||
             std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
  }
  // Reached only when contentType holds a number outside the enum.
  return true;
}

// Counts code points, not bytes, so a multi-byte character is never cut in half.
std::string InputField::Limit(std::string s) const {
  if (characterLimit <= 0) return s;
  std::u32string u = ToU32(s);
  if (u.size() > static_cast<size_t>(characterLimit)) u.resize(static_cast<size_t>(characterLimit));
  return ToUtf8(u);
}

void InputField::Set(std::string s, bool notify) {
  text_ = Limit(std::move(s));
  // Compared with shown_ rather than the old text_, so a value already written straight into text_
  // still counts as a change. shown_ is updated before the event runs, so a handler that sets the
  // same text again raises nothing.
  const bool changed = text_ != shown_;
  shown_ = text_;
  UpdateDisplay();
  if (changed && notify) onValueChanged.Invoke(world(), Value(text_));
}

void InputField::SetText(std::string s) { Set(std::move(s), true); }
void InputField::SetTextWithoutNotify(std::string s) { Set(std::move(s), false); }

bool InputField::TypeReplacing(const std::string& s) {
  if (!TakesTyping()) return false;
  std::u32string typed;
  // Characters are checked against the new text alone, since the old one is being replaced. A
  // refused character is skipped and does not use up the limit.
  for (uint32_t c : utf8::Decode(s)) {
    if (characterLimit > 0 && typed.size() >= static_cast<size_t>(characterLimit)) break;
    if (Accepts(c, typed)) typed.push_back(static_cast<char32_t>(c));
  }
  SetText(ToUtf8(typed));
  onEndEdit.Invoke(world(), Value(text_));
  return true;
}

void InputField::AppendTyped(const std::string& s) {
  if (!TakesTyping()) return;
  std::u32string cur = ToU32(text_);
  for (uint32_t c : utf8::Decode(s)) {
    if (characterLimit > 0 && cur.size() >= static_cast<size_t>(characterLimit)) break;
    if (!Accepts(c, cur)) continue;
    cur.push_back(static_cast<char32_t>(c));
    // Set once for each accepted character, so pasting "ab" raises onValueChanged twice.
    SetText(ToUtf8(cur));
  }
}

void InputField::Backspace() {
  if (!TakesTyping()) return;
  std::u32string cur = ToU32(text_);
  if (cur.empty()) return;
  // Removes one whole code point; a combining accent therefore goes before its base letter.
  cur.pop_back();
  SetText(ToUtf8(cur));
}

bool InputField::isFocused() const {
  UiSystem* ui = world().FindSystem<UiSystem>();
  return ui && ui->focusedField() == this;
}

void InputField::ActivateInputField() {
  if (TakesTyping()) world().System<UiSystem>().Focus(this);
}

void InputField::DeactivateInputField() {
  // The focus is cleared only if this field holds it, so disabling one field does not end the
  // editing of another.
  if (isFocused()) world().System<UiSystem>().Focus(nullptr);
}

void InputField::EndEdit() { onEndEdit.Invoke(world(), Value(text_)); }

void InputField::OnUiClick() { ActivateInputField(); }

void InputField::SyncFields() {
  // The schema exposes text_ directly, and characterLimit may shrink later. With "hello" and a new
  // limit of 3 the first test is false, but the second cuts the text to "hel" and raises the
  // event.
  if (text_ != shown_ || Limit(text_) != text_) SetText(text_);
}

void InputField::UpdateDisplay() {
  if (Text* t = textComponent.get()) {
    if (contentType == InputContentType::Password || contentType == InputContentType::Pin)
      t->text = std::string(utf8::Length(text_), '*');
    else
      t->text = text_;
  }
  if (Entity* p = placeholder.get())
    for (Widget* w : p->GetComponents<Widget>()) w->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  text_ = Limit(text_);
  // Marks the starting text as already shown, so enabling raises no onValueChanged.
  shown_ = text_;
  UpdateDisplay();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Describe(Schema<InputField>& s) {
  s.Inherit<Selectable>();
  s.Field("text", &InputField::text_);
  s.Field("characterLimit", &InputField::characterLimit);
  s.Field("contentType", &InputField::contentType);
  s.Field("readOnly", &InputField::readOnly);
  s.Field("textComponent", &InputField::textComponent);
  s.Field("placeholder", &InputField::placeholder);
  s.Field("onValueChanged", &InputField::onValueChanged);
  s.Field("onEndEdit", &InputField::onEndEdit);
  s.Op("SetText", &InputField::SetText);
  s.Op("ActivateInputField", &InputField::ActivateInputField);
  s.Op("DeactivateInputField", &InputField::DeactivateInputField);
}

KC_COMPONENT(InputField);

}  // namespace kc
