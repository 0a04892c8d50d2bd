// Clip properties that are not component fields, such as a renderer's material colour
// ("material._Color"): the module that owns the thing registers a writer for the prefix
// before the dot at start-up. Process-wide and never changed after start-up.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

class Entity;

// Writes `width` values (1..4) of property `name` (the part after the prefix's dot) on the
// target entity. Returns false, with a reason, when it cannot (the clip then stops trying).
using ClipPropertyWriter =
    std::function<bool(Entity& target, const std::string& name, const std::array<float, 4>& values, int width,
                       std::string& whyNot)>;

class ClipPropertyWriters {
 public:
  static ClipPropertyWriters& Instance();
  void Register(std::string prefix, ClipPropertyWriter writer);
  const ClipPropertyWriter* Find(std::string_view prefix) const;

 private:
  std::vector<std::pair<std::string, ClipPropertyWriter>> writers_;
};

}  // namespace kc
