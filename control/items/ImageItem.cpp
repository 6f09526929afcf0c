// Picture items: names, state, thumbnails with their disk cache, rotation.
#include "control/items/ImageItem.h"

#include <filesystem>
#include <system_error>

#include "common/file/FolderSize.h"
#include "control/items/ImageItemHost.h"
#include "control/items/ItemPaths.h"
#include "platform/window/Interlocked.h"

namespace fs = std::filesystem;

namespace {

// Returns the byte count that common::FolderSize reports for the path, or 0 for an empty path or a
// failed measurement, so an item whose file is missing gets size 0.
uint64_t MeasureFile(const std::string& path) {
  uint64_t bytes = 0, files = 0;
  if (path.empty() || !common::FolderSize(path, &bytes, &files)) return 0;
  return bytes;
}

// The error_code overload turns a missing or unreadable path into false instead of throwing. Only
// regular files count, so a folder never passes as a picture.
bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

// Returns false when the time cannot be read; callers must then ignore `*time`.
bool ModificationTime(const std::string& path, fs::file_time_type* time) {
  std::error_code error;
  *time = fs::last_write_time(path, error);
  return !error;
}

// Creates a folder with its missing parents; true when it exists afterwards.
bool EnsureFolder(const std::string& folder) {
  // Both calls take an error_code, so nothing throws. Success is judged by the folder being there
  // afterwards, which means an already existing folder also succeeds.
  std::error_code error;
  fs::create_directories(folder, error);
  return fs::is_directory(folder, error);
}

}  // namespace

// A host-less folder item. It finds no edited copy, requests no thumbnails and cannot be queued:
// AddToQueue returns false and RemoveFromQueue does nothing.
CImageItem::CImageItem(std::string path) : CImageItem(nullptr, nullptr, kFolderItem, std::move(path)) {}

// The file size is measured once, here at construction.
CImageItem::CImageItem(IImageItemHost* host, CBaseImageListView* listView, int kind, std::string path)
    : path_(std::move(path)), host_(host), listView_(listView), kind_(kind), fileSize_(MeasureFile(path_)) {}

CImageItem::CImageItem(IImageItemHost* host, int kind, std::string path, std::string displayName)
    : CImageItem(host, nullptr, kind, std::move(path)) {
  // DisplayName returns the override whenever it is non-empty, so an empty `displayName` acts as
  // no override.
  displayNameOverride_ = std::move(displayName);
}

CImageItem::~CImageItem() = default;

LONG CImageItem::AddRef() { return platform::InterlockedIncrement(refCount_); }

LONG CImageItem::Release() {
  // The item deletes itself when the count reaches 0. A caller that gets 0 back must not touch the
  // item again.
  LONG count = platform::InterlockedDecrement(refCount_);
  if (count == 0) delete this;
  return count;
}

void CImageItem::SetSourcePath(std::string sourcePath) {
  // From now on DisplayName takes the name from `sourcePath_` rather than `path_`.
  converted_ = true;
  sourcePath_ = std::move(sourcePath);
}

std::string CImageItem::DisplayName() const {
  if (!displayNameOverride_.empty()) return displayNameOverride_;
  // Cut at the first dot of the file name, not the last: "/pictures/海边.日落.png" gives "海边". A name
  // without a dot is kept whole, because `find` returns npos and substr(0, npos) takes everything.
  std::string name = item_paths::FileNameOf(converted_ ? sourcePath_ : path_);
  return name.substr(0, name.find('.'));
}

int CImageItem::ImageType() const { return item_paths::ImageTypeFromPath(path_); }

void CImageItem::SetBoxSize(int width, int height) {
  boxWidth_ = width;
  boxHeight_ = height;
}

platform::RECT CImageItem::ThumbnailRect() const {
  // Until a cell with positive width and height has been set, the box is the empty rectangle. The
  // box is centred horizontally: for a cell from 100 to 205 and a width of 85, left = 100 + (105 −
  // 85) / 2 = 110. The top sits `boxTop_` below the cell's top.
  if (cell_.right <= cell_.left || cell_.bottom <= cell_.top) return platform::RECT{};
  LONG left = cell_.left + (cell_.right - cell_.left - boxWidth_) / 2;
  LONG top = cell_.top + boxTop_;
  return platform::RECT{left, top, left + boxWidth_, top + boxHeight_};
}

bool CImageItem::NeedsAnimation() const {
  bool hovered = (flags_ & kHovered) != 0;
  // While hovered, steps remain until `hoverStep_` reaches kMaxHoverStep. Once the pointer leaves,
  // steps remain until it has fallen back to 0.
  return hovered ? hoverStep_ <= kMaxHoverStep - 1 : hoverStep_ > 0;
}

// --- Thumbnail -----------------------------------------------------------------

bool CImageItem::HasThumbnail() const { return Thumbnail() != nullptr; }

// The returned shared_ptr shares ownership, so the caller's picture stays alive even if the item
// frees or replaces its thumbnail meanwhile.
std::shared_ptr<const Picture> CImageItem::Thumbnail() const { return thumbnail_.load(); }

void CImageItem::FreeThumbnail() { SetThumbnail(nullptr); }

void CImageItem::SetThumbnail(std::shared_ptr<const Picture> thumbnail) {
  thumbnail_.store(std::move(thumbnail));
}

std::string CImageItem::PictureSource() const {
  if (host_) {
    // With a host that knows an edited copy, thumbnails and cache names follow the copy. Otherwise
    // they follow the item's own path.
    if (std::optional<std::string> copy = host_->FindEditedCopy(path_)) return *copy;
  }
  return path_;
}

void CImageItem::FitIntoBox(int width, int height, int box, int* fittedWidth, int* fittedHeight) {
  *fittedWidth = width;
  *fittedHeight = height;
  // Pictures that already fit are returned unchanged and never enlarged. The side with the larger
  // ratio is set to `box`. For 200×100 in a box of 83: rw = 2.41 and rh = 1.20, so the result is
  // 83 × int(100 / 2.41) = 83 × 41. Equal ratios take the else branch, so 84×84 becomes int(84 /
  // 1.012) = 83 on each side.
  if (width <= box && height <= box) return;
  double rw = static_cast<double>(width) / box;
  double rh = static_cast<double>(height) / box;
  if (rh < rw) {
    *fittedWidth = box;
    *fittedHeight = static_cast<int>(height / rw);
  } else {
    *fittedWidth = static_cast<int>(width / rh);
    *fittedHeight = box;
  }
  // NOTE: a picture far wider than tall would truncate to 0 pixels, and a
  // canvas of 0 pixels fails; one pixel keeps such pictures listable.
  if (*fittedWidth < 1) *fittedWidth = 1;
  if (*fittedHeight < 1) *fittedHeight = 1;
}

bool CImageItem::MakeThumbnail() {
  // The original file must exist even when an edited copy is the source. The type comes from the
  // source's extension.
  if (!FileExists(path_)) return false;
  std::string source = PictureSource();
  int type = item_paths::ImageTypeFromPath(source);
  if (type == kImageUnknown) return false;
  // A current cache entry ends the work early. On that path `sourceWidth_` and `sourceHeight_` are
  // left as they were.
  if (LoadCachedThumbnail()) return true;

  // Decoded straight onto the canvas: large JPEG photographs are reduced in
  // the decoder first, and never more than two rows of the full picture are held.
  auto thumbnail = std::make_shared<Picture>(type);
  int sourceWidth = 0, sourceHeight = 0;
  // The decoder calls `fit` with the picture's dimensions, so the canvas size is known before any
  // rows are decoded.
  auto fit = [](int width, int height, int& canvasWidth, int& canvasHeight) {
    FitIntoBox(width, height, kThumbnailArea, &canvasWidth, &canvasHeight);
  };
  if (!thumbnail->LoadOntoCanvas(source, type, fit, CanvasColour{255, 255, 255}, &sourceWidth, &sourceHeight)) {
    return false;
  }
  // The source dimensions are recorded only after a successful fresh decode.
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  FreeThumbnail();
  thumbnail->SetType(type);
  SetThumbnail(std::move(thumbnail));
  // A thumbnail that cannot be cached is still shown.
  SaveThumbnailToCache();
  return true;
}

bool CImageItem::LoadCachedThumbnail() {
  std::string source = PictureSource();
  int type = item_paths::ImageTypeFromPath(source);
  std::string cache = item_paths::ThumbnailCachePath(source);
  // An unknown type, an unknown cache folder or a missing entry all mean there is nothing to load.
  if (type == kImageUnknown || cache.empty() || !FileExists(cache)) return false;
  fs::file_time_type cacheTime, sourceTime;
  if (!ModificationTime(cache, &cacheTime) || !ModificationTime(source, &sourceTime)) return false;
  // Equal times count as current. SaveThumbnailToCache stamps each entry with the picture's time,
  // and any later change to the picture makes the entry older.
  if (cacheTime < sourceTime) return false;
  // The old thumbnail is dropped before loading, so a failed cache read leaves the item without
  // one.
  FreeThumbnail();
  auto thumbnail = std::make_shared<Picture>(type);
  if (!thumbnail->LoadFromFile(cache, type) || !thumbnail->HasPixels()) return false;
  SetThumbnail(std::move(thumbnail));
  return true;
}

bool CImageItem::SaveThumbnailToCache() {
  std::shared_ptr<const Picture> thumbnail = Thumbnail();
  // An empty thumbnail is never cached.
  if (!thumbnail || !thumbnail->HasPixels()) return false;
  std::string source = PictureSource();
  int type = item_paths::ImageTypeFromPath(source);
  std::string cache = item_paths::ThumbnailCachePath(source);
  if (cache.empty() || !EnsureFolder(item_paths::ThumbnailFolder())) return false;
  std::error_code error;
  // Any previous entry is removed first; if it cannot be removed, nothing is written.
  if (fs::exists(cache, error) && !fs::remove(cache, error)) return false;
  fs::file_time_type sourceTime;
  if (!ModificationTime(source, &sourceTime)) return false;
  // The picture is saved from a copy, which leaves the shared thumbnail untouched.
  Picture copy(*thumbnail);
  if (!copy.SaveToFile(cache, type)) {
    // NOTE: a half-written entry would carry a current time; it must not stay.
    fs::remove(cache, error);
    return false;
  }
  // The entry takes the source's modification time rather than the time of writing.
  // LoadCachedThumbnail compares exactly these two times.
  fs::last_write_time(cache, sourceTime, error);
  if (error) fs::remove(cache, error);
  return !error;
}

// --- Editing and the queue -------------------------------------------------------

bool CImageItem::Rotate(bool right) {
  std::string edited = item_paths::EditedCopyPath(path_);
  // An empty path means the cache folder is unknown, and then there is nowhere to put the rotated
  // copy.
  if (edited.empty()) return false;
  std::string source = path_;
  if (host_) {
    // Rotations accumulate on an existing edited copy. If the recorded copy has vanished, the host
    // forgets it and this turn starts again from the original file.
    if (std::optional<std::string> copy = host_->FindEditedCopy(path_)) {
      if (FileExists(*copy))
        source = *copy;
      else
        host_->ForgetEditedCopy(path_);
    }
  }
  int type = item_paths::ImageTypeFromPath(source);
  if (type == kImageUnknown) return false;
  Picture picture;
  if (!picture.LoadFromFile(source, type)) return false;
  if (!(right ? picture.TurnRight() : picture.TurnLeft())) return false;
  if (!EnsureFolder(item_paths::EditedCopyFolder())) return false;
  // Written beside the copy and renamed over it, so that a failed write leaves
  // the previous edit (which the map may name) intact.
  std::string partial = edited + ".partial";
  std::error_code error;
  if (!picture.SaveToFile(partial, type)) {
    fs::remove(partial, error);
    return false;
  }
  // The rename replaces the previous copy in one step.
  fs::rename(partial, edited, error);
  if (error) {
    fs::remove(partial, error);
    return false;
  }
  // The cache entry named after the copy's path shows the previous orientation.
  fs::remove(item_paths::ThumbnailCachePath(edited), error);
  if (host_) {
    host_->SetEditedCopy(path_, edited);
    host_->OnPictureEdited(path_);
  }
  // The shown thumbnail is dropped and a new one is requested from the host, and that one is made
  // from the new copy.
  FreeThumbnail();
  if (host_) host_->RequestThumbnail(this);
  return true;
}

uint32_t CImageItem::RefreshQueuedFlag() {
  // Syncs only the kQueued bit with the host's queue and returns all flags.
  if (host_ && host_->IsQueued(path_))
    flags_ |= kQueued;
  else
    flags_ &= ~kQueued;
  return flags_;
}

bool CImageItem::AddToQueue() {
  if (!host_) return false;
  // An item already queued is neither enqueued again nor repainted, so a repeated call changes
  // nothing and returns true.
  if (!host_->IsQueued(path_)) {
    if (!host_->Enqueue(path_, DisplayName())) return false;
    host_->RepaintQueueViews();
  }
  // The result is the host's state after the call, not the result of Enqueue alone.
  return host_->IsQueued(path_);
}

bool CImageItem::RemoveFromQueue() {
  if (host_ && host_->IsQueued(path_)) {
    host_->Dequeue(path_);
    host_->RepaintQueueViews();
  }
  // This returns true in every case, even without a host or when the item was not queued.
  return true;
}
