/*
 * Runs one CHttpDownload on a thread the task owns: ThreadMain stores the result, posts the end
 * notification and then sets ended_, while Stop cancels, waits on ended_ as this thread answers
 * sent messages, joins and goes back to idle. Start is refused until Stop has joined the previous
 * thread.
 */
#include "host/download/VHttpTask.h"

#include "platform/window/Messaging.h"
#include "platform/window/Window.h"

namespace host {

CVHttpTask::~CVHttpTask() { Stop(); }

bool CVHttpTask::Setup(const std::string& url, const std::string& save_folder, uint32_t known_size,
                       bool fresh_file, bool retry) {
  taskUrl_ = url;
  saveFolder_ = save_folder;
  downloaded_.store(known_size, std::memory_order_release);
  freshFile_ = fresh_file;
  retry_ = retry;
  // SplitUrl works on url_, so the address goes there as well as into taskUrl_.
  url_ = url;
  return SplitUrl();
}

int CVHttpTask::Start() {
  if (thread_.joinable()) return -1;
  ended_.Reset();
  complete_.store(false, std::memory_order_release);
  state_.store(kStateRunning, std::memory_order_release);
  result_.store(kResultRunning, std::memory_order_release);
  thread_ = std::thread(&CVHttpTask::ThreadMain, this);
  return 0;
}

void CVHttpTask::ThreadMain() {
  int result = Download(taskUrl_, freshFile_, retry_);
  result_.store(result, std::memory_order_release);
  if ((result == kResultOk || result == kResultAlreadyThere) && Downloaded() == RemoteSize()) {
    complete_.store(true, std::memory_order_release);
  }
  // From the second run on, Download is called with repeated true.
  if (!retry_) retry_ = true;
  NotifyEnded(result);
  // Set last, so when Stop's wait ends the result and the completion flag are already stored.
  ended_.Set();
}

void CVHttpTask::Stop() {
  if (State() == kStateIdle && !thread_.joinable()) return;
  Cancel();
  // NOTE: the download may be inside a progress notification sent to a window
  // of this thread; a plain join would never answer it.
  while (!ended_.Wait(10)) {
    platform::MSG msg;
    platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  if (thread_.joinable()) thread_.join();
  state_.store(kStateIdle, std::memory_order_release);
  int result = Result();
  // A kResultAlreadyThere whose size matches is reported as kResultOk once stopped.
  if ((result == kResultOk || result == kResultAlreadyThere) && Downloaded() == RemoteSize()) {
    result_.store(kResultOk, std::memory_order_release);
  }
}

double CVHttpTask::ProgressFraction() const {
  uint32_t size = RemoteSize();
  return size == 0 ? 0.0 : static_cast<double>(Downloaded()) / static_cast<double>(size);
}

}  // namespace host
