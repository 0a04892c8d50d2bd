#include "shell/timer.h"

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {

void timer::Describe(Schema<timer>& s) {
  s.Field("Countdown", &timer::Countdown).Unit("seconds");
  s.Field("LoadLevel", &timer::LoadLevel);
}
KC_COMPONENT(timer);

// Once run out, the load is asked for every frame until the scene changes; a name the
// build list lacks is refused (and logged) once instead of every frame.
void timer::Update() {
  Countdown -= time().deltaTime;
  if (Countdown > 0 || refused_) return;
  if (!world().scenes().LoadScene(LoadLevel)) refused_ = true;
}

}  // namespace kc
