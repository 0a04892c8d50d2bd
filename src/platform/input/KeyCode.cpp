/*
 * Translates keys between four forms: the KeyCode enum, text names, SDL scancodes and mouse button
 * numbers, and reads and writes them as JSON. The names sit in one table indexed by the enum's
 * value, so KeyCodeName is a plain lookup while KeyCodeFromName searches the same table and then
 * the aliases. Letters, digits and mouse buttons are also found by adding an offset to the first
 * key of their run. That makes the order of the enum part of the contract: a key added or moved
 * there needs the same change in the name table. The JSON codec at the end is built on the two
 * name functions.
 */
#include "platform/input/KeyCode.h"

#include "platform/core/JsonCodec.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <string>

namespace kc {
namespace {

// In enum order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "Backspace",
    "Tab",
    "Clear",
    "Return",
    "Pause",
    "Escape",
    "Space",
    "Quote",
    "Comma",
    "Minus",
    "Period",
    "Slash",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Semicolon",
    "Equals",
    "LeftBracket",
    "Backslash",
    "RightBracket",
    "BackQuote",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Delete",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPeriod",
    "KeypadDivide",
    "KeypadMultiply",
    "KeypadMinus",
    "KeypadPlus",
    "KeypadEnter",
    "KeypadEquals",
    "UpArrow",
    "DownArrow",
    "RightArrow",
    "LeftArrow",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "F13",
    "F14",
    "F15",
    "Numlock",
    "CapsLock",
    "ScrollLock",
    "RightShift",
    "LeftShift",
    "RightControl",
    "LeftControl",
    "RightAlt",
    "LeftAlt",
    "RightCommand",
    "LeftCommand",
    "AltGr",
    "Print",
    "Menu",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "Mouse3",
    "Mouse4",
    "Mouse5",
    "Mouse6",
};

struct Alias {
  std::string_view name;
  KeyCode key;
};
// Extra spellings that are accepted on input only. KeyCodeName never returns one, so a key read as
// "Esc" is written back as "Escape".
constexpr Alias kAliases[] = {
    {"Enter", KeyCode::Return},
    {"Esc", KeyCode::Escape},
    {"Ctrl", KeyCode::LeftControl},
    {"Control", KeyCode::LeftControl},
    {"Shift", KeyCode::LeftShift},
    {"Alt", KeyCode::LeftAlt},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"LeftWindows", KeyCode::LeftCommand},
    {"RightWindows", KeyCode::RightCommand},
    {"LeftApple", KeyCode::LeftCommand},
    {"RightApple", KeyCode::RightCommand},
    {"SysReq", KeyCode::Print},
};

// Compares sizes first, so a prefix never matches and the loop can index both views with one
// counter. The casts to unsigned char are needed because std::tolower is undefined for negative
// values, which a plain char holds for bytes above 127 where char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

struct ScanEntry {
  int scancode;
  KeyCode key;
};
// Scancodes that need a lookup. The letters are absent because KeyCodeFromScancode computes them.
// Several scancodes may give one key: RETURN and RETURN2 are both Return, and MENU and APPLICATION
// are both Menu, so the mapping cannot be reversed.
constexpr ScanEntry kScan[] = {
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_CLEAR, KeyCode::Clear},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_RETURN2, KeyCode::Return},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_1, KeyCode::Alpha1},
    {SDL_SCANCODE_2, KeyCode::Alpha2},
    {SDL_SCANCODE_3, KeyCode::Alpha3},
    {SDL_SCANCODE_4, KeyCode::Alpha4},
    {SDL_SCANCODE_5, KeyCode::Alpha5},
    {SDL_SCANCODE_6, KeyCode::Alpha6},
    {SDL_SCANCODE_7, KeyCode::Alpha7},
    {SDL_SCANCODE_8, KeyCode::Alpha8},
    {SDL_SCANCODE_9, KeyCode::Alpha9},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_KP_1, KeyCode::Keypad1},
    {SDL_SCANCODE_KP_2, KeyCode::Keypad2},
    {SDL_SCANCODE_KP_3, KeyCode::Keypad3},
    {SDL_SCANCODE_KP_4, KeyCode::Keypad4},
    {SDL_SCANCODE_KP_5, KeyCode::Keypad5},
    {SDL_SCANCODE_KP_6, KeyCode::Keypad6},
    {SDL_SCANCODE_KP_7, KeyCode::Keypad7},
    {SDL_SCANCODE_KP_8, KeyCode::Keypad8},
    {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_KP_EQUALS, KeyCode::KeypadEquals},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_F1, KeyCode::F1},
    {SDL_SCANCODE_F2, KeyCode::F2},
    {SDL_SCANCODE_F3, KeyCode::F3},
    {SDL_SCANCODE_F4, KeyCode::F4},
    {SDL_SCANCODE_F5, KeyCode::F5},
    {SDL_SCANCODE_F6, KeyCode::F6},
    {SDL_SCANCODE_F7, KeyCode::F7},
    {SDL_SCANCODE_F8, KeyCode::F8},
    {SDL_SCANCODE_F9, KeyCode::F9},
    {SDL_SCANCODE_F10, KeyCode::F10},
    {SDL_SCANCODE_F11, KeyCode::F11},
    {SDL_SCANCODE_F12, KeyCode::F12},
    {SDL_SCANCODE_F13, KeyCode::F13},
    {SDL_SCANCODE_F14, KeyCode::F14},
    {SDL_SCANCODE_F15, KeyCode::F15},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RGUI, KeyCode::RightCommand},
    {SDL_SCANCODE_LGUI, KeyCode::LeftCommand},
    {SDL_SCANCODE_MODE, KeyCode::AltGr},
    {SDL_SCANCODE_PRINTSCREEN, KeyCode::Print},
    {SDL_SCANCODE_MENU, KeyCode::Menu},
    {SDL_SCANCODE_APPLICATION, KeyCode::Menu},
};

}  // namespace

// Every value outside 0 to kKeyCodeCount - 1, including Count itself, gets the first name, so the
// table is never indexed out of bounds.
std::string_view KeyCodeName(KeyCode k) {
  int i = static_cast<int>(k);
  if (i < 0 || i >= kKeyCodeCount) return kNames[0];
  return kNames[static_cast<size_t>(i)];
}

// Tries the real names, then the aliases, then single digits, so an alias can never hide a real
// name. The text "None" is a successful match that returns KeyCode::None; an unknown or empty name
// returns nullopt, and callers have to tell the two apart.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < kKeyCodeCount; ++i)
    if (EqualsNoCase(kNames[static_cast<size_t>(i)], name)) return static_cast<KeyCode>(i);
  for (const Alias& a : kAliases)
    if (EqualsNoCase(a.name, name)) return a.key;
  // Takes exactly one digit and relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 +
  // 7, which is Alpha7, while "12" falls through to nullopt.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  return std::nullopt;
}

KeyCode KeyCodeFromScancode(int scancode) {
  // SDL numbers its letter scancodes consecutively from A to Z, as the enum does, so the distance
  // from A carries over: SDL_SCANCODE_D is A + 3, which gives KeyCode::D.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
  for (const ScanEntry& e : kScan)
    if (e.scancode == scancode) return e.key;
  return KeyCode::None;
}

// Relies on Mouse0 to Mouse6 being consecutive: button 2 gives Mouse2, while -1 or 7 gives None.
KeyCode MouseKey(int button) {
  if (button < 0 || button > 6) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// Accepts a name or an integer code. Any other JSON type, a fractional number included, ends at
// the last Fail.
static void ReadKey(const Json& j, KeyCode& v, ReadContext& c) {
  if (j.is_string()) {
    auto k = KeyCodeFromName(j.get<std::string>());
    // The next statement dereferences k, so this relies on Fail not returning.
    if (!k) c.Fail("unknown key \"" + j.get<std::string>() + "\"");
    v = *k;
    return;
  }
  if (j.is_number_integer()) {
    int i = j.get<int>();
    // A stored number means a position in the enum, so inserting a key in the middle changes what
    // numbers already stored refer to. Names don't have this problem.
    if (i < 0 || i >= kKeyCodeCount) c.Fail("no key has the code " + std::to_string(i));
    v = static_cast<KeyCode>(i);
    return;
  }
  c.Fail("expected a key name such as \"Escape\"");
}

// Writes the name even if the value was read as a number, so a number becomes a name once it is
// saved again.
static Json WriteKey(const KeyCode& v) { return std::string(KeyCodeName(v)); }

const FieldCodec& CodecFor<KeyCode>::Get() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const FieldCodec codec = LeafCodec<KeyCode, &ReadKey, &WriteKey>("key");
  return codec;
}

}  // namespace kc
