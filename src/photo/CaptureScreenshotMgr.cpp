/*
 * Takes each capture from a planned path to a finished picture file through a queue of shared
 * jobs. CaptureScreenshot reserves the path, queues the job and starts the Capture routine, which
 * reads the frame and hands encoding and writing to a worker. Update polls the queue, and Report
 * publishes the outcome in the log, the label and the results. The worker gets only the image and
 * a path, so the component's own state stays with its methods.
 */
#include "photo/CaptureScreenshotMgr.h"

#include <chrono>
#include <filesystem>

#include "platform/core/World.h"
#include "platform/device/Gallery.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/ui/Text.h"

namespace kc {

namespace {
constexpr const char* kSavedPrefix = "image save address";
constexpr const char* kFailedPrefix = "image not saved: ";

bool Ready(const std::future<picture::WriteResult>& f) {
  // The zero wait only polls, so a frame is not held up; valid() comes first because waiting on an
  // empty future is undefined.
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}  // namespace

void CaptureScreenshotMgr::Describe(Schema<CaptureScreenshotMgr>& s) {
  s.Field("text1", &CaptureScreenshotMgr::text1);
  s.Field("_name", &CaptureScreenshotMgr::_name);
  s.Op("CaptureScreenshot", &CaptureScreenshotMgr::CaptureScreenshot);
  s.Op("ScanFile", &CaptureScreenshotMgr::ScanOne);
}
KC_COMPONENT(CaptureScreenshotMgr);

int CaptureScreenshotMgr::pending() const { return static_cast<int>(jobs_.size()); }

int CaptureScreenshotMgr::writing() const {
  int n = 0;
  // A job's future becomes valid only once its picture is read, so pending() minus writing()
  // counts the captures still waiting for their frame.
  for (const auto& j : jobs_) n += j->write.valid();
  return n;
}

void CaptureScreenshotMgr::CaptureScreenshot() {
  _name = picture::ScreenshotName(clock ? clock() : picture::Now());
  const std::string folder = CameraFolder(world());
  if (folder.empty()) {
    world().log().Error("CaptureScreenshotMgr: no storage root (the game keeps no data folder); " + _name +
                        " is not saved");
    return;
  }
  std::vector<std::string> taken;
  // Queued pictures may not be on disk yet, so their paths are passed along; otherwise two quick
  // captures could plan the same file.
  for (const auto& j : jobs_) taken.push_back(j->path);
  auto job = std::make_shared<Job>();
  job->path = picture::FreePath(folder, _name, taken);
  _name = std::filesystem::path(job->path).filename().string();
  jobs_.push_back(job);
  StartRoutine(Capture(job));
  if (Text* t = text1.get()) t->text = kSavedPrefix + job->path;
}

// Reads the finished frame (interface included), then encodes and writes it off the main
// thread; Update reports the outcome.
Routine CaptureScreenshotMgr::Capture(std::shared_ptr<Job> job) {
  // The destructor also runs when the routine is destroyed while suspended at co_await. With no
  // write started the job is marked dropped, so ReportFinished can remove it instead of keeping it
  // queued.
  struct DropUnlessRead {
    Job& job;
    ~DropUnlessRead() { job.dropped = !job.write.valid(); }
  } guard{*job};
  Window* window = world().FindSystem<Window>();
  if (window) window->RequestFrame();
  co_await EndOfFrame();
  std::shared_ptr<const Texture> shot;
  if (window) {
    shot = window->CaptureScreen();
  } else {
    // Without a window a black picture of the screen's size takes the same path, so naming,
    // writing and reporting still run.
    const Screen& s = world().screen();
    shot = std::make_shared<Texture>(s.width, s.height, Texture::Format::RGB8, Color::Black());
  }
  job->write = std::async(std::launch::async, [shot, path = job->path] {
    const std::vector<uint8_t> png = shot->EncodeToPNG();
    if (png.empty()) return picture::WriteResult{false, "", "could not encode the picture"};
    return picture::WriteNewFile(path, png);
  });
}

void CaptureScreenshotMgr::Report(Job& job) {
  // get() waits for an unfinished write, which is how FinishWrites blocks, and it empties the
  // future, so a job can be reported only once.
  picture::WriteResult r = job.write.get();
  if (r.ok) {
    world().log().Info("CaptureScreenshotMgr: picture saved to " + r.path);
    if (r.path != job.path) {
      // Another file took the name meanwhile: say where this one really went.
      _name = std::filesystem::path(r.path).filename().string();
      if (Text* t = text1.get()) t->text = kSavedPrefix + r.path;
    }
    ScanFile({r.path});
  } else {
    world().log().Error("CaptureScreenshotMgr: picture not saved: " + r.error);
    if (Text* t = text1.get()) t->text = kFailedPrefix + r.error;
  }
  results_.push_back(std::move(r));
}

void CaptureScreenshotMgr::ReportFinished(bool wait) {
  for (size_t i = 0; i < jobs_.size();) {
    Job& j = *jobs_[i];
    if (j.dropped) {
      world().log().Warning("CaptureScreenshotMgr: " + j.path +
                            " was not taken: the capture stopped before the frame was drawn");
      // The label changes only if it still shows this job's address; a later capture may have put
      // its own there.
      if (Text* t = text1.get(); t && t->text == kSavedPrefix + j.path) t->text = std::string(kFailedPrefix) + "capture stopped";
      jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (j.write.valid() && (wait || Ready(j.write))) {
      Report(j);
      jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // The index moves on only when nothing was erased, since erasing shifts the next job into
      // this position.
      ++i;
    }
  }
}

void CaptureScreenshotMgr::Update() { ReportFinished(false); }

void CaptureScreenshotMgr::FinishWrites() { ReportFinished(true); }

// A picture already read is still written when the scene goes.
void CaptureScreenshotMgr::OnDestroy() { ReportFinished(true); }

void CaptureScreenshotMgr::ScanFile(const std::vector<std::string>& path) {
  for (const std::string& p : path) AnnouncePicture(world(), p);
}

}  // namespace kc
