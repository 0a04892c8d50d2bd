// The picture files of photo mode: their names from the local clock, a free name beside a
// taken one, and writing a new file that never replaces another. Thread-safe (the
// writing runs off the main thread).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kc::picture {

struct LocalTime {
  int year = 2000, month = 1, day = 1;  // month and day from 1
  int hour = 0, minute = 0, second = 0;
};
LocalTime Now();

// "Screenshot_" + year, month, day, hour, minute and second in plain decimal, without
// leading zeros or separators, + ".png": 5 August 2024, 09:07:03 is
// "Screenshot_202485973.png". Different times can share a name (1 November 2024 and
// 11 January 2024, both 1:05:00, give "Screenshot_2024111150.png").
std::string ScreenshotName(const LocalTime& t);

// The n-th name of a file: n = 1 the name itself, then "<stem>_<n><extension>"
// ("Screenshot_1.png", "Screenshot_1_2.png", ...).
std::string NumberedName(std::string_view fileName, int n);

// The first numbered name of `fileName` in `folder` that is neither a file there nor
// one of `taken` (full paths of pictures still being written): folder + "/" + that name.
std::string FreePath(const std::string& folder, std::string_view fileName, const std::vector<std::string>& taken);

// A version-4 UUID made of two random numbers: 32 lower-case hexadecimal digits in groups
// of 8-4-4-4-12 joined by hyphens, the version and variant bits set.
std::string UuidV4(uint64_t high, uint64_t low);

struct WriteResult {
  bool ok = false;
  std::string path;   // the file written (the asked path, or a numbered one beside it)
  std::string error;  // why nothing was written
};

// Writes the bytes as a new file at `path`, making the folders on the way. When a file of
// that name appeared meanwhile, the next free numbered name beside it is taken: nothing
// is ever replaced. A write that fails (no such folder, not writable, disk full) leaves
// no partial file.
WriteResult WriteNewFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace kc::picture
