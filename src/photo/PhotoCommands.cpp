// The console's look at the pictures photo mode saved:
//   pictures          every capture's outcome so far: [{"ok", "path"} or {"ok", "error"}]
//   pictures wait     first lets the captures asked for read their frame (a frame or
//                     two), then waits for their files to be written, and answers the same
#include "photo/CaptureScreenshotMgr.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"

namespace kc {
namespace {

constexpr int kMaxFramesToRead = 10;  // a capture reads its frame at the end of the next one

Json Outcomes(World& w) {
  Json list = Json::array();
  for (CaptureScreenshotMgr* m : w.FindObjectsOfType<CaptureScreenshotMgr>(true))
    for (const picture::WriteResult& r : m->results()) {
      Json j = Json::object();
      j["ok"] = r.ok;
      if (r.ok)
        j["path"] = r.path;
      else
        j["error"] = r.error;
      list.push_back(std::move(j));
    }
  return list;
}

std::optional<Json> PicturesCommand(Console& c, const ConsoleArgs& a) {
  a.Count(1, 2);
  World& w = c.world();
  if (a.size() == 2) {
    if (a[1] != "wait") a.Usage();
    auto unread = [&w] {
      int n = 0;
      for (CaptureScreenshotMgr* m : w.FindObjectsOfType<CaptureScreenshotMgr>(true))
        n += m->pending() - m->writing();
      return n;
    };
    for (int i = 0; i < kMaxFramesToRead && unread() > 0; ++i) c.RunFrames(1);
    for (CaptureScreenshotMgr* m : w.FindObjectsOfType<CaptureScreenshotMgr>(true)) m->FinishWrites();
  }
  Json j = Json::object();
  j["value"] = Outcomes(w);
  return j;
}

}  // namespace

KC_CONSOLE_COMMAND(pictures, "pictures", "pictures [wait]", PicturesCommand);

}  // namespace kc
