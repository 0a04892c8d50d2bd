// The all-peers forms of a car's props (lights, turn signals, horn, wipers) that the
// driving HUD's relays reach. The online module implements them on a networked car, each
// beside the local prop it sends for (the light switch on the car root, the turn-signal
// driver, the horn, the wipers); on a single-player car there are none and the online
// relays do nothing. Four small interfaces of one concern, kept in one header.
#pragma once

namespace kc {

// Beside the car's light switch (ButtonObjActivator).
class OnlineLights {
 public:
  virtual ~OnlineLights() = default;
  virtual void ActiveObOnline() = 0;
  virtual void DeactiveObOnline() = 0;
};

// Beside the turn signals' three-state driver (anima3).
class OnlineTurnSignals {
 public:
  virtual ~OnlineTurnSignals() = default;
  virtual void Anim1Online() = 0;
  virtual void Anim2Online() = 0;
  virtual void Anim3Online() = 0;
  virtual void AnimatorOFFOnline() = 0;
};

// Beside the horn (CarHorn).
class OnlineHorn {
 public:
  virtual ~OnlineHorn() = default;
  virtual void PlayHornOnline() = 0;
  virtual void StopHornOnline() = 0;
};

// Beside the wipers (Wipers).
class OnlineWipers {
 public:
  virtual ~OnlineWipers() = default;
  virtual void StartWipersOnline() = 0;
};

}  // namespace kc
