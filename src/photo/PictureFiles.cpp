/*
 * Names pictures and writes them without replacing an existing file. ScreenshotName turns a local
 * time into a name, FreePath plans a path that looks unused, and WriteNewFile makes the final
 * choice when it creates the file. Both of the latter step through NumberedName, so the path in
 * the result can differ from the planned one.
 */
#include "photo/PictureFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace kc::picture {

namespace {

constexpr int kMaxNumbered = 100000;  // names tried beside a taken one

std::string Reason(int err) { return std::strerror(err); }

// Writes everything; false with errno set on failure.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the data, so the loop goes on from the bytes already done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero progress would loop forever. errno is set by hand because the caller reads its reason
    // from there.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LocalTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The C library counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string ScreenshotName(const LocalTime& t) {
  // The numbers are unpadded, so 11 January and 1 November 2024 both begin with 2024111. Names can
  // therefore repeat, and the numbering has to keep the files apart.
  return "Screenshot_" + std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day) +
         std::to_string(t.hour) + std::to_string(t.minute) + std::to_string(t.second) + ".png";
}

std::string UuidV4(uint64_t high, uint64_t low) {
  high = (high & ~0xF000ULL) | 0x4000ULL;                         // version 4
  low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 10
  // Room for 32 hex digits, four hyphens and the closing null.
  char out[37];
  std::snprintf(out, sizeof out, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return out;
}

std::string NumberedName(std::string_view fileName, int n) {
  if (n <= 1) return std::string(fileName);
  // The number goes before the last dot: "a.png" with 2 becomes "a_2.png". A name without a dot
  // gets it at the end.
  const size_t dot = fileName.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
  return std::string(stem) + "_" + std::to_string(n) + std::string(ext);
}

std::string FreePath(const std::string& folder, std::string_view fileName, const std::vector<std::string>& taken) {
  std::string path;
  for (int n = 1; n <= kMaxNumbered; ++n) {
    path = folder + "/" + NumberedName(fileName, n);
    std::error_code ec;
    // A path whose check fails counts as not free. The result is only a plan, as another file may
    // appear before the write.
    if (std::find(taken.begin(), taken.end(), path) == taken.end() && !std::filesystem::exists(path, ec) && !ec)
      return path;
  }
  return path;  // the write will say that it cannot find a free name
}

WriteResult WriteNewFile(const std::string& path, std::span<const uint8_t> bytes) {
  WriteResult r;
  const std::filesystem::path asked(path);
  const std::filesystem::path folder = asked.parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
      r.error = "cannot make the folder " + folder.string() + ": " + (ec ? ec.message() : Reason(ENOTDIR));
      return r;
    }
  }
  const std::string name = asked.filename().string();
  for (int n = 1; n <= kMaxNumbered; ++n) {
    const std::string candidate = (folder / NumberedName(name, n)).string();
    // O_EXCL joins the existence check and the creation in one step, so an existing file is not
    // overwritten. If a planned "x_2.png" is taken by now, "x_2_2.png" is tried next.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      r.error = "cannot write " + candidate + ": " + Reason(errno);
      return r;
    }
    bool ok = WriteAll(fd, bytes);
    // The reason is saved at once, because close and unlink may change errno.
    int err = ok ? 0 : errno;
    // Some write errors show up only on closing, so success waits for it.
    if (::close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    // The file was created by this call, so removing it leaves no partial picture and touches
    // nobody else's file.
    if (!ok) {
      ::unlink(candidate.c_str());
      r.error = "cannot write " + candidate + ": " + Reason(err);
      return r;
    }
    r.ok = true;
    r.path = candidate;
    return r;
  }
  r.error = "cannot write " + path + ": every name beside it is taken";
  return r;
}

}  // namespace kc::picture
