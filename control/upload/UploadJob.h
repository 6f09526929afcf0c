// One picture upload handed from the upload driver through the dispatcher to
// the worker: the picture item, the two request URLs and the error text.
// Reference-counted, because the driver, the dispatcher's queue, the worker
// and the progress window each hold it in turn on different threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "control/dispatch/IDispatchedJob.h"
#include "platform/window/WindowTypes.h"

class CImageItem;

// An upload job, created with one reference; the last Release deletes it and
// releases the job's reference on its picture item.
// NOTE: the job travels in message parameters as a plain pointer and the
// dispatcher reads it as an IDispatchedJob; with that interface as the only
// base both pointers are the same address.
class CUploadJob : public IDispatchedJob {
 public:
  // Takes a reference on the item (when given) for the life of the job.
  CUploadJob(CImageItem* item, std::string uploadUrl, std::string registrationUrl);
  CUploadJob(const CUploadJob&) = delete;
  CUploadJob& operator=(const CUploadJob&) = delete;

  // Takes one more reference; returns the new count.
  LONG AddRef() override;
  // Drops one reference and deletes the job when it was the last; returns the new count.
  LONG Release() override;

  CImageItem* Item() const { return item_; }
  const std::string& UploadUrl() const { return uploadUrl_; }
  const std::string& RegistrationUrl() const { return registrationUrl_; }
  // Why the job failed; empty until it does.
  const std::string& ErrorText() const { return errorText_; }
  void SetErrorText(std::string text) { errorText_ = std::move(text); }
  // The HTTP status and text body of the last answer the job got (0 and
  // empty before any), so that a caller can tell a refusal from a fault.
  uint32_t AnswerStatus() const { return answerStatus_; }
  const std::string& AnswerText() const { return answerText_; }
  void SetAnswer(uint32_t status, std::string text) {
    answerStatus_ = status;
    answerText_ = std::move(text);
  }

 protected:
  // Only Release deletes a job.
  virtual ~CUploadJob();

 private:
  CImageItem* item_;
  std::string uploadUrl_;
  std::string registrationUrl_;
  std::string errorText_;
  uint32_t answerStatus_ = 0;
  std::string answerText_;
  std::atomic<LONG> refCount_{1};
};
