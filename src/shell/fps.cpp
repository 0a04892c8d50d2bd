/*
 * Turns off vertical sync so that the window's target rate, not the display's refresh, paces
 * frames.
 */
#include "shell/fps.h"

#include "platform/core/World.h"
#include "platform/render/Window.h"

namespace kc {

void fps::Describe(Schema<fps>& s) { (void)s; }
KC_COMPONENT(fps);

void fps::OnCreate() {
  Window& window = world().System<Window>();
  window.SetVSync(false);
  window.SetTargetFrameRate(kTargetFrameRate);
}

}  // namespace kc
