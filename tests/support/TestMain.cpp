// The main of every test program: sets the tests' environment where it is not set yet,
// registers the modules the program links (the generated <program>_modules.cpp), then
// runs GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace kc {
void RegisterLinkedModules();
}

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("KC_TEST_TMP", KC_TEST_TMP_DEFAULT, 0);
  kc::RegisterLinkedModules();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
