// Runs the routines of a World and its delayed calls by name. Routines are resumed only
// from the scheduler loop, in the order they were started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace kc {

class World;
class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine r);
  void Stop(RoutineHandle h);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle h) const;
  size_t runningCount() const;

  // Resumes the routines whose wait is over for that point of the frame.
  void ResumeFixed();
  void ResumeFrame();  // next frame, game and real seconds, predicates
  void ResumeEndOfFrame();

  void Invoke(Component& owner, std::string_view op, float seconds);
  bool IsInvoking(const Component& owner, std::string_view op) const;
  void CancelInvoke(const Component& owner, std::string_view op = {});
  void RunDelayedCalls();

 private:
  struct Entry {
    uint64_t id;
    ObjectId owner;
    std::vector<Routine::Handle> stack;  // the routine, then the children it awaits
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    int64_t waitFrame = 0;  // frame in which the wait began
    uint64_t waitFixed = 0; // fixed step in which the wait began
    bool stopped = false;
    bool running = false;
  };
  struct Delayed {
    ObjectId owner;
    std::string op;
    double due;
    uint64_t order;
    bool cancelled = false;
  };

  // Runs the entry until it waits for something or ends.
  void Drive(size_t index);
  void Arm(Entry& e);
  template <class Due>
  void ResumeWhere(Due&& due);
  void Collect();
  static void DestroyStack(Entry& e);

  World& world_;
  std::vector<Entry> entries_;
  std::vector<Delayed> delayed_;
  uint64_t nextId_ = 1;
  uint64_t nextOrder_ = 1;
  uint64_t fixedSteps_ = 0;
  int depth_ = 0;  // > 0 while resuming: new entries are appended, not run twice
};

}  // namespace kc
