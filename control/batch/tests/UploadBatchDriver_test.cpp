/*
 * Tests the upload batch driver with a real CBatchQueue as its host, plus a recording sink and a
 * recording view. The tests cover capacity trimming, per-picture outcomes and summary texts,
 * running out of space at full size, preparation failures, temporary conversions, edited copies,
 * cancelling and progress. The fixture's Answer acts as the worker: it takes each submitted job
 * from the sink in order and reports it done or failed. A fake clock and a preparation that does
 * nothing keep the runs free of real time and real image files.
 */
#include "control/batch/UploadBatchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "control/batch/BatchTexts.h"
#include "control/batch/tests/BatchFixtures.h"
#include "control/session/SessionState.h"
#include "tools/testsupport/TempDir.h"

namespace upload_batch {
namespace {

namespace fs = std::filesystem;
using batchtest::MakeFile;

// Preparation that succeeds without touching the picture.
int PrepareNothing(CImageItem&, const upload::UploadBatch&, const CSessionState&,
                   upload::PreparedUpload* prepared) {
  // The URLs are only values stored in CUploadJob. Returning 0 counts as a successful preparation,
  // so Submit goes on to hand the job to the sink.
  prepared->uploadUrl = "http://127.0.0.1:1/up";
  prepared->registrationUrl = "http://127.0.0.1:1/reg";
  return 0;
}

// Batch settings with the figures a test cares about.
BatchSettings Settings(int photoLimit, bool keepOriginal = false, int64_t freeSpace = 0) {
  BatchSettings settings;
  settings.photoLimit = photoLimit;
  settings.keepOriginal = keepOriginal;
  settings.freeSpace = freeSpace;
  return settings;
}

class BatchDriverTest : public ::testing::Test {
 protected:
  BatchDriverTest() { session_.InitConfig(); }

  // Queues `count` pictures p1..pN of `bytes` bytes each.
  void QueuePictures(int count, size_t bytes = 1000) {
    // The files are p1.jpg to pN.jpg, so the display names the view records are p1 to pN.
    for (int i = 1; i <= count; ++i) {
      queue_.Enqueue(MakeFile(dir_ / ("p" + std::to_string(i) + ".jpg"), bytes), "");
    }
  }

  std::unique_ptr<CUploadBatchDriver> MakeDriver(BatchSettings settings = {}) {
    // A photoLimit of 0 would make the album full at once, so tests that don't set one get 300.
    // The album id is always fixed.
    if (settings.photoLimit == 0) settings.photoLimit = 300;
    settings.albumId = "42";
    auto driver = std::make_unique<CUploadBatchDriver>(session_, &queue_, sink_, view_, settings);
    driver->SetPrepare(&PrepareNothing);
    // The clock reads now_, so a test moves time forward by changing now_.
    driver->SetTicks([this] { return now_; });
    return driver;
  }

  // Answers each submitted job in order: true = done, false = failed with `reason`.
  void Answer(CUploadBatchDriver& driver, const std::vector<bool>& outcomes,
              const std::string& reason = "boom") {
    for (bool ok : outcomes) {
      // Jobs are answered in submission order. Each answer makes the driver submit the next
      // picture, which the next pass of the loop takes.
      CUploadJob* job = sink_.TakeSubmitted();
      ASSERT_NE(job, nullptr);
      if (ok) {
        driver.OnJobDone(job);
      } else {
        job->SetErrorText(reason);
        driver.OnJobFailed(job);
      }
    }
  }

  testsupport::TempDir dir_;
  CSessionState session_;
  CBatchQueue queue_;
  batchtest::RecordingSink sink_;
  batchtest::RecordingView view_;
  uint64_t now_ = 1000;
};

// Limit 10 with 8 pictures leaves 2. The user is asked once, with 2; two pictures go up, and p3
// heads the three still queued.
TEST_F(BatchDriverTest, TrimsToTheAlbumsCapacityWhenTheUserAgrees) {
  QueuePictures(5);
  auto driver = MakeDriver(Settings(10));
  EXPECT_EQ(driver->Begin(8, queue_.Pictures()), BatchStart::kStarted);
  EXPECT_EQ(view_.asked, std::vector<int>{2});
  EXPECT_EQ(view_.lastQuestion, CapacityQuestion(2));
  EXPECT_EQ(driver->PictureCount(), 2);
  Answer(*driver, {true, true});
  EXPECT_TRUE(driver->IsFinished());
  EXPECT_EQ(view_.uploaded, (std::vector<std::string>{"p1", "p2"}));
  // Only the uploaded pictures leave the queue.
  ASSERT_EQ(queue_.Count(), 3u);
  EXPECT_EQ(fs::path(queue_.Pictures()[0].path).filename(), "p3.jpg");
}

// Declining leaves no job, no started picture, and the queue untouched.
TEST_F(BatchDriverTest, NoToTheCapacityQuestionSendsNothing) {
  QueuePictures(5);
  view_.answer = false;
  auto driver = MakeDriver(Settings(10));
  EXPECT_EQ(driver->Begin(8, queue_.Pictures()), BatchStart::kDeclined);
  EXPECT_TRUE(sink_.submitted.empty());
  EXPECT_TRUE(view_.started.empty());
  EXPECT_EQ(queue_.Count(), 5u);
}

TEST_F(BatchDriverTest, FullAlbumAndEmptyQueue) {
  QueuePictures(1);
  // Limit 5 with 7 pictures is already full, so Begin returns kAlbumFull without asking. An empty
  // queue with room left returns kEmpty.
  EXPECT_EQ(MakeDriver(Settings(5))->Begin(7, queue_.Pictures()), BatchStart::kAlbumFull);
  EXPECT_EQ(MakeDriver(Settings(5))->Begin(0, {}), BatchStart::kEmpty);
  EXPECT_TRUE(sink_.submitted.empty());
}

TEST_F(BatchDriverTest, SummaryCountsFailuresAndTheBatchGoesOn) {
  struct Case {
    std::vector<bool> outcomes;
    const char* summary;
  };
  const Case cases[] = {
      {{true, false, true, false, true}, "上传成功3个文件，失败2个文件。"},
      {{false, false, false}, "上传失败!"},
      {{true, true}, "所有文件上传完毕。"},
  };
  // Each case starts with an empty queue and a fresh view, and expects exactly one summary. A mix
  // of results gives the counted text, while all failed and all uploaded have texts of their own.
  // Failed pictures stay queued.
  for (const Case& c : cases) {
    for (const QueuedPicture& p : queue_.Pictures()) queue_.Dequeue(p.path);
    QueuePictures(static_cast<int>(c.outcomes.size()));
    view_ = batchtest::RecordingView();
    auto driver = MakeDriver();
    ASSERT_EQ(driver->Begin(0, queue_.Pictures()), BatchStart::kStarted);
    Answer(*driver, c.outcomes);
    EXPECT_TRUE(driver->IsFinished());
    EXPECT_EQ(view_.finishes, 1);
    EXPECT_EQ(view_.last.text, c.summary);
    size_t failures = std::count(c.outcomes.begin(), c.outcomes.end(), false);
    EXPECT_EQ(view_.last.failures.size(), failures);
    EXPECT_EQ(queue_.Count(), failures);  // failed pictures stay queued
  }
}

TEST_F(BatchDriverTest, FailuresKeepTheirReasonAndPath) {
  QueuePictures(2);
  auto driver = MakeDriver();
  driver->Begin(0, queue_.Pictures());
  // The first picture fails and the second uploads. view_.started records each picture with its
  // number out of the total.
  Answer(*driver, {false, true}, "网络不通畅，可尝试重新上传");
  ASSERT_EQ(view_.last.failures.size(), 1u);
  EXPECT_EQ(view_.last.failures[0].path, (dir_ / "p1.jpg").string());
  EXPECT_EQ(view_.last.failures[0].displayName, "p1");
  EXPECT_EQ(view_.last.failures[0].reason, "网络不通畅，可尝试重新上传");
  EXPECT_EQ(view_.started, (std::vector<std::string>{"p1 1/2", "p2 2/2"}));
}

TEST_F(BatchDriverTest, RunningOutOfSpaceEndsTheBatchAtFullSize) {
  QueuePictures(4, 1000);
  // Full size with freeSpace 1500 and four 1000-byte pictures: the second upload brings the total
  // to 2000. Pictures 3 and 4 then fail with kNoSpaceText without being sent, and they are still
  // dequeued.
  auto driver = MakeDriver(Settings(300, true, 1500));
  driver->Begin(0, queue_.Pictures());
  Answer(*driver, {true, true});
  EXPECT_TRUE(driver->IsFinished());
  EXPECT_TRUE(sink_.submitted.empty());  // pictures 3 and 4 never went out
  EXPECT_TRUE(view_.last.spaceExhausted);
  ASSERT_EQ(view_.last.failures.size(), 2u);
  EXPECT_EQ(view_.last.failures[1].reason, kNoSpaceText);
  EXPECT_EQ(view_.last.text, "上传成功2个文件，失败2个文件。");
  EXPECT_EQ(queue_.Count(), 0u);
}

TEST_F(BatchDriverTest, ConvertedPicturesDoNotWatchTheSpace) {
  QueuePictures(3, 1000);
  // The same figures without keepOriginal: space is not watched, so all three pictures go up.
  auto driver = MakeDriver(Settings(300, false, 1500));
  driver->Begin(0, queue_.Pictures());
  Answer(*driver, {true, true, true});
  EXPECT_EQ(view_.last.text, "所有文件上传完毕。");
}

TEST_F(BatchDriverTest, PicturesThatCannotBePreparedFailWithoutATransfer) {
  std::string corrupt = MakeFile(dir_ / "corrupt.jpg", 300);
  std::string gone = MakeFile(dir_ / "gone.png", 300);
  queue_.Enqueue(corrupt, "");
  queue_.Enqueue(gone, "");
  auto driver = MakeDriver();
  // The real preparation is used, and it fails on these files. Submit then reports through
  // FailWithoutTransfer; the sink holds each report, and the test feeds it back.
  driver->SetPrepare(&upload::PrepareUpload);
  driver->Begin(0, queue_.Pictures());
  // gone.png is prepared only when the first failure moves the batch on. Removing it here makes
  // that preparation find no file, so its reason is kMissingPictureText.
  fs::remove(gone);
  driver->OnJobFailed(sink_.TakeReported());
  driver->OnJobFailed(sink_.TakeReported());
  EXPECT_TRUE(sink_.submitted.empty());
  ASSERT_EQ(view_.last.failures.size(), 2u);
  EXPECT_EQ(view_.last.failures[0].reason, kUnreadablePictureText);
  EXPECT_EQ(view_.last.failures[1].reason, kMissingPictureText);
}

TEST_F(BatchDriverTest, TemporaryConversionsAreRemovedEitherWay) {
  QueuePictures(2);
  std::vector<std::string> temporaries;
  auto driver = MakeDriver();
  // The fake preparation makes a file inside the batch's conversion folder, points the item at it,
  // and keeps the original file as the source path.
  driver->SetPrepare(
      [&](CImageItem& item, const upload::UploadBatch& batch, const CSessionState&, upload::PreparedUpload*) {
        std::string temporary =
            MakeFile(fs::path(batch.conversionFolder) / ("_tmptrans_" + item.DisplayName() + ".jpg"), 10);
        temporaries.push_back(temporary);
        item.SetSourcePath(item.Path());
        item.SetPath(temporary);
        return 0;
      });
  driver->Begin(0, queue_.Pictures());
  CUploadJob* first = sink_.TakeSubmitted();
  CImageItem* item = first->Item();
  first->SetErrorText("x");
  driver->OnJobFailed(first);
  // After a failure the conversion is gone and the item points at its source again.
  EXPECT_FALSE(fs::exists(temporaries[0]));
  EXPECT_EQ(item->Path(), (dir_ / "p1.jpg").string());  // back at its own file
  Answer(*driver, {true});
  EXPECT_FALSE(fs::exists(temporaries[1]));
}

// A picture of the user's own that happens to carry the conversions' prefix
// goes up as it is and stays where it was, done or failed.
TEST_F(BatchDriverTest, OwnPicturesNamedLikeConversionsAreKept) {
  // These files sit in the test folder, not in the conversion folder, so the prefix alone does not
  // make them temporary.
  std::string done = MakeFile(dir_ / "_tmptrans_holiday.jpg", 100);
  std::string failed = MakeFile(dir_ / "_tmptrans_beach.jpg", 100);
  queue_.Enqueue(done, "");
  queue_.Enqueue(failed, "");
  auto driver = MakeDriver();
  driver->Begin(0, queue_.Pictures());
  Answer(*driver, {true, false});
  EXPECT_TRUE(fs::exists(done));
  EXPECT_TRUE(fs::exists(failed));
}

// A batch converts in the caller's folder when given one, otherwise in a
// private folder of its own that goes away with the driver.
TEST_F(BatchDriverTest, ConversionsGoIntoTheRunsOwnFolder) {
  QueuePictures(1);
  std::string seen;
  auto remember = [&](CImageItem&, const upload::UploadBatch& batch, const CSessionState&,
                      upload::PreparedUpload*) {
    seen = batch.conversionFolder;
    return 0;
  };
  {
    auto driver = MakeDriver();
    driver->SetPrepare(remember);
    driver->Begin(0, queue_.Pictures());
    // The driver's own folder is made with owner-only permissions.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(fs::status(seen).permissions(), fs::perms::owner_all);
    MakeFile(fs::path(seen) / "_tmptrans_p1.jpg", 10);
    Answer(*driver, {true});
  }
  // Leaving the scope destroys the driver, and its own folder goes with it, the conversion inside
  // included.
  EXPECT_FALSE(fs::exists(seen));

  QueuePictures(1);
  BatchSettings settings;
  // A caller's folder is used as it is given, and it outlives the driver.
  settings.conversionFolder = dir_.path().string();
  {
    auto driver = MakeDriver(settings);
    driver->SetPrepare(remember);
    driver->Begin(0, queue_.Pictures());
    Answer(*driver, {true});
  }
  EXPECT_EQ(seen, dir_.path().string());
  EXPECT_TRUE(fs::exists(dir_.path()));
}

TEST_F(BatchDriverTest, EditedCopiesAreUploadedWhileTheyExist) {
  QueuePictures(2);
  std::string copy = MakeFile(dir_ / "edited.jpg", 77);
  // p1 has a 77-byte edited copy. p2's copy names a file that does not exist, so p2 goes up from
  // its own 1000-byte file and the queue forgets that copy.
  queue_.SetEditedCopy((dir_ / "p1.jpg").string(), copy);
  queue_.SetEditedCopy((dir_ / "p2.jpg").string(), (dir_ / "deleted.jpg").string());
  auto driver = MakeDriver();
  driver->Begin(0, queue_.Pictures());
  // Sizes come from the resolved files: 77 + 1000.
  EXPECT_EQ(driver->TotalBytes(), 77u + 1000u);
  CUploadJob* job = sink_.TakeSubmitted();
  EXPECT_EQ(job->Item()->Path(), copy);
  driver->OnJobDone(job);
  EXPECT_FALSE(queue_.IsQueued((dir_ / "p1.jpg").string()));  // removed by its queued path
  EXPECT_FALSE(queue_.FindEditedCopy((dir_ / "p2.jpg").string()));
  // With the first job taken, the next submitted job is p2's, and it carries p2's own path.
  EXPECT_EQ(sink_.submitted.front()->Item()->Path(), (dir_ / "p2.jpg").string());
}

TEST_F(BatchDriverTest, CancelStopsAndLateReportsChangeNothing) {
  QueuePictures(3);
  auto driver = MakeDriver();
  driver->Begin(0, queue_.Pictures());
  // Cancel asks the sink to cancel transfers once. The late failure for p1 is only released: no
  // failure is shown, no next job goes out, no summary is made, and nothing is dequeued.
  driver->Cancel();
  EXPECT_EQ(sink_.cancels, 1);
  CUploadJob* late = sink_.TakeSubmitted();
  late->SetErrorText("已取消");
  driver->OnJobFailed(late);
  EXPECT_TRUE(view_.failed.empty());
  EXPECT_TRUE(sink_.submitted.empty());
  EXPECT_FALSE(driver->IsFinished());
  EXPECT_EQ(queue_.Count(), 3u);
}

TEST_F(BatchDriverTest, AJobTheDispatcherRefusesFailsThePicture) {
  QueuePictures(1);
  // The sink refuses the job, so the picture fails with the unknown-upload text. As the only
  // picture, it makes the summary the all-failed text.
  sink_.refuseSubmit = true;
  auto driver = MakeDriver();
  driver->Begin(0, queue_.Pictures());
  driver->OnJobFailed(sink_.TakeReported());
  EXPECT_EQ(view_.last.text, "上传失败!");
  EXPECT_EQ(view_.last.failures[0].reason, "上传时发生未知错误。");
}

TEST_F(BatchDriverTest, ProgressCountsFinishedPicturesAndShowsTheCurrentOne) {
  QueuePictures(2, 1000);
  auto driver = MakeDriver();
  driver->Begin(0, queue_.Pictures());
  // With no elapsed time the rate is 0 and has no text.
  driver->OnProgress(500);  // no time has passed: no rate yet
  ASSERT_EQ(view_.progress_.size(), 1u);
  EXPECT_EQ(view_.progress_[0].rate, 0u);
  EXPECT_TRUE(view_.progress_[0].rateText.empty());
  Answer(*driver, {true});
  now_ += 2000;
  // Two seconds later, with p1 done, the bytes done are 1000 + 500 = 1500. The expected rate of
  // 750 matches 1500 bytes over 2 seconds, and the status names p2.
  driver->OnProgress(500);
  EXPECT_EQ(view_.progress_[1].doneBytes, 1500u);
  EXPECT_EQ(view_.progress_[1].rate, 750u);
  EXPECT_EQ(view_.progress_[1].rateText, "750 B/S");
  EXPECT_EQ(view_.statuses.back(), "正在上传照片 p2");
}

}  // namespace
}  // namespace upload_batch
