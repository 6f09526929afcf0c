// Upload jobs travel in message parameters as plain pointers and the
// dispatcher reads them as IDispatchedJob: both views must be one object.
#include "control/upload/UploadJob.h"

#include <gtest/gtest.h>

namespace {

TEST(UploadJobTest, MessageParameterReadAsDispatchedJobIsTheSameJob) {
  auto* job = new CUploadJob(nullptr, "http://127.0.0.1/up", "http://127.0.0.1/reg");
  LPARAM lParam = reinterpret_cast<LPARAM>(job);
  auto* dispatched = reinterpret_cast<IDispatchedJob*>(lParam);
  EXPECT_EQ(static_cast<IDispatchedJob*>(job), dispatched);
  EXPECT_EQ(dispatched->AddRef(), 2);
  EXPECT_EQ(job->Release(), 1);
  EXPECT_EQ(dispatched->Release(), 0);
}

}  // namespace
