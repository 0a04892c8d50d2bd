// Opening a web address in the device's browser. The address is a scene setting, so it is
// checked here: only http:// and https:// addresses are opened; anything else (a file, a
// program, a custom scheme) is refused with a log line.
#pragma once

#include <string_view>

namespace kc {

class World;

enum class OpenUrlResult {
  Opened,    // handed to the system's browser
  Refused,   // not an http(s) address
  Headless,  // a World without a window (tests, the console) opens nothing
  Failed,    // the system could not open it
};

// Whether the text is an http:// or https:// address with a host and no spaces or
// control characters.
bool IsWebAddress(std::string_view url);

// Logs the address and what became of it.
OpenUrlResult OpenUrl(World& world, std::string_view url);

}  // namespace kc
