/*
 * Plays one clip at a time by advancing a clock and writing the clip's values at that time to the
 * entity. Enabling adds the component to the AnimatorSystem, Play chooses a clip and rewinds the
 * clock, and Animate then moves it on until the clip ends or Stop is called.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/World.h"

namespace kc {

void Animation::Describe(Schema<Animation>& s) {
  s.Field("clip", &Animation::clip);
  s.Field("clips", &Animation::clips);
  s.Field("playAutomatically", &Animation::playAutomatically);
  s.Field("speed", &Animation::speed);
  s.Op("Play", &Animation::PlayNamed);
  s.Op("Stop", &Animation::Stop);
}
KC_COMPONENT(Animation);

void Animation::OnEnable() {
  world().System<AnimatorSystem>().Add(this);
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
  if (AnimatorSystem* s = world().FindSystem<AnimatorSystem>()) s->Remove(this);
  Stop();
}

const AnimationClip* Animation::Find(const std::string& name) const {
  // The default clip is tried first, so Play() gets it even when the list holds another clip of
  // the same name.
  if (clip && clip->name == name) return clip.get();
  for (const auto& c : clips)
    if (c && c->name == name) return c.get();
  return nullptr;
}

bool Animation::Play() {
  if (!clip) {
    world().log().Warning("Animation on " + EntityPathOf(&entity()) + " has no default clip to play");
    return false;
  }
  return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
  const AnimationClip* c = Find(name);
  if (!c) {
    world().log().Warning("Animation on " + EntityPathOf(&entity()) + " has no clip \"" + name + "\"");
    return false;
  }
  // playing_ is a bare pointer, so the shared pointer to the same clip is kept too, in case the
  // fields are reassigned during play.
  hold_.reset();
  if (clip && clip.get() == c) hold_ = clip;
  for (const auto& k : clips)
    if (k.get() == c) hold_ = k;
  playing_ = c;
  time_ = 0;
  // Lets events at time 0 fire on the first frame.
  entering_ = true;
  return true;
}

void Animation::Stop() {
  playing_ = nullptr;
  hold_.reset();
  time_ = 0;
}

bool Animation::IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }

void Animation::Animate(float scaledDelta) {
  if (!playing_) return;
  std::shared_ptr<AnimationClip> keep = hold_;  // events may replace or stop the clip
  const AnimationClip& c = *playing_;
  float from = time_;
  // A negative speed runs back to 0 and stays there.
  float to = std::max(0.0f, time_ + scaledDelta * speed);
  bool finished = !c.loop && to >= c.length;
  if (finished) to = c.length;
  std::vector<const ClipEvent*> fired;
  c.EventsBetween(from, to, entering_, c.loop, fired);
  entering_ = false;
  time_ = to;
  // time_ keeps growing over the loops, as EventsBetween needs; only the sampling time wraps, so
  // 2.5 s in a 1 s clip samples 0.5.
  applier_.Apply(entity(), c, c.loop ? std::fmod(to, c.Duration()) : to);
  // Stopping comes before the events, so an event that plays this same clip again is not
  // cancelled.
  if (finished && playing_ == &c) Stop();
  ClipApplier::SendEvents(entity(), fired);
}

}  // namespace kc
