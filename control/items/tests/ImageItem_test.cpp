// Picture items on real files in the isolated home: names and types, the
// thumbnail fitting rule, the per-user thumbnail cache and its modification
// time rule, rotation into edited copies, and the queue through the host.
#include "control/items/ImageItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codec/Picture.h"
#include "common/crypto/Sha1.h"
#include "control/items/ImageItemHost.h"
#include "control/items/ItemPaths.h"
#include "control/upload/tests/UploadFixtures.h"
#include "tools/testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;
using uploadtest::WritePicture;

// The client view as the items see it: a map of edited copies, a record of
// thumbnail requests (each holding its reference) and a set as the queue.
class FakeHost : public IImageItemHost {
 public:
  ~FakeHost() override {
    // Releases the references that RequestThumbnail took, so requested items are freed after the
    // test's own ItemRef has let go.
    for (CImageItem* item : requests) item->Release();
  }
  std::optional<std::string> FindEditedCopy(const std::string& path) override {
    auto it = copies.find(path);
    return it == copies.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void SetEditedCopy(const std::string& path, const std::string& copy) override { copies[path] = copy; }
  void ForgetEditedCopy(const std::string& path) override { copies.erase(path); }
  void RequestThumbnail(CImageItem* item) override {
    // Keeps the item alive for as long as the request is recorded.
    item->AddRef();
    requests.push_back(item);
  }
  void OnPictureEdited(const std::string& path) override { edited.push_back(path); }
  bool IsQueued(const std::string& path) override { return queue.count(path) != 0; }
  bool Enqueue(const std::string& path, const std::string&) override {
    // Lets a test make the queue refuse an entry.
    if (refuseQueue) return false;
    queue.insert(path);
    return true;
  }
  void Dequeue(const std::string& path) override { queue.erase(path); }
  void RepaintQueueViews() override { ++repaints; }

  std::map<std::string, std::string> copies;
  std::vector<CImageItem*> requests;
  std::vector<std::string> edited;
  std::set<std::string> queue;
  bool refuseQueue = false;
  int repaints = 0;
};

// Items are reference-counted; a test holds the creator's reference.
struct ItemRef {
  // Takes over the creator's reference without adding one.
  explicit ItemRef(CImageItem* item) : item(item) {}
  ~ItemRef() { item->Release(); }
  CImageItem* operator->() const { return item; }
  CImageItem* item;
};

class ImageItemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Removes the per-user cache and copy folders, so no test finds entries left by another.
    std::error_code error;
    fs::remove_all(item_paths::ThumbnailFolder(), error);
    fs::remove_all(item_paths::EditedCopyFolder(), error);
  }
  std::string Write(const std::string& name, int width, int height, int type) {
    std::string path = (dir / name).string();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_TRUE(WritePicture(path, width, height, type)) << path;
    return path;
  }
  testsupport::TempDir dir;
  FakeHost host;
};

TEST_F(ImageItemTest, NameTypeAndCacheNameComeFromTheLastExtension) {
  // The file name holds two dots: the display name stops at the first, while the type and the
  // cache extension come from the last.
  std::string path = Write("IMG.1.JPG", 20, 10, kImageJpeg);
  ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
  EXPECT_EQ(item->DisplayName(), "IMG");
  EXPECT_EQ(item->ImageType(), kImageJpeg);
  EXPECT_EQ(item->FileSize(), fs::file_size(path));
  std::string cache = item_paths::ThumbnailCachePath(path);
  // This ASCII path survives the code-page round trip, so its digest is taken over the path's own
  // bytes.
  EXPECT_EQ(cache, item_paths::ThumbnailFolder() + "/" + common::Sha1Hex(path) + ".JPG");
  EXPECT_EQ(item_paths::ThumbnailFolder(),
            testsupport::IsolatedHome().string() + "/.cache/JQMarlin/Thumbs");
  EXPECT_EQ(item_paths::EditedCopyFolder(), testsupport::IsolatedHome().string() + "/.cache/JQMarlin/Temp");

  // A converted item is named after its source; an override wins over both.
  item->SetSourcePath("/pictures/海边.日落.png");
  item->SetPath("/tmp/_tmptrans_x.jpg");
  EXPECT_TRUE(item->IsConverted());
  EXPECT_EQ(item->DisplayName(), "海边");
  // The four-argument constructor with a display-name override.
  ItemRef named(new CImageItem(&host, CImageItem::kQueueItem, path, "假日"));
  EXPECT_EQ(named->DisplayName(), "假日");
  EXPECT_EQ(named->Kind(), CImageItem::kQueueItem);
}

TEST_F(ImageItemTest, TypesFromExtensions) {
  // The extension is matched without regard to case. A dot inside a folder name does not count,
  // and only the last extension decides, so "a.png.gz" is unknown.
  const std::vector<std::pair<std::string, int>> cases = {
      {"a.bmp", kImageBmp},       {"a.GIF", kImageGif}, {"a.jpeg", kImageJpeg},
      {"a.Jpg", kImageJpeg},      {"a.png", kImagePng}, {"a.tga", kImageTga},
      {"a.PCX", kImagePcx},       {"a.wmf", kImageWmf}, {"a.psd", kImagePsd},
      {"a.txt", kImageUnknown},   {"a", kImageUnknown}, {"d.png/a", kImageUnknown},
      {"a.png.gz", kImageUnknown}};
  for (const auto& [path, type] : cases) EXPECT_EQ(item_paths::ImageTypeFromPath(path), type) << path;
}

TEST_F(ImageItemTest, PathsWithoutCodePageFormGetTheirOwnCacheNames) {
  // Both emoji become '?' in the code page; their cache files must differ.
  EXPECT_NE(item_paths::DigestName("/p/\xF0\x9F\x98\x80.jpg"),
            item_paths::DigestName("/p/\xF0\x9F\x98\xBA.jpg"));
  // A path the code page can hold is digested over its code-page bytes.
  EXPECT_EQ(item_paths::DigestName("/p/海.jpg"), common::Sha1Hex("/p/\xBA\xA3.jpg"));
}

TEST_F(ImageItemTest, ThumbnailsFitIntoTheBoxWithoutEnlarging) {
  struct Case {
    int width, height, thumbWidth, thumbHeight;
  };
  // 100×200 has rh = 2.41 > rw = 1.20, so it becomes int(100 / 2.41) × 83 = 41×83. 50×40 is not
  // enlarged, and 3000×2 would truncate to 0 rows, so it is held at 1.
  const Case cases[] = {{200, 100, 83, 41}, {100, 200, 41, 83}, {50, 40, 50, 40},
                        {83, 83, 83, 83},   {84, 84, 83, 83},   {3000, 2, 83, 1}};
  for (const Case& c : cases) {
    std::string path = Write(std::to_string(c.width) + "x" + std::to_string(c.height) + ".png", c.width,
                             c.height, kImagePng);
    ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
    ASSERT_TRUE(item->MakeThumbnail()) << path;
    auto thumbnail = item->Thumbnail();
    EXPECT_EQ(thumbnail->Width(), c.thumbWidth) << path;
    EXPECT_EQ(thumbnail->Height(), c.thumbHeight) << path;
    // Each case has its own file name, so there is no cache entry and the fresh decode records the
    // source size.
    EXPECT_EQ(item->SourceWidth(), c.width);
    item->FreeThumbnail();
    EXPECT_FALSE(item->HasThumbnail());
  }
}

TEST_F(ImageItemTest, CacheEntryCarriesThePictureTimeAndIsUsedWhileCurrent) {
  std::string path = Write("cached.png", 200, 100, kImagePng);
  {
    // The inner scope ends the first item, and the cache entry is the only thing left behind.
    ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
    ASSERT_TRUE(item->MakeThumbnail());
  }
  std::string cache = item_paths::ThumbnailCachePath(path);
  ASSERT_TRUE(fs::exists(cache));
  // The entry carries the picture's time, not the time it was written.
  EXPECT_EQ(fs::last_write_time(cache), fs::last_write_time(path));

  // A different picture in the cache file, as current as the source: it is used.
  auto time = fs::last_write_time(cache);
  // Overwriting the file changes its time, so the old time is put back. With equal times the entry
  // counts as current.
  ASSERT_TRUE(WritePicture(cache, 10, 10, kImagePng));
  fs::last_write_time(cache, time);
  ItemRef again(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
  ASSERT_TRUE(again->MakeThumbnail());
  // A width of 10 shows that the entry was read rather than the picture decoded.
  EXPECT_EQ(again->Thumbnail()->Width(), 10);
}

TEST_F(ImageItemTest, StaleCacheEntryIsRebuiltAfterThePictureChanges) {
  std::string path = Write("changing.png", 200, 100, kImagePng);
  {
    ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
    ASSERT_TRUE(item->MakeThumbnail());
  }
  std::string cache = item_paths::ThumbnailCachePath(path);
  auto oldTime = fs::last_write_time(cache);
  // The picture is replaced by a taller one, modified later than the entry.
  ASSERT_TRUE(WritePicture(path, 100, 200, kImagePng));
  // The picture is made strictly newer than the entry, so LoadCachedThumbnail rejects the entry.
  fs::last_write_time(path, oldTime + std::chrono::seconds(5));

  ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
  EXPECT_FALSE(item->LoadCachedThumbnail());
  ASSERT_TRUE(item->MakeThumbnail());
  EXPECT_EQ(item->Thumbnail()->Width(), 41);
  EXPECT_EQ(item->Thumbnail()->Height(), 83);
  // The rebuilt entry is stamped with the changed picture's time.
  EXPECT_EQ(fs::last_write_time(cache), fs::last_write_time(path));
}

TEST_F(ImageItemTest, PngNamedJpgStillGetsAThumbnail) {
  std::string path = (dir / "really-a-png.jpg").string();
  ASSERT_TRUE(WritePicture(path, 120, 60, kImagePng));
  ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
  ASSERT_TRUE(item->MakeThumbnail());
  EXPECT_EQ(item->Thumbnail()->Width(), 83);
}

TEST_F(ImageItemTest, PicturesThatCannotGiveAThumbnail) {
  // A truncated PNG fails to decode, ".xyz" has no type, and the missing file fails the existence
  // check. Rotate fails for each of them.
  std::string damaged = dir.WriteFile("damaged.png", "\x89PNG\r\n\x1a\n but nothing more").string();
  std::string unknown = Write("picture.xyz", 20, 20, kImagePng);
  std::string missing = (dir / "missing.png").string();
  for (const std::string& path : {damaged, unknown, missing}) {
    ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
    EXPECT_FALSE(item->MakeThumbnail()) << path;
    EXPECT_FALSE(item->HasThumbnail());
    EXPECT_FALSE(item->Rotate(true)) << path;
  }
  // No failed rotation records an edited copy.
  EXPECT_TRUE(host.copies.empty());
}

// The colour of the top-left pixel: dark for the marked corner.
bool TopLeftIsDark(const std::string& path) {
  Picture picture;
  if (!picture.LoadFromFile(path, kImageUnknown)) return false;
  uint8_t rgba[4];
  picture.PixelRgba(0, 0, rgba);
  // All three colour channels must be below 40.
  return rgba[0] < 40 && rgba[1] < 40 && rgba[2] < 40;
}

TEST_F(ImageItemTest, RotatingTwiceWritesOneEditedCopyThatTheThumbnailFollows) {
  std::string path = Write("turn.png", 200, 100, kImagePng);
  ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
  ASSERT_TRUE(item->MakeThumbnail());
  std::string copy = item_paths::EditedCopyPath(path);

  // The first right turn writes the copy, records it on the host and frees the thumbnail. It also
  // requests exactly one new thumbnail, holding this item.
  ASSERT_TRUE(item->Rotate(true));
  EXPECT_EQ(host.copies[path], copy);
  EXPECT_EQ(host.edited, std::vector<std::string>{path});
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0], item.item);
  EXPECT_FALSE(item->HasThumbnail());
  Picture turned;
  ASSERT_TRUE(turned.LoadFromFile(copy, kImagePng));
  EXPECT_EQ(turned.Width(), 100);
  EXPECT_EQ(turned.Height(), 200);
  // Clockwise: the marked top-left corner moves to the top right.
  EXPECT_FALSE(TopLeftIsDark(copy));
  ASSERT_TRUE(item->MakeThumbnail());
  // The new thumbnail comes from the 100×200 copy: 41×83.
  EXPECT_EQ(item->Thumbnail()->Width(), 41);

  // The second turn starts from the copy, so the width returns to 200, while the map still holds a
  // single entry.
  ASSERT_TRUE(item->Rotate(true));
  EXPECT_EQ(host.copies.size(), 1u);
  EXPECT_EQ(host.requests.size(), 2u);
  ASSERT_TRUE(turned.LoadFromFile(copy, kImagePng));
  EXPECT_EQ(turned.Width(), 200);
  ASSERT_TRUE(item->MakeThumbnail());
  // 83×41 instead of the previous 41×83 shows that Rotate removed the copy's old cache entry.
  EXPECT_EQ(item->Thumbnail()->Width(), 83);
  EXPECT_EQ(item->Thumbnail()->Height(), 41);
  // The source itself is never touched.
  EXPECT_TRUE(TopLeftIsDark(path));

  // Back by two left turns: the copy shows the picture as it was.
  ASSERT_TRUE(item->Rotate(false));
  // Two right turns and two left turns bring the picture back to its original orientation.
  ASSERT_TRUE(item->Rotate(false));
  EXPECT_TRUE(TopLeftIsDark(copy));
}

TEST_F(ImageItemTest, EditedCopyThatVanishedIsForgotten) {
  std::string path = Write("gone.png", 40, 20, kImagePng);
  // The map names a copy that was never written.
  host.copies[path] = (dir / "deleted-copy.png").string();
  ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
  ASSERT_TRUE(item->Rotate(false));
  // Rotated from the picture itself, into a fresh copy.
  EXPECT_EQ(host.copies[path], item_paths::EditedCopyPath(path));
  Picture turned;
  ASSERT_TRUE(turned.LoadFromFile(host.copies[path], kImagePng));
  // A width of 20 shows that the 40×20 original was turned.
  EXPECT_EQ(turned.Width(), 20);
  // Counter-clockwise: the marked corner moves to the bottom left.
  EXPECT_FALSE(TopLeftIsDark(host.copies[path]));
}

TEST_F(ImageItemTest, QueueMembershipGoesThroughTheHost) {
  std::string path = Write("queued.png", 20, 20, kImagePng);
  ItemRef item(new CImageItem(&host, nullptr, CImageItem::kFolderItem, path));
  EXPECT_EQ(item->RefreshQueuedFlag() & CImageItem::kQueued, 0u);
  EXPECT_TRUE(item->AddToQueue());
  EXPECT_TRUE(item->AddToQueue());  // already there: no second entry, no repaint
  EXPECT_EQ(host.repaints, 1);
  EXPECT_NE(item->RefreshQueuedFlag() & CImageItem::kQueued, 0u);
  EXPECT_TRUE(item->RemoveFromQueue());
  // The second removal finds nothing queued, so it triggers no repaint.
  EXPECT_TRUE(item->RemoveFromQueue());
  EXPECT_EQ(host.repaints, 2);
  EXPECT_EQ(item->RefreshQueuedFlag() & CImageItem::kQueued, 0u);
  host.refuseQueue = true;
  // A refused Enqueue makes AddToQueue return false.
  EXPECT_FALSE(item->AddToQueue());
}

TEST_F(ImageItemTest, BoxSitsCentredInTheCell) {
  // The host-less constructor.
  ItemRef item(new CImageItem(std::string("/x.png")));
  EXPECT_EQ(item->ThumbnailRect().right, 0);  // no cell yet
  item->SetCell(platform::RECT{100, 50, 205, 175});
  platform::RECT box = item->ThumbnailRect();
  // (105 − 85) / 2 = 10 from the cell's left of 100. Without SetBoxSize the box measures 85 on
  // each side, and its top sits 10 below the cell's top.
  EXPECT_EQ(box.left, 110);
  EXPECT_EQ(box.top, 60);
  EXPECT_EQ(box.right - box.left, 85);
  EXPECT_EQ(box.bottom - box.top, 85);
}

}  // namespace
