// The main of every test program: registers the modules the program links (the
// generated <program>_modules.cpp), then runs GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kc {
void RegisterLinkedModules();
}

int main(int argc, char** argv) {
  kc::RegisterLinkedModules();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
