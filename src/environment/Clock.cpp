/*
 * Reads the local time once at start and writes it to a text mesh; Show takes the moment as an
 * argument and does nothing without a mesh.
 */
#include "environment/Clock.h"

#include "environment/LocalClock.h"
#include "platform/core/Format.h"
#include "platform/render/TextMesh.h"

namespace kc {

void Clock::Describe(Schema<Clock>& s) { s.Field("largeText", &Clock::largeText); }
KC_COMPONENT(Clock);

void Clock::Start() { Show(LocalNow()); }

void Clock::Show(const std::tm& now) {
  if (TextMesh* t = largeText.get()) t->SetText(FormatDateTime(now, "HH:mm dd-MM-yyyy"));
}

}  // namespace kc
