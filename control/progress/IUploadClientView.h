// What the upload progress window reaches in the client view beyond the
// sub-window base: the upload queue with its edited copies, the quota panel
// (its free space, its keep-original box and the quota request), the
// dispatcher of the background threads, and whether the view lives inside
// the browser's control. The client view implements it; tools and tests
// give their own.
#pragma once

#include <cstdint>
#include <vector>

#include "control/batch/BatchQueue.h"
#include "control/windows/IClientView.h"

class IImageItemHost;

class IUploadClientView : public IClientView {
 public:
  // The upload queue and the edited-copies map, as picture items see them.
  virtual IImageItemHost* ItemHost() = 0;
  // The queued pictures, in queue order.
  virtual std::vector<upload_batch::QueuedPicture> QueuedPictures() = 0;
  // The quota panel's window (the quota request 0x403 goes there); null when none.
  virtual HWND QuotaPanel() = 0;
  // The month's free space in bytes as the quota panel last heard it.
  virtual int64_t FreeSpace() = 0;
  // The quota panel's "保留原图" box: pictures go up at full size.
  virtual bool KeepOriginal() = 0;
  // The dispatcher's window, which takes upload jobs (0x8103) and cancels them (0x8105).
  virtual HWND DispatcherWindow() = 0;
  // Whether the view is inside the browser's control rather than the host program.
  virtual bool InsideBrowser() = 0;
  // Redraws the upload queue, the local pictures and the quota panel after the queue changed.
  virtual void RedrawPanels() = 0;
};
