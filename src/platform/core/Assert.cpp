/*
 * Prints the failed condition, its place and an optional message, then aborts, flushing first
 * because abort need not.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace kc {

void AssertFailed(const char* condition, const char* file, int line, const char* message) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s%s%s\n", file, line, condition, message ? ": " : "",
               message ? message : "");
  std::fflush(stderr);
  std::abort();
}

}  // namespace kc
