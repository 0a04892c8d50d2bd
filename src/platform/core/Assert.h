// Invariants of our own code. A broken one is a bug, not bad data (bad data from outside is
// logged and recovered from): KC_ASSERT prints the condition and where it failed, then
// aborts. The checks stay on in every build but a release one (CMake option KC_ASSERTS),
// so the test suite and the sanitizer run catch them.
#pragma once

namespace kc {
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line, const char* message);
}  // namespace kc

#if KC_ASSERTS
#define KC_ASSERT(cond) ((cond) ? (void)0 : ::kc::AssertFailed(#cond, __FILE__, __LINE__, nullptr))
#define KC_ASSERT_MSG(cond, msg) ((cond) ? (void)0 : ::kc::AssertFailed(#cond, __FILE__, __LINE__, msg))
#else
#define KC_ASSERT(cond) ((void)sizeof(!(cond)))
#define KC_ASSERT_MSG(cond, msg) ((void)sizeof(!(cond)))
#endif
