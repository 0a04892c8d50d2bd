/*
 * Passes the url field unchanged to OpenUrl when the ClickToURL operation runs.
 */
#include "shell/URL.h"

#include "platform/device/Browser.h"

namespace kc {

void URL::Describe(Schema<URL>& s) {
  s.Field("url", &URL::url);
  s.Op("ClickToURL", &URL::ClickToURL);
}
KC_COMPONENT(URL);

void URL::ClickToURL() { OpenUrl(world(), url); }

}  // namespace kc
