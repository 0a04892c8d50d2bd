// The automation console: one command a line, one JSON answer a line. It drives the real
// game (scenes, components, store) and is how scenario tests and designers poke at it.
// Modules add their commands (pref, material, key, click, screenshot...) through
// ConsoleCommands at start-up.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonFwd.h"

namespace kc {

class World;
class Entity;
class Component;

struct ConsoleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Console;

// A parsed command line: words, with "quoted text" kept as one word.
struct ConsoleArgs {
  std::vector<std::string> words;
  std::vector<bool> quoted;
  size_t size() const { return words.size(); }
  const std::string& operator[](size_t i) const;
  // The rest of the line from word i on, as written (for JSON values).
  std::string rest;  // filled by the parser for the word after the command's fixed ones
  std::vector<size_t> offsets;
  std::string line;
  std::string From(size_t i) const;
};

// A command handler returns the answer's extra fields ({"value": ...}) or nullopt when the
// command is not its business (several modules may serve one command word, e.g. `text`).
// It throws ConsoleError for a bad argument.
using ConsoleHandler = std::function<std::optional<Json>(Console&, const ConsoleArgs&)>;

class ConsoleCommands {
 public:
  static ConsoleCommands& Instance();
  void Register(std::string word, std::string usage, ConsoleHandler h);
  struct Command {
    std::string word;
    std::string usage;
    ConsoleHandler handler;
  };
  const std::vector<Command>& all() const { return commands_; }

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
  void RunFrames(int n);
  bool quit() const { return quit_; }

  // Helpers for command handlers.
  Entity& EntityAt(const std::string& path);
  Component& ComponentAt(const std::string& path, const std::string& type);
  static ConsoleArgs Parse(std::string_view line);
  // An argument as a value: int, float, "text", true/false, [r,g,b,a] or JSON.
  static Json ParseValue(const std::string& word, bool quoted);

 private:
  std::optional<Json> Builtin(const ConsoleArgs& a);
  World& world_;
  float frameLength_ = 1.0f / 60.0f;
  bool quit_ = false;
};

}  // namespace kc
