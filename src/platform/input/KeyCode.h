// Keys by the names game code and the console use (LeftControl, Backslash, Return, W,
// Alpha1, F1, UpArrow...): the usual game-engine key codes. Keys are physical positions
// (a QWERTY "W" is the same key on every layout). Mouse buttons count as keys Mouse0..6.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Schema.h"

namespace kc {

enum class KeyCode : int {
  None = 0,
  Backspace,
  Tab,
  Clear,
  Return,
  Pause,
  Escape,
  Space,
  Quote,
  Comma,
  Minus,
  Period,
  Slash,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Semicolon,
  Equals,
  LeftBracket,
  Backslash,
  RightBracket,
  BackQuote,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPeriod,
  KeypadDivide,
  KeypadMultiply,
  KeypadMinus,
  KeypadPlus,
  KeypadEnter,
  KeypadEquals,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  F13,
  F14,
  F15,
  Numlock,
  CapsLock,
  ScrollLock,
  RightShift,
  LeftShift,
  RightControl,
  LeftControl,
  RightAlt,
  LeftAlt,
  RightCommand,
  LeftCommand,
  AltGr,
  Print,
  Menu,
  Mouse0,
  Mouse1,
  Mouse2,
  Mouse3,
  Mouse4,
  Mouse5,
  Mouse6,
  Count  // not a key: the number of codes
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "LeftControl"; "None" for None and out-of-range values.
std::string_view KeyCodeName(KeyCode k);
// Case-insensitive; also takes a few common aliases ("Enter", "Esc", "Ctrl", "0".."9").
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// SDL scancode (an int, so this header does not need SDL) to key; None when unmapped.
KeyCode KeyCodeFromScancode(int scancode);
// Mouse button index 0 (left), 1 (right), 2 (middle), 3, 4 ... as its key code.
KeyCode MouseKey(int button);

// Key fields in scenes are written by name ("Escape"); a code number is accepted too.
KC_DECLARE_LEAF_CODEC(KeyCode);

}  // namespace kc
