// A batch with failures on the private X server against the reference album
// service: a picture whose registration the service refuses, a corrupt
// picture and a picture deleted while the batch runs. The summary asks
// "查看详细错误信息"; Yes opens the error list with one row per failure in
// order, each with its thumbnail on a white square, or the bare white square
// for the deleted picture.
#include "control/progress/UploadErrorInfoWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "control/batch/BatchTexts.h"
#include "control/items/ImageItem.h"
#include "control/progress/UploadProgressWnd.h"
#include "control/progress/tests/ProgressTestSupport.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageList.h"

namespace progress_tests {
namespace {

using Progress = Scripted<CUploadProgressWnd>;
using ErrorList = Scripted<CUploadErrorInfoWnd>;

class UploadErrorInfoWndTest : public ProgressScreenTest {};

// What the error list showed.
struct Row {
  int image = -1;
  std::string text;
  // Pixels of the row's square that are not white.
  int coloured = 0;
};

int ColouredPixels(const platform::ImageList& images, int index) {
  platform::HBITMAP bitmap = images.ImageBitmap(index);
  if (bitmap == nullptr) return -1;
  platform::FlushBitmap(bitmap);
  int stride = 0;
  const std::uint8_t* bits = platform::GetBitmapBits(bitmap, &stride);
  int coloured = 0;
  for (int y = 0; y < images.ImageHeight(); ++y) {
    for (int x = 0; x < images.ImageWidth(); ++x) {
      const std::uint8_t* p = bits + y * stride + x * 4;
      if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++coloured;
    }
  }
  return coloured;
}

TEST_F(UploadErrorInfoWndTest, FailuresAreListedInOrderWithTheirThumbnailsAndTheDeletedPictureOnWhite) {
  const std::vector<std::string> paths = QueuePictures("fail", 4, 640, 480);
  std::ofstream(paths[1], std::ios::binary | std::ios::trunc) << "not a picture at all";
  // The first picture's registration is refused; its upload waits a little,
  // so that the fourth can be deleted while the batch runs.
  Get(*service_, "/_test/fault?path=/upload/upload_receive.php&status=500&times=1");
  Get(*service_, "/_test/fault?path=/interface/pic_upload.php&latency_ms=800&times=1");
  const int before = AlbumCount();
  BoxAnswerer boxes({platform::IDYES});
  std::vector<Row> rows;
  std::vector<std::string> columns;
  int column_widths[2] = {0, 0};
  std::string summary;
  bool list_closed = false;
  Progress window(
      [&](Progress& w) {
        ASSERT_TRUE(w.Wait([&] { return w.ElementText("Finished") == "1/4"; }));
        std::filesystem::remove(paths[3]);
        ASSERT_TRUE(w.Wait([&] { return w.IsFinished(); }));
        summary = w.ElementText("Status");
        w.Click(w.CancelButton());
        w.Wait([&] { return w.ended; }, 3000);
      },
      &view_, nullptr);
  Configure(window);
  window.SetErrorListOpener([&](CUploadProgressWnd& progress) {
    ErrorList list(
        [&](ErrorList& l) {
          testsupport::PumpUntil([] { return false; }, 200);
          platform::CListCtrl& control = l.List();
          for (int c = 0; c < control.GetColumnCount(); ++c) {
            columns.push_back(control.GetColumn(c).heading);
            if (c < 2) column_widths[c] = control.GetColumn(c).width;
          }
          for (int r = 0; r < control.GetItemCount(); ++r) {
            const int image = control.GetItemImage(r);
            rows.push_back({image, control.GetItemText(r, 1), ColouredPixels(l.Images(), image)});
          }
          if (const char* out = std::getenv("TESSEL_SCREENSHOT_DIR")) {
            const platform::RECT on_screen = testsupport::ScreenRectOf(l.m_hWnd);
            testsupport::SaveScreen((std::string(out) + "/upload-errors.png").c_str(), on_screen.left,
                                    on_screen.top, on_screen.right - on_screen.left,
                                    on_screen.bottom - on_screen.top);
          }
          l.Click(l.OkButton());
          list_closed = l.Wait([&] { return l.ended; }, 3000);
        },
        &view_, progress.m_hWnd, progress.Errors());
    list.RunModal();
  });
  window.RunModal();

  ASSERT_FALSE(boxes.asked.empty());
  EXPECT_EQ(boxes.asked.back(), upload_batch::kShowErrorsQuestion);
  EXPECT_TRUE(list_closed) << "确定 did not close the list";
  EXPECT_EQ(summary, "上传成功1个文件，失败3个文件。");
  EXPECT_EQ(AlbumCount(), before + 1);
  EXPECT_EQ(columns, (std::vector<std::string>{"图片", "错误信息"}));
  EXPECT_EQ(column_widths[0], 90);
  EXPECT_EQ(column_widths[1], 350);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<UploadError>& errors = window.Errors();
  ASSERT_EQ(errors.size(), 3u);
  // In the order of the failures: the refused registration, the corrupt file, the deleted file.
  EXPECT_EQ(errors[0].item->Path(), paths[0]);
  EXPECT_EQ(errors[1].item->Path(), paths[1]);
  EXPECT_EQ(errors[2].item->Path(), paths[3]);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].text, errors[i].text) << i;
  // The refused picture shows its own thumbnail, centred on white: a 640 × 480
  // picture becomes 83 × 62 with white bands above and below.
  EXPECT_GE(rows[0].image, 1);
  EXPECT_GT(rows[0].coloured, 83 * 55);
  EXPECT_LT(rows[0].coloured, 83 * 70);
  EXPECT_FALSE(rows[0].text.empty());
  EXPECT_EQ(rows[1].text, upload_batch::kUnreadablePictureText);
  EXPECT_EQ(rows[1].image, 0);
  EXPECT_EQ(rows[2].text, "在上传过程中，您可能在本地编辑或删除了此图片");
  EXPECT_EQ(rows[2].image, 0);
  EXPECT_EQ(rows[2].coloured, 0);
  // The failed pictures stay queued; the one that went up left the queue.
  EXPECT_EQ(view_.queue.Count(), 3u);
}

}  // namespace
}  // namespace progress_tests
