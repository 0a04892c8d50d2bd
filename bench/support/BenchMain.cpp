// The main of every benchmark program: registers the modules the program links, then
// runs Google Benchmark.
#include <benchmark/benchmark.h>

namespace kc {
void RegisterLinkedModules();
}

int main(int argc, char** argv) {
  kc::RegisterLinkedModules();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
