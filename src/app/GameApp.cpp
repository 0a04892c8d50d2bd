/*
 * Turns command-line arguments into launch options, prints the component schema, and runs the game
 * from opening its save data to shutdown. ParseGameOptions fills a LaunchOptions, which RunGame
 * turns into World and Window settings. The order in RunGame matters: save data, then the start
 * hook, then the window, then the first scene. After that one of three drivers takes over: a
 * script file, standard input, or the real clock, the first two through RunConsole. SIGINT and
 * SIGTERM only raise a flag, which the clock loop tests between frames.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/core/Console.h"
#include "platform/core/Json.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Window.h"

namespace kc {

namespace {
std::atomic<bool> gStopSignal{false};  // set by SIGINT/SIGTERM; read by the loop
void OnSignal(int) { gStopSignal = true; }
}  // namespace

const char* GameUsage() {
  return "usage: kitcar [options]\n"
         "  --headless            run without a window and without sound\n"
         "  --console             read console commands from standard input (one JSON answer a line)\n"
         "  --script FILE         run the console commands in FILE, then quit\n"
         "  --data-dir DIR        keep save data in DIR (default $XDG_DATA_HOME/kitcar)\n"
         "  --assets DIR          the game's assets folder\n"
         "  --scene NAME          start in this scene instead of the first of the build list\n"
         "  --seed N              seed the random source\n"
         "  --fullscreen          open the window full screen\n"
         "  --size WxH            window size (default 1280x720)\n"
         "  --frames N            quit after N frames\n"
         "  --fps                 log the frame rate every two seconds\n"
         "  --dump-schema         print the registered component types and their fields as JSON\n"
         "  --rooms HOST:PORT     the room server for online play (default: the stored setting\n"
         "                        RoomsAddress, else 127.0.0.1:47800, served by the game itself\n"
         "                        when nobody answers on this machine)\n"
         "  --help                this text\n";
}

// Reads the arguments left to right, so a repeated option keeps its last value and parsing stops
// at the first bad one. Whatever was parsed before that stays in o, so o is only half filled after
// a false.
bool ParseGameOptions(const std::vector<std::string>& args, LaunchOptions& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop does not read
    // it as an option too. It is taken whatever it looks like: --scene --fps asks for a scene
    // named --fps.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--console")
      o.console = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--dump-schema")
      o.dumpSchema = true;
    else if (a == "--fps")
      o.logFrameRate = true;
    else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(o.assets)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--rooms") {
      if (!value(o.rooms)) return false;
      // The last colon splits host from port, so the host part may hold colons itself.
      size_t colon = o.rooms.rfind(':');
      // The tests before stol guarantee it at least one digit, since no try block here would catch
      // its exception. Reading at most six digits keeps the number from overflowing: 99999999 is
      // cut to 999999, still above 65535, and refused.
      if (colon == std::string::npos || colon == 0 || colon + 1 == o.rooms.size() ||
          o.rooms.find_first_not_of("0123456789", colon + 1) != std::string::npos ||
          std::stol(o.rooms.substr(colon + 1, 6)) > 65535) {
        error = "bad value for --rooms: " + o.rooms + " (want HOST:PORT)";
        return false;
      }
    } else if (a == "--seed" || a == "--frames" || a == "--size") {
      if (!value(v)) return false;
      // The number parsers throw on text without a number and on overflow; the range checks throw
      // as well, so every failure ends in the one message below.
      try {
        if (a == "--seed")
          o.seed = std::stoull(v);
        else if (a == "--frames") {
          size_t used = 0;
          o.frames = std::stoi(v, &used);
          // stoi stops at the first character it cannot read: 10x gives 10 with used at 2 of 3,
          // and is refused. A negative count is refused too, as -1 in the options means no limit.
          if (used != v.size() || o.frames < 0) throw std::out_of_range(v);
        } else {
          size_t x = v.find('x');
          if (x == std::string::npos) throw std::invalid_argument(v);
          o.width = std::stoi(v.substr(0, x));
          o.height = std::stoi(v.substr(x + 1));
          // 800x600 splits at the x into 800 and 600; each side must lie within 64 to 16384, both
          // ends included.
          if (o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384)
            throw std::out_of_range(v);
        }
      } catch (const std::exception&) {
        error = "bad value for " + a + ": " + v;
        return false;
      }
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

// These words are part of the schema DumpSchema writes, so changing one changes what its readers
// see. With no default case, a compiler can warn when a new ArgKind has no word.
static const char* ParamKindName(ArgKind k) {
  switch (k) {
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "text";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Color:
      return "colour";
    case ArgKind::None:
      break;
  }
  return "none";
}

int DumpSchema(std::ostream& out) {
  std::vector<const TypeInfo*> types = TypeRegistry::Instance().All();
  // Sorting keeps the output the same whatever order the types registered in.
  std::sort(types.begin(), types.end(),
            [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  Json list = Json::array();
  for (const TypeInfo* t : types) {
    Json fields = Json::array();
    for (const FieldInfo& f : t->fields)
      fields.push_back({{"name", f.name}, {"type", f.typeName}, {"unit", f.unit}});
    Json ops = Json::array();
    for (const OpInfo& op : t->ops) {
      Json params = Json::array();
      for (ArgKind k : op.params) params.push_back(ParamKindName(k));
      ops.push_back({{"name", op.name}, {"params", std::move(params)}, {"remote", op.remote}});
    }
    list.push_back({{"name", t->name}, {"fields", std::move(fields)}, {"ops", std::move(ops)}});
  }
  out << Json{{"types", std::move(list)}}.dump(1) << "\n";
  return 0;
}

// Runs one command a line until the input ends or something asks to quit. The loop itself runs no
// frames, so game time moves only as the commands make it.
static int RunConsole(World& world, std::istream& in) {
  Console console(world);
  // The first scene's first frame, as `load` runs it: the first command sees it started.
  console.RunFrames(1);
  std::string line;
  // The quit tests come before getline, so after a quit the loop ends instead of waiting for one
  // more line.
  while (!console.quit() && !world.quitRequested() && std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    // endl flushes, so a program driving the console through a pipe gets each answer at once.
    std::cout << console.Execute(line) << std::endl;
    // Commands may change save data without running frames; the store writes it off the
    // calling thread, so an idle console loses no more than a frame loop would.
    Prefs(world).FlushAsync();
  }
  return 0;
}

// The exit code is 0 after a normal run, 1 when no scene started and neither a script nor the
// console was asked for, and 2 when the script cannot be read.
int RunGame(const LaunchOptions& opt) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  World::Options wo;
  wo.assetRoot = opt.assets;
  wo.dataDir = opt.dataDir.empty() ? DefaultSaveFolder() : opt.dataDir;
  wo.seed = opt.seed.value_or(0);
  wo.headless = opt.headless;
  // The console's answers own standard output; log lines go to standard error.
  wo.echoLog = true;
  std::error_code ec;
  // With ec this reports failure without throwing, and a folder that already exists is no error.
  // If it cannot be made, the game still starts, with logFile left at its default.
  std::filesystem::create_directories(wo.dataDir, ec);
  if (!ec) wo.logFile = wo.dataDir + "/kitcar.log";
  World world(wo);
  Prefs(world);  // open the save data before the first scene reads it
  if (!opt.rooms.empty()) world.System<NetClient>().SetServerOverride(opt.rooms);
  if (opt.atStart) opt.atStart(world);
  world.log().Info("kitcar starting; save data in " + wo.dataDir + ", assets in " +
                   world.options().assetRoot);
  // The window; headless runs keep a hidden off-screen one that draws only the frames a
  // screenshot asks for, so `screenshot` works in scripts too.
  WindowOptions wopt;
  wopt.width = opt.width;
  wopt.height = opt.height;
  wopt.fullscreen = opt.fullscreen;
  wopt.logFrameRate = opt.logFrameRate;
  // The player's window times its frames: the first start's quality level, dynamic
  // resolution.
  wopt.adaptiveQuality = !opt.headless;
  if (opt.headless) {
    wopt.offscreen = true;
    wopt.drawOnlyForScreenshots = true;
  }
  // Open stands first so that it runs for a headless start too; windowed then stays false and the
  // loop below paces itself.
  bool windowed = Window::Open(world, wopt) && !opt.headless;
  if (!opt.headless && !windowed) world.log().Warning("no window could be opened: running headless");
  if (windowed) world.System<Window>().SetTargetFrameRate(60);
  world.System<Input>();  // the close button and keys work even in scenes without a canvas

  std::string first = opt.scene;
  if (first.empty() && !world.scenes().buildList().empty()) first = world.scenes().buildList().front();
  bool started = false;
  if (first.empty()) {
    world.log().Error("no scene to start: the build list is empty");
  } else if (!world.scenes().LoadNow(first)) {
    world.log().Error("the first scene \"" + first + "\" could not be loaded");
  } else {
    started = true;
  }
  // Without a scene the game has nothing to show; the console can still look around.
  if (!started && opt.script.empty() && !opt.console) {
    world.Shutdown();
    return 1;
  }

  int rc = 0;
  // A script wins over --console when both are given. An unreadable one still reaches the Shutdown
  // below.
  if (!opt.script.empty()) {
    std::ifstream in(opt.script);
    if (!in) {
      world.log().Error("cannot read the script " + opt.script);
      rc = 2;
    } else {
      rc = RunConsole(world, in);
    }
  } else if (opt.console) {
    rc = RunConsole(world, std::cin);
  } else {
    // The real clock drives the World; frames are paced to about 60 a second.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto frameBudget = std::chrono::microseconds(16667);
    // A limit of 3 runs n = 0, 1 and 2; a limit of 0 runs no frame.
    for (int n = 0; !world.quitRequested() && !gStopSignal && (opt.frames < 0 || n < opt.frames); ++n) {
      auto now = Clock::now();
      // Measured from the start of the previous frame to the start of this one, so it includes any
      // sleep. The first frame has no predecessor and gets 0.
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      world.Frame(n == 0 ? 0.0f : dt);
      // The window paces its own frames (vertical sync and the target frame rate).
      auto spent = Clock::now() - now;
      // The budget is a sixtieth of a second: a frame that took 5 ms sleeps about 11.7 ms, one
      // that took 20 ms not at all.
      if (!windowed && spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
  }
  world.Shutdown();
  return rc;
}

}  // namespace kc
