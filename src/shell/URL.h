// A button that opens a web page in the device's browser. The address is a scene
// setting; the device refuses anything that is not an http(s) address.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class URL : public Component {
 public:
  std::string url = "https://duckduckgo.com/";

  static void Describe(Schema<URL>& s);
  void ClickToURL();
};

}  // namespace kc
