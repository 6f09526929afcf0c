/*
 * A background thread waits up to the limit for the destructor to set done_. If the limit passes
 * first, it prints what hung, runs onHang and aborts the whole process.
 */
#include "tools/testsupport/Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

Watchdog::Watchdog(std::chrono::milliseconds limit, std::string what, std::function<void()> onHang)
    : thread_([this, limit, what = std::move(what), onHang = std::move(onHang)] {
        std::unique_lock<std::mutex> guard(lock_);
        // The predicate covers spurious wakeups and a notify that comes before the wait begins.
        if (finished_.wait_for(guard, limit, [this] { return done_; })) return;
        std::fprintf(stderr, "watchdog: %s did not finish in %lld ms\n", what.c_str(),
                     static_cast<long long>(limit.count()));
        if (onHang) onHang();
        std::abort();
      }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // done_ is set under the lock so the waiting thread cannot miss it between checking the
    // predicate and sleeping.
    done_ = true;
  }
  finished_.notify_all();
  thread_.join();
}

}  // namespace testsupport
