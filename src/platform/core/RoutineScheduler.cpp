/*
 * Keeps each started coroutine as an entry with a stack of handles, the awaited child on top, and
 * resumes that top until it waits or ends. Drive does the resuming; Arm copies the wait into the
 * entry, where the Resume passes compare it with the World's clocks and counters. Entries are
 * addressed by index, and finished ones are removed only when no pass is under way, so a running
 * routine may start or stop others. Delayed calls sit in a separate list.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/World.h"

namespace kc {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // game time is a sum of float frame lengths
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) DestroyStack(e);
}

void RoutineScheduler::DestroyStack(Entry& e) {
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) {
    // A routine stopped in the same resume that awaited a child still holds that child in its
    // promise, as Drive has not moved it to the stack; nothing else would destroy it.
    if (it->promise().child) it->promise().child.destroy();
    it->destroy();
  }
  e.stack.clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner.entity().ActiveInHierarchy()) {
    world_.log().Warning("a routine of " + owner.typeName() + " on " + EntityPathOf(&owner.entity()) +
                         " was not started: the entity is inactive");
    return {};
  }
  Entry e;
  e.id = nextId_++;
  e.owner = owner.id();
  e.stack.push_back(r.Release());
  entries_.push_back(std::move(e));
  RoutineHandle h{entries_.back().id};
  // Runs at once up to its first wait. Index, not reference: the routine may start others.
  size_t index = entries_.size() - 1;
  // While depth_ is above 0, Collect leaves entries_ alone, so this index and those held by outer
  // passes stay valid when routines start or end inside one another.
  ++depth_;
  Drive(index);
  --depth_;
  Collect();
  return h;
}

void RoutineScheduler::Drive(size_t index) {
  entries_[index].running = true;
  for (;;) {
    Routine::Handle h = entries_[index].stack.back();
    h.promise().wait = WaitKind::None;
    h.resume();
    Entry& e = entries_[index];  // entries_ may have grown during the resume
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& ex) {
        Object* o = world_.Resolve(e.owner);
        std::string who = o ? static_cast<Component*>(o)->typeName() : std::string("a component");
        world_.log().Error("routine of " + who + " failed: " + ex.what());
      } catch (...) {
        world_.log().Error("routine failed with an unknown error");
      }
      // An exception ends the whole stack: a parent awaiting this child is destroyed with it and
      // cannot catch the error.
      e.stopped = true;
    }
    if (e.stopped) break;
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      if (e.stack.empty()) break;
      continue;  // the parent goes on from its co_await
    }
    if (h.promise().wait == WaitKind::Child) {
      // Taken out of the promise as it moves to the stack, or DestroyStack would destroy the same
      // frame twice.
      Routine::Handle child = std::exchange(h.promise().child, {});
      e.stack.push_back(child);
      continue;
    }
    Arm(e);
    break;
  }
  Entry& e = entries_[index];
  e.running = false;
  // Stop only marks an entry whose coroutine is running, since destroying a frame that is not
  // suspended is undefined. By now it is suspended.
  if (e.stopped) DestroyStack(e);
}

void RoutineScheduler::Arm(Entry& e) {
  auto& p = e.stack.back().promise();
  e.wait = p.wait;
  e.waitFrame = world_.time().frameCount;
  e.waitFixed = fixedSteps_;
  // Seconds become a point on the matching clock: at game time 10.0, WaitSeconds(0.5f) is due at
  // 10.5.
  if (p.wait == WaitKind::GameSeconds) e.deadline = world_.time().time + p.amount;
  else if (p.wait == WaitKind::RealSeconds) e.deadline = world_.time().realTime + p.amount;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!h) return;
  for (auto& e : entries_)
    if (e.id == h.id) {
      e.stopped = true;
      if (!e.running) DestroyStack(e);
      return;
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
  const ObjectId id = owner.id();
  for (auto& e : entries_)
    if (e.owner == id && !e.stopped) {
      e.stopped = true;
      if (!e.running) DestroyStack(e);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  for (const auto& e : entries_)
    if (e.id == h.id) return !e.stopped && !e.stack.empty();
  return false;
}

size_t RoutineScheduler::runningCount() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e.stopped && !e.stack.empty()) ++n;
  return n;
}

void RoutineScheduler::Collect() {
  if (depth_ > 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.stack.empty(); }),
                 entries_.end());
}

template <class Due>
void RoutineScheduler::ResumeWhere(Due&& due) {
  ++depth_;
  const size_t n = entries_.size();  // routines started during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.running || e.stack.empty() || !due(e)) continue;
    Drive(i);
  }
  --depth_;
  Collect();
}

void RoutineScheduler::ResumeFixed() {
  // Counted up before the pass: a wait armed in step 5 is due in step 6, while one armed during
  // this pass carries the current number and waits.
  ++fixedSteps_;
  ResumeWhere([&](const Entry& e) { return e.wait == WaitKind::FixedStep && e.waitFixed < fixedSteps_; });
}

void RoutineScheduler::ResumeFrame() {
  const Time& t = world_.time();
  ResumeWhere([&](const Entry& e) {
    // A wait begun in frame 10 is looked at from frame 11 on, so even WaitSeconds(0) lets a frame
    // go by.
    if (e.waitFrame >= t.frameCount) return false;
    switch (e.wait) {
      case WaitKind::NextFrame: return true;
      // Without the tolerance, a clock that has summed up to 0.9999995 would miss a deadline of
      // 1.0 by a frame.
      case WaitKind::GameSeconds: return t.time + kTimeEpsilon >= e.deadline;
      case WaitKind::RealSeconds: return t.realTime + kTimeEpsilon >= e.deadline;
      case WaitKind::Until: {
        auto& pred = e.stack.back().promise().until;
        try {
          return !pred || pred();
        } catch (...) {
          return true;
        }
      }
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeWhere([&](const Entry& e) { return e.wait == WaitKind::EndOfFrame; });
}

// ---- delayed calls by name -------------------------------------------------------------

void RoutineScheduler::Invoke(Component& owner, std::string_view op, float seconds) {
  if (!owner.type() || !owner.type()->FindOp(op)) {
    world_.log().Error("Invoke: " + owner.typeName() + " has no operation \"" + std::string(op) + "\"");
    return;
  }
  // A negative delay counts as 0.
  delayed_.push_back({owner.id(), std::string(op), world_.time().time + std::max(0.0f, seconds), nextOrder_++});
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view op) const {
  for (const auto& d : delayed_)
    if (d.owner == owner.id() && !d.cancelled && (op.empty() || d.op == op)) return true;
  return false;
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view op) {
  for (auto& d : delayed_)
    if (d.owner == owner.id() && (op.empty() || d.op == op)) d.cancelled = true;
}

void RoutineScheduler::RunDelayedCalls() {
  if (delayed_.empty()) return;
  const double now = world_.time().time + kTimeEpsilon;
  std::vector<Delayed> due;
  // Calls to keep move to the front; due and cancelled ones leave the list before an operation
  // runs. An operation may therefore call Invoke itself, and a new delay of 0 waits for the next
  // run.
  auto keep = std::stable_partition(delayed_.begin(), delayed_.end(),
                                    [&](const Delayed& d) { return !d.cancelled && d.due > now; });
  for (auto it = keep; it != delayed_.end(); ++it)
    if (!it->cancelled) due.push_back(*it);
  delayed_.erase(keep, delayed_.end());
  std::stable_sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& d : due) {
    Object* o = world_.Resolve(d.owner);
    if (!o) continue;
    world_.CallOperation(*static_cast<Component*>(o), d.op);
  }
}

}  // namespace kc
