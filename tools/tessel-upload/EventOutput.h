// Everything tessel-upload tells its user, in one of three forms: results on
// standard output with a live progress line on standard error (a terminal),
// the same with a line per picture instead of the live line, or one JSON
// object per line per event on standard output and nothing else there (for
// scripts). A live line is always closed before any other output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "control/protocol/AlbumAnswers.h"
#include "tools/tessel-upload/ProgressLine.h"
#include "tools/tessel-upload/UploadOptions.h"

namespace tessel_upload {

// A picture that failed, as reported.
struct PictureFailure {
  std::string path;
  std::string name;
  std::string reason;
  // "network", "service_error", "refused", "conversion_failed", "unreadable", ...
  std::string code;
  uint32_t httpStatus = 0;
};

// What a picture becomes on its way up, for --dry-run and -v.
struct PicturePlan {
  std::string path;
  std::string name;
  uint64_t originalBytes = 0;
  std::string originalType;
  uint64_t sentBytes = 0;
  std::string sentType;
  bool converted = false;
};

// The end of a run.
struct RunSummary {
  int sent = 0;
  int skipped = 0;
  int failed = 0;
  uint64_t sentBytes = 0;
  uint64_t elapsedMs = 0;
  // The product's summary words ("上传成功2个文件，失败1个文件。"), when a batch ran.
  std::string text;
  std::string albumUrl;
  std::vector<PictureFailure> failures;
  // The signal that ended the run early (0: none).
  int signal = 0;
};

class CEventOutput {
 public:
  enum class Form { kLive, kLines, kJson };

  CEventOutput(Form form, Verbosity verbosity, std::FILE* out, std::FILE* err)
      : form_(form), verbosity_(verbosity), out_(out), err_(err) {}

  Form GetForm() const { return form_; }

  void LoggedIn(const std::string& name, const std::string& uid, const std::string& nickname);
  void Quota(const album_protocol::QuotaAnswer& quota, int photoLimit);
  void AlbumList(const std::vector<SpecialInfo>& albums);
  void AlbumChosen(const SpecialInfo& album, bool created);
  // A path given on the command line that cannot become a picture of the batch.
  void Rejected(const std::string& path, const std::string& code, const std::string& reason);
  // A picture the album holds already, by the upload history.
  void AlreadyUploaded(const std::string& path);
  // What a picture becomes; `dryRun` says that it will not be sent.
  void Planned(const PicturePlan& plan, bool dryRun);
  void Started(int number, int count, const std::string& path, const std::string& name);
  void Progress(const ProgressFigures& figures);
  void Uploaded(const std::string& path, const std::string& name, uint64_t bytes,
                const std::string& pictureId);
  void Failed(const PictureFailure& failure);
  // Pictures go again after a fault, after `delayMs`.
  void Retrying(int attempt, int pictures, uint64_t delayMs);
  // The album's picture count after the batch against what was registered.
  void Receipt(int expected, int counted);
  void Summary(const RunSummary& summary);
  void Cancelled(int signal);
  // A problem that ends the run, with a code for scripts and its exit status.
  void Error(const std::string& text, const std::string& code, int exitStatus);
  // A remark that does not end the run.
  void Notice(const std::string& text);

 private:
  void Json(const std::string& line);
  // Ends a live line before anything else is printed.
  void EndLiveLine();
  bool Quiet() const { return verbosity_ == Verbosity::kQuiet; }

  Form form_;
  Verbosity verbosity_;
  std::FILE* out_;
  std::FILE* err_;
  bool liveLineOpen_ = false;
  int number_ = 0;
  int count_ = 0;
};

}  // namespace tessel_upload
