// Saves the screen as a picture in the device's camera folder, where the gallery finds
// it, and says on screen where it went. On a desktop the camera folder is
// "<data folder>/DCIM/Camera" (created when missing).
//
// The picture is read back at the end of the frame the capture was asked in, so the
// interface is in it; PNG encoding and writing run on a worker thread, so the game goes
// on meanwhile. No picture replaces another: a second capture in the same second (or at
// another time with the same unpadded stamp) is saved beside the first under
// "Screenshot_<stamp>_2.png", "_3" and so on. A failed write says so on screen and in the
// log, and nothing else changes.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "photo/PictureFiles.h"
#include "platform/core/Component.h"

namespace kc {

class Text;

class CaptureScreenshotMgr : public Component {
 public:
  Ref<Text> text1;    // shows the save address after a capture
  std::string _name;  // file name of the latest capture

  static void Describe(Schema<CaptureScreenshotMgr>& s);
  void Update() override;
  void OnDestroy() override;

  // The photo button.
  void CaptureScreenshot();
  // Hands the paths to the media scanner.
  void ScanFile(const std::vector<std::string>& path);
  void ScanOne(std::string path) { ScanFile({std::move(path)}); }

  // ---- for tests and the console ----
  // The clock the names are read from (default: the local time).
  std::function<picture::LocalTime()> clock;
  // Captures asked for and not yet written (or failed).
  int pending() const;
  // Captures whose picture is read and whose file is being written.
  int writing() const;
  // Waits (blocking) for the files being written and reports them.
  void FinishWrites();
  // Every capture's outcome so far, in order.
  const std::vector<picture::WriteResult>& results() const { return results_; }

 private:
  struct Job {
    std::string path;  // where the file is planned
    std::future<picture::WriteResult> write;
    bool dropped = false;  // its routine ended before the frame was read (the object went)
  };
  Routine Capture(std::shared_ptr<Job> job);
  void Report(Job& job);
  void ReportFinished(bool wait);

  std::vector<std::shared_ptr<Job>> jobs_;
  std::vector<picture::WriteResult> results_;
};

}  // namespace kc
