// Shared pieces of the core tests: a component that records every hook into a shared
// journal (the temporary asset folder, AssetDir, comes from the test support).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/TempDir.h"

namespace kc::test {

using Journal = std::vector<std::string>;

// Writes "<Name>.<Hook>" for each hook; Name is a field so scenes can set it.
class Recorder : public Component {
 public:
  std::string Name = "r";
  Journal* journal = nullptr;

  static void Describe(Schema<Recorder>& s);
  void Note(const char* hook) {
    if (journal) journal->push_back(Name + "." + hook);
  }
  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  void Say(std::string text) { Note(text.c_str()); }
  void Add(int n) { counter += n; }
  int counter = 0;
};

}  // namespace kc::test
