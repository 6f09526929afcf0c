// An upload job as the dispatcher and the worker window see it: a reference
// they hold while the job waits in a queue, and drop when it cannot be handed
// on. What the job carries is the upload handler's business (control/upload).
#pragma once

#include "platform/window/WindowTypes.h"

class IDispatchedJob {
 public:
  // Takes one more reference; returns the new count.
  virtual LONG AddRef() = 0;
  // Drops one reference (the last deletes the job); returns the new count.
  virtual LONG Release() = 0;

 protected:
  // Only Release deletes a job.
  ~IDispatchedJob() = default;
};
