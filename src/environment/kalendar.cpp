/*
 * Reads the local date once, in Start, and switches the decorations to match. Midnight passing
 * while the scene runs changes nothing until Show is called again.
 */
#include "environment/kalendar.h"

#include "environment/LocalClock.h"
#include "platform/core/World.h"

namespace kc {

void kalendar::Describe(Schema<kalendar>& s) {
  s.Field("DecorationX", &kalendar::DecorationX);
  s.Field("Decoration1", &kalendar::Decoration1);
  s.Field("Decoration2", &kalendar::Decoration2);
  s.Field("Decoration3", &kalendar::Decoration3);
  s.Field("Decoration4", &kalendar::Decoration4);
}
KC_COMPONENT(kalendar);

void kalendar::Start() {
  std::tm now = LocalNow();
  // tm_mon counts from 0, so November arrives as 10 and is passed as 11; tm_mday already counts
  // from 1.
  Show(now.tm_mday, now.tm_mon + 1);
}

void kalendar::Show(int day, int month) {
  // The ranges do not overlap, so at most one is true; 31 December matches none and gets
  // DecorationX.
  const bool d1 = month == 11 && day >= 1 && day <= 5;
  const bool d2 = month == 12 && day >= 18 && day <= 29;
  const bool d3 = month == 12 && day == 30;
  const bool d4 = month == 1 && day >= 1 && day <= 4;
  auto set = [](const EntityRef& r, bool on) {
    if (Entity* e = r.get()) e->SetActive(on);
  };
  set(Decoration1, d1);
  set(Decoration2, d2);
  set(Decoration3, d3);
  set(Decoration4, d4);
  set(DecorationX, !(d1 || d2 || d3 || d4));
}

}  // namespace kc
