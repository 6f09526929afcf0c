/*
 * Reports each event of an upload run in one of three forms. In the JSON form every event is one
 * flushed line on out_, starting with its name and a UTC timestamp. The other forms write text to
 * out_ and err_, and most messages are suppressed under Quiet, though rejections, failures, errors
 * and mismatched receipts never are. In the live form, Progress redraws a single line on err_ in
 * place, and liveLineOpen_ records that; every other text message first calls EndLiveLine to erase
 * it, so messages never land on a half-drawn progress line. Started must precede Uploaded, which
 * takes its counter from the number_ and count_ stored there.
 */
#include "tools/tessel-upload/EventOutput.h"

#include <chrono>
#include <ctime>

#include "common/text/Format.h"
#include "tools/tessel-upload/JsonLine.h"
#include "tools/tessel-upload/Terminal.h"
#include "tools/tessel-upload/Texts.h"

namespace tessel_upload {
namespace {

// Counter(3, 10) gives "[3/10]".
std::string Counter(int number, int count) {
  return "[" + std::to_string(number) + "/" + std::to_string(count) + "]";
}

// The time of an event, UTC with milliseconds.
std::string Timestamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Only the sub-second part is kept: 5123 ms since the epoch gives 123.
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r fills a caller-owned tm, so concurrent calls don't share static storage.
  gmtime_r(&seconds, &utc);
  char text[96];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// Every JSON event starts with the same two fields, "event" and "time".
CJsonLine Event(const char* name) {
  return std::move(CJsonLine().Add("event", name).Add("time", Timestamp()));
}

std::string Size(uint64_t bytes) { return common::FormatSize(bytes, false); }

}  // namespace

// Each line is flushed at once, so a process reading the stream sees events as they happen.
void CEventOutput::Json(const std::string& line) {
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

// "\r\033[K" returns to the start of the line and erases it. The call does nothing when no
// progress line is showing.
void CEventOutput::EndLiveLine() {
  if (!liveLineOpen_) return;
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
  liveLineOpen_ = false;
}

void CEventOutput::LoggedIn(const std::string& name, const std::string& uid, const std::string& nickname) {
  if (form_ == Form::kJson) {
    return Json(Event("login").Add("user", name).Add("uid", uid).Add("nickname", nickname).Text());
  }
  if (Quiet()) return;
  std::fprintf(err_, Tr("Logged in as %s (%s)\n"), nickname.c_str(), name.c_str());
}

// Any figure the service left out counts as 0. The JSON event is written even without data and
// carries "known": false.
void CEventOutput::Quota(const album_protocol::QuotaAnswer& quota, int photoLimit) {
  int64_t remaining = quota.remaining_bytes.value_or(0);
  int64_t used = quota.used_bytes.value_or(0);
  uint64_t perUpload = quota.per_upload_size_limit.value_or(0);
  if (form_ == Form::kJson) {
    return Json(Event("quota")
                    .Add("known", quota.has_data)
                    .Add("remaining_bytes", remaining)
                    .Add("used_bytes", used)
                    .Add("pictures", static_cast<int64_t>(quota.pictures.value_or(0)))
                    .Add("albums", static_cast<int64_t>(quota.specials.value_or(0)))
                    .Add("per_upload_limit", perUpload)
                    .Add("photo_limit", photoLimit)
                    .Text());
  }
  EndLiveLine();
  if (!quota.has_data) {
    std::fprintf(out_, "%s\n", Tr("The service gave no quota figures."));
    return;
  }
  // A negative remaining space shows as 0, as the space panel shows it.
  std::fprintf(out_, "本月剩余存储空间%s\n", Size(remaining > 0 ? remaining : 0).c_str());
  std::fprintf(out_, "累计已使用%s存储空间。\n", Size(used > 0 ? used : 0).c_str());
  std::fprintf(out_, Tr("Pictures: %d, albums: %d, per upload: %s, per album: %d pictures\n"),
               quota.pictures.value_or(0), quota.specials.value_or(0), Size(perUpload).c_str(), photoLimit);
}

// The array is built by hand: a comma goes before every element except the first, which is
// detected because list still holds only "[". No albums gives "[]", and AddRaw inserts it
// unquoted. The text form prints tab-separated lines whatever the verbosity.
void CEventOutput::AlbumList(const std::vector<SpecialInfo>& albums) {
  if (form_ == Form::kJson) {
    std::string list = "[";
    for (const SpecialInfo& album : albums) {
      if (list.size() > 1) list += ',';
      list += CJsonLine().Add("id", album.id).Add("name", album.name).Text();
    }
    return Json(Event("albums").AddRaw("albums", list + "]").Text());
  }
  for (const SpecialInfo& album : albums)
    std::fprintf(out_, "%s\t%s\n", album.id.c_str(), album.name.c_str());
}

void CEventOutput::AlbumChosen(const SpecialInfo& album, bool created) {
  if (form_ == Form::kJson) {
    return Json(Event("album").Add("id", album.id).Add("name", album.name).Add("created", created).Text());
  }
  if (Quiet()) return;
  std::fprintf(err_,
               created ? Tr("Created album \"%s\" (id %s)\n") : Tr("Uploading into album \"%s\" (id %s)\n"),
               album.name.c_str(), album.id.c_str());
}

void CEventOutput::Rejected(const std::string& path, const std::string& code, const std::string& reason) {
  if (form_ == Form::kJson)
    return Json(Event("rejected").Add("path", path).Add("code", code).Add("reason", reason).Text());
  EndLiveLine();
  std::fprintf(err_, Tr("tessel-upload: %s: %s\n"), path.c_str(), reason.c_str());
}

void CEventOutput::AlreadyUploaded(const std::string& path) {
  if (form_ == Form::kJson)
    return Json(Event("skipped").Add("path", path).Add("code", "already_uploaded").Text());
  if (Quiet()) return;
  EndLiveLine();
  std::fprintf(out_, Tr("%s: already in the album, skipped\n"), path.c_str());
}

// In text form a plan is printed only on a dry run, to out_, or when verbose, to err_.
void CEventOutput::Planned(const PicturePlan& plan, bool dryRun) {
  if (form_ == Form::kJson) {
    return Json(Event(dryRun ? "would_send" : "prepared")
                    .Add("path", plan.path)
                    .Add("name", plan.name)
                    .Add("original_bytes", plan.originalBytes)
                    .Add("original_type", plan.originalType)
                    .Add("sent_bytes", plan.sentBytes)
                    .Add("sent_type", plan.sentType)
                    .Add("converted", plan.converted)
                    .Text());
  }
  if (!dryRun && verbosity_ != Verbosity::kVerbose) return;
  EndLiveLine();
  std::FILE* stream = dryRun ? out_ : err_;
  std::fprintf(stream, "%s \"%s\": %s %s -> %s %s%s\n", plan.path.c_str(), plan.name.c_str(),
               plan.originalType.c_str(), Size(plan.originalBytes).c_str(), plan.sentType.c_str(),
               Size(plan.sentBytes).c_str(), plan.converted ? Tr(" (converted)") : Tr(" (as it is)"));
}

// Only stores the counters and, in JSON form, announces the start. Text forms print nothing here.
void CEventOutput::Started(int number, int count, const std::string& path, const std::string& name) {
  number_ = number;
  count_ = count;
  if (form_ == Form::kJson) {
    return Json(
        Event("start").Add("number", number).Add("count", count).Add("path", path).Add("name", name).Text());
  }
}

void CEventOutput::Progress(const ProgressFigures& figures) {
  if (form_ == Form::kJson) {
    // Rate is bytes per second: 500000 bytes in 2000 ms gives 250000. Zero elapsed time gives 0
    // instead of dividing by zero.
    uint64_t rate = figures.elapsedMs ? figures.sentBytes * 1000 / figures.elapsedMs : 0;
    return Json(Event("progress")
                    .Add("number", figures.number)
                    .Add("sent_bytes", figures.sentBytes)
                    .Add("total_bytes", figures.totalBytes)
                    .Add("rate", rate)
                    .Add("elapsed_ms", figures.elapsedMs)
                    .Text());
  }
  // Only the live form shows progress; the other text forms skip it.
  if (form_ != Form::kLive || Quiet()) return;
  // There is no newline, so the next call overwrites this line. The line is fitted to the
  // terminal's width so it never wraps, which would defeat the carriage return.
  std::fprintf(err_, "\r\033[K%s", FitProgressLine(figures, TerminalColumns(err_)).c_str());
  liveLineOpen_ = true;
  std::fflush(err_);
}

// The counter and the JSON "number" come from the last Started call, not from the arguments.
void CEventOutput::Uploaded(const std::string& path, const std::string& name, uint64_t bytes,
                            const std::string& pictureId) {
  if (form_ == Form::kJson) {
    return Json(Event("done")
                    .Add("number", number_)
                    .Add("path", path)
                    .Add("name", name)
                    .Add("bytes", bytes)
                    .Add("picture_id", pictureId)
                    .Text());
  }
  if (Quiet()) return;
  EndLiveLine();
  std::fprintf(out_, Tr("%s %s: uploaded (%s)\n"), Counter(number_, count_).c_str(), path.c_str(),
               Size(bytes).c_str());
  std::fflush(out_);
}

// Failures are reported even under Quiet.
void CEventOutput::Failed(const PictureFailure& failure) {
  if (form_ == Form::kJson) {
    return Json(Event("failed")
                    .Add("path", failure.path)
                    .Add("name", failure.name)
                    .Add("code", failure.code)
                    .Add("http_status", static_cast<int>(failure.httpStatus))
                    .Add("reason", failure.reason)
                    .Text());
  }
  EndLiveLine();
  std::fprintf(err_, "%s: %s\n", failure.path.c_str(), failure.reason.c_str());
}

void CEventOutput::Retrying(int attempt, int pictures, uint64_t delayMs) {
  if (form_ == Form::kJson) {
    return Json(
        Event("retry").Add("attempt", attempt).Add("pictures", pictures).Add("delay_ms", delayMs).Text());
  }
  if (Quiet()) return;
  EndLiveLine();
  // Milliseconds are shown as seconds to one decimal: 2500 gives "2.5 s".
  std::fprintf(err_, Tr("Trying %d picture(s) again in %.1f s (attempt %d)\n"), pictures,
               static_cast<double>(delayMs) / 1000.0, attempt);
}

void CEventOutput::Receipt(int expected, int counted) {
  bool ok = expected == counted;
  if (form_ == Form::kJson)
    return Json(Event("receipt").Add("expected", expected).Add("counted", counted).Add("ok", ok).Text());
  // A matching count is silent under Quiet; a mismatch is always reported.
  if (ok && Quiet()) return;
  EndLiveLine();
  if (ok) {
    std::fprintf(err_, Tr("Verified: the album holds %d pictures, as registered.\n"), counted);
  } else {
    std::fprintf(err_, Tr("tessel-upload: the album holds %d pictures, but %d were registered\n"), counted,
                 expected);
  }
}

void CEventOutput::Summary(const RunSummary& summary) {
  if (form_ == Form::kJson) {
    return Json(Event("summary")
                    .Add("sent", summary.sent)
                    .Add("skipped", summary.skipped)
                    .Add("failed", summary.failed)
                    .Add("sent_bytes", summary.sentBytes)
                    .Add("elapsed_ms", summary.elapsedMs)
                    .Add("interrupted", summary.signal != 0)
                    .Add("text", summary.text)
                    .Add("album_url", summary.albumUrl)
                    .Text());
  }
  EndLiveLine();
  if (!summary.text.empty()) std::fprintf(out_, "%s\n", summary.text.c_str());
  // Elapsed time is truncated to whole seconds before formatting: 61500 ms gives 61.
  std::fprintf(out_, Tr("Sent %d, skipped %d, failed %d; %s in %s.\n"), summary.sent, summary.skipped,
               summary.failed, Size(summary.sentBytes).c_str(),
               DurationText(summary.elapsedMs / 1000).c_str());
  if (!summary.failures.empty()) {
    std::fprintf(out_, "%s\n", Tr("Failed pictures:"));
    for (const PictureFailure& failure : summary.failures)
      std::fprintf(out_, "  %s: %s\n", failure.path.c_str(), failure.reason.c_str());
  }
  if (!summary.albumUrl.empty()) std::fprintf(out_, Tr("Album page: %s\n"), summary.albumUrl.c_str());
  std::fflush(out_);
}

void CEventOutput::Cancelled(int signal) {
  if (form_ == Form::kJson) return Json(Event("cancelled").Add("signal", signal).Text());
  EndLiveLine();
  std::fprintf(err_, "%s\n", Tr("Cancelled."));
}

void CEventOutput::Error(const std::string& text, const std::string& code, int exitStatus) {
  if (form_ == Form::kJson)
    return Json(Event("error").Add("code", code).Add("text", text).Add("exit", exitStatus).Text());
  EndLiveLine();
  // out_ is flushed before writing to err_, so when both reach one terminal the earlier output
  // appears above the error.
  std::fflush(out_);
  std::fprintf(err_, "tessel-upload: %s\n", text.c_str());
}

void CEventOutput::Notice(const std::string& text) {
  if (form_ == Form::kJson) return Json(Event("notice").Add("text", text).Text());
  EndLiveLine();
  std::fprintf(err_, "%s\n", text.c_str());
}

}  // namespace tessel_upload
