// Ends the test program when a test has not finished in time, so that a
// deadlock shows as a clear failure instead of a hung run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class Watchdog {
 public:
  // `what` names the test in the message; `onHang` runs before the program
  // ends (to stop helper processes).
  explicit Watchdog(std::chrono::milliseconds limit, std::string what = "test",
                    std::function<void()> onHang = nullptr);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex lock_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace testsupport
