// A download run on a background thread of its own, reporting to a window:
// progress records are sent while the file arrives, the result is posted when
// the thread ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "host/download/HttpDownload.h"
#include "platform/window/Event.h"

namespace host {

class CVHttpTask : public CHttpDownload {
 public:
  static constexpr int kStateRunning = 1;
  static constexpr int kStateIdle = 3;
  // How long Stop waits before it insists; the thread always ends soon after
  // the cancel, because every wait of the download is cut into short slices.
  static constexpr int kStopWaitMs = 5000;

  CVHttpTask() = default;
  // Stops a running download.
  ~CVHttpTask() override;

  // Remembers what to fetch and where; false when the address cannot be split.
  bool Setup(const std::string& url, const std::string& save_folder, uint32_t known_size, bool fresh_file,
             bool retry);
  // Starts the thread: 0, or -1 when a thread is still held (Stop releases it).
  int Start();
  // Cancels and waits for the thread, answering messages sent to this thread
  // meanwhile (the download sends its progress here); nothing when idle.
  void Stop();

  int Result() const { return result_.load(std::memory_order_acquire); }
  int State() const { return state_.load(std::memory_order_acquire); }
  bool Complete() const { return complete_.load(std::memory_order_acquire); }
  // Downloaded ÷ remote size, 0 while the size is not known.
  double ProgressFraction() const;

 private:
  void ThreadMain();

  std::string taskUrl_;
  bool freshFile_ = true;
  bool retry_ = false;
  std::thread thread_;
  platform::CEvent ended_{platform::EventReset::kManual};
  std::atomic<int> state_{kStateIdle};
  std::atomic<int> result_{kResultOk};
  std::atomic<bool> complete_{false};
};

}  // namespace host
