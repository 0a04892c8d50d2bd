/*
 * Turns the referenced object off and on once at start, leaving it active even if it began
 * inactive.
 */
#include "appearance/Neon.h"

namespace kc {

void Neon::Describe(Schema<Neon>& s) { s.Field("neon", &Neon::neon); }
KC_COMPONENT(Neon);

void Neon::Start() {
  Entity* e = neon.get();
  if (!e) return;
  e->SetActive(false);
  e->SetActive(true);
}

}  // namespace kc
