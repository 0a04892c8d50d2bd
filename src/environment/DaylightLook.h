// What the sun's height does to the rest of a driving scene: the sky's colours, the
// ambient light, and the lamps that glow at night. The day-night cycle (or the animated
// day and night of a lighter scene) turns the sun; this follows it every frame:
//
//   daylight = smoothstep(-0.1, 0.3, the sun's height above the horizon (sin of its angle))
//   dusk     = how near the sun is to the horizon, 1 on it, 0 from 0.3 above or below
//
// The sky and the ambient light blend from their night colours to their day colours by
// daylight, the horizon warms by dusk, and while the scene's cycle says it rains they go
// towards the overcast colours (eased over `overcastTime` seconds); in thick fog the sky
// takes the fog's colour. Below `lampsOnBelow`
// daylight the `nightMaterials` get the keyword "_EMISSION" and the `nightObjects` are
// active. A night is moonlit, never black: the night colours are the floor.
//
// The sky material is shared: it is written only when a colour changes.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class DayNightCycle;
class Light;
class Material;

class DaylightLook : public Component {
 public:
  Ref<Light> sun;                       // the light the clock turns
  Ref<DayNightCycle> cycle;             // optional: its rain makes the sky overcast
  std::shared_ptr<Material> skybox;     // a "Skybox/Gradient" material
  Color daySky{0.3f, 0.52f, 0.88f, 1};  // zenith by day
  Color dayHorizon{0.72f, 0.8f, 0.88f, 1};
  Color nightSky{0.02f, 0.035f, 0.09f, 1};
  Color nightHorizon{0.09f, 0.12f, 0.22f, 1};
  Color duskHorizon{0.98f, 0.55f, 0.3f, 1};  // the horizon with the sun on it
  Color overcastSky{0.42f, 0.45f, 0.5f, 1};
  Color overcastHorizon{0.55f, 0.57f, 0.6f, 1};
  Color dayGround{0.4f, 0.42f, 0.36f, 1};
  Color nightGround{0.04f, 0.05f, 0.07f, 1};
  Color dayAmbient{0.42f, 0.45f, 0.5f, 1};
  Color nightAmbient{0.13f, 0.16f, 0.27f, 1};
  Color overcastAmbient{0.4f, 0.42f, 0.46f, 1};
  float overcastTime = 6;                                 // seconds for the sky to cloud over or clear
  float lampsOnBelow = 0.35f;                             // daylight under which the lamps are lit
  std::vector<std::shared_ptr<Material>> nightMaterials;  // "_EMISSION" on at night
  std::vector<EntityRef> nightObjects;                    // active at night only

  // ---- run time ----
  float daylight = 1;  // 0 night .. 1 day
  float dusk = 0;      // 0 .. 1, the sun on the horizon
  float overcast = 0;  // 0 clear .. 1 raining
  bool lampsOn = false;

  static void Describe(Schema<DaylightLook>& s);
  void Start() override;
  void LateUpdate() override;

 private:
  void Apply(bool force);
  void SetLamps(bool on);
  Color lastSky_{-1, -1, -1, -1}, lastHorizon_{-1, -1, -1, -1}, lastGround_{-1, -1, -1, -1};
};

}  // namespace kc
