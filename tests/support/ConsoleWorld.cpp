/*
 * Runs a World behind a Console and reads its answers as JSON. Value() builds on Ok(), which
 * builds on Answer(), so each adds one check or step; Start() must come before any command.
 */
#include "support/ConsoleWorld.h"

#include <gtest/gtest.h>

namespace kc::test {

void ConsoleWorld::Start(World::Options options) {
  Stop();
  world_ = std::make_unique<World>(std::move(options));
  console_ = std::make_unique<Console>(*world_);
}

// The console was built on a reference to the World, so it goes first.
void ConsoleWorld::Stop() {
  console_.reset();
  world_.reset();
}

Json ConsoleWorld::Answer(const std::string& line) { return Json::parse(Execute(line)); }

Json ConsoleWorld::Ok(const std::string& line) {
  Json answer = Answer(line);
  EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
  return answer;
}

Json ConsoleWorld::Value(const std::string& line) {
  Json answer = Ok(line);
  return answer.contains("value") ? answer["value"] : Json();
}

}  // namespace kc::test
