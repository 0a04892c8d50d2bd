// Console lines from outside: up to 16 lines an input, against the drive test scene loaded
// afresh, with at most 30 frames an input (so `frames 1000000` costs no more than a frame).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Console.h"
#include "platform/core/SceneManager.h"
#include "support/FuzzWorld.h"

namespace {
kc::fuzz::FuzzWorld* g = nullptr;
constexpr int kMaxLines = 16;
constexpr int kMaxFrames = 30;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  g = new kc::fuzz::FuzzWorld({"DriveTest", "Demo"});
  for (const char* scene : {"DriveTest", "Demo"}) {
    std::string text;
    std::FILE* f = std::fopen((kc::fuzz::SourceAssets() + "/scenes/" + scene + ".json").c_str(), "rb");
    if (!f) std::abort();
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    g->Write(std::string("scenes/") + scene + ".json", text);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kc::World& w = g->world();
  if (!w.scenes().LoadNow("DriveTest")) std::abort();
  kc::Console console(w);
  int frames = 0;
  console.runFrame = [&](float dt) {
    if (frames++ < kMaxFrames) w.Frame(dt);
  };
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < kMaxLines && !text.empty(); ++i) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Quitting ends the game, not the input's business.
    if (line.substr(0, 4) == "quit") continue;
    const std::string answer = console.Execute(line);
    if (answer.rfind("{\"ok\":", 0) != 0) __builtin_trap();  // every answer is one JSON object
  }
  w.log().Clear();
  return 0;
}
