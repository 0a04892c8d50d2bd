/*
 * Small stateless helpers that work only on their arguments, so the caller decides when a write is
 * worth making.
 */
#include "environment/DayClock.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

namespace kc::dayclock {

std::string PhaseName(float t) {
  if (t < 0.15f) return "Night";
  if (t < 0.25f) return "Sunrise";
  if (t < 0.45f) return "Morning";
  if (t < 0.6f) return "Midday";
  if (t < 0.65f) return "Afternoon";
  if (t < 0.8f) return "Evening";
  return "Night";
}

// The first angle is -90 at 0, 0 at 0.25 and 90 at 0.5.
void PlaceSun(Transform& sun, float t) { sun.SetLocalEulerAngles({t * 360.0f - 90.0f, 170.0f, 0.0f}); }

bool Differ(const Color& a, const Color& b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}

void SetMainAlpha(Material& m, float alpha) {
  Color c = m.color();
  c.a = alpha;
  m.SetMainColor(c);
}

void SetEmission(Material& m, bool on) {
  if (on)
    m.EnableKeyword("_EMISSION");
  else
    m.DisableKeyword("_EMISSION");
}

void FollowDial(Image& dial, float t, float dt) {
  // Clamping keeps a frame longer than 0.2 seconds from overshooting; at dt 0.02 the fill moves a
  // tenth of the gap.
  dial.fillAmount = dial.fillAmount + (t - dial.fillAmount) * Clamp01(dt * 5.0f);
}

}  // namespace kc::dayclock
