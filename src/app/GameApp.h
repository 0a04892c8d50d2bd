// The kitcar program: command-line options, the World, the first scene, and the loop
// that runs frames on the real clock (or lets the console drive them).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kc {

class World;

// The program's command line (named apart from the options screen's component, GameOptions).
struct LaunchOptions {
  bool headless = false;
  bool console = false;  // commands from standard input
  std::string script;    // commands from a file
  std::string dataDir;   // save data; default $XDG_DATA_HOME/kitcar
  std::string assets;    // the assets folder; default the source tree's
  std::string scene;     // first scene; default the first of the build list
  std::optional<uint64_t> seed;
  bool fullscreen = false;
  int width = 1280, height = 720;
  int frames = -1;  // stop after this many frames (-1: run until quit)
  bool help = false;
  bool dumpSchema = false;  // print the registered component types and exit
  std::string rooms;        // the room server (HOST:PORT), over the stored setting
  bool logFrameRate = false;  // log the frame rate every two seconds
  // Runs once the World and its save data are open, before the first scene: the game's
  // modules apply the player's stored options to the engine here.
  std::function<void(World&)> atStart;
};

// Parses argv; on a bad option returns false with the message in error.
bool ParseGameOptions(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
const char* GameUsage();

// Writes every registered component type as JSON, sorted by name: its fields (name, type
// name, unit) and operations (name, parameter kinds, remote flag). The content generators
// read it to check what they write. Opens no window and no save data; returns 0.
int DumpSchema(std::ostream& out);

// Runs the game; returns the process exit code.
int RunGame(const LaunchOptions& options);

}  // namespace kc
