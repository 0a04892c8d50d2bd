// Components that tests define for themselves register when the test program starts
// (a test's objects are always linked), without a module entry point:
//   KC_TEST_COMPONENT(Probe);
#pragma once

#include "platform/core/Schema.h"

#define KC_TEST_COMPONENT(T)                                        \
  [[maybe_unused]] static const ::kc::TypeInfo& kc_test_type_##T = \
      ::kc::TypeRegistry::Instance().RegisterComponent<T>(#T)
