/*
 * Checks that a text is a web address and hands it to the system's browser through SDL. OpenUrl
 * tests the address before headless mode, so a bad address gives Refused even without a window.
 * Each outcome is logged and has its own result.
 */
#include "platform/device/Browser.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "platform/core/World.h"

namespace kc {

namespace {

// The prefix must be in lower case, since only s is lowered before comparing.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\') return false;
  }
  // A host comes first: not empty, and not starting with a path, query or user part.
  const size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, hostEnd);
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

OpenUrlResult OpenUrl(World& world, std::string_view url) {
  const std::string shown = "\"" + std::string(url) + "\"";
  if (!IsWebAddress(url)) {
    world.log().Warning("not opening " + shown + ": only http:// and https:// addresses are opened");
    return OpenUrlResult::Refused;
  }
  if (world.options().headless) {
    world.log().Info("web address " + shown + " (not opened: running without a window)");
    return OpenUrlResult::Headless;
  }
  world.log().Info("opening web address " + shown + " in the browser");
  // SDL needs a zero-terminated string, which a string_view need not be, hence the copy.
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    world.log().Error("the browser could not open " + shown + ": " + SDL_GetError());
    return OpenUrlResult::Failed;
  }
  return OpenUrlResult::Opened;
}

}  // namespace kc
