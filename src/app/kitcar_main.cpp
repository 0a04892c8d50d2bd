#include <iostream>

#include "app/GameApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  kc::GameOptions options;
  std::string error;
  if (!kc::ParseGameOptions(args, options, error)) {
    std::cerr << "kitcar: " << error << "\n" << kc::GameUsage();
    return 2;
  }
  if (options.help) {
    std::cout << kc::GameUsage();
    return 0;
  }
  // Every module's component types are registered by now; nothing else is started.
  if (options.dumpSchema) return kc::DumpSchema(std::cout);
  return kc::RunGame(options);
}
