// The automation console: one command a line, one JSON answer a line. It drives the real
// game (scenes, components, store) and is how scenario tests and designers poke at it.
// Modules add their commands (pref, material, key, click, screenshot...) through
// ConsoleCommands at start-up.
#pragma once

#include <cfloat>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "platform/core/Types.h"

namespace kc {

class World;
class Entity;
class Component;

struct ConsoleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Console;

// A parsed command line: words, with "quoted text" kept as one word, and the readers that
// every command handler uses for its arguments. Each reader throws ConsoleError saying what
// it expected, so a handler checks nothing by hand.
struct ConsoleArgs {
  std::vector<std::string> words;
  std::vector<bool> quoted;
  size_t size() const { return words.size(); }
  // Word i; a missing word fails with the command's usage.
  const std::string& operator[](size_t i) const;
  // The rest of the line from word i on, as written (for JSON values).
  std::string rest;  // filled by the parser for the word after the command's fixed ones
  std::vector<size_t> offsets;
  std::string line;
  std::string From(size_t i) const;
  // The usage line of the command being run, set by the console before its handler runs.
  std::string_view usage;

  // Fails with "usage: ..." (the command's usage line).
  [[noreturn]] void Usage() const;
  // Fails with the usage unless the line has least..most words (the command word counted).
  void Count(size_t least, size_t most) const;
  // Word i as a whole number written in full ("12", not "1.5" or "12abc") within lo..hi.
  long long Whole(size_t i, long long lo, long long hi) const;
  // Word i as a whole number within lo..hi (by default any 32-bit int).
  int Int(size_t i, int lo = INT32_MIN, int hi = INT32_MAX) const;
  // Word i as a finite number written in full, within lo..hi when they are given.
  float Float(size_t i, float lo = -FLT_MAX, float hi = FLT_MAX) const;
  // The value written from word i to the end of the line: int, float, "text", true/false,
  // [r, g, b, a] or JSON (one word: that word, quoted or not).
  Json Value(size_t i) const;
  // A colour [r, g, b] or [r, g, b, a] written from word i to the end of the line.
  Color ColorFrom(size_t i) const;
};

// A command handler returns the answer's extra fields ({"value": ...}) or nullopt when the
// command is not its business (several modules may serve one command word, e.g. `text`).
// It throws ConsoleError for a bad argument.
using ConsoleHandler = std::function<std::optional<Json>(Console&, const ConsoleArgs&)>;

// The table of console commands: the console's own, then those the modules register at
// start-up. `help` lists their usage lines.
class ConsoleCommands {
 public:
  static ConsoleCommands& Instance();
  void Register(std::string word, std::string usage, ConsoleHandler h);
  struct Command {
    std::string word;
    std::string usage;
    ConsoleHandler handler;
  };
  // The modules' commands, in registration order.
  const std::vector<Command>& all() const { return commands_; }
  // Every usage line, the console's own first, each line once (several modules may
  // serve one word with one usage).
  std::vector<std::string> Usages() const;

 private:
  std::vector<Command> commands_;
};

// Defines the registration of a console command; the module's registration entry point
// lists it with KC_REGISTER_COMMAND(id).
#define KC_CONSOLE_COMMAND(id, word, usage, fn) \
  void KcRegisterCommand_##id() { ::kc::ConsoleCommands::Instance().Register(word, usage, fn); }

class Console {
 public:
  explicit Console(World& world);

  World& world() { return world_; }
  // Runs one command line; returns its JSON answer (one line, no newline).
  std::string Execute(std::string_view line);
  // Runs frames of the current frame length (the game's frame loop while the console
  // drives it). The app may replace it, e.g. to render each frame in the window.
  std::function<void(float)> runFrame;
  float frameLength() const { return frameLength_; }
  void SetFrameLength(float seconds) { frameLength_ = seconds; }
  void RunFrames(int n);
  bool quit() const { return quit_; }
  // Ends the console session and asks the World to quit.
  void Quit();

  // Helpers for command handlers.
  Entity& EntityAt(const std::string& path);
  Component& ComponentAt(const std::string& path, const std::string& type);
  static ConsoleArgs Parse(std::string_view line);
  // An argument as a value: int, float, "text", true/false, [r,g,b,a] or JSON.
  static Json ParseValue(const std::string& word, bool quoted);

 private:
  World& world_;
  float frameLength_ = 1.0f / 60.0f;
  bool quit_ = false;
};

}  // namespace kc
