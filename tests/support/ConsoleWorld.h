// A World driven through its console, as a scenario script drives the game: the test
// writes its scene files into `assets`, starts the World and runs command lines.
//
//   struct GarageScene : ::testing::Test, ConsoleWorld {
//     void SetUp() override { assets.Write("scenes/build.json", ...); Start(); }
//   };
//   EXPECT_EQ(Value("text /UI/Money"), "3000 $");
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Console.h"
#include "platform/core/Json.h"
#include "platform/core/World.h"
#include "support/TempDir.h"

namespace kc::test {

class ConsoleWorld {
 public:
  explicit ConsoleWorld(std::string_view folder = "assets") : assets(folder) {}
  ~ConsoleWorld() { Stop(); }
  ConsoleWorld(const ConsoleWorld&) = delete;
  ConsoleWorld& operator=(const ConsoleWorld&) = delete;

  AssetDir assets;  // outlives the World, which may still save into it when it stops

  // Makes the World (by default on `assets`, seed 1, save data in memory) and its console.
  void Start(World::Options options);
  void Start() { Start(assets.Options()); }
  // Ends the console and the World (they also end with this object).
  void Stop();
  bool started() const { return world_ != nullptr; }

  World& world() { return *world_; }
  Console& console() { return *console_; }

  // The answer to a command line as the console wrote it.
  std::string Execute(const std::string& line) { return console_->Execute(line); }
  // The answer, read as JSON.
  Json Answer(const std::string& line);
  // Runs a command that must succeed (a failed expectation names it otherwise); its answer.
  Json Ok(const std::string& line);
  // Runs a command that must succeed; its "value" (null for actions).
  Json Value(const std::string& line);

 private:
  std::unique_ptr<World> world_;
  std::unique_ptr<Console> console_;
};

}  // namespace kc::test
