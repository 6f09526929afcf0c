// The run's private folder for conversions: made with mode 0700 under the
// temporary folder and made the temporary folder of the process, so that two
// uploaders running at once never write into each other's conversions of
// same-named pictures. It is removed when the run ends, and by the interrupt
// watcher when a second signal ends the program at once.
#pragma once

#include <atomic>
#include <string>

namespace tessel_upload {

class CWorkFolder {
 public:
  CWorkFolder() = default;
  ~CWorkFolder() { Remove(); }
  CWorkFolder(const CWorkFolder&) = delete;
  CWorkFolder& operator=(const CWorkFolder&) = delete;

  // Makes the folder and points $TMPDIR at it; false with an error text.
  bool Create(std::string* error);
  // Removes the folder and what is in it (safe to call twice, from another thread at exit).
  void Remove();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::atomic<bool> made_{false};
};

}  // namespace tessel_upload
