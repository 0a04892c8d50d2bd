// Which addresses the browser call accepts, and what it logs.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/device/Browser.h"

namespace kc {
namespace {

// Runs a table of addresses through IsWebAddress, then calls OpenUrl in a World without a window,
// checking both the returned result and the log line. A refused address gives Refused even there,
// so Headless means the address itself passed.
TEST(Browser, AcceptsOnlyHttpAndHttpsAddressesWithAHost) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://duckduckgo.com/", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://example.org:8080/path", true},
      {"", false},
      {"example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.org", false},
      {"https://example.org/\n", false},
      {"https://@evil", false},
      {"mailto:someone@example.org", false},
      {"kitcar://garage", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

TEST(Browser, RefusesWithALogLineAndOpensNothingWithoutAWindow) {
  World w;  // headless
  EXPECT_EQ(OpenUrl(w, "file:///etc/passwd"), OpenUrlResult::Refused);
  EXPECT_TRUE(
      w.log().Contains("not opening \"file:///etc/passwd\": only http:// and https:// addresses are opened"));
  EXPECT_EQ(OpenUrl(w, "https://example.org/"), OpenUrlResult::Headless);
  EXPECT_TRUE(
      w.log().Contains("web address \"https://example.org/\" (not opened: running without a window)"));
}

}  // namespace
}  // namespace kc
